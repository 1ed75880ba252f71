/*
 * Tests the login window TBrukerform, the LoginDialog call that runs it, and the helpers for ping
 * addresses and client configuration. A test sets up arguments, settings or files, then builds the
 * form itself or lets LoginDialog make one, and afterwards reads back the widgets, CurrentUser()
 * and the ini files on disk. Where a modal window will block, AnswerModal has to be called before
 * the code that opens it; it presses the named button, after an optional function has filled in
 * the fields. In the fixture tests the logon name is kari, so KARI.INI is the user file unless
 * another name is logged in. The two tests at the end use no fixture, as their helpers only turn a
 * string into a result.
 */
#include "ModalAnswer.h"
#include "LoginFixture.h"

#include "app/core/IniDocument.h"
#include "app/IniStore.h"
#include "app/Program.h"
#include "app/keys/NetKeys.h"
#include "app/kt_reg.h"
#include "app/platform/Secrets.h"
#include "data/bruker.h"
#include "data/engine/ClientConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Adds the wait for an asynchronous ping to the login fixture; files, folders and settings come
// from the base class.
class BrukerTest : public LoginFixture {
protected:
    // Waits for the ping to set the light.
    static void waitForPing(QSignalSpy& spy)
    {
        // The reply may already have been signalled during the click, for instance when the
        // program cannot be started. Waiting then would look for a second signal and fail after
        // five seconds.
        if (spy.isEmpty()) {
            // A failed ASSERT returns from this helper only, so the calling test still goes on to
            // its check of the light.
            ASSERT_TRUE(spy.wait(5000));
        }
    }
};

// The order of precedence is the -bruker: argument, then --user, then the remembered name if
// remembering is on, then the logon name. Among several -bruker: arguments the last one counts, it
// may stand inside a longer argument, and its value runs from the first colon: "x-bruker:a:b"
// gives "a:b". An empty value is passed over.
TEST_F(BrukerTest, CreateTakesLogonNameRememberedNameOrBrukerArgument)
{
    const struct {
        bool remember;
        QStringList args;
        // A null pointer marks the overlong name, whose expected text is built in the loop.
        const char* expected;
        QString user; // --user
    } cases[] = {
        {false, {}, "kari", {}},
        {true, {}, "per", {}},
        {true, {QStringLiteral("-bruker:ola")}, "ola", {}},
        {false, {QStringLiteral("-bruker:ola"), QStringLiteral("x-bruker:a:b")}, "a:b", {}},
        {false, {QStringLiteral("-bruker:")}, "kari", {}},
        {false, {QStringLiteral("-bruker:") + QString(200, QLatin1Char('n'))}, nullptr, {}},
        // The name asked for with --user, before the remembered and the machine's.
        {false, {}, "eva", QStringLiteral("eva")},
        {true, {}, "eva", QStringLiteral("eva")},
        {true, {QStringLiteral("-bruker:ola")}, "ola", QStringLiteral("eva")},
    };
    for (const auto& c : cases) {
        WriteIniBool(ini::LoginRemember, c.remember);
        // Stored in each round, also when remembering is off, so the rows expecting kari show that
        // a stored name is ignored without the tick.
        WriteIniString(ini::Brukernavn, QStringLiteral("per"));
        Env().arguments = c.args;
        Env().userOverride = c.user;
        TBrukerform form;
        // The 200 letters of the long argument are cut to 127 in the name field.
        const QString expected = c.expected ? QString::fromUtf8(c.expected) : QString(127, QLatin1Char('n'));
        EXPECT_EQ(form.Edit1->text(), expected) << c.args.join(' ').toStdString();
        EXPECT_EQ(form.Husk->isChecked(), c.remember);
        EXPECT_EQ(ReadIniString(ini::Brukernavn), QStringLiteral("per")) << "making the window writes nothing";
        // The user of the run is upper case and shorter than the field: of the 127 letters shown,
        // 63 remain.
        EXPECT_EQ(CurrentUser(), expected.left(63).toUpper());
        EXPECT_EQ(form.height(), TBrukerform::kHeightSmall);
    }
}

