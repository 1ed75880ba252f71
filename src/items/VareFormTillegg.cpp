// The item editor's pages of the additional record.
#include "items/VareForm.h"

#include "items/VareFormSkjema.h"
#include "widgets/DbEdit.h"
#include "widgets/DbImage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace vareskjema;

// "Teknisk": the supplier's and the component's numbers.
void TVareForm::lagTeknisk()
{
    QWidget* p = page(VareTabs, QStringLiteral("Teknisk"), "TekniskSide");
    QGridLayout* g = pageGrid(p);
    // edit2 stands where the register pages use edit; the item card reads these same fields from
    // its second table, varer2.
    DBEVendorID = edit2(QStringLiteral("VendorID"), "DBEVendorID");
    DBEVendorNR = edit2(QStringLiteral("VendorNR"), "DBEVendorNR");
    DBEStandard = edit2(QStringLiteral("Standard"), "DBEStandard");
    DBEKomponentID = edit2(QStringLiteral("KomponentID"), "DBEKomponentID");
    DBEKomponentNR = edit2(QStringLiteral("KomponentNR"), "DBEKomponentNR");
    // Standard is left out and keeps its own width. That is why this page calls row directly:
    // numberColumn would fix the width of each box it places.
    for (DbEdit* e : {DBEVendorID, DBEVendorNR, DBEKomponentID, DBEKomponentNR})
        e->setFixedWidth(kNumberWidth);
    row(g, 0, 0, QStringLiteral("Leverandør ID"), DBEVendorID);
    row(g, 1, 0, QStringLiteral("Leverandør NR"), DBEVendorNR);
    row(g, 2, 0, QStringLiteral("Standard"), DBEStandard);
    row(g, 0, 3, QStringLiteral("Komponent ID"), DBEKomponentID);
    row(g, 1, 3, QStringLiteral("Komponent NR"), DBEKomponentNR);
    g->setColumnMinimumWidth(2, 24);
    g->setColumnStretch(5, 1);
    // The left side has three rows and the right side two, so row 3 is the first one free in both.
    g->setRowStretch(3, 1);
}

// "Mål/vekt": weight, volume and size.
void TVareForm::lagMaalVekt()
{
    QWidget* p = page(VareTabs, QStringLiteral("Mål/vekt"), "MaalSide");
    QGridLayout* g = pageGrid(p);
    DBEVekt = edit2(QStringLiteral("Vekt"), "DBEVekt");
    DBEVolum = edit2(QStringLiteral("Volum"), "DBEVolum");
    DBELengde = edit2(QStringLiteral("Lengde"), "DBELengde");
    // The field is named Høyde, ø included, and the card looks it up by the same name; the caption
    // below is free text, the field name is not.
    DBEHoyde = edit2(QStringLiteral("Høyde"), "DBEHoyde");
    DBEBredde = edit2(QStringLiteral("Bredde"), "DBEBredde");
    const int r = numberColumn(g, 0, {{"Vekt", DBEVekt}, {"Volum", DBEVolum}, {"Lengde", DBELengde},
                                      {"Høgde", DBEHoyde}, {"Bredde", DBEBredde}});
    g->setColumnStretch(2, 1);
    g->setRowStretch(r, 1);
}

// "Mappe": the drawing file and the item's folder.
void TVareForm::lagMappe()
{
    QWidget* p = page(VareTabs, QStringLiteral("Mappe"), "MappeSide");
    QGridLayout* g = pageGrid(p);
    DBETegningsfil = edit2(QStringLiteral("Tegningsfil"), "DBETegningsfil");
    DBEMappe = edit2(QStringLiteral("Mappe"), "DBEMappe");
    VelgTegningKnapp = new QPushButton(QStringLiteral("Velg fil..."), p);
    VelgTegningKnapp->setObjectName(QStringLiteral("VelgTegningKnapp"));
    VelgMappeKnapp = new QPushButton(QStringLiteral("Velg mappe..."), p);
    VelgMappeKnapp->setObjectName(QStringLiteral("VelgMappeKnapp"));
    // Keeps Enter in a path box from pressing one of these buttons when the form is a dialog.
    for (QPushButton* b : {VelgTegningKnapp, VelgMappeKnapp})
        b->setAutoDefault(false);
    row(g, 0, 0, QStringLiteral("Tegningsfil"), DBETegningsfil);
    g->addWidget(VelgTegningKnapp, 0, 2);
    row(g, 1, 0, QStringLiteral("Mappe"), DBEMappe);
    g->addWidget(VelgMappeKnapp, 1, 2);
    // The boxes hold paths, so they are not pinned to a width: column 1 takes the spare width and
    // the buttons stay at the right edge.
    g->setColumnStretch(1, 1);
    g->setRowStretch(2, 1);
}

// "Bilde": the picture through the clipboard.
void TVareForm::lagBilde()
{
    QWidget* p = page(VareTabs, QStringLiteral("Bilde"), "BildeSide");
    auto* l = new QHBoxLayout(p);
    l->setContentsMargins(6, 6, 6, 6);
    DBImageBilde = new DbImage(p);
    DBImageBilde->setObjectName(QStringLiteral("DBImageBilde"));
    DBImageBilde->setDataField(QStringLiteral("Bilde"));
    DBImageBilde->setFrameShape(QFrame::StyledPanel);
    DBImageBilde->setMinimumSize(240, 150);
    auto* scroll = new QScrollArea(p);
    // The scroll area takes over the image as its child here, replacing the parent p given above.
    // Being resizable, it lets the image follow the viewport, but not below 240 by 150; a smaller
    // viewport gets scroll bars.
    scroll->setWidget(DBImageBilde);
    scroll->setWidgetResizable(true);
    l->addWidget(scroll, 1);
    // Created without a parent; addLayout below hands it to l. The widgets put in it already
    // belong to p.
    auto* buttons = new QVBoxLayout;
    LimInnKnapp = new QPushButton(QStringLiteral("Lim inn"), p);
    LimInnKnapp->setObjectName(QStringLiteral("LimInnKnapp"));
    KopierKnapp = new QPushButton(QStringLiteral("Kopier"), p);
    KopierKnapp->setObjectName(QStringLiteral("KopierKnapp"));
    KlippUtKnapp = new QPushButton(QStringLiteral("Klipp ut"), p);
    KlippUtKnapp->setObjectName(QStringLiteral("KlippUtKnapp"));
    StrekkUt = new QCheckBox(QStringLiteral("Strekk ut"), p);
    StrekkUt->setObjectName(QStringLiteral("StrekkUt"));
    for (QPushButton* b : {LimInnKnapp, KopierKnapp, KlippUtKnapp}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addWidget(StrekkUt);
    // The stretch gathers the buttons at the top instead of spreading them over the page's height.
    buttons->addStretch(1);
    l->addLayout(buttons);
}
