/*
 * Drives the TLS settings of the database link against a PostgreSQL server started for the suite,
 * first on a bare Engine and then through the whole program start, and ends with a test of the
 * option text that needs no server. The server, its certificate directory and a skip reason are
 * static and shared by the fixture's tests. connect() fills an Engine directly, while
 * prepareStart() writes the settings that DataFilerCreate() then reads. A start expected to fail
 * needs its AnswerModal queued before the module runs.
 */
#include "FrameFixture.h"
#include "ModalAnswer.h"
#include "PrivatePostgres.h"

#include "app/IniStore.h"
#include "app/Program.h"
#include "app/keys/NetKeys.h"
#include "app/kt_reg.h"
#include "app/platform/Secrets.h"
#include "app/textfil.h"
#include "data/datafile.h"
#include "data/engine/Engine.h"
#include "data/engine/backends/PostgresTls.h"

#include <QDir>
#include <QFile>

namespace {

const QString kPassword = QStringLiteral("Hylle7-skrue!");

// A server of the test's own that speaks TLS with a certificate made here and
// takes the staff's logins by password (SCRAM) over TLS only; "per" may also
// log in unencrypted, so that a link that gives up its encryption shows.
class ServerTlsTest : public FrameFixture {
protected:
    // The directory has to exist first because the server start is given its path. The returned
    // text is kept rather than asserted: if it is not empty, SetUp skips the tests with that text.
    static void SetUpTestSuite()
    {
        certs_ = std::make_unique<QTemporaryDir>();
        server_ = std::make_unique<PrivatePostgres>();
        // A "host" line matches both encrypted and plain TCP links, so this one is what lets "per"
        // in without TLS.
        skipReason_ = server_->startWithTls(certs_->path(), "host all per 127.0.0.1/32 scram-sha-256\n",
                                            {QStringLiteral("CREATE ROLE kari LOGIN PASSWORD '") + kPassword + QLatin1Char('\''),
                                             QStringLiteral("CREATE ROLE per LOGIN PASSWORD '") + kPassword + QLatin1Char('\'')});
    }
    // The server is taken down before the directory that holds its certificates.
    static void TearDownTestSuite()
    {
        server_.reset();
        certs_.reset();
    }
    // The base set-up runs before the skip, since gtest still calls TearDown for a test that is
    // skipped here.
    void SetUp() override
    {
        FrameFixture::SetUp();
        if (!skipReason_.empty())
            GTEST_SKIP() << skipReason_;
    }
    static QString cert(const char* name) { return certs_->filePath(QString::fromLatin1(name)); }

    // The settings of a start: the server with the given TLS lines in the
    // main file, the user's sealed password in the user's own.
    void prepareStart(const QString& user, const QString& password, const QByteArray& tlsLines)
    {
        // The tests below call this once per run of a loop, so what the previous start left in the
        // process is cleared first.
        ResetFrame();
        ResetProgram();
        writeFile(dataRoot() + QStringLiteral("etc/SKARVONA.INI"),
                  "[STANDARD]\r\nLogToFile=1\r\nNet_Protokoll=TCP/IP\r\nNet_Servernavn=" + server_->address().toLatin1()
                      + "\r\n" + tlsLines);
        // The main file must be on disk by now, and the user is named before the password is
        // written, so that the sealed value lands among that user's settings.
        EnvironmentStartup({QStringLiteral("-autologon"), QStringLiteral("--user"), user});
        WriteIniString(ini::NetPassord, ProtectSecret(password));
        ASSERT_TRUE(SaveSettings());
    }

    // Connects as kari the way the settings would.
    static bool connect(Engine& e, const QString& mode, const QString& ca, const QString& password, QString* error)
    {
        e.protocol = Engine::tcpIp();
        e.serverName = server_->address();
        // In capitals, as the start puts it in the log; the server still reports the role as
        // "kari".
        e.userName = QStringLiteral("KARI");
        e.password = password;
        e.sslMode = mode;
        e.sslRootCert = ca;
        return e.setActive(true, error);
    }

