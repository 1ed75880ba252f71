#include "FrameFixture.h"
#include "FullDisk.h"
#include "ModalAnswer.h"

#include "export/ExportFile.h"

#include <QDir>
#include <QFile>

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

    ClearExportError();
    AnswerModal(QStringLiteral("OK"));
    ExportFile nowhere;
    EXPECT_FALSE(nowhere.create(tempPath(QStringLiteral("finnes/ikke/varer.csv"))));
    EXPECT_TRUE(LastExportError().startsWith(QStringLiteral("Feil under oppretting av ny fil: ")));
}

} // namespace
