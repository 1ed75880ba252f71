/*
 * Checks what the program learns about the machine: logon name, folders, IPv4 address, domain and
 * system version. The fixture's tests steer the answers through environment variables and a domain
 * source of their own, and the module's shared state is reset before and after each of them. The
 * last two tests need no fixture: one parses text handed to it, the other checks only the form of
 * the version text.
 */
#include "FrameFixture.h"
#include "QtPrinters.h"
#include "app/kt_reg.h"
#include "app/platform/MachineInfo.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace {

// Sets or clears environment variables for one test and puts them back after.
class EnvVars {
public:
    ~EnvVars()
    {
        // Backwards, because a name may be set more than once in a test. With USERNAME set to ola
        // and then cleared, the list holds the value from before the test and then ola; going from
        // the end puts the earliest value back last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }
    void set(const char* name, const std::optional<QString>& value)
    {
        // Saved before the change. nullopt marks a variable that was not set, which is not the
        // same as one set to empty text.
        saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }

private:
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> saved_;
};

class MachineInfoTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ResetMachineInfo();
    }
    void TearDown() override
    {
        ResetMachineInfo();
        FrameFixture::TearDown();
    }
    void setDomain(const QString& domain)
    {
        // The lambda holds its own copy of the text, since it is called after this method has
        // returned.
        MachineInfoGlobals().domainSource = [domain] { return domain; };
    }
    // Destroyed with the fixture object, so the variables are put back only after TearDown has
    // run.
    EnvVars env;
};

TEST_F(MachineInfoTest, LogonUserNameFromUsernameThenUserThenAccount)
{
    env.set("USERNAME", QStringLiteral("ola"));
    env.set("USER", QStringLiteral("kari"));
    EXPECT_EQ(LogonUserName(), QStringLiteral("ola"));

    env.set("USERNAME", std::nullopt);
    EXPECT_EQ(LogonUserName(), QStringLiteral("kari"));

    env.set("USER", std::nullopt);
    // With both variables gone the name comes from the account database, so the expected value is
    // looked up there for the effective user.
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(LogonUserName(), QString::fromLocal8Bit(account->pw_name));
}

TEST_F(MachineInfoTest, ValuesAreCutTo255Characters)
{
    const QString longText(300, QLatin1Char('x'));
    env.set("USERNAME", longText);
    // 301 characters with the slash, so the cut leaves the slash and 254 x.
    env.set("TEMP", QLatin1Char('/') + longText);
    env.set("USERPROFILE", QLatin1Char('/') + longText);
    setDomain(longText);
    EXPECT_EQ(LogonUserName(), longText.left(255));
    EXPECT_EQ(TempFolder(), (QLatin1Char('/') + longText).left(255));
    // The limit holds for the finished path, with the desktop folder's name counted in.
    EXPECT_EQ(DesktopFolder().size(), 255);
    EXPECT_EQ(TcpDomain(), longText.left(255));
}

TEST_F(MachineInfoTest, FoldersOfTheMachine)
{
    env.set("TEMP", QStringLiteral("/var/tmp/uttak"));
    EXPECT_EQ(TempFolder(), QStringLiteral("/var/tmp/uttak"));
    env.set("TEMP", std::nullopt);
    EXPECT_EQ(TempFolder(), QString());

    env.set("USERPROFILE", QStringLiteral("/home/ola"));
    EXPECT_EQ(DesktopFolder(), QStringLiteral("/home/ola/Skrivebord/"));
    // A slash already at the end of the profile folder must not be doubled.
    env.set("USERPROFILE", QStringLiteral("/home/ola/"));
    EXPECT_EQ(DesktopFolder(), QStringLiteral("/home/ola/Skrivebord/"));
    // Without a profile variable the folder depends on the machine, so only the closing slash is
    // checked.
    env.set("USERPROFILE", std::nullopt);
    EXPECT_TRUE(DesktopFolder().endsWith(QLatin1Char('/'))) << DesktopFolder().toStdString();

    // The hosts files the configuration server hands out are the program's own.
    EXPECT_EQ(HostsFolder(), dataRoot() + QStringLiteral("etc/hosts/"));
    EXPECT_TRUE(QFileInfo(HostsFolder()).isDir());
    // Start-up clears the spool folder it is given; the system's is never handed out.
    EXPECT_EQ(SpoolDirectory(), QString());
}

TEST_F(MachineInfoTest, IpAddressOverrideAndDomainRule)
{
    setDomain(QString());
    EXPECT_EQ(IpAddress(), QString()); // no domain, no address

    // The domain is still empty here, so the override wins over the rule that no domain gives no
    // address.
    Env().ipOverride = QStringLiteral("192.168.100.200");
    EXPECT_EQ(IpAddress(), QStringLiteral("192.168.100.200"));

    Env().ipOverride.clear();
    setDomain(QStringLiteral("firma.local"));
    const QString ip = IpAddress();
    const QHostAddress address(ip);
    EXPECT_EQ(address.protocol(), QAbstractSocket::IPv4Protocol) << ip.toStdString();
    // The machine's address is not known beforehand: any IPv4 address outside loopback will do,
    // and so will 0.0.0.0.
    EXPECT_TRUE(ip == QStringLiteral("0.0.0.0") || !address.isLoopback()) << ip.toStdString();
}

TEST(MachineInfoResolvConfTest, DomainOrFirstSearchEntryLastLineWins)
{
    // The later of a domain and a search line decides, whichever kind it is: x.no followed by a
    // search for y.no z.no gives y.no, and the opposite order gives x.no. Leading blanks, a tab as
    // separator and a closing dot are tolerated; a commented line or a bare keyword gives nothing.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"domain firma.local\nnameserver 10.0.0.1\n", "firma.local"},
        {"search a.example b.example\n", "a.example"},
        {"domain x.no\nsearch y.no z.no\n", "y.no"},
        {"search y.no\ndomain x.no\n", "x.no"},
        {"  search\tfirma.no.  \n", "firma.no"},
        {"# domain kommentar.no\nnameserver 8.8.8.8\n", ""},
        {"domain\n", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DomainFromResolvConf(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(MachineInfoVersionTest, PlatformVersionAndBuild)
{
    // Anchored at both ends, with some text required before the version, so a missing system name
    // or a missing number fails.
    static const QRegularExpression form(QStringLiteral("^.+ Version: \\d+\\.\\d+ Build: \\d+$"));
    EXPECT_TRUE(form.match(WindowsVersionText()).hasMatch()) << WindowsVersionText().toStdString();
}

} // namespace
