#include "FrameFixture.h"
#include "FullDisk.h"
#include "ModalAnswer.h"

#include "export/ExportFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace {

class ExportFileTest : public FrameFixture {};

// A file is replaced only by a whole new one: a failure at any step leaves
// the one that was there, and says why.
TEST_F(ExportFileTest, AFailedExportLeavesTheOldFile)
{
    const QString path = tempPath(QStringLiteral("varer.csv"));
    writeFile(path, "gammel\r\n");

    ExportFile ok;
    ASSERT_TRUE(ok.create(path));
    ASSERT_TRUE(ok.writeLine(QStringLiteral("Pålager;1")));
    EXPECT_EQ(readFile(path), QByteArray("gammel\r\n")) << "nothing shows before the commit";
    ASSERT_TRUE(ok.commit());
    EXPECT_EQ(readFile(path), QByteArray("P\xe5lager;1\r\n"));

    // Too big for the disk: the write or the commit fails, the file stays.
    ClearExportError();
    auto full = AnswerModal(QStringLiteral("OK"));
    const bool written = OnAFullDisk([&] {
        ExportFile big;
        if (!big.create(path))
            return false;
        const QString line(1000, QLatin1Char('x'));
        for (int i = 0; i < 200; ++i)
            if (!big.writeLine(line))
                return false;
        return big.commit();
    });
    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(path), QByteArray("P\xe5lager;1\r\n"));
    EXPECT_FALSE(LastExportError().isEmpty());
    EXPECT_TRUE(full->answered) << "said in the FEIL box";

    // Given up before the commit: nothing changes and no stray file stays.
    {
        ExportFile dropped;
        ASSERT_TRUE(dropped.create(path));
        dropped.writeLine(QStringLiteral("halv"));
    }
    EXPECT_EQ(readFile(path), QByteArray("P\xe5lager;1\r\n"));
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{QStringLiteral("varer.csv")});

}

// A file that cannot be written is said in the program's words first, what
// the cause means next, and the system's own words last.
TEST_F(ExportFileTest, AFailureSaysOurSentenceThenTheSystemsWords)
{
    const QString locked = tempPath(QStringLiteral("laast"));
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool root = QFileInfo(locked).isWritable(); // root writes anywhere
    struct Case {
        const char* why;
        std::function<bool()> export_;
        QString start, meaning;
    };
    const QString nowhere = tempPath(QStringLiteral("finnes/ikke/varer.csv"));
    const auto create = [](const QString& path) { return [path] { return ExportFile().create(path); }; };
    const Case cases[] = {
        {"a missing folder", create(nowhere),
         QStringLiteral("Feil under oppretting av ny fil: ") + nowhere + QLatin1Char('.'),
         QStringLiteral("Filen eller mappen finnes ikke.")},
        {"a folder that cannot be written to", create(locked + QStringLiteral("/varer.csv")),
         QStringLiteral("Feil under oppretting av ny fil: ") + locked + QStringLiteral("/varer.csv."),
         QStringLiteral("Du har ikke tilgang til filen eller mappen.")},
        {"a full disk",
         [&] {
             return OnAFullDisk([&] {
                 ExportFile big;
                 if (!big.create(tempPath(QStringLiteral("stor.csv"))))
                     return false;
                 for (int i = 0; i < 200; ++i)
                     if (!big.writeLine(QString(1000, QLatin1Char('x'))))
                         return false;
                 return big.commit();
             });
         },
         // Qt tells a short write only as "Unknown error": our sentence and its words.
         QStringLiteral("Feil under skriving til ") + tempPath(QStringLiteral("stor.csv")) + QStringLiteral(". ("), QString()},
    };
    for (const Case& c : cases) {
        if (root && c.meaning.startsWith(QStringLiteral("Du har")))
            continue;
        ClearExportError();
        AnswerModal(QStringLiteral("OK"));
        EXPECT_FALSE(c.export_()) << c.why;
        const QString said = LastExportError();
        EXPECT_TRUE(said.startsWith(c.start)) << c.why << ": " << said.toStdString();
        if (!c.meaning.isEmpty()) {
            EXPECT_TRUE(said.contains(QLatin1Char(' ') + c.meaning + QStringLiteral(" ("))) << c.why << ": " << said.toStdString();
        }
        EXPECT_TRUE(said.endsWith(QLatin1Char(')')) && !said.endsWith(QStringLiteral("()")))
            << c.why << ": the system's words close it: " << said.toStdString();
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
