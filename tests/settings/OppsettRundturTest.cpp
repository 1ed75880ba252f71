/*
 * Checks the way from settings file to control and back with one table for both directions. The
 * first test writes a file from the table, loads the dialog, compares the controls and then
 * presses Ok, which must leave the bytes alone. The second starts from an empty file, puts the
 * values in the controls, saves and compares the keys. Settings_(), Folders() and texts() feed
 * both, so a key the dialog writes without a row there makes expectWritten() fail.
 */
#include "Kontrollvisning.h"
#include "OppsettFixture.h"

#include "app/IniStore.h"
#include "app/keys/NetKeys.h"
#include "app/core/cp1252.h"
#include "app/kt_reg.h"
#include "app/platform/Secrets.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QSet>
#include <QTableWidget>
#include <vector>

namespace {

// One setting of the dialog: its key, the control it shows in, the value in
// the file, what the control shows of it, and the key it is saved to when
// that is another.
struct Setting {
    QString key;
    QString control;
    QString stored;
    // In the form that Shown() returns and SetShown() takes, so the same text serves for checking
    // and for filling in.
    QString shown;
    // Empty when the setting is saved to the key it is read from.
    QString savedAs = {};
    // The grid's row; -1 for a control that has none.
    int row = -1;
};

std::vector<Setting> Settings_()
{
    const QString x = QStringLiteral("[x]"), o = QStringLiteral("[ ]");
    // Stored and shown differ where the control translates. A printer is stored as a position
    // counted from 0, so "1" shows as "Skriver B"; "JA" shows as the radio item "Prosent". Boxes
    // use "1" and "0" or "Ja" and "Nei", depending on the key. Net_Alias is read from one key and
    // saved to another, while Hovedserver changes only the spelling of its key.
    std::vector<Setting> s = {
        {"Firma_Navn", "bNavn", "Rørlegger Hansen AS", "Rørlegger Hansen AS"},
        {"Firma_PostAdresse", "bPostAdr", "Postboks 12", "Postboks 12"},
        {"Firma_GateAdresse", "bGateAdr", "Storgata 3", "Storgata 3"},
        {"Firma_PostNr", "bPostNr", "7010", "7010"},
        {"Firma_PostSted", "bPostSted", "Trondheim", "Trondheim"},
        {"Firma_Epost", "bEmail", "post@hansen.example", "post@hansen.example"},
        {"Firma_Telefon", "bTelefon", "73 00 00 01", "73 00 00 01"},
        {"Firma_Telefax", "bTelefax", "73 00 00 02", "73 00 00 02"},
        {"Firma_Mobil", "bMobil", "900 00 003", "900 00 003"},
        {"Firma_OrgNr", "bOrgnr", "987 654 321", "987 654 321"},
        {"Firma_KontoNr", "bKontoNr", "1234.56.78903", "1234.56.78903"},
        {"Brukernavn", "eBruker", "Kari", "Kari"},
        {"FulltNavn", "eInitialer", "KN", "KN"},
        {"Arbeid_Sykelønnskonto", "Timekonto9", "3900", "3900"},
        {"Arbeid_ArbeidstidStart", "ArbeidStart", "07:00", "07:00"},
        {"Arbeid_ArbeidstidSlutt", "ArbeidSlutt", "15:30", "15:30"},
        {"Arbeid_PauseTid1", "Pausetid1", "09:00", "09:00"},
        {"Arbeid_PauseTid2", "Pausetid2", "11:30", "11:30"},
        {"Arbeid_PauseTid3", "PauseTid3", "13:00", "13:00"},
        {"Arbeid_PauseTid4", "Pausetid4", "14:15", "14:15"},
        {"Arbeid_PauseLengd1", "PauseLengd1", "15", "15"},
        {"Arbeid_PauseLengd2", "PauseLengd2", "30", "30"},
        {"Arbeid_PauseLengd3", "PauseLengd3", "5", "5"},
        {"Arbeid_PauseLengd4", "PauseLengd4", "10", "10"},
        {"Arbeid_Kostpris", "atk", "310", "310"},
        {"Arbeid_Timepris", "ato", "650", "650"},
        {"Arbeid_Timepris_50", "at5", "975", "975"},
        {"Arbeid_Timepris_100", "at1", "1300", "1300"},
        {"Arbeid_Reise", "atreise", "450", "450"},
        {"Arbeid_KmUtpris", "Kmpris", "4,50", "4,50"},
        {"Arbeid_KmSumBil", "personbil", "3,50", "3,50"},
        {"Arbeid_KmSumPassasjer", "passasjer", "1,00", "1,00"},
        {"Arbeid_KmSumUtstyr", "utstyr", "0,50", "0,50"},
        {"Arbeid_KmSumHenger", "henger", "0,75", "0,75"},
        {"Arbeid_Diettpenger", "Diett", "289", "289"},
        {"Arbeid_BorteProsent", "RadioGroupBorte", "JA", "Prosent"},
        {"Arbeid_Bortetillegg", "SpinEditBorte", "40", "40"},
        {"PosteringKontoFaktura", "Konto1", "3000", "3000"},
        {"PosteringKontoFordring", "Konto2", "1500", "1500"},
        {"PosteringKontoBank", "Konto3", "1920", "1920"},
        {"PosteringKontoMVA", "Konto4", "2740", "2740"},
        {"Satser_MVA", "mva", "25", "25"},
        {"Satser_MVA12", "mva2", "15", "15"},
        {"Satser_INVAVG", "invavg", "7", "7"},
        {"FakturaDager", "FakturaDager", "14 dager", "14 dager"},
        {"FakturaGebyr", "FGebyr", "45", "45"},
        {"FakturaGebyrUnder", "FGebyrUnder", "500", "500"},
        {"PurreGebyr", "PGebyr", "65", "65"},
        {"FakturaTekst1", "Fakturatekst1", "Takk for oppdraget", "Takk for oppdraget"},
        {"FakturaTekst2", "Fakturatekst2", "Betales til konto", "Betales til konto"},
        {"PurreTekst1", "Purretekst1", "Vi minner om", "Vi minner om"},
        {"PurreTekst2", "Purretekst2", "forfalt faktura", "forfalt faktura"},
        {"RentenotaProsent", "RentenotaPros", "9,5", "9,5"},
        {"SpørEtterGebyr", "SporGebyr", "1", x},
        {"BrukListeFaktura", "BrukListePrn", "0", o},
        {"KroneAvrunding", "Kravrunding", "1", x},
        {"Skriver_Index", "Skriver", "1", "Skriver B"},
        {"RotatedView", "Orientering", "1", x},
        {"Skriver_Fortrykt", "Fortrykt", "0", o},
        {"Skriver_Sidenummer", "Sidenummer", "1", x},
        {"Skriver_VisDialog", "VisSkriver", "0", o},
        {"Skriver_IndexBrev", "BrevSkriver", "0", "Skriver A"},
        {"Skriver_OrienteringBrev", "OrienteringBrev", "1", x},
        {"Skriver_BrevSidenummer", "BrevSidenummer", "0", o},
        {"Skriver_FortryktHeader", "FortryktBrev", "1", x},
        {"Skriver_Konvolutt", "konvolutt", "0", o},
        {"Skriver_ToppMarg", "topp", "12", "12"},
        {"Skriver_BunnMarg", "bunn", "18", "18"},
        {"Skriver_VenstreMarg", "venstre", "20", "20"},
        {"Skriver_HoyreMarg", "hoyre", "8", "8"},
        {"Girojustering", "Giro", "-3", "-3"},
        {"Skriver_Logojustering", "LogoJust", "2", "2"},
        {"PrnLHJH", "LHJH", "1", x},
        {"Skriver_HeaderFont", "FontHeader", "Verdana", "Verdana"},
        {"PDF-mappe", "PDFmappe", "/srv/pdf/", "/srv/pdf/"},
        {"FirmaDef1", "Edit1", "Oppdragsgiver", "Oppdragsgiver"},
        {"FirmaDef2", "Edit2", "Grossist", "Grossist"},
        {"FirmaDef3", "Edit3", "Utleier", "Utleier"},
        {"FirmaDef4", "Edit4", "Fag", "Fag"},
        {"Tekstbehandling", "Tekstbehandler", "/usr/bin/lowriter", "/usr/bin/lowriter"},
        {"Regneark", "RegneArk", "/usr/bin/localc", "/usr/bin/localc"},
        {"HTML_HomePage", "internett", "https://hansen.example", "https://hansen.example"},
        {"Hovedserver", "eServer", "smb-1", "smb-1", "HovedServer"},
        {"ConfigServer", "eConfigServer", "konfig.example", "konfig.example"},
        {"ConfigID", "eConfigID", "hansen", "hansen"},
        {"ConfigBruker", "eConfigBruker", "1", x},
        {"MailAtFax", "MtoF", "Ja", x},
        {"Net_Alias", "Standard", "Tindravik2", "Tindravik2", "Database_SistBrukt"},
        {"DataBase_AutoLukk", "AutoClose", "1", x},
        {"DataBase_AutoTimerSekund", "AutoSec", "600", "600"},
        {"Bekreft_Slett", "SlettPost", "Ja", x},
        {"LagreNyPost", "LagreNyPost", "Nei", o},
        {"BrukVaretillegg", "VareTillegg", "0", o},
        {"StrekkVareBilde", "StrekkVareBilde", "1", x},
    };
    const char* avdeling[] = {"avdeling1", "avdeling2", "avdeling3", "avdeling4",
                              "avdeling5", "avdeling6", "avdeling7", "avdeling8"};
    // findChild() matches names exactly, case included, and the spelling shifts from "timekonto4"
    // to "Timekonto5", so the names are listed and not put together from the number.
    const char* konto[] = {"timekonto1", "timekonto2", "timekonto3", "timekonto4",
                           "Timekonto5", "Timekonto6", "Timekonto7", "Timekonto8"};
    for (int i = 0; i < 8; ++i) {
        // Keys count from 1 and the arrays from 0. The number is part of the value too, as in
        // "3005" for Arbeid_Timekonto5, so two swapped controls would show.
        const QString n = QString::number(i + 1);
        s.push_back({"Avdeling" + n, avdeling[i], "Avdeling nr " + n, "Avdeling nr " + n});
        s.push_back({"Arbeid_Timekonto" + n, konto[i], "300" + n, "300" + n});
    }
    // Open, exclusive and read-only of each table group, in a pattern that
    // tells neighbours apart.
    const struct {
        const char* group;
        const char* name;
        const char* open;
        const char* exclusive;
        // nullptr for a group without such a box, as Personal is.
        const char* readOnly;
    } groups[] = {
        {"Dokument", "Dedit", "dop", "de", "ds"}, {"Personal", "aedit", "aop", "ae", nullptr},
        {"Prosjekt", "pedit", "pop", "pe", "ps"}, {"Varer", "vedit", "vop", "ve", "vs"},
        {"Utstyr", "uedit", "uop", "ue", "usk"},  {"Salg", "oedit", "oop", "oe", "os"},
        {"Firma", "fedit", "fop", "fe", "fs"},    {"Timer", "tedit", "top", "te", "ts"},
        {"Regnskap", "redit", "rop", "re", "rs"}, {"Reise", "kedit", "kop", "ke", "ks"},
    };
    // Runs on across the groups and does not start again for each.
    int bit = 0;
    auto flag = [&](const QString& key, const char* control) {
        // Gives on, off, on, and so forth. Dokument takes 0 to 2 and gets 1, 0, 1; Personal has
        // two boxes, takes 3 and 4 and gets 1, 0; Prosjekt takes 5 to 7 and gets 1, 1, 0. The
        // short group shifts the pattern for those after it.
        const bool on = (bit++ % 3) != 1;
        s.push_back({key, control, on ? "1" : "0", on ? x : o});
    };
    for (const auto& g : groups) {
        // The group makes both key and value: Varer gives Database_Varer_Mappe with the value
        // "db_Varer".
        const QString prefix = QStringLiteral("Database_") + g.group;
        s.push_back({prefix + "_Mappe", g.name, QStringLiteral("db_") + g.group, QStringLiteral("db_") + g.group});
        flag(prefix + "_Åpnes", g.open);
        flag(prefix + "_Eksklusiv", g.exclusive);
        if (g.readOnly)
            flag(prefix + "_Skrivebeskyttet", g.readOnly);
    }
    // The 25 texts share one control, so n is both the number in the key, from 0 to 24, and the
    // grid's row.
    for (int n = 0; n < 25; ++n)
        s.push_back({QStringLiteral("Varer_databaseTekst_%1").arg(n), "Grid", QStringLiteral("Register %1").arg(n),
                     QStringLiteral("Register %1").arg(n), {}, n});
    return s;
}

struct Folder {
    // The start of the key in [FOLDERS]; "_folder" is added to it, so "backup" is stored as
    // "backup_folder".
    QString kind;
    QString control;
};

const std::vector<Folder>& Folders()
{
    // The position in this list decides the path, by folderFor(i). expectWritten() also counts on
    // eDokument being number 5, so an entry put in before it means changing that number. Being
    // static, the list outlives the call that returns a reference to it.
    static const std::vector<Folder> f = {
        {"export\\html", "rapport"},   {"export\\html\\varer", "vRapport"}, {"backup", "kopimappe"},
        {"sync", "SyncEdit"},          {"data", "eDatabase"},                {"data\\docs", "eDokument"},
        {"data\\kunder", "eKundemappe"}, {"data\\leverandorer", "eLeverandormappe"},
    };
    return f;
}

struct Text {
    QString file;
    QString control;
    // The file exactly as on disk: Windows code page and "\r\n" after each line, the last one
    // included.
    QByteArray bytes;
};

class OppsettRundturTest : public OppsettFixture {
protected:
    QString folderFor(int i) const { return tempPath(QStringLiteral("mapper/%1/").arg(i)); }
    // Kept apart from Folders() because its field shows the folder and a file name together, not
    // the folder alone.
    QString intranettFolder() const { return tempPath(QStringLiteral("mapper/intra/")); }

