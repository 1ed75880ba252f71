/*
 * Runs the uttak program as a child process and holds its --export option against the export
 * functions called directly in the test. The fixture fills the register with two items, run()
 * starts the program over the same data and collects exit code, output and errors, and files()
 * reads a folder back for comparison. One test compares the written bytes kind by kind, the other
 * gives arguments that must fail and checks code and message. The items must be posted before
 * run(), since the child reads the database through a connection of its own.
 */
#include "ModuleFixture.h"

#include "data/Tableuni.h"
#include "export/data_csv.h"
#include "export/sHtml.h"
#include "export/xmlvare.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <functional>

namespace {

// "uttak --export" as a job runs it: a process of its own over the same
// settings and database as the window, without a window system.
class ExportCommandTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // asked for here before the register is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The texts hold what the formats must quote or escape: the semicolon used as CSV
        // separator, double quotes, markup characters and letters outside ASCII. The number ../x
        // would climb out of the folder if it were used as a file name unchanged.
        addItem({QStringLiteral("A-1"), QStringLiteral("Rør 22 mm; kobber"), QStringLiteral("hylle \"4\""), 10, 12.5});
        addItem({QStringLiteral("../x"), QStringLiteral("Bend <90°> & mer"), {}, 0, 3});
        ASSERT_TRUE(PostRecord(items()));
    }

    struct Run {
        // Stays -1 unless the process ended normally. No case expects -1, so a crash cannot pass
        // for an expected failure.
        int code = -1;
        QByteArray out, err;
    };
    Run run(const QStringList& arguments)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the child at the fixture's settings instead of those of the user running the
        // tests.
        env.insert(QStringLiteral("APPDATA"), appData());
        // Both are removed so that the child cannot borrow a display or a platform plugin choice
        // from the test's own environment.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(workFolder());
        QStringList args = arguments;
        if (onServer())
            args << QStringLiteral("--user") << serverUser();
        p.start(QStringLiteral(UTTAK_BINARY), args);
        // False both when the program could not start and when it runs past 60 seconds. This is
        // EXPECT because ASSERT needs a function that returns void.
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }

    // Every file below a folder with its bytes, by relative name.
    static std::map<QString, QByteArray> files(const QString& folder)
    {
        std::map<QString, QByteArray> out;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // Relative names are the keys, so maps of two different folders are equal exactly when
            // they hold the same files with the same bytes. Hidden files are not listed.
            const QString path = it.next();
            out[QDir(folder).relativeFilePath(path)] = readFile(path);
        }
        return out;
    }
};

// Each kind writes what its menu entry writes, and says nothing.
TEST_P(ExportCommandTest, EveryKindWritesWhatTheMenuWrites)
{
    struct Kind {
        const char* name;
        std::function<bool(Table&, const QString&)> write;
        // True when the kind writes a folder of pages, false when it writes a single file.
        bool folder;
    };
    const Kind kinds[] = {
        {"price-csv", [](Table& t, const QString& f) { return PrislisteCsv(t, f, QStringLiteral(";")); }, false},
        {"stock-csv", [](Table& t, const QString& f) { return LagerlisteCsv(t, f, QStringLiteral(";")); }, false},
        {"price-xml", [](Table& t, const QString& f) { return XmlVarePrisliste(t, f); }, false},
        {"html-catalogue", [](Table& t, const QString& f) { return HtmlVareliste(t, f); }, true},
        {"html-index", [](Table& t, const QString& f) { return HtmlIndex(t, f); }, true},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const QString mine = tempPath(QStringLiteral("mine-") + QLatin1String(k.name));
        const QString theirs = tempPath(QStringLiteral("cli-") + QLatin1String(k.name));
        // Only the test's own folder is made here. The command gets its path without that step and
        // without the closing slash that the direct call adds.
        if (k.folder) {
            ASSERT_TRUE(QDir().mkpath(mine));
        }
        ASSERT_TRUE(k.write(items(), k.folder ? mine + QLatin1Char('/') : mine));
        const Run r = run({QStringLiteral("--export"), QLatin1String(k.name), QStringLiteral("--output"), theirs});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QByteArray());
        EXPECT_EQ(r.err, QByteArray());
        if (k.folder) {
            EXPECT_EQ(files(theirs), files(mine));
            // Two empty folders would compare equal above, so this makes sure that something was
            // written.
            EXPECT_FALSE(files(theirs).empty());
        } else {
            EXPECT_EQ(readFile(theirs), readFile(mine));
            EXPECT_FALSE(readFile(theirs).isEmpty());
        }
    }
}

// A failure is one line on standard error and a code above 0; nothing is
// written where it could not be written whole.
TEST_P(ExportCommandTest, FailuresSayWhyOnOneLine)
{
    // A plain file where the first two cases need a folder, so that nothing can be created below
    // it.
    writeFile(tempPath(QStringLiteral("a-file")), "x");
    // Code 1 is for a well-formed request that fails while it is carried out, here a path that
    // cannot be made or register 7. Code 2 is for arguments that make no request: an unknown kind,
    // or no --output.
    const struct {
        QStringList args;
        int code;
    } cases[] = {
        {{QStringLiteral("--export"), QStringLiteral("price-csv"), QStringLiteral("--output"), tempPath(QStringLiteral("a-file/varer.csv"))}, 1},
        {{QStringLiteral("--export"), QStringLiteral("html-index"), QStringLiteral("--output"), tempPath(QStringLiteral("a-file/html"))}, 1},
        {{QStringLiteral("--export"), QStringLiteral("price-csv"), QStringLiteral("--output"), tempPath(QStringLiteral("v.csv")),
          QStringLiteral("--register"), QStringLiteral("7")}, 1},
        {{QStringLiteral("--export"), QStringLiteral("pdf"), QStringLiteral("--output"), tempPath(QStringLiteral("v.pdf"))}, 2},
        {{QStringLiteral("--export"), QStringLiteral("price-csv")}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Run r = run(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.out, QByteArray());
        EXPECT_TRUE(r.err.startsWith("uttak: ")) << r.err.toStdString();
        // Together with the prefix, one line break means one message and no further lines after
        // it.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
    // The case with register 7 names this file, and its failure must not leave even an empty one.
    EXPECT_FALSE(QFileInfo::exists(tempPath(QStringLiteral("v.csv"))));
}

// The tests run once per engine. With the TCP/IP engine onServer() decides whether run() adds the
// user name to the arguments.
INSTANTIATE_TEST_SUITE_P(Backends, ExportCommandTest, ::testing::Values(Engine::singleUser(), Engine::tcpIp()));

} // namespace