// A line break in the name would start new lines in the ini file. The argument is refused with a
// message, while typed text has its breaks turned into spaces.
TEST_F(BrukerTest, UserNameWithALineBreakNeverReachesTheSettingsFile)
{
    // Written out raw, this would end the name at "ola" and open a FOLDERS section with a
    // log_folder of its own.
    const QString injected = QStringLiteral("ola\n[FOLDERS]\nlog_folder=/tmp/ut");
    Env().arguments = {QStringLiteral("-bruker:") + injected};
    // The constructor itself shows the refusal, so the answer must be waiting before the form is
    // made.
    auto refused = AnswerModal(QStringLiteral("OK"));
    {
        TBrukerform form;
        EXPECT_TRUE(refused->answered);
        EXPECT_EQ(refused->title, QStringLiteral("FEIL"));
        EXPECT_EQ(form.Edit1->text(), QStringLiteral("kari")) << "the logon name stays";
        EXPECT_EQ(CurrentUser(), QStringLiteral("KARI"));
    }

    // A name typed with a line break is kept on one line.
    Env().arguments.clear();
    AnswerModal(QStringLiteral("&Logg på"), [&](QWidget* w) {
        auto* form = static_cast<TBrukerform*>(w);
        form->Edit1->setText(injected);
        form->Husk->setChecked(true);
    });
    ASSERT_TRUE(LoginDialog());
    const IniDocument main = IniDocument::load(mainFile());
    // A break that survived would show up here as a second section, FOLDERS.
    EXPECT_EQ(main.sectionNames(), QStringList{QStringLiteral("STANDARD")});
    EXPECT_EQ(main.value(QStringLiteral("STANDARD"), QStringLiteral("Brukernavn")),
              QStringLiteral("ola [FOLDERS] log_folder=/tmp/ut"));
}