    std::vector<Text> texts() const
    {
        // \xf8 is "ø" and \xe5 is "å" in code page 1252. A hex escape swallows any hex digits that
        // follow it, so a letter from a to f straight after one would need the literal split. The
        // empty line in FIRMA.TXP checks that blank lines survive.
        return {
            {QFileInfo(StdTextFileName()).fileName(), "Memo", "Med vennlig hilsen\r\nR\xf8rlegger Hansen\r\n"},
            {"FIRMA.TXV", "SdtTekst", "Hentet p\xe5 lager\r\n"},
            {"FIRMA.TXP", "StdTekst2", "Tilbud\r\n\r\nGjelder i 30 dager\r\n"},
            {"FIRMA.TXB", "Bransjetekst", "R\xf8rlegger\r\nElektro\r\nBygg\r\n"},
            {"FIRMA.TXL", "Leveringstekst", "Hentes\r\nSendes\r\n"},
        };
    }

    // The settings file holds exactly these keys as the dialog should have
    // written them, and every folder and text.
    void expectWritten(const std::vector<Setting>& settings, const QString& sealedPassword)
    {
        const IniDocument doc = onDisk();
        QSet<QString> expected;
        for (const Setting& s : settings) {
            // A setting that moves is looked for under its new key: Net_Alias under
            // Database_SistBrukt.
            const QString key = s.savedAs.isEmpty() ? s.key : s.savedAs;
            // Put in lower case on both sides, so that the sets compare which keys there are and
            // not how they are spelled.
            expected << key.toLower();
            EXPECT_EQ(doc.value(QStringLiteral("STANDARD"), key), s.stored) << key.toStdString();
        }
        // Three keys come from fields outside the settings table, and their values are checked one
        // by one below.
        expected << QStringLiteral("configpassord") << QStringLiteral("minedokumenter")
                 << QStringLiteral("intranettfil");
        QSet<QString> written;
        for (const QString& key : doc.keys(QStringLiteral("STANDARD")))
            written << key.toLower();
        // Comparing whole sets fails both on a key that was not written and on one that should not
        // have been.
        EXPECT_EQ(written, expected);

        EXPECT_EQ(doc.value(QStringLiteral("STANDARD"), QStringLiteral("ConfigPassord")), sealedPassword);
        // Folder 5 is the one in eDokument. That field is saved twice, here and as
        // data\docs_folder in [FOLDERS].
        EXPECT_EQ(doc.value(QStringLiteral("STANDARD"), QStringLiteral("MineDokumenter")), folderFor(5));
        // The intranet field is split on saving: the file name goes here and the folder to
        // intranett_folder.
        EXPECT_EQ(doc.value(QStringLiteral("STANDARD"), QStringLiteral("intranettfil")), QStringLiteral("index.htm"));
        for (size_t i = 0; i < Folders().size(); ++i)
            EXPECT_EQ(doc.value(QStringLiteral("FOLDERS"), Folders()[i].kind + QStringLiteral("_folder")),
                      folderFor(int(i)))
                << Folders()[i].kind.toStdString();
        EXPECT_EQ(doc.value(QStringLiteral("FOLDERS"), QStringLiteral("intranett_folder")), intranettFolder());
        for (const Text& t : texts())
            EXPECT_EQ(readFile(etc() + t.file), t.bytes) << t.file.toStdString();
    }
};

TEST_F(OppsettRundturTest, EveryKeyIsShownInItsControlAndOkLeavesEveryFileAsItCame)
{
    const std::vector<Setting> settings = Settings_();
    const QString sealed = ProtectSecret(QStringLiteral("konfigpassord"));
    QString ini = QStringLiteral("[STANDARD]\r\n");
    // The file is built with the keys that are read, not savedAs, since this test is about
    // loading.
    for (const Setting& s : settings)
        ini += s.key + QLatin1Char('=') + s.stored + QStringLiteral("\r\n");
    ini += QStringLiteral("ConfigPassord=") + sealed + QStringLiteral("\r\nintranettfil=index.htm\r\n[FOLDERS]\r\n");
    for (size_t i = 0; i < Folders().size(); ++i)
        ini += Folders()[i].kind + QStringLiteral("_folder=") + folderFor(int(i)) + QStringLiteral("\r\n");
    ini += QStringLiteral("intranett_folder=") + intranettFolder() + QStringLiteral("\r\n");
    useSettings(ini);
    // The text files have to be there before loaded(), which reads them into the memos.
    for (const Text& t : texts())
        writeFile(etc() + t.file, t.bytes);

    loaded();
    for (const Setting& s : settings) {
        QWidget* w = control<QWidget>(s.control);
        // Stops at a name that is not in the dialog, because Shown() needs a control to read from.
        ASSERT_TRUE(w) << s.control.toStdString();
        EXPECT_EQ(Shown(w, s.row), s.shown) << s.key.toStdString();
    }
    EXPECT_EQ(control<QLineEdit>("eConfigPassord")->text(), QStringLiteral("konfigpassord"));
    // Here the folder and the file name, stored under two keys, are joined again.
    EXPECT_EQ(control<QLineEdit>("intranett")->text(), intranettFolder() + QStringLiteral("index.htm"));
    for (size_t i = 0; i < Folders().size(); ++i)
        EXPECT_EQ(control<QLineEdit>(Folders()[i].control)->text(), folderFor(int(i)));
    // A memo holds "\n" between lines and nothing after the last, so "Hentes\r\nSendes\r\n" in the
    // file is expected as "Hentes\nSendes"; chopped(1) takes off the final line break.
    for (const Text& t : texts())
        EXPECT_EQ(Shown(control<QWidget>(t.control)), cp1252::decode(t.bytes).replace("\r\n", "\n").chopped(1));

    const QByteArray before = readFile(mainFile());
    dialog->OkKnappClick();
    EXPECT_TRUE(dialog->saved);
    // Equal bytes mean that an unchanged control leaves its line alone: Hovedserver keeps its old
    // spelling, no Database_SistBrukt is added, and the sealed password stays the same text.
    EXPECT_EQ(readFile(mainFile()), before);
    for (const Text& t : texts())
        EXPECT_EQ(readFile(etc() + t.file), t.bytes) << t.file.toStdString();
}

TEST_F(OppsettRundturTest, EveryControlIsWrittenToItsKey)
{
    // With an empty file the controls show what they have for missing keys, which is the starting
    // point for the changes below.
    useSettings(QString());
    loaded();
    // A control left as it showed the missing key is not written.
    std::vector<Setting> settings;
    for (const Setting& s : Settings_()) {
        QWidget* w = control<QWidget>(s.control);
        // A control that already shows the value cannot be changed to it. The setting is left out
        // of the expected list, so expectWritten() then requires that its key is absent.
        if (Shown(w, s.row) == s.shown)
            continue;
        SetShown(w, s.shown, s.row);
        settings.push_back(s);
    }
    for (size_t i = 0; i < Folders().size(); ++i)
        SetShown(control<QWidget>(Folders()[i].control), folderFor(int(i)));
    SetShown(control<QWidget>("intranett"), intranettFolder() + QStringLiteral("index.htm"));
    SetShown(control<QWidget>("eConfigPassord"), QStringLiteral("konfigpassord"));
    // The reverse of the check in the first test: the memo gets "\n" without a final break, and
    // the saved file must have the full "\r\n" endings back.
    for (const Text& t : texts())
        SetShown(control<QWidget>(t.control), cp1252::decode(t.bytes).replace("\r\n", "\n").chopped(1));

    ASSERT_TRUE(dialog->Skriv());
    EXPECT_TRUE(dialog->saved);
    // The sealed text is not known beforehand, so it is taken from the file, proved by opening it,
    // and then handed to expectWritten() as the expected value.
    const QString sealed = onDisk().value(QStringLiteral("STANDARD"), QStringLiteral("ConfigPassord"));
    EXPECT_TRUE(IsProtectedSecret(sealed));
    EXPECT_EQ(UnprotectSecret(sealed), QStringLiteral("konfigpassord"));
    expectWritten(settings, sealed);
    // A new file spells the key as the dialog writes it.
    EXPECT_TRUE(readFile(mainFile()).contains("\r\nHovedServer=smb-1\r\n"));
    // The readable password must not stand anywhere in the file, under this key or another.
    EXPECT_FALSE(readFile(mainFile()).contains("konfigpassord"));

    // Reopened, the alias field shows the alias the program opens, not the one last saved.
    WriteIniString(ini::NetAlias, QStringLiteral("Hoved"));
    // Loaded again because the key was changed in the store behind the dialog's back, and the
    // field takes its text on loading.
    loaded();
    EXPECT_EQ(control<QLineEdit>("Standard")->text(), QStringLiteral("Hoved"));
}

} // namespace
