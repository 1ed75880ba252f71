#include "Kontrollvisning.h"
#include "ModalAnswer.h"
#include "OppsettFixture.h"

#include "app/IniStore.h"
#include "app/core/cp1252.h"
#include "app/kt_reg.h"
#include "app/platform/Secrets.h"
#include "data/tabell/Tableuni.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Every file and folder below a folder, the files with their bytes.
using Tree = QMap<QString, QByteArray>;

// The settings as "section/key" to value.
using Keys = QMap<QString, QString>;

class OppsettUroertTest : public OppsettFixture {
protected:
    // The whole test folder: the data root, the settings and etc folder, the
    // user's file, the log and the sealing key are all below it.
    Tree tree() const
    {
        const QString root = tempPath(QString());
        Tree t;
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            t[path.mid(root.size())] = it.fileInfo().isDir() ? QByteArray("(mappe)") : readFile(path);
        }
        return t;
    }

    static QStringList changes(const Tree& before, const Tree& after)
    {
        QStringList out;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!after.contains(it.key()))
                out << QStringLiteral("borte: ") + it.key();
            else if (after[it.key()] != it.value())
                out << QStringLiteral("endret: ") + it.key();
        }
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (!before.contains(it.key()))
                out << QStringLiteral("ny: ") + it.key();
        return out;
    }

    Keys keys() const
    {
        const IniDocument doc = onDisk();
        Keys k;
        for (const QString& section : doc.sectionNames())
            for (const QString& key : doc.keys(section))
                k[section + QLatin1Char('/') + key] = doc.value(section, key);
        return k;
    }

    // Shows the dialog as its menu entry does and closes it with the button;
    // a missing working-time start is asked about and left so.
    void openAndClose(const char* button)
    {
        dialog = std::make_unique<TOppsettDialog>();
        dialog->show();
        auto asked = TimeIsEmpty(dialog->ArbeidStart->text()) ? AnswerModal(QStringLiteral("Nei")) : nullptr;
        (QByteArray(button) == "Ok" ? dialog->OkKnapp : dialog->AvbrytKnapp)->click();
        EXPECT_FALSE(dialog->isVisible()) << button;
        if (asked) {
            EXPECT_TRUE(asked->answered) << button;
        }
        dialog.reset();
    }

    void expectOkAndAvbrytChangeNothing(const char* what)
    {
        for (const char* button : {"Ok", "Avbryt"}) {
            const Tree before = tree();
            openAndClose(button);
            EXPECT_EQ(changes(before, tree()), QStringList()) << what << " " << button;
        }
    }
};

// The dialog keeps no window place: it opens centred each time, so the
// user's own file is compared with the rest.
TEST_F(OppsettUroertTest, OnAFreshInstallOkAndAvbrytChangeNoFile)
{
    EnvironmentStartup({});
    ASSERT_TRUE(QFileInfo::exists(MainIniFile()));
    expectOkAndAvbrytChangeNothing("fresh install");
}

TEST_F(OppsettUroertTest, OverTypicalSettingsOkAndAvbrytChangeNoFile)
{
    const QString sealed = ProtectSecret(QStringLiteral("konfig"));
    useSettings(QStringLiteral("[STANDARD]\r\n"
                               "Firma_Navn=Rørlegger Hansen AS\r\n"
                               "Arbeid_ArbeidstidStart=07:00\r\n"
                               "Arbeid_PauseTid1= 9:00\r\n"
                               "Arbeid_PauseLengd1=75\r\n"
                               "Arbeid_BorteProsent=Ja\r\n"
                               "Bekreft_Slett=nei\r\n"
                               "LagreNyPost=NEI\r\n"
                               "MailAtFax=0\r\n"
                               "ConfigBruker=Ja\r\n"
                               "Skriver_Sidenummer=ja\r\n"
                               "DataBase_AutoLukk=Ja\r\n"
                               "DataBase_AutoTimerSekund=ti\r\n"
                               "Skriver_ToppMarg=mye\r\n"
                               "Girojustering=x\r\n"
                               "Skriver_Index=7\r\n"
                               "Skriver_HeaderFont=Verdana\r\n"
                               "Hovedserver=smb-1\r\n"
                               "Net_Alias=\r\n"
                               "ConfigPassord=")
                + sealed
                + QStringLiteral("\r\n"
                                 "Varer_databaseTekst_0=Tindravik\r\n"
                                 "\r\n"
                                 "[FOLDERS]\r\n"
                                 "backup_folder=/srv/kopi\r\n"
                                 "export\\html_folder=")
                + dataRoot() + QStringLiteral("html\r\n"));
    writeFile(etc() + QStringLiteral("KARI.INI"), "[VINDU-VareVindu]\r\nLeft=10\r\nTop=20\r\n");
    writeFile(StdTextFileName(), cp1252::encode(QStringLiteral("Med vennlig hilsen\r\n")));
    // Lines ended the other way and no last line end: a rewrite would show.
    writeFile(etc() + QStringLiteral("FIRMA.TXP"), "Tilbud\nGjelder i 30 dager");
    expectOkAndAvbrytChangeNothing("typical settings");
}

