// The item editor's pages of the register record itself.
#include "items/VareForm.h"

#include "items/VareFormSkjema.h"
#include "widgets/DbCheckBox.h"
#include "widgets/DbComboBox.h"
#include "widgets/DbDatePicker.h"
#include "widgets/DbEdit.h"
#include "widgets/DbMemo.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

using namespace vareskjema;

// "Lagerdata": stock, place and the last movements.
QWidget* TVareForm::lagLagerdata()
{
    // The edits come first because both numberColumn calls and the date loop need the boxes. The
    // grid ends up with labels and boxes in columns 0-1 and 3-4, a gap in column 2 and the date
    // pickers in column 5.
    QWidget* p = page(VareTabs, QStringLiteral("Lagerdata"), "LagerdataSide");
    QGridLayout* g = pageGrid(p);
    DBEIordre = edit(QStringLiteral("Iordre"), "DBEIordre");
    DBEPaaLager = edit(QStringLiteral("PaaLager"), "DBEPaaLager");
    DBEBestillt = edit(QStringLiteral("Bestillt"), "DBEBestillt");
    DBEMinimum = edit(QStringLiteral("Minimum"), "DBEMinimum");
    DBEGruppe = edit(QStringLiteral("Gruppe"), "DBEGruppe");
    DBEPosisjon = edit(QStringLiteral("Posisjon"), "DBEPosisjon");
    DBESistInn = edit(QStringLiteral("SistInn"), "DBESistInn");
    DBESistUt = edit(QStringLiteral("SistUt"), "DBESistUt");
    numberColumn(g, 0, {{"I ordre", DBEIordre}, {"Pålager", DBEPaaLager}, {"I bestilling", DBEBestillt},
                        {"Minimum", DBEMinimum}});
    SistInnPicker = new DbDatePicker(p);
    SistInnPicker->setObjectName(QStringLiteral("SistInnPicker"));
    SistUtPicker = new DbDatePicker(p);
    SistUtPicker->setObjectName(QStringLiteral("SistUtPicker"));
    // Four rows are placed here, so r is 4, the first free row. The left column also has four,
    // which is why this one result can serve for the whole grid.
    const int r = numberColumn(g, 3, {{"Gruppe", DBEGruppe}, {"Posisjon", DBEPosisjon},
                                      {"Sist inn på lager", DBESistInn}, {"Sist ut fra lager", DBESistUt}});
    // The last number is the grid row of the date box, its place in the list above counted from 0:
    // Sist inn is 2, Sist ut is 3. Reordering that list means changing these too, or a picker
    // lands beside the wrong box. Copying the box's data field keeps picker and box on the same
    // field.
    for (auto [picker, box, at] : {std::tuple{SistInnPicker, DBESistInn, 2}, std::tuple{SistUtPicker, DBESistUt, 3}}) {
        picker->setDataField(box->dataField());
        picker->setFixedWidth(20);
        picker->setToolTip(QStringLiteral("Velg dato"));
        g->addWidget(picker, at, 5);
    }
    g->setColumnMinimumWidth(2, 24);
    g->setColumnStretch(6, 1);
    g->setRowStretch(r, 1);
    return p;
}

// "Inn enhet": prices and stock in the supplier's unit.
QWidget* TVareForm::lagInnEnhet()
{
    QWidget* p = page(VareTabs, QStringLiteral("Inn enhet"), "InnEnhetSide");
    QGridLayout* g = pageGrid(p);
    DBEVariabel = edit(QStringLiteral("Variabel"), "DBEVariabel");
    DBELeverInnpris = edit(QStringLiteral("LeverInnpris"), "DBELeverInnpris");
    DBELeverEnhet = edit(QStringLiteral("LeverEnhet"), "DBELeverEnhet");
    DBELeverPaalager = edit(QStringLiteral("LeverPaalager"), "DBELeverPaalager");
    DBELeverVarenr = edit(QStringLiteral("LeverVarenr"), "DBELeverVarenr");
    DBELeverVarenr->setCursor(Qt::PointingHandCursor);
    DBELeverRabatt = edit(QStringLiteral("Rabatt"), "DBELeverRabatt");
    // Field names and captions part ways here: InklMva carries the direct cost and Fraktpris the
    // markup, as in varepris::InnEnhet.
    DBEInklMva = edit(QStringLiteral("InklMva"), "DBEInklMva");
    DBELeverKostpris = edit(QStringLiteral("LeverKostpris"), "DBELeverKostpris");
    DBEFraktpris = edit(QStringLiteral("Fraktpris"), "DBEFraktpris");
    DBELeverUtpris = edit(QStringLiteral("LeverUtpris"), "DBELeverUtpris");
    // Both are results in varepris::InnEnhetPriser rather than input, so they are locked against
    // typing.
    for (DbEdit* e : {DBELeverKostpris, DBELeverUtpris})
        computed(e);
    numberColumn(g, 0, {{"Omregn. faktor", DBEVariabel}, {"Innpris", DBELeverInnpris}, {"Enhet", DBELeverEnhet},
                        {"Pålager", DBELeverPaalager}, {"Varenummer", DBELeverVarenr}});
    // Has to follow numberColumn, which fixes each box it places at kNumberWidth; set earlier, the
    // double width of 192 would be lost.
    DBELeverVarenr->setFixedWidth(2 * kNumberWidth);
    const int r = numberColumn(g, 3, {{"Rabatt", DBELeverRabatt}, {"Direktekost", DBEInklMva},
                                      {"Kostpris", DBELeverKostpris}, {"Påslag ", DBEFraktpris},
                                      {"Utpris", DBELeverUtpris}});
    OmregningLabel = new QLabel(p);
    OmregningLabel->setObjectName(QStringLiteral("OmregningLabel"));
    QFont bold = OmregningLabel->font();
    bold.setBold(true);
    OmregningLabel->setFont(bold);
    // Both columns hold five rows, so r is 5: the label spans columns 0 to 2 under the left pair,
    // the button columns 3 and 4 under the right pair, and row 6 takes the spare height.
    g->addWidget(OmregningLabel, r, 0, 1, 3);
    OppdaterInnUtEnhetKnapp = new QPushButton(QStringLiteral("Oppdater priser"), p);
    OppdaterInnUtEnhetKnapp->setObjectName(QStringLiteral("OppdaterInnUtEnhet"));
    // Inside a dialog an auto-default button can be pressed by Enter in an edit; turning that off
    // leaves this button to a deliberate press.
    OppdaterInnUtEnhetKnapp->setAutoDefault(false);
    g->addWidget(OppdaterInnUtEnhetKnapp, r, 3, 1, 2);
    g->setColumnMinimumWidth(2, 24);
    g->setColumnStretch(5, 1);
    g->setRowStretch(r + 1, 1);
    return p;
}