    static inline std::unique_ptr<QTemporaryDir> certs_;
    static inline std::unique_ptr<PrivatePostgres> server_;
    static inline std::string skipReason_;
};

TEST_F(ServerTlsTest, VerifyFullConnectsOnlyWithTheRightCaAndPassword)
{
    Engine good;
    QString err;
    ASSERT_TRUE(connect(good, QStringLiteral("verify-full"), cert("ca.crt"), kPassword, &err)) << err.toStdString();
    SqlConnection* c = good.backend()->connection(QStringLiteral("public"), &err);
    ASSERT_NE(c, nullptr) << err.toStdString();
    Value encrypted;
    // The query looks at its own session only, and count(*) gives a row in either case: 1 on an
    // encrypted link, 0 on a plain one.
    ASSERT_TRUE(c->queryValue(QStringLiteral("SELECT count(*) FROM pg_stat_ssl WHERE pid = pg_backend_pid() AND ssl"), {},
                              &encrypted, &err));
    EXPECT_EQ(encrypted.toInteger(), 1) << "the link is encrypted";

    // "message" must open the error text, while "reason" may stand anywhere in it. The unknown
    // mode has no reason of its own, and contains() accepts a null string.
    struct Refused {
        const char* why;
        QString mode, ca, password;
        QString message, reason;
    };
    const Refused cases[] = {
        {"a certificate of another CA", QStringLiteral("verify-full"), cert("annen.crt"), kPassword,
         QStringLiteral("Den krypterte forbindelsen til databaseserveren ble avvist: "), QStringLiteral("certificate verify failed")},
        {"a wrong password", QStringLiteral("verify-full"), cert("ca.crt"), QStringLiteral("feil-passord"),
         QStringLiteral("Databaseserveren godtok ikke brukernavnet eller passordet: "),
         QStringLiteral("password authentication failed for user \"kari\"")},
        {"no encryption where the server demands it", QStringLiteral("disable"), QString(), kPassword,
         QStringLiteral("Kan ikke koble til databaseserveren: "), QStringLiteral("no encryption")},
        {"an unknown mode", QStringLiteral("verify-ca"), cert("ca.crt"), kPassword,
         QStringLiteral("Ugyldig Net_SSLModus \"verify-ca\": bruk disable, prefer, require eller verify-full"), QString()},
    };
    for (const Refused& r : cases) {
        // A new engine for each case, so that nothing from an earlier refusal carries over.
        Engine e;
        QString error;
        EXPECT_FALSE(connect(e, r.mode, r.ca, r.password, &error)) << r.why;
        EXPECT_TRUE(error.startsWith(r.message)) << r.why << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(r.reason)) << r.why << ": " << error.toStdString();
        EXPECT_FALSE(error.contains(kPassword)) << r.why;
    }
}

// The whole start: the sealed password of the user's file, the TLS settings
// of the main file, the log on; the password goes to the server and nowhere else.
TEST_F(ServerTlsTest, TheStartLogsInOverTlsAndThePasswordStaysOutOfTheLog)
{
    struct Run {
        QString password;
        bool connects;
    };
    // The second password is sealed and read back like the first but is not the one the role was
    // created with, so the refusal comes from the server.
    for (const Run& run : {Run{kPassword, true}, Run{QStringLiteral("Gammelt-passord9"), false}}) {
        prepareStart(QStringLiteral("kari"), run.password,
                     "Net_SSLModus=verify-full\r\nNet_SSLRotCA=" + cert("ca.crt").toLocal8Bit() + "\r\n");
        Engine engine;
        std::shared_ptr<ModalSeen> box;
        // Queued only for the refused start, and before the module is made, because the window
        // opens inside DataFilerCreate().
        if (!run.connects)
            box = AnswerModal(QStringLiteral("Ok"));
        {
            // The module lives in this block only; the engine outlives it and can be examined
            // afterwards.
            TDataFiler module(engine);
            module.DataFilerCreate();
        }
        EXPECT_EQ(engine.active(), run.connects);
        if (box) {
            EXPECT_TRUE(box->answered);
            EXPECT_TRUE(box->texts.join(QLatin1Char('\n')).contains(QStringLiteral("password authentication failed")))
                << box->texts.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(Program().exitCode, 4098);
        }
        const QByteArray log = readFile(Log().fileName);
        // This line shows that the start did write its log, so the missing password below is not
        // just the result of an empty file.
        EXPECT_TRUE(log.contains("FF: VestkorrEngine.UserName=KARI"));
        EXPECT_FALSE(log.contains(run.password.toLatin1()));
        EXPECT_FALSE(readFile(dataRoot() + QStringLiteral("etc/KARI.INI")).contains(run.password.toLatin1()));
    }
}