// The window of the start-up list is made after the login: it must not give
// the run back to the logon name. "Husk innlogging" only remembers the name.
TEST_F(BrukerTest, TheLoggedInNameStaysTheUserOfTheRun)
{
    for (const bool remember : {false, true}) {
        // Each round starts from an absent main file and an emptied store, so a name remembered in
        // one round cannot help the next.
        QFile::remove(mainFile());
        ResetSettings();
        Settings().openMain(mainFile());
        AnswerModal(QStringLiteral("&Logg på"), [remember](QWidget* w) {
            auto* form = static_cast<TBrukerform*>(w);
            form->Edit1->setText(QStringLiteral("per"));
            form->Husk->setChecked(remember);
        });
        ASSERT_TRUE(LoginDialog());

        TBrukerform startupWindow;
        // With remember off no name is stored, so "per" can only come from the login that was just
        // made.
        EXPECT_EQ(startupWindow.Edit1->text(), QStringLiteral("per"));
        EXPECT_EQ(CurrentUser(), QStringLiteral("PER"));
        EXPECT_EQ(UserIniFile(), etc() + QStringLiteral("PER.INI"));
        // Brings pending settings to disk before the files are read directly.
        ASSERT_TRUE(SaveSettings());
        const IniDocument main = IniDocument::load(mainFile());
        // Asks for the key itself, not its value, so that a name stored as empty would not pass
        // for one that was never stored.
        EXPECT_EQ(main.contains(QStringLiteral("STANDARD"), QStringLiteral("Brukernavn")), remember);
        if (remember) {
            EXPECT_EQ(onDisk(mainFile(), QStringLiteral("Brukernavn")), QStringLiteral("per"));
        }
        EXPECT_EQ(onDisk(mainFile(), QStringLiteral("Login_Remember")), remember ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_TRUE(QFile::exists(etc() + QStringLiteral("PER.INI")));
        EXPECT_FALSE(QFile::exists(etc() + QStringLiteral("KARI.INI"))) << "the logon name was only proposed";
    }
}

// Both ways of failing return false and write the server name; only the cancel button asks the
// program to end.
TEST_F(BrukerTest, LoginFailsOnCancelOrEmptyNameButStillSaves)
{
    // The empty name goes first because the cancel further down sets terminateRequested, and
    // nothing in between clears it.
    AnswerModal(QStringLiteral("&Logg på"), [](QWidget* w) {
        auto* form = static_cast<TBrukerform*>(w);
        form->Edit1->clear();
        form->eServer->setText(QStringLiteral("tom"));
    });
    EXPECT_FALSE(LoginDialog());
    EXPECT_FALSE(Program().terminateRequested);
    EXPECT_EQ(onDisk(mainFile(), QStringLiteral("Net_Servernavn")), QStringLiteral("tom"));

    AnswerModal(QStringLiteral("&Avbryt"), [](QWidget* w) {
        static_cast<TBrukerform*>(w)->eServer->setText(QStringLiteral("avbrutt"));
    });
    EXPECT_FALSE(LoginDialog());
    EXPECT_TRUE(Program().terminateRequested);
    EXPECT_EQ(onDisk(mainFile(), QStringLiteral("Net_Servernavn")), QStringLiteral("avbrutt"));
}

TEST_F(BrukerTest, EscapeIsTheCancelButton)
{
    TBrukerform form;
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    // Rejected is also the result of a dialog that nobody has answered, so the flag on the next
    // line is what shows that the key reached the cancel action.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(Program().terminateRequested);
}

// Follows a password through a login: sealed in KARI.INI, missing from the main file, and readable
// again in a new window.
TEST_F(BrukerTest, PasswordIsStoredSealedInTheUserFileOnly)
{
    AnswerModal(QStringLiteral("&Logg på"), [](QWidget* w) {
        static_cast<TBrukerform*>(w)->ePassord->setText(QStringLiteral("hemmelig"));
    });
    ASSERT_TRUE(LoginDialog());
    const QString userFile = etc() + QStringLiteral("KARI.INI");
    const QString stored = onDisk(userFile, QStringLiteral("Net_Passord"));
    EXPECT_TRUE(IsProtectedSecret(stored));
    {
        QFile f(userFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Searches the raw bytes, so the clear text would be found under whatever key or section
        // it was written.
        EXPECT_FALSE(f.readAll().contains("hemmelig"));
        QFile m(mainFile());
        ASSERT_TRUE(m.open(QIODevice::ReadOnly));
        const QByteArray main = m.readAll();
        EXPECT_FALSE(main.contains("hemmelig"));
        EXPECT_FALSE(main.contains("Net_Passord"));
    }

    TBrukerform again;
    again.show();
    EXPECT_EQ(again.ePassord->text(), QStringLiteral("hemmelig"));
    EXPECT_EQ(again.ePassord->echoMode(), QLineEdit::Password);
    EXPECT_EQ(again.windowTitle(), QStringLiteral("Logg på programmet:"));
    again.hide();

    // A value in the clear from elsewhere is not shown.
    WriteIniString(ini::NetPassord, QStringLiteral("klartekst"));
    TBrukerform plain;
    plain.show();
    EXPECT_EQ(plain.ePassord->text(), QString());
}

TEST_F(BrukerTest, LongPasswordComesBackWhole)
{
    // 300 characters but 301 bytes in UTF-8, with the two-byte letter last. A cut at the end or a
    // wrong encoding would both change the text that comes back.
    const QString password = QString(299, QLatin1Char('p')) + QStringLiteral("æ");
    AnswerModal(QStringLiteral("&Logg på"), [&](QWidget* w) { static_cast<TBrukerform*>(w)->ePassord->setText(password); });
    ASSERT_TRUE(LoginDialog());
    TBrukerform again;
    again.show();
    EXPECT_EQ(again.ePassord->text(), password);
}

// Under TCP/IP an empty server field offers the ip button, and a filled one the ping button with
// its light. Single User drops everything from the first @, so "a@b@c" becomes "a". Another
// protocol keeps the address whole and shows none of them.
TEST_F(BrukerTest, ProtocolDecidesTheServerButtonsAndSingleUserCutsTheAddress)
{
    const struct {
        const char* protocol;
        const char* server;
        const char* serverAfter;
        bool ip, ping;
    } cases[] = {
        {"TCP/IP", "", "", true, false},
        {"TCP/IP", "ff_server@10.0.0.1", "ff_server@10.0.0.1", false, true},
        {"Single User", "ff_server@10.0.0.1", "ff_server", false, false},
        {"Single User", "a@b@c", "a", false, false},
        {"Single User", "lokal", "lokal", false, false},
        {"IPX/SPX", "x@y", "x@y", false, false},
    };
    TBrukerform form;
    for (const auto& c : cases) {
        // The protocol is set before the server, since the text is judged by the protocol in force
        // when it changes. The form is shared, so each row also tests the change from the row
        // before.
        form.eProtocol->setCurrentText(QString::fromUtf8(c.protocol));
        form.eServer->setText(QString::fromUtf8(c.server));
        EXPECT_EQ(form.eServer->text(), QString::fromUtf8(c.serverAfter)) << c.protocol << " " << c.server;
        // The form is never shown, so isVisible() would be false for every child; isHidden() tells
        // what the form itself has hidden.
        EXPECT_EQ(!form.ipknapp->isHidden(), c.ip) << c.protocol << " " << c.server;
        EXPECT_EQ(!form.pingknapp->isHidden(), c.ping) << c.protocol << " " << c.server;
        EXPECT_EQ(!form.ipshape->isHidden(), c.ping) << c.protocol << " " << c.server;
    }
}

TEST_F(BrukerTest, HostsFileFillsTheServer)
{
    const struct {
        const char* hosts;
        const char* server;
    } cases[] = {
        {"127.0.0.1\tlocalhost\n10.0.0.5\tff_server\n", "ff_server@10.0.0.5"},
        {"10.0.0.6 ff_server # database\n", "ff_server@10.0.0.6"},
        {"10.0.0.5\tff_server\r\n10.0.0.7 ff_server\r\n", "ff_server@10.0.0.7"},
        {"ff_server\n", "ff_server@"},
        {"127.0.0.1 localhost\n", "uendret"},
    };
    const QString hosts = tempPath(QStringLiteral("hosts"));
    TBrukerform form;
    form.eProtocol->setCurrentText(QStringLiteral("TCP/IP"));
    // The first path does not exist and must be passed over without stopping the search.
    form.hostsFiles = {tempPath(QStringLiteral("mangler")), hosts};
    for (const auto& c : cases) {
        writeFile(hosts, c.hosts);
        // Put back before each click, so a result from the previous row cannot be taken for this
        // one.
        form.eServer->setText(QStringLiteral("uendret"));
        form.ipknappClick();
        EXPECT_EQ(form.eServer->text(), QString::fromUtf8(c.server)) << c.hosts;
    }
    // With no hosts file at all the click does nothing. The last row left "uendret" in the field,
    // which is the text compared here.
    form.hostsFiles = {tempPath(QStringLiteral("mangler"))};
    form.ipknappClick();
    EXPECT_EQ(form.eServer->text(), QStringLiteral("uendret"));

    // A hosts "file" that cannot be read: the platform's message, nothing changed.
    form.hostsFiles = {workFolder()};
    auto seen = AnswerModal(QStringLiteral("OK"));
    form.ipknappClick();
    EXPECT_TRUE(seen->answered);
    EXPECT_EQ(form.eServer->text(), QStringLiteral("uendret"));
}

// The address is checked before a process is started. A host such as "-c9" would be read by ping
// as an option and not as a name.
TEST_F(BrukerTest, PingRefusesAddressesThatAreNoHostName)
{
    TBrukerform form;
    form.eProtocol->setCurrentText(QStringLiteral("TCP/IP"));
    form.pingProgram = QStringLiteral("/bin/true"); // would answer green
    for (const char* server :
         {"ff_server", "ff_server@", "ff_server@-c9", "ff_server@-c9:5432", "ff_server@a b", "ff_server@a\tb"}) {
        form.eServer->setText(QString::fromUtf8(server));
        form.pingknappClick();
        // As the program set above would succeed, red can only mean that it was never asked. No
        // wait is needed, because the refusal is immediate.
        EXPECT_EQ(form.light(), TBrukerform::Light::Red) << server;
        EXPECT_FALSE(form.pingRunning()) << server;
    }
}

// The exit code decides the light: true ends with 0 and gives green, false ends with 1 and gives
// red. A program that cannot be started counts as no reply.
TEST_F(BrukerTest, PingLightFollowsTheReply)
{
    const struct {
        const char* program;
        TBrukerform::Light light;
    } cases[] = {
        {"/bin/true", TBrukerform::Light::Green},
        {"/bin/false", TBrukerform::Light::Red},
        {"/finnes/ikke/ping", TBrukerform::Light::Red},
    };
    TBrukerform form;
    form.eProtocol->setCurrentText(QStringLiteral("TCP/IP"));
    form.eServer->setText(QStringLiteral("ff_server@vert"));
    for (const auto& c : cases) {
        form.pingProgram = QString::fromUtf8(c.program);
        // Made before the click, so that a signal sent during the click is caught as well, and
        // made anew for each program so that old signals do not count.
        QSignalSpy spy(&form, &TBrukerform::pingFinished);
        form.pingknappClick();
        waitForPing(spy);
        EXPECT_EQ(form.light(), c.light) << c.program;
    }
    // Changing the protocol puts the light out.
    form.eProtocol->setCurrentText(QStringLiteral("Single User"));
    EXPECT_EQ(form.light(), TBrukerform::Light::Gray);
}

TEST_F(BrukerTest, PingOfTheLoopbackAddressAnswers)
{
    if (!QFile::exists(QStringLiteral("/bin/ping")))
        GTEST_SKIP() << "no /bin/ping";
    TBrukerform form;
    form.eProtocol->setCurrentText(QStringLiteral("TCP/IP"));
    // A port is the database server's, not part of the host that is pinged.
    for (const char* server : {"ff_server@127.0.0.1", "uttak@127.0.0.1:5432"}) {
        form.eServer->setText(QString::fromUtf8(server));
        QSignalSpy spy(&form, &TBrukerform::pingFinished);
        form.pingknappClick();
        // In the second round the light has to have left the green of the first reply, or an old
        // answer would pass for a new one.
        EXPECT_EQ(form.light(), TBrukerform::Light::Gray) << server; // until the reply
        waitForPing(spy);
        EXPECT_EQ(form.light(), TBrukerform::Light::Green) << server;
    }
}

TEST_F(BrukerTest, OptionsButtonTogglesTheHeight)
{
    TBrukerform form;
    // Without these title bar buttons the window is left through its own buttons or the keyboard.
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinMaxButtonsHint);
    form.merknapp->click();
    EXPECT_EQ(form.height(), TBrukerform::kHeightLarge);
    EXPECT_EQ(form.merknapp->text(), QStringLiteral("<< Alternativer"));
    form.merknapp->click();
    EXPECT_EQ(form.height(), TBrukerform::kHeightSmall);
    EXPECT_EQ(form.merknapp->text(), QStringLiteral("Alternativer >>"));
}

// The SSL mode and root certificate follow the server name: they are saved in both the main file
// and the user file, unlike the password.
TEST_F(BrukerTest, EncryptionOfTheServerIsShownAndSavedBesideTheServer)
{
    TBrukerform fresh;
    fresh.show();
    EXPECT_EQ(fresh.eSslModus->currentText(), QStringLiteral("prefer")) << "libpq's default";
    EXPECT_EQ(fresh.eSslRotCA->text(), QString());
    fresh.hide();

    AnswerModal(QStringLiteral("&Logg på"), [](QWidget* w) {
        auto* form = static_cast<TBrukerform*>(w);
        // The window starts at the small height, so the options must be opened before their
        // positions are compared with it.
        form->merknapp->click();
        // Every option lies inside the opened window.
        for (QWidget* option : {static_cast<QWidget*>(form->eSslModus), static_cast<QWidget*>(form->eSslRotCA),
                                static_cast<QWidget*>(form->ConfigServer)})
            EXPECT_LE(option->geometry().bottom(), form->height());
        form->eSslModus->setCurrentText(QStringLiteral("verify-full"));
        form->eSslRotCA->setText(QStringLiteral("/etc/uttak/firma-ca.crt"));
    });
    ASSERT_TRUE(LoginDialog());
    for (const QString& file : {mainFile(), etc() + QStringLiteral("KARI.INI")}) {
        EXPECT_EQ(onDisk(file, QStringLiteral("Net_SSLModus")), QStringLiteral("verify-full"));
        EXPECT_EQ(onDisk(file, QStringLiteral("Net_SSLRotCA")), QStringLiteral("/etc/uttak/firma-ca.crt"));
    }

    // A mode written by hand that the program does not know stays as it was.
    WriteIniString(ini::NetSslModus, QStringLiteral("verify-ca"));
    // The login above left verify-full in both files, so both are overwritten; otherwise the older
    // value could still be the one shown.
    WriteIniString(InFile(ini::NetSslModus, SettingsFile::User), QStringLiteral("verify-ca"));
    TBrukerform again;
    again.show();
    EXPECT_EQ(again.eSslModus->currentText(), QStringLiteral("verify-ca"));
    EXPECT_EQ(again.eSslRotCA->text(), QStringLiteral("/etc/uttak/firma-ca.crt"));
}

// With the box ticked, Save moves the run over to an ini file named after the alias: KUNDE1 gives
// KUNDE1.ini in the etc folder. The old main file keeps the mark INI_ALIAS=1, while the other
// values go to the new file.
TEST_F(BrukerTest, SettingsPerDatabaseRebindTheMainFile)
{
    TBrukerform form;
    form.InifilAlias->setChecked(true);
    form.eAlias->setText(QStringLiteral("KUNDE1"));
    form.eServer->setText(QStringLiteral("kundeserver"));
    form.Save();
    const QString kunde = etc() + QStringLiteral("KUNDE1.ini");
    EXPECT_EQ(MainIniFile(), kunde);
    EXPECT_EQ(onDisk(mainFile(), QStringLiteral("INI_ALIAS")), QStringLiteral("1"));
    EXPECT_EQ(onDisk(kunde, QStringLiteral("Net_Alias")), QStringLiteral("KUNDE1"));
    EXPECT_EQ(onDisk(kunde, QStringLiteral("Net_Servernavn")), QStringLiteral("kundeserver"));
    EXPECT_EQ(onDisk(kunde, QStringLiteral("Login_Remember")), QStringLiteral("0"));

    // The store goes on with the new main file.
    EXPECT_EQ(Settings().mainPath(), kunde);
    // The mark is also found through the new file, not only in the one that was left.
    EXPECT_EQ(ReadIniString(ini::IniAlias), QStringLiteral("1"));

    form.InifilAlias->setChecked(false);
    form.Save();
    // Unticking does not lead back to the first main file during the run; the 0 is written to the
    // file now in use.
    EXPECT_EQ(MainIniFile(), kunde);
    EXPECT_EQ(onDisk(kunde, QStringLiteral("INI_ALIAS")), QStringLiteral("0"));
}

// An alias becomes part of a file name, so one with a slash, a backslash or nothing in it is
// refused with a message, and the settings stay where they were.
TEST_F(BrukerTest, AliasThatIsNoPlainFileNameKeepsTheMainFile)
{
    for (const char* alias : {"../ute", "a/b", "a\\b", ""}) {
        TBrukerform form;
        form.InifilAlias->setChecked(true);
        form.eAlias->setText(QString::fromUtf8(alias));
        auto seen = AnswerModal(QStringLiteral("OK"));
        form.Save();
        EXPECT_TRUE(seen->answered) << alias;
        EXPECT_EQ(MainIniFile(), mainFile()) << alias;
    }
    // This is where "../ute" would have led, seen from the etc folder.
    EXPECT_FALSE(QFile::exists(workFolder() + QStringLiteral("ute.ini")));
}

TEST_F(BrukerTest, UserNameExitLoadsThatUsersChoices)
{
    Env().etcFolder = etc();
    // Settings marked SettingsFile::User follow the current user, so the next three writes belong
    // to per. The form made later proposes kari again.
    SetCurrentUser(QStringLiteral("per"));
    WriteIniString(InFile(ini::NetServernavn, SettingsFile::User), QStringLiteral("pers-server"));
    WriteIniString(InFile(ini::NetProtokoll, SettingsFile::User), QStringLiteral("TCP/IP"));
    WriteIniString(InFile(ini::NetAlias, SettingsFile::User), QStringLiteral("PERS"));
    // The shared value, used for a user who has no alias of his own. It shows for kari and must
    // give way to PERS for per.
    WriteIniString(ini::NetAlias, QStringLiteral("FELLES"));

    TBrukerform form;
    EXPECT_EQ(form.eServer->text(), QString());
    form.show();
    EXPECT_EQ(form.eAlias->text(), QStringLiteral("FELLES")) << "kari's own file has none";
    // Qt delivers focus changes only in the active window; without this, leaving the field would
    // not set off the reload.
    QApplication::setActiveWindow(&form);
    form.Edit1->setFocus(Qt::OtherFocusReason);
    form.Edit1->setText(QStringLiteral("per"));
    form.ePassord->setFocus(Qt::TabFocusReason); // leaving the field
    EXPECT_EQ(CurrentUser(), QStringLiteral("PER"));
    EXPECT_EQ(form.eServer->text(), QStringLiteral("pers-server"));
    EXPECT_EQ(form.eProtocol->currentText(), QStringLiteral("TCP/IP"));
    EXPECT_EQ(form.eAlias->text(), QStringLiteral("PERS"));
}

// Only the login's save writes: showing the window and leaving the name field read.
TEST_F(BrukerTest, ShowingTheWindowWritesNoSettingsFile)
{
    {
        // The inner scope destroys the form before the files are looked for, so closing down is
        // covered too.
        TBrukerform form;
        form.show();
        form.Edit1->setText(QStringLiteral("per"));
        // Called directly, so that the reading for the new name happens without depending on
        // window focus.
        form.Edit1Exit();
    }
    EXPECT_FALSE(QFile::exists(mainFile()));
    EXPECT_FALSE(QFile::exists(etc() + QStringLiteral("KARI.INI")));
    EXPECT_FALSE(QFile::exists(etc() + QStringLiteral("PER.INI")));
}

// The client configuration has its own file, KLIENT.INI, apart from the settings store. The form
// takes its starting protocol from there, and Save writes protocol and server back to it as well
// as to the main file.
TEST_F(BrukerTest, ClientConfigurationGivesAndTakesProtocolAndServer)
{
    EXPECT_EQ(ClientProtocolNames(), (QStringList{QStringLiteral("Single User"), QStringLiteral("TCP/IP")}));
    EXPECT_EQ(ClientProtocol(), QStringLiteral("Single User"));
    EXPECT_EQ(ClientServerName(), QString());
    EXPECT_EQ(ClientConfigFile(), dataRoot() + QStringLiteral("etc/KLIENT.INI"));

    ASSERT_TRUE(WriteClientProtocol(QStringLiteral("TCP/IP")));
    ASSERT_TRUE(WriteClientServerName(QStringLiteral("ff_server@10.1.1.1")));
    TBrukerform form; // no protocol in the store: the configured one stays
    EXPECT_EQ(form.eProtocol->currentText(), QStringLiteral("TCP/IP"));
    // The configured protocol was picked among the two known names and not added as a third entry.
    EXPECT_EQ(form.eProtocol->count(), 2);

    form.eServer->clear();
    // A double click in the empty server field fetches the configured server name.
    form.eServerDblClick();
    EXPECT_EQ(form.eServer->text(), QStringLiteral("ff_server@10.1.1.1"));

    form.eProtocol->setCurrentText(QStringLiteral("Single User"));
    form.eServer->setText(QStringLiteral("lokal"));
    form.Save();
    EXPECT_EQ(ClientProtocol(), QStringLiteral("Single User"));
    EXPECT_EQ(ClientServerName(), QStringLiteral("lokal"));
    EXPECT_EQ(onDisk(mainFile(), QStringLiteral("Net_Protokoll")), QStringLiteral("Single User"));
}

TEST_F(BrukerTest, ClientConfigurationThatCannotBeWrittenIsReportedAndTheLoginGoesOn)
{
    // An ordinary file used as a folder in the path makes the write fail for any user, even one
    // whom file permissions would not stop.
    const QString blocker = tempPath(QStringLiteral("fil"));
    writeFile(blocker, "x");
    ClientConfigGlobals().path = blocker + QStringLiteral("/KLIENT.INI");
    EXPECT_FALSE(WriteClientServerName(QStringLiteral("s")));

    TBrukerform form;
    form.eServer->setText(QStringLiteral("tjener"));
    auto seen = AnswerModal(QStringLiteral("O&k"));
    form.Save();
    // The message is shown once the write has failed, and Save then carries on; the two checks at
    // the end depend on that.
    EXPECT_TRUE(seen->answered);
    EXPECT_TRUE(seen->texts.contains(QStringLiteral("Kan ikke skrive til registeret")));
    EXPECT_TRUE(seen->texts.contains(QStringLiteral("Mangler rettigheter for bruker, kontakt Administrator")));
    // The rest of the save still reached the disk.
    EXPECT_EQ(onDisk(mainFile(), QStringLiteral("Net_Servernavn")), QStringLiteral("tjener"));
    EXPECT_EQ(onDisk(etc() + QStringLiteral("KARI.INI"), QStringLiteral("Net_Servernavn")), QStringLiteral("tjener"));
}

TEST_F(BrukerTest, ConfigServerBoxFetchesInsteadOfSavingAndReloadsTheWindow)
{
    struct Calls {
        QStringList args;
        // Clears the global download hook when the test ends, also after an early return. The hook
        // refers to this object and must not outlive it.
        ~Calls() { LoginConfigDownload() = {}; }
    } calls;
    // Stands in for the download: it records its three arguments and changes one setting, so that
    // a reload of the window can be seen.
    LoginConfigDownload() = [&calls](const QString& server, const QString& user, const QString& password) {
        calls.args << server << user << password;
        // What the fetched files bring once the store is open again.
        WriteIniString(ini::NetServernavn, QStringLiteral("hentet"));
    };
    WriteIniBool(ini::UseConfigServer, true);
    WriteIniString(ini::ConfigServer, QStringLiteral("konfig"));

    TBrukerform form;
    EXPECT_TRUE(form.UseConfigServer->isChecked());
    EXPECT_EQ(form.UseConfigServer->text(), QStringLiteral("Bruk oppsett på server"));
    EXPECT_EQ(form.ConfigLabel->text(), QStringLiteral("Servernavn:"));
    EXPECT_TRUE(form.ConfigServer->isEnabled());
    EXPECT_TRUE(form.ConfigLabel->isEnabled());
    EXPECT_EQ(form.ConfigServer->text(), QStringLiteral("konfig"));
    form.ePassord->setText(QStringLiteral("pw"));
    form.eServer->setText(QStringLiteral("lokalt"));
    form.FormClose();
    // The name is passed as it stands in the field, in lower case, and not in the upper case form
    // of CurrentUser().
    EXPECT_EQ(calls.args, (QStringList{QStringLiteral("konfig"), QStringLiteral("kari"), QStringLiteral("pw")}));
    EXPECT_EQ(form.eServer->text(), QStringLiteral("hentet"));
    // Neither the typed "lokalt" nor the fetched "hentet" has been written to the main file, as
    // fetching takes the place of saving.
    EXPECT_EQ(onDisk(mainFile(), QStringLiteral("Net_Servernavn")), QString()); // not saved

    // Unticked, the box disables the field and closing saves as before.
    form.UseConfigServer->click();
    EXPECT_FALSE(form.ConfigServer->isEnabled());
    EXPECT_FALSE(form.ConfigLabel->isEnabled());
    form.eServer->setText(QStringLiteral("lokalt"));
    form.FormClose();
    // Still the three arguments of the first close, so the hook was not called a second time.
    EXPECT_EQ(calls.args.size(), 3);
    EXPECT_EQ(onDisk(mainFile(), QStringLiteral("Net_Servernavn")), QStringLiteral("lokalt"));
}

TEST(BrukerHelpers, PingHostIsTheServerNameWithoutDatabaseAndPort)
{
    const struct {
        const char* server;
        const char* host;
    } cases[] = {
        {"uttak@db.firma.lan:5432", "db.firma.lan"},
        {"ff_server@10.0.0.1", "10.0.0.1"},
        {"ff_server@vert:", ""},
        {"ff_server@-c9:5432", "-c9"},
        {"ff_server", ""},
        {"ff_server@", ""},
        {"ff_server@vert:port", ""},
        {"ff_server@vert:70000", ""},
        {"uttak@[fd00::5]:5432", "fd00::5"},
        {"uttak@[::1]", "::1"},
        {"uttak@fe80::1", "fe80::1"},
        {"uttak@[-c9]:5432", "-c9"},
        {"uttak@[fd00::5:5432", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PingHostOf(QString::fromUtf8(c.server)), QString::fromUtf8(c.host)) << c.server;
}

// An address may hold dots and colons, but it must not be empty, begin with a dash or contain
// blanks or line breaks, not even a blank in front.
TEST(BrukerHelpers, PingAddressRules)
{
    EXPECT_TRUE(PingAddressAllowed(QStringLiteral("10.0.0.1")));
    EXPECT_TRUE(PingAddressAllowed(QStringLiteral("db.firma.no")));
    EXPECT_TRUE(PingAddressAllowed(QStringLiteral("::1")));
    EXPECT_TRUE(PingAddressAllowed(QStringLiteral("fd00::5")));
    for (const char* bad : {"", "-f", "--help", "a b", "a\nb", " 10.0.0.1", "-::1"})
        EXPECT_FALSE(PingAddressAllowed(QString::fromUtf8(bad))) << bad;
}

} // namespace