// "Notat": the memo over the whole page.
void TVareForm::lagNotat()
{
    QWidget* p = page(VareTabs, QStringLiteral("Notat"), "NotatSide");
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(6, 6, 6, 6);
    DBMemoNotat = new DbMemo(p);
    DBMemoNotat->setObjectName(QStringLiteral("DBMemoNotat"));
    DBMemoNotat->setDataField(QStringLiteral("Notat"));
    l->addWidget(DBMemoNotat);
}

// "Diverse": type, VAT class, and the sales price from a price with VAT.
void TVareForm::lagDiverse()
{
    QWidget* p = page(VareTabs, QStringLiteral("Diverse"), "DiverseSide");
    QGridLayout* g = pageGrid(p);
    EgenproduksjonCheck = new DbCheckBox(QStringLiteral("Vare-element"), p);
    EgenproduksjonCheck->setObjectName(QStringLiteral("EgenproduksjonCheck"));
    EgenproduksjonCheck->setDataField(QStringLiteral("Egenproduksjon"));
    // Bound to the record but read-only, so this page shows the flag without letting the user
    // change it.
    EgenproduksjonCheck->setReadOnly(true);
    g->addWidget(EgenproduksjonCheck, 0, 0, 1, 2);

    auto* moms = new QGroupBox(QStringLiteral("Moms-type"), p);
    auto* ml = new QGridLayout(moms);
    MomsType = new DbComboBox(moms);
    MomsType->setObjectName(QStringLiteral("MomsType"));
    MomsType->setDataField(QStringLiteral("Flagg"));
    // The choices are the values of Flagg itself, and varepris::fraInklMva picks its rate by that
    // number: 0 and 1 have a rate each, any other value means no VAT.
    MomsType->setItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    MomsType->setFixedWidth(60);
    ml->addWidget(MomsType, 0, 0, Qt::AlignTop);
    auto* legend = new QLabel(QStringLiteral("Standard moms-type\n0 = 25% moms\n1 = 12% moms\n2 = avgiftsfritt"), moms);
    ml->addWidget(legend, 0, 1);
    ml->setColumnStretch(2, 1);
    g->addWidget(moms, 1, 0);

    auto* beregning = new QGroupBox(QStringLiteral("Prisberegning"), p);
    auto* bl = new QGridLayout(beregning);
    auto* forklaring = new QLabel(
        QStringLiteral("Legg inn den prisen du vil bruke ut inkludert merverdi avgift for å beregne utpris eksl. "
                       "merverdi avgift og påslag."),
        beregning);
    // Without wrapping, the whole sentence would set the least width of the box and so of the
    // page.
    forklaring->setWordWrap(true);
    bl->addWidget(forklaring, 0, 0, 1, 2);
    // A plain line edit without a data field: the price typed here is input to a calculation, not
    // a value of the record. With a 25 % rate, 125 means a sales price of 100 without VAT; against
    // a cost price of 80 that is a markup of 25 %.
    MVABer = new QLineEdit(beregning);
    MVABer->setObjectName(QStringLiteral("MVABer"));
    MVABer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MVABer->setFixedWidth(kNumberWidth);
    MVABerKnapp = new QPushButton(QStringLiteral("Beregn"), beregning);
    MVABerKnapp->setObjectName(QStringLiteral("MVABerKnapp"));
    MVABerKnapp->setAutoDefault(false);
    bl->addWidget(MVABer, 1, 0);
    bl->addWidget(MVABerKnapp, 1, 1, Qt::AlignLeft);
    g->addWidget(beregning, 1, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(2, 1);
}
