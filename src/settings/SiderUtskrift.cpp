// The pages of printers and margins, the standard texts and the programs.
#include "settings/OppsettSkjema.h"
#include "settings/PrinterCombo.h"
#include "settings/Timesetu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace oppsett;

namespace {

// A printer column: its caption over the printer list and its boxes.
QVBoxLayout* SkriverKolonne(QWidget* page, const QString& caption, QComboBox* combo)
{
    // The layout is made without a parent; the caller must place it with addLayout, which takes it
    // over. The combo has to exist already, and the caller adds its check boxes afterwards, so
    // they end up below the list. The buddy makes the ampersand in the caption move the focus to
    // the printer list.
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    auto* label = new QLabel(caption, page);
    label->setBuddy(combo);
    column->addWidget(label);
    column->addWidget(combo);
    return column;
}

// Without wrapping, a long line scrolls sideways, so the line breaks seen on screen are exactly
// those in the text.
QPlainTextEdit* Tekst(QWidget* parent, const char* name)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

} // namespace

// Lays out two printer columns with the margins to their right. The header settings sit in row 1
// under the printers, while the margin group spans rows 0 and 1 beside both.
QWidget* TOppsettDialog::lagUtskrift()
{
    auto* page = new QWidget;
    QGridLayout* columns = Rutenett(page);
    columns->setHorizontalSpacing(10);

    // The check box must be made before the printer list, whose constructor takes it; the other
    // way round an unset pointer would be passed. On screen the order is reversed, since
    // SkriverKolonne adds the list first and the loop adds the box after it.
    StandardSkriver = Boks(page, "StandardSkriver", QStringLiteral("Bruk standardskriver"));
    Skriver = new PrinterCombo(StandardSkriver, page);
    Skriver->setObjectName(QStringLiteral("Skriver"));
    Orientering = Boks(page, "Orientering", QStringLiteral("Liggende ark"));
    Fortrykt = Boks(page, "Fortrykt", QStringLiteral("Bruk fortrykte brevark"));
    Sidenummer = Boks(page, "Sidenummer", QStringLiteral("Sidenummer på ark"));
    // A tick here means printing without the printer dialog, as the tooltip says. Read the setting
    // by that meaning rather than by the member's name.
    VisSkriver = Boks(page, "VisSkriver", QStringLiteral("Direkte utskrift"));
    VisSkriver->setToolTip(QStringLiteral("Bruker ikke skriver-dialogboks"));
    QVBoxLayout* liste = SkriverKolonne(page, QStringLiteral("&Liste-skriver:"), Skriver);
    // The order in this list is the order on screen. The letter column below has its own order,
    // with the page number before the preprinted paper.
    for (QWidget* w : {static_cast<QWidget*>(StandardSkriver), static_cast<QWidget*>(Orientering),
                       static_cast<QWidget*>(Fortrykt), static_cast<QWidget*>(Sidenummer),
                       static_cast<QWidget*>(VisSkriver)})
        liste->addWidget(w);

    // The same dependency holds here: StandardBrev has to exist before BrevSkriver is constructed
    // with it.
    StandardBrev = Boks(page, "StandardBrev", QStringLiteral("Bruk standardskriver"));
    BrevSkriver = new PrinterCombo(StandardBrev, page);
    BrevSkriver->setObjectName(QStringLiteral("BrevSkriver"));
    OrienteringBrev = Boks(page, "OrienteringBrev", QStringLiteral("Liggende ark"));
    BrevSidenummer = Boks(page, "BrevSidenummer", QStringLiteral("Sidenummer på ark"));
    FortryktBrev = Boks(page, "FortryktBrev", QStringLiteral("Bruk fortrykte brevark"));
    konvolutt = Boks(page, "konvolutt", QStringLiteral("Mat inn konvolutt på langs"));
    QVBoxLayout* brev = SkriverKolonne(page, QStringLiteral("&Brev-skriver:"), BrevSkriver);
    for (QWidget* w : {static_cast<QWidget*>(StandardBrev), static_cast<QWidget*>(OrienteringBrev),
                       static_cast<QWidget*>(BrevSidenummer), static_cast<QWidget*>(FortryktBrev),
                       static_cast<QWidget*>(konvolutt)})
        brev->addWidget(w);

    QGroupBox* marger = Gruppe(page, QStringLiteral(" Marger: "));
    QGridLayout* margerGrid = Rutenett(marger);
    topp = Felt(marger, "topp");
    bunn = Felt(marger, "bunn");
    venstre = Felt(marger, "venstre");
    hoyre = Felt(marger, "hoyre");
    Giro = Felt(marger, "Giro");
    LogoJust = Felt(marger, "LogoJust");
    // Wide enough for a sign and four digits, so a negative adjustment can be seen whole. With
    // "-0000" measuring 33 pixels the width becomes 33 + 14 = 47. It is measured once, on topp,
    // and used for all six fields so that they line up; it does not limit the input.
    const int numberWidth = topp->fontMetrics().horizontalAdvance(QStringLiteral("-0000")) + 14;
    for (QLineEdit* e : {topp, bunn, venstre, hoyre, Giro, LogoJust})
        e->setFixedWidth(numberWidth);
    Rad(margerGrid, 0, 0, QStringLiteral("topp:"), topp);
    Rad(margerGrid, 1, 0, QStringLiteral("bunn:"), bunn);
    Rad(margerGrid, 2, 0, QStringLiteral("venstre:"), venstre);
    Rad(margerGrid, 3, 0, QStringLiteral("høyre:"), hoyre);
    Rad(margerGrid, 4, 0, QStringLiteral("giro:"), Giro);
    Rad(margerGrid, 5, 0, QStringLiteral("logojustering:"), LogoJust);
    LHJH = Boks(page, "LHJH", QStringLiteral("Høyrejuster header"));
    FontHeader = new QComboBox(page);
    FontHeader->setObjectName(QStringLiteral("FontHeader"));
    FontHeader->setEditable(true);
    FontHeader->setInsertPolicy(QComboBox::NoInsert); // a typed face is the setting, not a new item
    FontHeader->addItems({QStringLiteral("Arial"), QStringLiteral("Arial Black"), QStringLiteral("Comic Sans MS"),
                          QStringLiteral("Courier"), QStringLiteral("Courier New"), QStringLiteral("Times New Roman"),
                          QStringLiteral("Verdana")});
    // Sorts the entries present at this point, which are already in order; a face added anywhere
    // in the list above still lands in its place. Items added later are not sorted by this call.
    FontHeader->model()->sort(0);
    FontHeader->setToolTip(QStringLiteral("Dobbelklikk for å hent ny font"));
    // lineEdit() is null until the combo is editable, so this has to come after setEditable(true).
    FontHeader->lineEdit()->setToolTip(FontHeader->toolTip());
    auto* font = new QHBoxLayout;
    auto* fontLabel = new QLabel(QStringLiteral("Headerfont:"), page);
    fontLabel->setBuddy(FontHeader);
    font->addWidget(fontLabel);
    font->addWidget(FontHeader, 1);

    columns->addLayout(liste, 0, 0);
    columns->addLayout(brev, 0, 1);
    columns->addWidget(marger, 0, 2, 2, 1, Qt::AlignTop);
    columns->addWidget(LHJH, 1, 0);
    columns->addLayout(font, 1, 1);
    // The two printer columns share the spare width equally, while the margin column has no
    // stretch and stays as narrow as its content. The empty row 2 takes the spare height.
    columns->setColumnStretch(0, 1);
    columns->setColumnStretch(1, 1);
    columns->setRowStretch(2, 1);
    return page;
}

