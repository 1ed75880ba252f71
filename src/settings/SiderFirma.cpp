// The pages of the company, the departments, working time, accounts and invoices.
#include "settings/OppsettSkjema.h"
#include "settings/RadioGroup.h"
#include "settings/Timesetu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

using namespace oppsett;

namespace {

// Both ends of the range are inclusive, and a later setValue outside it is clamped: with a maximum
// of 60, setting 75 gives 60. The step only governs arrows and wheel, so 7 can still be typed
// where the step is 5.
QSpinBox* Spinn(QWidget* parent, const char* name, int maximum, int step)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(0, maximum);
    spin->setSingleStep(step);
    return spin;
}

} // namespace

// Builds the page without a parent; the constructor hands it to PageControl1. The field members
// have no value until this has run, so nothing may use them earlier. One grid carries two blocks
// side by side: company name, addresses, e-mail and telephone from column 0, the remaining numbers
// and the user group from column 3.
QWidget* TOppsettDialog::lagFirma()
{
    auto* page = new QWidget;
    QGridLayout* grid = Rutenett(page);
    bNavn = Felt(page, "bNavn");
    bPostAdr = Felt(page, "bPostAdr");
    bGateAdr = Felt(page, "bGateAdr");
    bPostNr = Felt(page, "bPostNr");
    // The width follows the font: five zeros plus 14 pixels for frame and margins, so zeros 7
    // pixels wide give 5 * 7 + 14 = 49. It limits what is visible, not how much can be typed.
    bPostNr->setFixedWidth(bPostNr->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 14);
    bPostSted = Felt(page, "bPostSted");
    bEmail = Felt(page, "bEmail");
    bTelefon = Felt(page, "bTelefon");
    bTelefax = Felt(page, "bTelefax");
    bMobil = Felt(page, "bMobil");
    bOrgnr = Felt(page, "bOrgnr");
    bKontoNr = Felt(page, "bKontoNr");

    Rad(grid, 0, 0, QStringLiteral("Firmanavn"), bNavn, 2);
    Rad(grid, 1, 0, QStringLiteral("Postadresse"), bPostAdr, 2);
    Rad(grid, 2, 0, QStringLiteral("Gateadresse"), bGateAdr, 2);
    // This row is laid out by hand because two fields share one caption: the narrow number in
    // column 1 and the place name in column 2. A label has a single buddy, here the first of the
    // two.
    auto* sted = new QLabel(QStringLiteral("Poststed"), page);
    sted->setBuddy(bPostNr);
    grid->addWidget(sted, 3, 0);
    grid->addWidget(bPostNr, 3, 1);
    grid->addWidget(bPostSted, 3, 2);
    Rad(grid, 4, 0, QStringLiteral("E-post"), bEmail, 2);
    Rad(grid, 5, 0, QStringLiteral("Telefon"), bTelefon, 2);

    Rad(grid, 0, 3, QStringLiteral("Telefax"), bTelefax);
    Rad(grid, 1, 3, QStringLiteral("Mobil"), bMobil);
    Rad(grid, 2, 3, QStringLiteral("Org.nr."), bOrgnr);
    Rad(grid, 3, 3, QStringLiteral("Kontonr."), bKontoNr);

    QGroupBox* user = Gruppe(page, QStringLiteral("Bruker:"));
    QGridLayout* userGrid = Rutenett(user);
    eBruker = Felt(user, "eBruker");
    eInitialer = Felt(user, "eInitialer");
    Rad(userGrid, 0, 0, QStringLiteral("navn:"), eBruker);
    Rad(userGrid, 1, 0, QStringLiteral("initialer:"), eInitialer);
    // The group starts under the four rows of the right block and spans rows 4 to 6 and columns 3
    // and 4. Top alignment keeps its natural height instead of stretching it over the three rows.
    grid->addWidget(user, 4, 3, 3, 2, Qt::AlignTop);

    grid->setColumnMinimumWidth(3, 20);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(4, 1);
    // Row 7 holds nothing and takes the spare height, which keeps rows 0 to 6 packed at the top. A
    // new row placed there would need the stretch moved below it.
    grid->setRowStretch(7, 1);
    return page;
}