// A CA file with no mode is a check of the certificate: one of another CA
// ends the start, though the server would take the login unencrypted. Only a
// machine that names "prefer" goes on without the encryption.
TEST_F(ServerTlsTest, TheStartWithTheCaFileOfAnotherAuthorityIsRefused)
{
    struct Run {
        const char* what;
        QByteArray tls;
        bool connects;
        bool encrypted;
    };
    // With no mode beside it, a CA file means verify-full, as the options test at the end shows.
    const QByteArray other = "Net_SSLRotCA=" + cert("annen.crt").toLocal8Bit() + "\r\n";
    // In the last run the check against annen.crt fails, "prefer" tries again without TLS, and the
    // server lets "per" in: connected, but with a count of 0.
    const Run runs[] = {
        {"another CA, no mode", other, false, false},
        {"the right CA, no mode", "Net_SSLRotCA=" + cert("ca.crt").toLocal8Bit() + "\r\n", true, true},
        {"another CA, prefer named", other + "Net_SSLModus=prefer\r\n", true, false},
    };
    for (const Run& run : runs) {
        // "kari" would be refused without TLS, so only "per" can show the difference between a
        // refused start and a plain link.
        prepareStart(QStringLiteral("per"), kPassword, run.tls);
        Engine engine;
        std::shared_ptr<ModalSeen> box = run.connects ? nullptr : AnswerModal(QStringLiteral("Ok"));
        {
            TDataFiler module(engine);
            module.DataFilerCreate();
        }
        ASSERT_EQ(engine.active(), run.connects) << run.what;
        if (box) {
            EXPECT_TRUE(box->answered) << run.what;
            EXPECT_TRUE(box->texts.join(QLatin1Char('\n')).contains(QStringLiteral("certificate verify failed")))
                << run.what << ": " << box->texts.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(Program().exitCode, 4098) << run.what;
            // A refused start has no link to ask, so "encrypted" is not read for it.
            continue;
        }
        QString err;
        SqlConnection* c = engine.backend()->connection(QStringLiteral("public"), &err);
        ASSERT_NE(c, nullptr) << run.what << ": " << err.toStdString();
        Value encrypted;
        ASSERT_TRUE(c->queryValue(QStringLiteral("SELECT count(*) FROM pg_stat_ssl WHERE pid = pg_backend_pid() AND ssl"),
                                  {}, &encrypted, &err))
            << err.toStdString();
        EXPECT_EQ(encrypted.toInteger(), run.encrypted ? 1 : 0) << run.what;
    }
}

// A plain TEST outside the fixture, so it also runs where the server could not be started.
TEST(ServerTlsOptions, ModesAndTheCaFileAsLibpqTakesThem)
{
    struct Case {
        QString mode, ca;
        // No value means that the settings are refused, and only then may an error text be set.
        std::optional<QString> options;
    };
    // Blanks around a mode are dropped but its case counts, so " require " passes and "Require"
    // does not. A named mode wins over the one a CA file implies. Inside the quotes a backslash is
    // doubled and an apostrophe gets one in front; a path with a semicolon, the separator of the
    // options, is refused.
    const Case cases[] = {
        {QString(), QString(), QStringLiteral("sslmode=prefer")},
        {QStringLiteral(" require "), QString(), QStringLiteral("sslmode=require")},
        {QString(), QStringLiteral("/etc/uttak/ca.crt"), QStringLiteral("sslmode=verify-full;sslrootcert='/etc/uttak/ca.crt'")},
        {QStringLiteral("prefer"), QStringLiteral("/etc/uttak/ca.crt"), QStringLiteral("sslmode=prefer;sslrootcert='/etc/uttak/ca.crt'")},
        {QStringLiteral("verify-full"), QStringLiteral("/etc/uttak/rot ca.crt"),
         QStringLiteral("sslmode=verify-full;sslrootcert='/etc/uttak/rot ca.crt'")},
        {QStringLiteral("verify-full"), QStringLiteral("C:\\ca\\kari's.crt"),
         QStringLiteral("sslmode=verify-full;sslrootcert='C:\\\\ca\\\\kari\\'s.crt'")},
        {QStringLiteral("verify-full"), QStringLiteral("/tmp/a.crt;sslmode=disable"), std::nullopt},
        {QStringLiteral("Require"), QString(), std::nullopt},
        {QStringLiteral("allow"), QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(pgtls::ConnectOptions(c.mode, c.ca, &error), c.options) << c.mode.toStdString() << " " << c.ca.toStdString();
        EXPECT_EQ(error.isEmpty(), c.options.has_value());
    }
}

} // namespace
