// The binding table of the settings dialog: every control with the setting,
// folder kind or text file it is loaded from and written to.
#include "settings/Timesetu.h"

#include "app/IniStore.h"
#include "app/keys/ArbeidKeys.h"
#include "app/keys/DatabaseKeys.h"
#include "app/keys/FirmaKeys.h"
#include "app/keys/FtpKeys.h"
#include "app/keys/NetKeys.h"
#include "app/keys/RegnskapKeys.h"
#include "app/keys/SkriverKeys.h"
#include "app/keys/SystemKeys.h"

#include "settings/PrinterCombo.h"
#include "settings/RadioGroup.h"
#include "tools/ftptls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// Stored for the Giro field when its text is no whole number.
constexpr int kGiroFallback = -4;
// Rows 0 to 24 of Grid, each bound to its own register key; the row number is also the number
// given to the key.
constexpr int kRegisterRows = 25;

} // namespace

// Copies the control pointers as they are now, so the controls have to exist before this runs. It
// appends to bindings_ without emptying it, so a second call would bind everything twice.
void TOppsettDialog::lagBindinger()
{
    using T = OppsettType;
    auto& b = bindings_;
    // For types that need only a key and a control. The other members keep their defaults, so
    // FolderAndFile, which needs a place and an extra key, cannot be added this way.
    auto add = [&b](T type, const Setting& setting, QWidget* control) {
        b.push_back({.type = type, .setting = setting, .control = control});
    };
    // The control has to be a QLineEdit, not a spin box: IntegerText reads and sets its text.
    auto number = [&b](const Setting& setting, QWidget* control, int fallback) {
        b.push_back({.type = T::IntegerText, .setting = setting, .control = control, .fallback = fallback});
    };
    // No setting is given, since loading and saving a folder go by its kind in place.
    auto folder = [&b](const char* kind, QWidget* control) {
        b.push_back({.type = T::Folder, .control = control, .place = QString::fromLatin1(kind)});
    };
    auto textFile = [&b](const char* name, QWidget* control) {
        b.push_back({.type = T::TextFile, .control = control, .place = QString::fromLatin1(name)});
    };

    // "&System": the configuration server.
    add(T::Text, ini::ConfigServer, eConfigServer);
    add(T::Text, ini::ConfigId, eConfigID);
    // The one binding that may be written though untouched: a password stored in readable form is
    // sealed at the next save.
    add(T::Secret, ini::ConfigPassord, eConfigPassord);
    // Bool and Flag are stored in different forms, so changing one to the other alters how values
    // already stored are read.
    add(T::Bool, ini::ConfigBruker, eConfigBruker);
    // The encryption of the FTP account, a missing mode shown as the transfer takes it.
    b.push_back({.type = T::Text, .setting = ini::FtpSslModus, .control = eConfigTls, .shown = ftptls::StoredMode});
    add(T::Text, ini::FtpSslRotCa, eConfigRotCA);

    // "&Firma"
    add(T::Text, ini::FirmaNavn, bNavn);
    add(T::Text, ini::FirmaPostAdresse, bPostAdr);
    add(T::Text, ini::FirmaGateAdresse, bGateAdr);
    add(T::Text, ini::FirmaPostNr, bPostNr);
    add(T::Text, ini::FirmaPostSted, bPostSted);
    add(T::Text, ini::FirmaEpost, bEmail);
    add(T::Text, ini::FirmaTelefon, bTelefon);
    add(T::Text, ini::FirmaTelefax, bTelefax);
    add(T::Text, ini::FirmaMobil, bMobil);
    add(T::Text, ini::FirmaOrgNr, bOrgnr);
    add(T::Text, ini::FirmaKontoNr, bKontoNr);
    add(T::Text, ini::Brukernavn, eBruker);
    add(T::Text, ini::FulltNavn, eInitialer);

    // "&Avdeling": each department with the hour account on its row.
    QWidget* avdelinger[] = {avdeling1, avdeling2, avdeling3, avdeling4, avdeling5, avdeling6, avdeling7, avdeling8};
    // Paired with the departments by position, so both arrays must keep the same order and length.
    QWidget* kontoer[] = {timekonto1, timekonto2, timekonto3, timekonto4,
                          Timekonto5, Timekonto6, Timekonto7, Timekonto8};
    // The arrays count from 0 and the keys from 1: i = 7 binds avdeling8 and Timekonto8 to the
    // keys numbered 8.
    for (int i = 0; i < 8; ++i) {
        add(T::Text, ini::Avdeling(i + 1), avdelinger[i]);
        add(T::Text, ini::ArbeidTimekonto(i + 1), kontoer[i]);
    }
    // The ninth account field belongs to no department and has a key of its own, so it stays
    // outside the loop.
    add(T::Text, ini::ArbeidSykeloennskonto, Timekonto9);

    // "Arbei&d"
    add(T::Time, ini::ArbeidstidStart, ArbeidStart);
    add(T::Time, ini::ArbeidstidSlutt, ArbeidSlutt);
    QWidget* pausetider[] = {Pausetid1, Pausetid2, PauseTid3, Pausetid4};
    QWidget* pauselengder[] = {PauseLengd1, PauseLengd2, PauseLengd3, PauseLengd4};
    // Each break takes two bindings of different types: a masked edit for the time and a spin box
    // for the length.
    for (int i = 0; i < 4; ++i) {
        add(T::Time, ini::PauseTid(i + 1), pausetider[i]);
        add(T::Integer, ini::PauseLengd(i + 1), pauselengder[i]);
    }
    // The prices and rates are Text, so they are kept just as typed, up to 255 characters, and
    // nothing here checks that they are numbers.
    add(T::Text, ini::ArbeidKostpris, atk);
    add(T::Text, ini::ArbeidTimepris, ato);
    add(T::Text, ini::ArbeidTimepris50, at5);
    add(T::Text, ini::ArbeidTimepris100, at1);
    add(T::Text, ini::ArbeidReise, atreise);
    add(T::Text, ini::ArbeidKmUtpris, Kmpris);
    add(T::Text, ini::ArbeidKmSumBil, personbil);
    add(T::Text, ini::ArbeidKmSumPassasjer, passasjer);
    add(T::Text, ini::ArbeidKmSumUtstyr, utstyr);
    add(T::Text, ini::ArbeidKmSumHenger, henger);
    add(T::Text, ini::ArbeidDiettpenger, Diett);
    // The control must be a RadioGroup, since it is cast without a check; its second item is the
    // one saved as "JA".
    add(T::JaNeiRadio, ini::ArbeidBorteProsent, RadioGroupBorte);
    add(T::Integer, ini::ArbeidBortetillegg, SpinEditBorte);

    // "&Utskrift"
    add(T::Printer, ini::SkriverIndex, Skriver);
    add(T::Bool, ini::RotatedView, Orientering);
    add(T::Flag, ini::SkriverFortrykt, Fortrykt);
    add(T::Flag, ini::SkriverSidenummer, Sidenummer);
    add(T::Flag, ini::SkriverVisDialog, VisSkriver);
    add(T::Printer, ini::SkriverIndexBrev, BrevSkriver);
    add(T::Flag, ini::SkriverOrienteringBrev, OrienteringBrev);
    add(T::Flag, ini::SkriverBrevSidenummer, BrevSidenummer);
    add(T::Flag, ini::SkriverFortryktHeader, FortryktBrev);
    add(T::Flag, ini::SkriverKonvolutt, konvolutt);
    // A margin's text that is no number is saved as the margin it shows while unset.
    const int standardMarg = ini::SkriverToppMarg.byDefault.toInt();
    // All four margins fall back to the top margin's default. A default that is not a number would
    // make that 0, as toInt() returns 0 when it fails.
    number(ini::SkriverToppMarg, topp, standardMarg);
    number(ini::SkriverBunnMarg, bunn, standardMarg);
    number(ini::SkriverVenstreMarg, venstre, standardMarg);
    number(ini::SkriverHoyreMarg, hoyre, standardMarg);
    number(ini::Girojustering, Giro, kGiroFallback);
    // Text, unlike the Giro adjustment above, so an entry that is no number is stored as typed,
    // not replaced by a fallback.
    add(T::Text, ini::SkriverLogojustering, LogoJust);
    add(T::Flag, ini::PrnLHJH, LHJH);
    add(T::Text, ini::SkriverHeaderFont, FontHeader);

    // "&Mapper"
    folder("export\\html", rapport);
    // The kind is the whole string, export\html\varer once the escapes are read. It has its own
    // binding, so editing this field does not write the one above it.
    folder("export\\html\\varer", vRapport);
    folder("backup", kopimappe);
    folder("sync", SyncEdit);
    folder("data", eDatabase);
    // Saving also writes the field's text to MineDokumenter. Loading does not read that key: the
    // field shows the folder found for the kind.
    b.push_back({.type = T::Folder, .control = eDokument, .place = QStringLiteral("data\\docs"), .extra = ini::MineDokumenter});
    folder("data\\kunder", eKundemappe);
    folder("data\\leverandorer", eLeverandormappe);
    // An ordinary text setting, not a folder kind, so the field shows the stored text and not a
    // resolved folder.
    add(T::Text, ini::PdfMappe, PDFmappe);

    // "&Diverse"
    QWidget* firmaDef[] = {Edit1, Edit2, Edit3, Edit4};
    // Keys 1 to 4 belong to Edit1 to Edit4, so the limit has to follow the length of the array.
    for (int i = 0; i < 4; ++i)
        add(T::Text, ini::FirmaDef(i + 1), firmaDef[i]);
    add(T::Text, ini::Tekstbehandling, Tekstbehandler);
    add(T::Text, ini::Regneark, RegneArk);

    // "&System"
    b.push_back({.type = T::FolderAndFile, .control = intranett, .place = QStringLiteral("intranett"), .extra = ini::IntranettFil});
    add(T::Text, ini::HtmlHomePage, internett);
    add(T::Text, ini::Hovedserver, eServer);
    // Checked only for "Ja", so any other stored value leaves the box unchecked; the AllButNei
    // boxes at the end do the opposite.
    add(T::JaOnly, ini::MailAtFax, MtoF);

    // "&Regnskap"
    add(T::Text, ini::PosteringKontoFaktura, Konto1);
    add(T::Text, ini::PosteringKontoFordring, Konto2);
    add(T::Text, ini::PosteringKontoBank, Konto3);
    add(T::Text, ini::PosteringKontoMva, Konto4);
    // The rates are stored as typed, without conversion, so the code that reads these keys has to
    // parse the text.
    add(T::Text, ini::SatserMva, mva);
    add(T::Text, ini::SatserMva12, mva2);
    add(T::Text, ini::SatserInvavg, invavg);

    // "Faktura"
    add(T::Text, ini::FakturaDager, FakturaDager);
    add(T::Text, ini::FakturaGebyr, FGebyr);
    add(T::Text, ini::FakturaGebyrUnder, FGebyrUnder);
    add(T::Text, ini::PurreGebyr, PGebyr);
    add(T::Text, ini::FakturaTekst1, Fakturatekst1);
    add(T::Text, ini::FakturaTekst2, Fakturatekst2);
    add(T::Text, ini::PurreTekst1, Purretekst1);
    add(T::Text, ini::PurreTekst2, Purretekst2);
    add(T::Text, ini::RentenotaProsent, RentenotaPros);
    add(T::Flag, ini::SpoerEtterGebyr, SporGebyr);
    add(T::Flag, ini::BrukListeFaktura, BrukListePrn);
    add(T::Flag, ini::KroneAvrunding, Kravrunding);

    // "Databaser": the item registers, the item settings, the text files, the table groups.
    for (int n = 0; n < kRegisterRows; ++n)
        b.push_back({.type = T::Text, .setting = ini::VarerDatabaseTekst(n), .control = Grid, .row = n});
    add(T::Flag, ini::BrukVaretillegg, VareTillegg);
    add(T::Flag, ini::StrekkVareBilde, StrekkVareBilde);

    // Needs no place, as its path comes from StdTextFileName(). When the read fails, the user gets
    // a message and the field is locked.
    b.push_back({.type = T::StandardText, .control = Memo});
    // These four files lie in the etc folder. One that cannot be read gives an empty, locked field
    // without a message.
    textFile("FIRMA.TXV", SdtTekst);
    textFile("FIRMA.TXP", StdTekst2);
    textFile("FIRMA.TXB", Bransjetekst);
    textFile("FIRMA.TXL", Leveringstekst);

    // Holding the controls as QWidget* lets edits and check boxes share one row type. The
    // conversion needs the full control classes, which is why their headers are included above. A
    // null readOnly marks a group without that box.
    const struct {
        const char* group;
        QWidget* name;
        QWidget* open;
        QWidget* exclusive;
        QWidget* readOnly;
    } groups[] = {
        {"Dokument", Dedit, dop, de, ds}, {"Personal", aedit, aop, ae, nullptr}, {"Prosjekt", pedit, pop, pe, ps},
        {"Varer", vedit, vop, ve, vs},    {"Utstyr", uedit, uop, ue, usk},       {"Salg", oedit, oop, oe, os},
        {"Firma", fedit, fop, fe, fs},    {"Timer", tedit, top, te, ts},         {"Regnskap", redit, rop, re, rs},
        {"Reise", kedit, kop, ke, ks},
    };
    // Nine groups give four bindings each and "Personal" gives three, 39 in all.
    for (const auto& g : groups) {
        // fromLatin1 suits these names because they are plain ASCII. In a UTF-8 source, a name
        // with "Å" would come out as two wrong characters, so such text needs QStringLiteral, as
        // "Åpnes" has below.
        const QString group = QString::fromLatin1(g.group);
        add(T::Text, ini::DatabaseGroup(group, QStringLiteral("Mappe")), g.name);
        add(T::Flag, ini::DatabaseGroup(group, QStringLiteral("Åpnes")), g.open);
        add(T::Flag, ini::DatabaseGroup(group, QStringLiteral("Eksklusiv")), g.exclusive);
        // Without this test a null control would enter the table, and LesBinding would call
        // setChecked through it.
        if (g.readOnly)
            add(T::Flag, ini::DatabaseGroup(group, QStringLiteral("Skrivebeskyttet")), g.readOnly);
    }
    // Shown as the alias the program opens, saved as the last one used.
    b.push_back({.type = T::Text,
                 .setting = ini::NetAlias,
                 .control = Standard,
                 .saveTo = ini::DatabaseSistBrukt,
                 .shown = NetAlias});
    add(T::Flag, ini::DatabaseAutoLukk, AutoClose);
    // Text that is no whole number is stored as 0 seconds.
    number(ini::DatabaseAutoTimerSekund, AutoSec, 0);
    // A delete asks unless told "Nei" (ConfirmDelete), so also while the key is missing.
    add(T::AllButNei, ini::BekreftSlett, SlettPost);
    // Loads checked unless the stored value is "Nei", as with SlettPost; unchecking it writes
    // "Nei".
    add(T::AllButNei, ini::LagreNyPost, LagreNyPost);
}