// Fills eight numbered rows from four parallel arrays, so entry i must mean the same row in all of
// them: i = 0 gives avdeling1, timekonto1, the label "1" and grid row 1. Row 0 is kept for the
// column headings.
QWidget* TOppsettDialog::lagAvdeling()
{
    auto* page = new QWidget;
    QGridLayout* grid = Rutenett(page);
    // These arrays hold the addresses of the members, not their values, because the loop has yet
    // to assign them. An array of plain QLineEdit pointers would copy unset values and leave the
    // members untouched.
    QLineEdit** avdelinger[] = {&avdeling1, &avdeling2, &avdeling3, &avdeling4,
                                &avdeling5, &avdeling6, &avdeling7, &avdeling8};
    QLineEdit** kontoer[] = {&timekonto1, &timekonto2, &timekonto3, &timekonto4,
                             &Timekonto5, &Timekonto6, &Timekonto7, &Timekonto8};
    static const char* const avdelingNavn[] = {"avdeling1", "avdeling2", "avdeling3", "avdeling4",
                                               "avdeling5", "avdeling6", "avdeling7", "avdeling8"};
    static const char* const kontoNavn[] = {"timekonto1", "timekonto2", "timekonto3", "timekonto4",
                                            "Timekonto5", "Timekonto6", "Timekonto7", "Timekonto8"};
    for (int i = 0; i < 8; ++i) {
        *avdelinger[i] = Felt(page, avdelingNavn[i]);
        *kontoer[i] = Felt(page, kontoNavn[i]);
        grid->addWidget(new QLabel(QString::number(i + 1), page), i + 1, 0, Qt::AlignRight);
        grid->addWidget(*avdelinger[i], i + 1, 1);
        grid->addWidget(*kontoer[i], i + 1, 2);
    }
    // The headings are made after the loop because setBuddy needs the finished fields. Each one
    // leads to the first field of its column.
    auto* avdeling = new QLabel(QStringLiteral("&Avdeling"), page);
    avdeling->setBuddy(avdeling1);
    auto* konto = new QLabel(QStringLiteral("Time&konto"), page);
    konto->setBuddy(timekonto1);
    grid->addWidget(avdeling, 0, 1);
    grid->addWidget(konto, 0, 2);

    // The ninth account has no department, so it stays outside the loop. Its caption takes the
    // department column, right-aligned against the field, which lines up with the accounts above.
    Timekonto9 = Felt(page, "Timekonto9");
    auto* syk = new QLabel(QStringLiteral("Sykelønn"), page);
    syk->setBuddy(Timekonto9);
    grid->addWidget(syk, 9, 1, Qt::AlignRight);
    grid->addWidget(Timekonto9, 9, 2);
    // Columns 1 to 3 share the width 3:2:1; 600 pixels left beside the numbers become about 300,
    // 200 and 100. Column 3 is empty and keeps the fields from reaching the right edge.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(10, 1);
    return page;
}

