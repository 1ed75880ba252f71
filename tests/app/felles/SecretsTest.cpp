/*
 * Checks how a secret is sealed into text that can stand in a settings file and opened again with
 * a key file of the user's own. The fixture fixes USERNAME to "ola", because the name of the key
 * file comes from that variable at each call; a test changes user by setting it again. Tests seal
 * with ProtectSecret, then alter the text, the key or the user, and expect UnprotectSecret to give
 * back the exact text or an empty one. Where sealing itself must fail, a modal answer is prepared
 * before the call and the error log is read after it.
 */
#include "FrameFixture.h"
#include "ModalAnswer.h"
#include "QtPrinters.h"
#include "app/IniStore.h"
#include "app/keys/NetKeys.h"
#include "app/kt_reg.h"
#include "app/platform/Secrets.h"
#include "app/textfil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

// Gives each test the user "ola" and puts the real logon name back afterwards, since the
// environment is shared by the whole test process.
class SecretsTest : public FrameFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the user name changes only while
        // its folders stand.
        FrameFixture::SetUp();
        saved_ = qEnvironmentVariableIsSet("USERNAME") ? std::optional(qgetenv("USERNAME")) : std::nullopt;
        qputenv("USERNAME", "ola");
    }
    void TearDown() override
    {
        if (saved_)
            qputenv("USERNAME", *saved_);
        else
            qunsetenv("USERNAME");
        FrameFixture::TearDown();
    }
    static mode_t modeOf(const QString& path)
    {
        // Zeroed, so a failed stat reports the error and returns mode 0 instead of stray bytes.
        // The mask 07777 drops the file type and keeps the permission bits with setuid, setgid and
        // sticky, so an extra bit would fail the comparison too.
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        return st.st_mode & 07777;
    }
    // The sealed bytes behind the prefix, changed by f, sealed again.
    static QString reseal(const QString& stored, const std::function<void(QByteArray&)>& f)
    {
        // The prefix "SBX1:" is five characters, hence mid(5). Only the base64 is made anew after
        // f has changed the bytes; nothing is encrypted again, so UnprotectSecret has to notice
        // the change itself.
        QByteArray bytes = QByteArray::fromBase64(stored.mid(5).toLatin1());
        f(bytes);
        return QStringLiteral("SBX1:") + QString::fromLatin1(bytes.toBase64());
    }

private:
    // Empty when USERNAME was not set at all, which TearDown must tell apart from a variable set
    // to an empty text.
    std::optional<QByteArray> saved_;
};

TEST_F(SecretsTest, RoundTripWithAFreshNonceEachTime)
{
    EXPECT_EQ(SecretKeyFile(), dataRoot() + QStringLiteral("keys/OLA.key"));
    const QString texts[] = {
        QStringLiteral("hemmelig"),
        QString::fromUtf8("blåbær Ø æ"),
        QStringLiteral("with \"quotes\"; $(and) = signs"),
        QString(255, QLatin1Char('p')),
    };
    for (const QString& plain : texts) {
        const QString stored = ProtectSecret(plain);
        EXPECT_TRUE(stored.startsWith(QStringLiteral("SBX1:"))) << stored.toStdString();
        EXPECT_TRUE(IsProtectedSecret(stored));
        EXPECT_FALSE(stored.contains(plain));
        EXPECT_EQ(UnprotectSecret(stored), plain);
        // Sealing the same text twice must give two different values, or equal passwords could be
        // seen as equal in the file.
        EXPECT_NE(ProtectSecret(plain), stored);
    }
    EXPECT_EQ(ProtectSecret(QString()), QString());
    EXPECT_EQ(UnprotectSecret(QString()), QString());
}

TEST_F(SecretsTest, LongSecretsComeBackWholeFromTheSettingsFile)
{
    const QString ini = tempPath(QStringLiteral("SKARVONA.INI"));
    // The sealed form is longer than the text: 255 bytes alone become 340 base64 characters, past
    // the 255 at which a plain value is cut. A cut value would not open. The last letter is "ø",
    // so a loss at the end or a wrong encoding shows.
    for (const int length : {147, 148, 255, 1000}) {
        const QString plain = QString(length - 1, QLatin1Char('p')) + QStringLiteral("ø");
        Settings().openMain(ini);
        const Setting password = InFile(ini::NetPassord, SettingsFile::Main);
        WriteIniString(password, ProtectSecret(plain));
        ASSERT_TRUE(SaveSettings());
        // Opening the file again drops what is in memory, so the value read next comes from the
        // disk.
        Settings().openMain(ini);
        EXPECT_EQ(UnprotectSecret(ReadIniString(password)), plain) << length;
    }
    Settings().openMain(ini);
    WriteIniString(StandardKey(QStringLiteral("Lang")), QString(300, QLatin1Char('x')));
    EXPECT_EQ(ReadIniString(StandardKey(QStringLiteral("Lang"))).size(), 255) << "plain text is still cut";
}

TEST_F(SecretsTest, KeyFileIsPrivateAndNeverReplaced)
{
    EXPECT_EQ(ProtectSecret(QString()), QString());
    EXPECT_FALSE(QFile::exists(SecretKeyFile())); // nothing to seal, no key

    const QString stored = ProtectSecret(QStringLiteral("hemmelig"));
    ASSERT_TRUE(QFile::exists(SecretKeyFile()));
    const QByteArray key = readFile(SecretKeyFile());
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(modeOf(SecretKeyFile()), mode_t(0600));
    EXPECT_EQ(modeOf(dataRoot() + QStringLiteral("keys")), mode_t(0700));
    EXPECT_EQ(QDir(dataRoot() + QStringLiteral("keys")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("OLA.key")}); // no temporary file left behind

    // A second sealing must use the key already there; a new key would make the value stored
    // before it unreadable.
    ProtectSecret(QStringLiteral("annen"));
    EXPECT_EQ(readFile(SecretKeyFile()), key);
    EXPECT_EQ(UnprotectSecret(stored), QStringLiteral("hemmelig"));
}

