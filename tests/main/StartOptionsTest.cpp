/*
 * Starts the uttak binary the way a shell would, with an empty temporary user folder and no
 * display, and checks how it answers before any window opens. The expected exit codes are 0 for
 * help and version, 1 when there is no graphical session and 2 for an unknown option. In each of
 * these cases the user folder must still be empty afterwards. The last test starts no process and
 * compares two version texts built into the test.
 */
#include "info/ProgramVersion.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Started {
    int code = -1;
    QString out, err;
};

// The program as a shell starts it: a user folder of its own and no display.
Started start(const QString& appData, const QStringList& arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), appData);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    // The working folder is the user folder too, so a file made with a relative path would also
    // show up in everythingIn.
    p.setWorkingDirectory(appData);
    p.start(QStringLiteral(UTTAK_BINARY), arguments);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// Hidden entries count, while . and .. don't, so an empty list means an empty folder. The listing
// isn't recursive and needn't be, since a new subfolder is itself an entry.
QStringList everythingIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

TEST(StartOptionsTest, HelpAndVersionAnswerWithoutTouchingSettingsOrLog)
{
    // The form of the package's version.
    const QString version = QStringLiteral("uttak " UTTAK_PACKAGE_VERSION " (");
    // The texts are searched for anywhere in the output, so their order and the wording around
    // them may change freely.
    struct Case {
        QStringList arguments;
        QStringList printed; // each on standard output
    } cases[] = {
        {{QStringLiteral("--version")}, {version}},
        {{QStringLiteral("--help")},
         {QStringLiteral("Bruk: uttak"), QStringLiteral("-autologon"), QStringLiteral("-bruker:NAVN"),
          QStringLiteral("--user NAVN"), QStringLiteral("NAVN@TJENER"), QStringLiteral("-vareregister"),
          QStringLiteral("--debug"), QStringLiteral("-install"), QStringLiteral("-ip ADRESSE"),
          QStringLiteral("--export TYPE --output STI [--register N]"),
          QStringLiteral("html-catalogue, html-index, price-csv, price-xml, stock-csv")}},
        // Among the other start options, as a desktop entry or a script passes them.
        {{QStringLiteral("-autologon"), QStringLiteral("--debug"), QStringLiteral("--version")}, {version}},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that something left by one start can't be blamed on the
        // next.
        QTemporaryDir appData;
        ASSERT_TRUE(appData.isValid());
        const Started s = start(appData.path(), c.arguments);
        EXPECT_EQ(s.code, 0) << c.arguments.join(' ').toStdString();
        for (const QString& text : c.printed)
            EXPECT_TRUE(s.out.contains(text)) << text.toStdString() << " missing in\n" << s.out.toStdString();
        EXPECT_EQ(s.err, QString());
        EXPECT_EQ(everythingIn(appData.path()), QStringList()) << "nothing is made in the user's folder";
    }
}

// -autologon is a valid option, so the start gets past the arguments and fails for want of a
// display. That is why the code is 1 here and not 2.
TEST(StartOptionsTest, WithoutAGraphicalSessionItSaysSoInOneLine)
{
    QTemporaryDir appData;
    ASSERT_TRUE(appData.isValid());
    const Started s = start(appData.path(), {QStringLiteral("-autologon")});
    EXPECT_EQ(s.code, 1);
    EXPECT_EQ(s.out, QString());
    EXPECT_TRUE(s.err.startsWith(QStringLiteral("uttak: vinduene trenger en grafisk økt"))) << s.err.toStdString();
    EXPECT_EQ(s.err.count(QLatin1Char('\n')), 1) << s.err.toStdString();
    EXPECT_EQ(everythingIn(appData.path()), QStringList());
}

TEST(StartOptionsTest, AnUnknownOptionIsNamedAndEndsTheStart)
{
    // Qt's own options go to Qt; the first argument nobody knows is named.
    const QStringList qt = {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-style"),
                            QStringLiteral("fusion")};
    const struct {
        QStringList arguments;
        const char* unknown;
    } cases[] = {
        {{QStringLiteral("--bogus")}, "--bogus"},
        {{QStringLiteral("--debug"), QStringLiteral("-vareregistre")}, "-vareregistre"},
        // Every option the program knows, then one it does not; a value is
        // taken as it stands, also when it begins with "-".
        {{QStringLiteral("-autologon"), QStringLiteral("--debug"), QStringLiteral("-install"), QStringLiteral("-ip"),
          QStringLiteral("10.0.0.1"), QStringLiteral("--user"), QStringLiteral("-kari"), QStringLiteral("-bruker:ola"),
          QStringLiteral("uttak@db.firma.lan:5432"), QStringLiteral("-vareregister"), QStringLiteral("kari")},
         "kari"},
    };
    for (const auto& c : cases) {
        QTemporaryDir appData;
        ASSERT_TRUE(appData.isValid());
        // The offscreen platform needs no display, which start() has removed, so these starts
        // don't end with the message about a graphical session.
        const Started s = start(appData.path(), qt + c.arguments);
        EXPECT_EQ(s.code, 2) << c.unknown;
        EXPECT_EQ(s.out, QString());
        // Qt may have warned before (no XDG_RUNTIME_DIR); the program's line is the last.
        const QString line =
            QStringLiteral("uttak: ukjent valg \"%1\" (se uttak --help)\n").arg(QString::fromUtf8(c.unknown));
        EXPECT_TRUE(s.err.endsWith(line)) << s.err.toStdString();
        // The line's own hint, uttak --help, has no colon after the name and isn't counted. A
        // count of 1 therefore means that the program wrote a single message.
        EXPECT_EQ(s.err.count(QStringLiteral("uttak:")), 1) << s.err.toStdString();
        EXPECT_EQ(everythingIn(appData.path()), QStringList()) << "nothing is made in the user's folder";
    }
}

TEST(StartOptionsTest, ThePackageCarriesTheVersionTheWindowsShow)
{
    // The version given to the package and the one in ProgramVersion are separate values, and this
    // fails when just one of them is raised.
    EXPECT_EQ(QStringLiteral(UTTAK_PACKAGE_VERSION), ProgramVersion::suite + QLatin1Char('.') + ProgramVersion::buildNr);
}

} // namespace