// A control touched and put back is as untouched; one touched once writes
// its own key and nothing else.
TEST_F(OppsettUroertTest, AControlTouchedAndPutBackWritesNothingAndTouchedOnceOnlyItsKey)
{
    const struct {
        const char* control;
        const char* other;
        const char* key; // "section/key"
        const char* written;
    } cases[] = {
        {"SlettPost", "[ ]", "STANDARD/Bekreft_Slett", "Nei"},
        {"LagreNyPost", "[ ]", "STANDARD/LagreNyPost", "Nei"},
        {"VisSkriver", "[x]", "STANDARD/Skriver_VisDialog", "1"},
        {"RadioGroupBorte", "Prosent", "STANDARD/Arbeid_BorteProsent", "JA"},
        {"topp", "30", "STANDARD/Skriver_ToppMarg", "30"},
        {"Skriver", "Skriver B", "STANDARD/Skriver_Index", "1"},
        {"Standard", "Lager", "STANDARD/Database_SistBrukt", "Lager"},
        {"eKundemappe", "/srv/kunder/", "FOLDERS/data\\kunder_folder", "/srv/kunder/"},
        {"eConfigTls", "require", "SERVER-SETTING-FTP/sslmodus", "require"},
        {"eConfigRotCA", "/etc/uttak/ftp-ca.crt", "SERVER-SETTING-FTP/sslrotca", "/etc/uttak/ftp-ca.crt"},
    };
    for (const auto& c : cases) {
        for (bool putBack : {true, false}) {
            useSettings(QStringLiteral("[STANDARD]\r\nArbeid_ArbeidstidStart=07:00\r\n"));
            const QByteArray bytes = readFile(mainFile());
            Keys expected = keys();
            loaded();
            QWidget* w = control<QWidget>(QString::fromUtf8(c.control));
            const QString was = Shown(w);
            SetShown(w, QString::fromUtf8(c.other));
            if (putBack)
                SetShown(w, was);
            dialog->OkKnappClick();
            EXPECT_TRUE(dialog->saved) << c.control;
            if (putBack) {
                EXPECT_EQ(readFile(mainFile()), bytes) << c.control;
                continue;
            }
            expected[QString::fromUtf8(c.key)] = QString::fromUtf8(c.written);
            EXPECT_EQ(keys(), expected) << c.control;
        }
    }

    // A text typed and taken away again makes no file; one left makes it.
    const QString file = etc() + QStringLiteral("FIRMA.TXV");
    loaded();
    dialog->SdtTekst->setPlainText(QStringLiteral("Hentet"));
    dialog->SdtTekst->setPlainText(QString());
    dialog->OkKnappClick();
    EXPECT_FALSE(QFileInfo::exists(file));
    loaded();
    dialog->SdtTekst->setPlainText(QStringLiteral("Hentet"));
    dialog->OkKnappClick();
    EXPECT_EQ(readFile(file), QByteArray("Hentet\r\n"));
}

// The delete box shows whether a delete asks, and the box "Reservèr postnr."
// whether a new record is saved at once, whatever the file holds.
TEST_F(OppsettUroertTest, TheDeleteAndNewRecordBoxesShowWhatTheProgramDoes)
{
    for (const char* stored : {static_cast<const char*>(nullptr), "Ja", "Nei", "nei", "NEI", "0", "x"}) {
        QString ini = QStringLiteral("[STANDARD]\r\nArbeid_ArbeidstidStart=07:00\r\n");
        if (stored)
            ini += QStringLiteral("Bekreft_Slett=%1\r\nLagreNyPost=%1\r\n").arg(QString::fromUtf8(stored));
        useSettings(ini);
        loaded();
        auto question = AnswerModal(QStringLiteral("Avbryt"));
        ConfirmDelete();
        const bool asked = question->answered;
        ClearModalAnswers();
        const char* what = stored ? stored : "(missing)";
        EXPECT_EQ(dialog->SlettPost->isChecked(), asked) << what;
        EXPECT_EQ(dialog->LagreNyPost->isChecked(), SaveNewRecords()) << what;
    }
}

} // namespace