// Three columns stand side by side: working time with breaks, prices, and allowances. Each has its
// own grid or box, so a tall row in one does not push the others apart. MayClose reads ArbeidStart
// from this page, and done() leads the user back here by the page's index.
QWidget* TOppsettDialog::lagArbeid()
{
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(6, 6, 6, 6);
    columns->setSpacing(8);

    auto* tid = new QWidget(page);
    QGridLayout* tidGrid = Rutenett(tid, 0);
    ArbeidStart = TidFelt(tid, "ArbeidStart");
    ArbeidSlutt = TidFelt(tid, "ArbeidSlutt");
    Rad(tidGrid, 0, 0, QStringLiteral("Normalarbeidstid  start"), ArbeidStart);
    Rad(tidGrid, 1, 0, QStringLiteral("Normalarbeidstid slutt"), ArbeidSlutt);
    QGroupBox* pauser = Gruppe(tid, QStringLiteral("&Pauser"));
    QGridLayout* pauseGrid = Rutenett(pauser);
    Pausetid1 = TidFelt(pauser, "Pausetid1");
    Pausetid2 = TidFelt(pauser, "Pausetid2");
    PauseTid3 = TidFelt(pauser, "PauseTid3");
    Pausetid4 = TidFelt(pauser, "Pausetid4");
    PauseLengd1 = Spinn(pauser, "PauseLengd1", 60, 5);
    PauseLengd2 = Spinn(pauser, "PauseLengd2", 60, 5);
    PauseLengd3 = Spinn(pauser, "PauseLengd3", 60, 5);
    PauseLengd4 = Spinn(pauser, "PauseLengd4", 60, 5);
    // Unlike the arrays in lagAvdeling, these copy the pointers themselves, so they must come
    // after the eight assignments above. Index i pairs a start time with its length: i = 2 puts
    // PauseTid3 and PauseLengd3 in row 2.
    QLineEdit* tider[] = {Pausetid1, Pausetid2, PauseTid3, Pausetid4};
    QSpinBox* lengder[] = {PauseLengd1, PauseLengd2, PauseLengd3, PauseLengd4};
    for (int i = 0; i < 4; ++i) {
        Rad(pauseGrid, i, 0, QStringLiteral("kl."), tider[i]);
        pauseGrid->addWidget(lengder[i], i, 2);
        pauseGrid->addWidget(new QLabel(QStringLiteral("minutt"), pauser), i, 3);
    }
    tidGrid->addWidget(pauser, 2, 0, 1, 2);
    tidGrid->setRowStretch(3, 1);
    columns->addWidget(tid);

    auto* priser = new QWidget(page);
    auto* priserLayout = new QVBoxLayout(priser);
    priserLayout->setContentsMargins(0, 0, 0, 0);
    QGroupBox* timepriser = Gruppe(priser, QStringLiteral("Timepriser ut:"));
    QGridLayout* timeGrid = Rutenett(timepriser);
    atk = Felt(timepriser, "atk");
    ato = Felt(timepriser, "ato");
    at5 = Felt(timepriser, "at5");
    at1 = Felt(timepriser, "at1");
    atreise = Felt(timepriser, "atreise");
    Rad(timeGrid, 0, 0, QStringLiteral("Kostpris"), atk);
    Rad(timeGrid, 1, 0, QStringLiteral("Ordinær"), ato);
    Rad(timeGrid, 2, 0, QStringLiteral("50%"), at5);
    Rad(timeGrid, 3, 0, QStringLiteral("100%"), at1);
    Rad(timeGrid, 4, 0, QStringLiteral("Reise"), atreise);
    QGroupBox* bil = Gruppe(priser, QStringLiteral(" Biltakster ut: "));
    QGridLayout* bilGrid = Rutenett(bil);
    Kmpris = Felt(bil, "Kmpris");
    Rad(bilGrid, 0, 0, QStringLiteral("Kmpris ut"), Kmpris);
    priserLayout->addWidget(timepriser);
    priserLayout->addWidget(bil);
    // The trailing stretch takes the spare height, so the two price groups keep their own size at
    // the top.
    priserLayout->addStretch(1);
    columns->addWidget(priser);

    QGroupBox* godt = Gruppe(page, QStringLiteral("Godtgjersle:"));
    QGridLayout* godtGrid = Rutenett(godt);
    personbil = Felt(godt, "personbil");
    passasjer = Felt(godt, "passasjer");
    utstyr = Felt(godt, "utstyr");
    henger = Felt(godt, "henger");
    Diett = Felt(godt, "Diett");
    Rad(godtGrid, 0, 0, QStringLiteral("personbil"), personbil);
    Rad(godtGrid, 1, 0, QStringLiteral("passasjer"), passasjer);
    Rad(godtGrid, 2, 0, QStringLiteral("utstyr"), utstyr);
    Rad(godtGrid, 3, 0, QStringLiteral("henger"), henger);
    Rad(godtGrid, 4, 0, QStringLiteral("Diettpenger"), Diett);
    // One spin box serves both choices, and its range is set here to 0 to 100 in whole units
    // whether kroner or percent is picked. It is aligned to the bottom of its cell because the
    // radio group beside it is taller.
    RadioGroupBorte =
        new RadioGroup(QStringLiteral("Bortetillegg"), {QStringLiteral("Kroner"), QStringLiteral("Prosent")}, godt);
    RadioGroupBorte->setObjectName(QStringLiteral("RadioGroupBorte"));
    SpinEditBorte = Spinn(godt, "SpinEditBorte", 100, 1);
    godtGrid->addWidget(RadioGroupBorte, 5, 0);
    godtGrid->addWidget(SpinEditBorte, 5, 1, Qt::AlignBottom);
    godtGrid->setRowStretch(6, 1);
    columns->addWidget(godt);
    return page;
}

QWidget* TOppsettDialog::lagRegnskap()
{
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(6, 6, 6, 6);
    QGroupBox* kontoer = Gruppe(page, QStringLiteral(" Standard kontoer: "));
    QGridLayout* kontoGrid = Rutenett(kontoer);
    Konto1 = Felt(kontoer, "Konto1");
    Konto2 = Felt(kontoer, "Konto2");
    Konto3 = Felt(kontoer, "Konto3");
    Konto4 = Felt(kontoer, "Konto4");
    Rad(kontoGrid, 0, 0, QStringLiteral("Faktura ut:"), Konto1);
    Rad(kontoGrid, 1, 0, QStringLiteral("Kundefordringer:"), Konto2);
    Rad(kontoGrid, 2, 0, QStringLiteral("Bankkonto:"), Konto3);
    Rad(kontoGrid, 3, 0, QStringLiteral("Oppgjørskonto MVA:"), Konto4);

    QGroupBox* avgifter = Gruppe(page, QStringLiteral(" Avgifter: "));
    QGridLayout* avgiftGrid = Rutenett(avgifter);
    mva = Felt(avgifter, "mva");
    mva2 = Felt(avgifter, "mva2");
    invavg = Felt(avgifter, "invavg");
    Rad(avgiftGrid, 0, 0, QStringLiteral("Merverdi avgift 1 %"), mva);
    Rad(avgiftGrid, 1, 0, QStringLiteral("Merverdi avgift 2 %"), mva2);
    Rad(avgiftGrid, 2, 0, QStringLiteral("Inv .avgift %"), invavg);

    // Top alignment lets each group keep its own height, four rows against three; without it the
    // layout would stretch both down the whole page.
    columns->addWidget(kontoer, 0, Qt::AlignTop);
    columns->addWidget(avgifter, 0, Qt::AlignTop);
    return page;
}