// Nests a second tab control inside the outer page. Its tabs are placed at the bottom, so they do
// not run together with those of the outer control. The tabs appear in the order of the addTab
// calls, not in the order the editors are made.
QWidget* TOppsettDialog::lagTekster()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    PageControl2 = new QTabWidget(page);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    PageControl2->setTabPosition(QTabWidget::South);
    Memo = Tekst(PageControl2, "Memo");
    SdtTekst = Tekst(PageControl2, "SdtTekst");
    StdTekst2 = Tekst(PageControl2, "StdTekst2");
    Bransjetekst = Tekst(PageControl2, "Bransjetekst");
    Leveringstekst = Tekst(PageControl2, "Leveringstekst");
    PageControl2->addTab(Memo, QStringLiteral("Standardtekster"));
    PageControl2->addTab(SdtTekst, QStringLiteral("Tekst for henting av vare"));
    PageControl2->addTab(StdTekst2, QStringLiteral("Salgstekster"));
    PageControl2->addTab(Bransjetekst, QStringLiteral("Bransjer"));
    PageControl2->addTab(Leveringstekst, QStringLiteral("Leveringsmåte"));
    layout->addWidget(PageControl2);
    return page;
}

// Each program path has its choose button in column 2 of the same row. The group of four
// company-register fields spans all three columns beneath them.
QWidget* TOppsettDialog::lagDiverse()
{
    auto* page = new QWidget;
    QGridLayout* grid = Rutenett(page);
    Tekstbehandler = Felt(page, "Tekstbehandler");
    TekstbehandlerKnapp = VelgKnapp(page, "TekstbehandlerKnapp");
    RegneArk = Felt(page, "RegneArk");
    RegneArkKnapp = VelgKnapp(page, "RegneArkKnapp");
    Rad(grid, 0, 0, QStringLiteral("Tekstbehandlingsprogram:"), Tekstbehandler);
    grid->addWidget(TekstbehandlerKnapp, 0, 2);
    Rad(grid, 1, 0, QStringLiteral("Regneark:"), RegneArk);
    grid->addWidget(RegneArkKnapp, 1, 2);

    QGroupBox* felt = Gruppe(page, QStringLiteral("Egendefinete felt  i firmaregister"));
    QGridLayout* feltGrid = Rutenett(felt);
    Edit1 = Felt(felt, "Edit1");
    Edit2 = Felt(felt, "Edit2");
    Edit3 = Felt(felt, "Edit3");
    Edit4 = Felt(felt, "Edit4");
    Standard1 = Knapp(felt, "Standard1", QStringLiteral("Standard"));
    Standard2 = Knapp(felt, "Standard2", QStringLiteral("Standard"));
    Standard3 = Knapp(felt, "Standard3", QStringLiteral("Standard"));
    Standard4 = Knapp(felt, "Standard4", QStringLiteral("Standard"));
    // Index i ties a name field to its button: i = 2 gives the label "3", Edit3 and Standard3. All
    // four buttons show the same caption, so only the row and the object name tell them apart.
    QLineEdit* edits[] = {Edit1, Edit2, Edit3, Edit4};
    QPushButton* buttons[] = {Standard1, Standard2, Standard3, Standard4};
    for (int i = 0; i < 4; ++i) {
        Rad(feltGrid, i, 0, QString::number(i + 1), edits[i]);
        feltGrid->addWidget(buttons[i], i, 2);
    }
    grid->addWidget(felt, 2, 0, 1, 3);
    grid->setRowMinimumHeight(2, 0);
    grid->setRowStretch(3, 1);
    return page;
}
