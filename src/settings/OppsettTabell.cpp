// The binding table of the settings dialog: every control with the setting,
// folder kind or text file it is loaded from and written to.
#include "settings/Timesetu.h"

#include "app/IniStore.h"
#include "print/SkriverMarg.h"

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

constexpr int kGiroFallback = -4;
constexpr int kRegisterRows = 25;

} // namespace

void TOppsettDialog::lagBindinger()
{
    using T = OppsettType;
    auto& b = bindings_;
    auto add = [&b](T type, const QString& key, QWidget* control) {
        b.push_back({.type = type, .key = key, .control = control});
    };
    auto number = [&b](const QString& key, QWidget* control, int fallback, int missing = 0) {
        b.push_back({.type = T::IntegerText, .key = key, .control = control, .fallback = fallback, .missing = missing});
    };

    // "&System": the configuration server.
    add(T::Text, QStringLiteral("ConfigServer"), eConfigServer);
    add(T::Text, QStringLiteral("ConfigID"), eConfigID);
    add(T::Secret, QStringLiteral("ConfigPassord"), eConfigPassord);
    add(T::Bool, QStringLiteral("ConfigBruker"), eConfigBruker);
    // The encryption of the FTP account, a missing mode shown as the transfer takes it.
    const QString ftp = QStringLiteral("SERVER-SETTING-FTP");
    b.push_back({.type = T::Text, .key = ftptls::kModeKey, .control = eConfigTls, .shown = ftptls::StoredMode,
                 .section = ftp});
    b.push_back({.type = T::Text, .key = ftptls::kCaKey, .control = eConfigRotCA, .section = ftp});

    // "&Firma"
    add(T::Text, QStringLiteral("Firma_Navn"), bNavn);
    add(T::Text, QStringLiteral("Firma_PostAdresse"), bPostAdr);
    add(T::Text, QStringLiteral("Firma_GateAdresse"), bGateAdr);
    add(T::Text, QStringLiteral("Firma_PostNr"), bPostNr);
    add(T::Text, QStringLiteral("Firma_PostSted"), bPostSted);
    add(T::Text, QStringLiteral("Firma_Epost"), bEmail);
    add(T::Text, QStringLiteral("Firma_Telefon"), bTelefon);
    add(T::Text, QStringLiteral("Firma_Telefax"), bTelefax);
    add(T::Text, QStringLiteral("Firma_Mobil"), bMobil);
    add(T::Text, QStringLiteral("Firma_OrgNr"), bOrgnr);
    add(T::Text, QStringLiteral("Firma_KontoNr"), bKontoNr);
    add(T::Text, QStringLiteral("Brukernavn"), eBruker);
    add(T::Text, QStringLiteral("FulltNavn"), eInitialer);

    // "&Avdeling": each department with the hour account on its row.
    QWidget* avdelinger[] = {avdeling1, avdeling2, avdeling3, avdeling4, avdeling5, avdeling6, avdeling7, avdeling8};
    QWidget* kontoer[] = {timekonto1, timekonto2, timekonto3, timekonto4,
                          Timekonto5, Timekonto6, Timekonto7, Timekonto8};
    for (int i = 0; i < 8; ++i) {
        add(T::Text, QStringLiteral("Avdeling%1").arg(i + 1), avdelinger[i]);
        add(T::Text, QStringLiteral("Arbeid_Timekonto%1").arg(i + 1), kontoer[i]);
    }
    add(T::Text, QStringLiteral("Arbeid_Sykelønnskonto"), Timekonto9);

    // "Arbei&d"
    add(T::Time, QStringLiteral("Arbeid_ArbeidstidStart"), ArbeidStart);
    add(T::Time, QStringLiteral("Arbeid_ArbeidstidSlutt"), ArbeidSlutt);
    QWidget* pausetider[] = {Pausetid1, Pausetid2, PauseTid3, Pausetid4};
    QWidget* pauselengder[] = {PauseLengd1, PauseLengd2, PauseLengd3, PauseLengd4};
    for (int i = 0; i < 4; ++i) {
        add(T::Time, QStringLiteral("Arbeid_PauseTid%1").arg(i + 1), pausetider[i]);
        add(T::Integer, QStringLiteral("Arbeid_PauseLengd%1").arg(i + 1), pauselengder[i]);
    }
    add(T::Text, QStringLiteral("Arbeid_Kostpris"), atk);
    add(T::Text, QStringLiteral("Arbeid_Timepris"), ato);
    add(T::Text, QStringLiteral("Arbeid_Timepris_50"), at5);
    add(T::Text, QStringLiteral("Arbeid_Timepris_100"), at1);
    add(T::Text, QStringLiteral("Arbeid_Reise"), atreise);
    add(T::Text, QStringLiteral("Arbeid_KmUtpris"), Kmpris);
    add(T::Text, QStringLiteral("Arbeid_KmSumBil"), personbil);
    add(T::Text, QStringLiteral("Arbeid_KmSumPassasjer"), passasjer);
    add(T::Text, QStringLiteral("Arbeid_KmSumUtstyr"), utstyr);
    add(T::Text, QStringLiteral("Arbeid_KmSumHenger"), henger);
    add(T::Text, QStringLiteral("Arbeid_Diettpenger"), Diett);
    add(T::JaNeiRadio, QStringLiteral("Arbeid_BorteProsent"), RadioGroupBorte);
    add(T::Integer, QStringLiteral("Arbeid_Bortetillegg"), SpinEditBorte);

    // "&Utskrift"
    add(T::Printer, QStringLiteral("Skriver_Index"), Skriver);
    add(T::Bool, QStringLiteral("RotatedView"), Orientering);
    add(T::Flag, QStringLiteral("Skriver_Fortrykt"), Fortrykt);
    add(T::Flag, QStringLiteral("Skriver_Sidenummer"), Sidenummer);
    add(T::Flag, QStringLiteral("Skriver_VisDialog"), VisSkriver);
    add(T::Printer, QStringLiteral("Skriver_IndexBrev"), BrevSkriver);
    add(T::Flag, QStringLiteral("Skriver_OrienteringBrev"), OrienteringBrev);
    add(T::Flag, QStringLiteral("Skriver_BrevSidenummer"), BrevSidenummer);
    add(T::Flag, QStringLiteral("Skriver_FortryktHeader"), FortryktBrev);
    add(T::Flag, QStringLiteral("Skriver_Konvolutt"), konvolutt);
    number(QStringLiteral("Skriver_ToppMarg"), topp, kStandardMarg, kStandardMarg);
    number(QStringLiteral("Skriver_BunnMarg"), bunn, kStandardMarg, kStandardMarg);
    number(QStringLiteral("Skriver_VenstreMarg"), venstre, kStandardMarg, kStandardMarg);
    number(QStringLiteral("Skriver_HoyreMarg"), hoyre, kStandardMarg, kStandardMarg);
    number(QStringLiteral("Girojustering"), Giro, kGiroFallback);
    add(T::Text, QStringLiteral("Skriver_Logojustering"), LogoJust);
    add(T::Flag, QStringLiteral("PrnLHJH"), LHJH);
    add(T::Text, QStringLiteral("Skriver_HeaderFont"), FontHeader);

    // "&Mapper"
    add(T::Folder, QStringLiteral("export\\html"), rapport);
    add(T::Folder, QStringLiteral("export\\html\\varer"), vRapport);
    add(T::Folder, QStringLiteral("backup"), kopimappe);
    add(T::Folder, QStringLiteral("sync"), SyncEdit);
    add(T::Folder, QStringLiteral("data"), eDatabase);
    b.push_back({.type = T::Folder,
                 .key = QStringLiteral("data\\docs"),
                 .control = eDokument,
                 .extraKey = QStringLiteral("MineDokumenter")});
    add(T::Folder, QStringLiteral("data\\kunder"), eKundemappe);
    add(T::Folder, QStringLiteral("data\\leverandorer"), eLeverandormappe);
    add(T::Text, QStringLiteral("PDF-mappe"), PDFmappe);

    // "&Diverse"
    add(T::Text, QStringLiteral("FirmaDef1"), Edit1);
    add(T::Text, QStringLiteral("FirmaDef2"), Edit2);
    add(T::Text, QStringLiteral("FirmaDef3"), Edit3);
    add(T::Text, QStringLiteral("FirmaDef4"), Edit4);
    add(T::Text, QStringLiteral("Tekstbehandling"), Tekstbehandler);
    add(T::Text, QStringLiteral("Regneark"), RegneArk);

    // "&System"
    b.push_back({.type = T::FolderAndFile,
                 .key = QStringLiteral("intranett"),
                 .control = intranett,
                 .extraKey = QStringLiteral("intranettfil")});
    add(T::Text, QStringLiteral("HTML_HomePage"), internett);
    // Keys compare without regard to case: both spellings name one key.
    b.push_back({.type = T::Text,
                 .key = QStringLiteral("Hovedserver"),
                 .control = eServer,
                 .saveKey = QStringLiteral("HovedServer")});
    add(T::JaOnly, QStringLiteral("MailAtFax"), MtoF);

    // "&Regnskap"
    add(T::Text, QStringLiteral("PosteringKontoFaktura"), Konto1);
    add(T::Text, QStringLiteral("PosteringKontoFordring"), Konto2);
    add(T::Text, QStringLiteral("PosteringKontoBank"), Konto3);
    add(T::Text, QStringLiteral("PosteringKontoMVA"), Konto4);
    add(T::Text, QStringLiteral("Satser_MVA"), mva);
    add(T::Text, QStringLiteral("Satser_MVA12"), mva2);
    add(T::Text, QStringLiteral("Satser_INVAVG"), invavg);

    // "Faktura"
    add(T::Text, QStringLiteral("FakturaDager"), FakturaDager);
    add(T::Text, QStringLiteral("FakturaGebyr"), FGebyr);
    add(T::Text, QStringLiteral("FakturaGebyrUnder"), FGebyrUnder);
    add(T::Text, QStringLiteral("PurreGebyr"), PGebyr);
    add(T::Text, QStringLiteral("FakturaTekst1"), Fakturatekst1);
    add(T::Text, QStringLiteral("FakturaTekst2"), Fakturatekst2);
    add(T::Text, QStringLiteral("PurreTekst1"), Purretekst1);
    add(T::Text, QStringLiteral("PurreTekst2"), Purretekst2);
    add(T::Text, QStringLiteral("RentenotaProsent"), RentenotaPros);
    add(T::Flag, QStringLiteral("SpørEtterGebyr"), SporGebyr);
    add(T::Flag, QStringLiteral("BrukListeFaktura"), BrukListePrn);
    add(T::Flag, QStringLiteral("KroneAvrunding"), Kravrunding);

    // "Databaser": the item registers, the item settings, the text files, the table groups.
    for (int n = 0; n < kRegisterRows; ++n)
        b.push_back({.type = T::Text, .key = QStringLiteral("Varer_databaseTekst_%1").arg(n),
                     .control = Grid,
                     .row = n});
    add(T::Flag, QStringLiteral("BrukVaretillegg"), VareTillegg);
    add(T::Flag, QStringLiteral("StrekkVareBilde"), StrekkVareBilde);

    add(T::StandardText, QString(), Memo);
    add(T::TextFile, QStringLiteral("FIRMA.TXV"), SdtTekst);
    add(T::TextFile, QStringLiteral("FIRMA.TXP"), StdTekst2);
    add(T::TextFile, QStringLiteral("FIRMA.TXB"), Bransjetekst);
    add(T::TextFile, QStringLiteral("FIRMA.TXL"), Leveringstekst);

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
    for (const auto& g : groups) {
        const QString prefix = QStringLiteral("Database_") + QString::fromLatin1(g.group);
        add(T::Text, prefix + QStringLiteral("_Mappe"), g.name);
        add(T::Flag, prefix + QStringLiteral("_Åpnes"), g.open);
        add(T::Flag, prefix + QStringLiteral("_Eksklusiv"), g.exclusive);
        if (g.readOnly)
            add(T::Flag, prefix + QStringLiteral("_Skrivebeskyttet"), g.readOnly);
    }
    // Shown as the alias the program opens, saved as the last one used.
    b.push_back({.type = T::Text,
                 .key = QStringLiteral("Net_Alias"),
                 .control = Standard,
                 .saveKey = QStringLiteral("Database_SistBrukt"),
                 .shown = NetAlias});
    add(T::Flag, QStringLiteral("DataBase_AutoLukk"), AutoClose);
    number(QStringLiteral("DataBase_AutoTimerSekund"), AutoSec, 0);
    // A delete asks unless told "Nei" (ConfirmDelete), so also while the key is missing.
    add(T::AllButNei, QStringLiteral("Bekreft_Slett"), SlettPost);
    add(T::AllButNei, QStringLiteral("LagreNyPost"), LagreNyPost);
}