// The left block, columns 0 and 1, holds terms, fees and check boxes; the right block, column 3,
// holds the printed texts. Both share the same grid rows, so a taller row on one side also moves
// the other.
QWidget* TOppsettDialog::lagFaktura()
{
    auto* page = new QWidget;
    QGridLayout* grid = Rutenett(page);
    FakturaDager = new QComboBox(page);
    FakturaDager->setObjectName(QStringLiteral("FakturaDager"));
    // Being editable, the list only suggests: a term such as "21 dager" can be typed. NoInsert
    // keeps Enter from adding the typed text to the list.
    FakturaDager->setEditable(true);
    FakturaDager->setInsertPolicy(QComboBox::NoInsert);
    // The entries are plain text and the first contains no number, so code reading the field
    // cannot count on leading digits.
    FakturaDager->addItems({QStringLiteral("Omgående"), QStringLiteral("7 dager"), QStringLiteral("10 dager"),
                            QStringLiteral("14 dager"), QStringLiteral("30 dager"), QStringLiteral("60 dager"),
                            QStringLiteral("90 dager")});
    FGebyr = Felt(page, "FGebyr");
    FGebyrUnder = Felt(page, "FGebyrUnder");
    PGebyr = Felt(page, "PGebyr");
    RentenotaPros = Felt(page, "RentenotaPros");
    Rad(grid, 0, 0, QStringLiteral("Antall dager til forfall"), FakturaDager);
    Rad(grid, 1, 0, QStringLiteral("Fakturagebyr"), FGebyr);
    Rad(grid, 2, 0, QStringLiteral("Fakturagebyr under..."), FGebyrUnder);
    Rad(grid, 3, 0, QStringLiteral("Purregebyr"), PGebyr);
    Rad(grid, 4, 0, QStringLiteral("Rentenota prosent"), RentenotaPros);
    SporGebyr = Boks(page, "SporGebyr", QStringLiteral("Spør etter gebyr"));
    BrukListePrn = Boks(page, "BrukListePrn", QStringLiteral("Bruk listeskriver"));
    Kravrunding = Boks(page, "Kravrunding", QStringLiteral("Krone avrunding (opp)"));
    grid->addWidget(SporGebyr, 5, 0, 1, 2);
    grid->addWidget(BrukListePrn, 6, 0, 1, 2);
    grid->addWidget(Kravrunding, 7, 0, 1, 2);

    Fakturatekst1 = Felt(page, "Fakturatekst1");
    Fakturatekst2 = Felt(page, "Fakturatekst2");
    Purretekst1 = Felt(page, "Purretekst1");
    Purretekst2 = Felt(page, "Purretekst2");
    // Each text has two lines but one caption, whose buddy is the first line. The captions sit in
    // rows 0 and 3, with the fields in the two rows below each.
    auto* faktura = new QLabel(QStringLiteral("Tekst på faktura"), page);
    faktura->setBuddy(Fakturatekst1);
    auto* purring = new QLabel(QStringLiteral("Tekst på purring"), page);
    purring->setBuddy(Purretekst1);
    grid->addWidget(faktura, 0, 3);
    grid->addWidget(Fakturatekst1, 1, 3);
    grid->addWidget(Fakturatekst2, 2, 3);
    grid->addWidget(purring, 3, 3);
    grid->addWidget(Purretekst1, 4, 3);
    grid->addWidget(Purretekst2, 5, 3);
    // Column 2 is an empty gap of at least 12 pixels between the blocks. The rest is shared 2:3 in
    // favour of the texts, and the empty row 8 takes the spare height.
    grid->setColumnMinimumWidth(2, 12);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 3);
    grid->setRowStretch(8, 1);
    return page;
}
