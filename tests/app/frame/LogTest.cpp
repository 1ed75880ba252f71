/*
 * Exercises the log and the text file routines against real files in a temporary folder. The
 * fixture points the shared log state at a fresh name and turns logging on, so a WriteLog call
 * leaves bytes that logLines reads back and counters that ErrorCount and WarningCount report.
 * Later tests break things on purpose, with a folder that does not exist or a file size limit, and
 * check both the returned errno value and the message box. A box is answered by an AnswerModal
 * object that is set up before the call which opens it.
 */
#include "FrameFixture.h"
#include "ModalAnswer.h"
#include "app/kt_reg.h"
#include "app/textfil.h"

#include <QDir>

#include <csignal>
#include <sys/resource.h>

namespace {

class LogTest : public FrameFixture {
protected:
    // The base SetUp runs first; the file name and the switch are set on top of what it leaves.
    // Both are needed, since WriteLog returns -1 when either is missing.
    void SetUp() override
    {
        FrameFixture::SetUp();
        Log().fileName = tempPath(QStringLiteral("uttak.log"));
        Env().logEnabled = true;
    }
    QStringList logLines() const
    {
        // The log is written one byte a character, so it is decoded as Latin-1; read as UTF-8, the
        // ø and å in the messages would be lost.
        QString text = QString::fromLatin1(readFile(Log().fileName));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        // The last line ends in CRLF too, so the split yields one empty string after it. Only that
        // one is dropped: an empty line elsewhere stays and makes the size checks fail.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
};

// A time of exactly 00:00:00 is left out together with its space, while one second later it is
// written in full.
TEST(LogTimestampTest, NorwegianShortDateAndLongTimeWithMidnightRule)
{
    EXPECT_EQ(LogTimestamp(QDateTime(QDate(2011, 1, 30), QTime(14, 5, 9))), QStringLiteral("30.01.2011 14:05:09"));
    EXPECT_EQ(LogTimestamp(QDateTime(QDate(2011, 1, 30), QTime(0, 0, 0))), QStringLiteral("30.01.2011"));
    EXPECT_EQ(LogTimestamp(QDateTime(QDate(2011, 1, 30), QTime(0, 0, 1))), QStringLiteral("30.01.2011 00:00:01"));
}

// A prefix counts only in capitals, at position 0 and with its colon: "FEIL NR. 12", "feil: liten"
// and " FEIL: innrykket" are logged but leave both counters at 0.
TEST_F(LogTest, PrefixesAreCountedExactlyAtTheStart)
{
    const struct {
        const char* message;
        int errors;
        int warnings;
    } cases[] = {
        {"FEIL: disk full", 1, 0},   {"ERROR: x", 1, 0},   {"Ingen FEIL: her", 0, 0},
        {"feil: liten", 0, 0},       {"ADVARSEL: y", 0, 1}, {"WARNING: z", 0, 1},
        {" FEIL: innrykket", 0, 0},  {"FEIL NR. 12", 0, 0},
    };
    for (const auto& c : cases) {
        // The counters add up over calls, so without this reset the second case would see 2 errors
        // instead of 1.
        Log().errorCount = Log().warningCount = 0;
        EXPECT_EQ(WriteLog(QString::fromUtf8(c.message)), 0);
        EXPECT_EQ(ErrorCount(), c.errors) << c.message;
        EXPECT_EQ(WarningCount(), c.warnings) << c.message;
    }
}

TEST_F(LogTest, LinesAreAppendedWithTimestampInTheWesternCodePage)
{
    WriteLog(QStringLiteral("første"));
    WriteLog(QString());
    const QByteArray bytes = readFile(Log().fileName);
    EXPECT_TRUE(bytes.contains(" f\xf8rste\r\n")) << bytes.constData();
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    // An empty message still makes a line: the timestamp and the space that follows it. Trimmed,
    // that is the 19 characters of a date and time.
    EXPECT_TRUE(lines[1].endsWith(QLatin1Char(' ')));
    EXPECT_EQ(lines[1].trimmed().size(), QStringLiteral("30.01.2011 14:05:09").size());
}

TEST_F(LogTest, AMessageWithLineBreaksIsOneLine)
{
    // A server's message comes in several lines; the log keeps one event a line.
    WriteLog(QStringLiteral("FEIL NR.0:  ERROR:  relation \"x\" does not exist\nLINE 1: SELECT\r\n  ^\rslutt"));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    // CRLF counts as one break and becomes one space, which with the two spaces before the caret
    // makes three. The lone \n and the lone \r each become one space as well.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("does not exist LINE 1: SELECT   ^ slutt"))) << lines[0].toStdString();
}

TEST_F(LogTest, NothingIsWrittenOrCountedWhileOffOrUnnamed)
{
    Env().logEnabled = false;
    EXPECT_EQ(WriteLog(QStringLiteral("ADVARSEL: av")), -1);
    Env().logEnabled = true;
    // The name is kept before it is cleared, so that the last check can show that neither refused
    // call created the file.
    const QString name = Log().fileName;
    Log().fileName.clear();
    EXPECT_EQ(WriteLog(QStringLiteral("FEIL: uten navn")), -1);
    EXPECT_EQ(WarningCount(), 0);
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_FALSE(QFile::exists(name));
}

TEST_F(LogTest, ClearLogWritesOneLineEvenWithLoggingOff)
{
    WriteLog(QStringLiteral("FEIL: gammel"));
    ASSERT_EQ(ErrorCount(), 1);
    Env().logEnabled = false;
    // ClearLog replaces the old content, sets the error counter back to 0 and writes its own line
    // although logging is off, where WriteLog would return -1.
    ClearLog();
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" LOGGFIL TØMT (TextFile.ClearLog)."))) << lines[0].toStdString();
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(LogTest, TextFileFailuresShowTheirBoxAndKeepTheCode)
{
    const QString missing = tempPath(QStringLiteral("nope/fil.txt"));
    TextFile file;
    // The answer must be in place before the call that opens the box. The texts are checked
    // afterwards, with the error code in brackets: ENOENT is 2, hence "(2)".
    auto openBox = AnswerModal(QStringLiteral("OK"));
    EXPECT_EQ(OpenTextAppend(file, missing), ENOENT);
    EXPECT_EQ(openBox->title, QStringLiteral("FEIL"));
    EXPECT_TRUE(openBox->texts.contains(QStringLiteral("Feil under åpning av ") + missing + QStringLiteral("  (2)")));

    auto createBox = AnswerModal(QStringLiteral("OK"));
    EXPECT_EQ(CreateTextFile(file, missing), ENOENT);
    EXPECT_TRUE(createBox->texts.contains(QStringLiteral("Feil under oppretting av ny fil: ") + missing
                                          + QStringLiteral("  (2)")));
    EXPECT_EQ(LastIOResult(), ENOENT);

    // A log that cannot be written loses the line and the program goes on.
    Log().fileName = missing;
    auto logBox = AnswerModal(QStringLiteral("OK"));
    EXPECT_EQ(WriteLog(QStringLiteral("tapt")), ENOENT);
    EXPECT_TRUE(logBox->answered);
}