TEST_F(SecretsTest, AnExistingKeyIsUsed)
{
    // The key is laid down before the first sealing, with the 32 bytes a key file holds, so it
    // must be taken as it is.
    const QByteArray own(32, '\x5a');
    writeFile(SecretKeyFile(), own);
    const QString stored = ProtectSecret(QStringLiteral("hemmelig"));
    EXPECT_EQ(readFile(SecretKeyFile()), own);
    EXPECT_EQ(UnprotectSecret(stored), QStringLiteral("hemmelig"));
}

TEST_F(SecretsTest, ValuesThatDoNotOpenGiveEmptyText)
{
    const QString stored = ProtectSecret(QStringLiteral("hemmelig"));
    ASSERT_FALSE(stored.isEmpty());
    // Each value breaks one thing: no prefix, nothing after the prefix, text that is not base64, a
    // prefix in lower case, bytes cut short, one bit changed in the last or the first byte, and
    // extra data at the end.
    const QString bad[] = {
        QStringLiteral("hemmelig"),
        QStringLiteral("SBX1:"),
        QStringLiteral("SBX1:!!ikke base64!!"),
        QStringLiteral("sbx1:") + stored.mid(5),
        reseal(stored, [](QByteArray& b) { b.truncate(39); }),
        reseal(stored, [](QByteArray& b) { b[b.size() - 1] = char(b[b.size() - 1] ^ 1); }),
        reseal(stored, [](QByteArray& b) { b[0] = char(b[0] ^ 1); }), // the nonce
        stored + QStringLiteral("AAAA"),
    };
    for (const QString& value : bad)
        EXPECT_EQ(UnprotectSecret(value), QString()) << value.toStdString();
    // The untouched value still opens, so the failures above neither harmed the key nor came from
    // a value that was bad from the start.
    EXPECT_EQ(UnprotectSecret(stored), QStringLiteral("hemmelig"));
}

TEST_F(SecretsTest, AnotherUsersOrAMissingKeyGivesEmptyText)
{
    const QString stored = ProtectSecret(QStringLiteral("hemmelig"));
    ASSERT_FALSE(stored.isEmpty());

    qputenv("USERNAME", "kari");
    EXPECT_EQ(UnprotectSecret(stored), QString());
    EXPECT_FALSE(QFile::exists(SecretKeyFile())); // opening never creates a key
    // Sealing as kari makes a key for her. The next check therefore fails on a wrong key, where
    // the one above failed on a missing key.
    ProtectSecret(QStringLiteral("karis"));
    EXPECT_EQ(UnprotectSecret(stored), QString()); // kari's own key does not open it

    qputenv("USERNAME", "ola");
    ASSERT_TRUE(QFile::remove(SecretKeyFile()));
    EXPECT_EQ(UnprotectSecret(stored), QString());
    EXPECT_FALSE(QFile::exists(SecretKeyFile()));
}

TEST_F(SecretsTest, UserNameCannotLeaveTheKeyFolder)
{
    qputenv("USERNAME", "../../ola/x");
    // The separators in the name become underscores and the letters upper case, so "../../ola/x"
    // stays one file name. QFileInfo splits the path to prove that its folder is still "keys".
    const QFileInfo key(SecretKeyFile());
    EXPECT_EQ(key.path() + QLatin1Char('/'), dataRoot() + QStringLiteral("keys/"));
    EXPECT_EQ(key.fileName(), QStringLiteral(".._.._OLA_X.key"));
    // A name of dots alone is replaced by three underscores.
    qputenv("USERNAME", "..");
    EXPECT_EQ(QFileInfo(SecretKeyFile()).fileName(), QStringLiteral("___.key"));
}

TEST_F(SecretsTest, KeyThatCannotBeMadeIsReportedAndNothingIsStored)
{
    Log().fileName = tempPath(QStringLiteral("uttak.log"));
    Env().logEnabled = true;
    // A plain file stands where the key folder should be, so neither the folder nor a key in it
    // can be made.
    writeFile(dataRoot() + QStringLiteral("keys"), "not a folder");

    // The answer must be ready before ProtectSecret is called, because the call does not return
    // until its message box is closed.
    auto seen = AnswerModal(QStringLiteral("OK"));
    EXPECT_EQ(ProtectSecret(QStringLiteral("hemmelig")), QString());
    EXPECT_TRUE(seen->answered);
    EXPECT_EQ(seen->title, QStringLiteral("FEIL"));
    EXPECT_EQ(ErrorCount(), 1);
    const QByteArray log = readFile(Log().fileName);
    EXPECT_TRUE(log.contains("FEIL: Feil under oppretting av n")) << log.constData();
    EXPECT_FALSE(log.contains("hemmelig"));
}

TEST_F(SecretsTest, ADamagedKeyFileIsLeftAlone)
{
    // Four bytes instead of 32. Overwriting them with a new key would end the chance of putting
    // the right key file back, so sealing reports an error and stores nothing.
    writeFile(SecretKeyFile(), "kort");
    auto seen = AnswerModal(QStringLiteral("OK"));
    EXPECT_EQ(ProtectSecret(QStringLiteral("hemmelig")), QString());
    EXPECT_TRUE(seen->answered);
    EXPECT_EQ(readFile(SecretKeyFile()), QByteArray("kort"));
}

} // namespace