TEST_F(LogTest, WithoutWindowsATextFileFailureIsOnlyLogged)
{
    // The hook is shared by the whole process, so it is put back right after the one call that
    // needs it empty. With no hook the same text goes to the log with "FEIL: " in front, and so
    // also raises the error counter.
    const auto shown = FeilBoxHook();
    FeilBoxHook() = nullptr;
    const QString missing = tempPath(QStringLiteral("nope/fil.txt"));
    TextFile file;
    EXPECT_EQ(OpenTextRead(file, missing), ENOENT);
    FeilBoxHook() = shown;

    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" FEIL: Feil under åpning av ") + missing + QStringLiteral("  (2)")))
        << lines[0].toStdString();
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(LogTest, AWriteThatFailsIsReportedByTheClose)
{
    const QString name = tempPath(QStringLiteral("stor.txt"));
    TextFile file;
    ASSERT_EQ(CreateTextFile(file, name), 0);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going past the size limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // lets the write fail with EFBIG instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    // 10000 characters do not fit in the 4096 bytes allowed. The limit holds for every file the
    // process writes, so it is lifted again before anything is checked or reported.
    const int written = WriteTextLine(file, QString(10000, QLatin1Char('x')));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(written, EFBIG);
    EXPECT_EQ(LastIOResult(), EFBIG);

    auto closeBox = AnswerModal(QStringLiteral("OK"));
    // The close returns the error of the earlier write, so a caller that looks only at the result
    // of CloseTextFile still learns that the file is incomplete.
    EXPECT_EQ(CloseTextFile(file), EFBIG);
    EXPECT_TRUE(closeBox->texts.contains(QStringLiteral("Feil under lukking av fil")));
}

TEST_F(LogTest, AppendTextLineCreatesThenAppendsAndLinesReadBack)
{
    const QString name = tempPath(QStringLiteral("liste.kalkulator"));
    EXPECT_EQ(AppendTextLine(name, QStringLiteral("12,50")), 0);
    EXPECT_EQ(AppendTextLine(name, QStringLiteral("æøå")), 0);
    EXPECT_EQ(readFile(name), QByteArray("12,50\r\n\xe6\xf8\xe5\r\n"));

    TextFile file;
    ASSERT_EQ(OpenTextRead(file, name), 0);
    QString line;
    bool atEnd = false;
    QStringList read;
    // Reaching the end is not an error: the call returns 0 and sets atEnd, and the line of that
    // call is not part of the file. Testing atEnd before the append keeps an extra entry out of
    // the list.
    while (ReadTextLine(file, line, atEnd) == 0 && !atEnd)
        read << line;
    EXPECT_EQ(read, (QStringList{QStringLiteral("12,50"), QStringLiteral("æøå")}));
    EXPECT_EQ(CloseTextFile(file), 0);
}

} // namespace
