/*
 * Keeps the log of the run and reads and writes small text files through POSIX descriptors. An
 * open sets the descriptor, lines are then written or read one at a time, and the close reports a
 * write that failed before it. A failed open or close goes to the box hook, or to the log when
 * that is empty. WriteLog appends through these same functions, so its own failure can come back
 * into the reporting.
 */
#include "app/textfil.h"

#include "app/core/Dato.h"
#include "app/core/cp1252.h"
#include "app/Environment.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Returns the pointer itself by reference, so ResetLog can put a new object in its place;
// references taken from Log() before that no longer hold.
LogState*& instance()
{
    static LogState* s = new LogState;
    return s;
}

QString codeText(int code)
{
    return QStringLiteral("  (") + QString::number(code) + QLatin1Char(')');
}

void reportFailure(const QString& text)
{
    if (const auto& show = FeilBoxHook()) {
        show(text);
        return;
    }
    // The log is a text file too: its own failure is not written to it again.
    static bool reporting = false;
    // Reached when WriteLog below fails to open or close the log file and calls back here; without
    // this return the two would call each other without end.
    if (reporting)
        return;
    reporting = true;
    WriteLog(QStringLiteral("FEIL: ") + text);
    reporting = false;
}

int remember(int code)
{
    Log().lastIOResult = code;
    return code;
}

} // namespace

LogState& Log()
{
    return *instance();
}

void ResetLog()
{
    delete instance();
    instance() = new LogState;
}

std::function<void(const QString& text)>& FeilBoxHook()
{
    static std::function<void(const QString& text)> hook;
    return hook;
}

QString LogTimestamp(const QDateTime& when)
{
    return dato::tekstMedTid(when);
}

int WriteLog(const QString& message)
{
    if (!Env().logEnabled || Log().fileName.isEmpty())
        return -1;
    // One event, one line: a driver's message may hold line breaks.
    QString line = message;
    // The pair goes first: "a\r\nb" becomes "a b", while the two single replacements alone would
    // leave two spaces.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    const int result = AppendTextLine(Log().fileName, LogTimestamp() + QLatin1Char(' ') + line);
    if (message.startsWith(QLatin1String("ERROR:")) || message.startsWith(QLatin1String("FEIL:")))
        ++Log().errorCount;
    if (message.startsWith(QLatin1String("WARNING:")) || message.startsWith(QLatin1String("ADVARSEL:")))
        ++Log().warningCount;
    return result;
}

void ClearLog()
{
    TextFile file;
    if (CreateTextFile(file, Log().fileName) == 0) {
        WriteTextLine(file, LogTimestamp() + QStringLiteral(" LOGGFIL TØMT (TextFile.ClearLog)."));
        CloseTextFile(file);
    }
    Log().errorCount = 0;
}

qint32 ErrorCount() { return Log().errorCount; }
qint32 WarningCount() { return Log().warningCount; }
qint32 LastIOResult() { return Log().lastIOResult; }

TextFile::~TextFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int TextFile::open(const QString& path, int flags, const QString& failText)
{
    if (fd_ >= 0)
        CloseTextFile(*this);
    pending_.clear();
    writeError_ = 0;
    const int opened = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0666);
    if (opened < 0) {
        // Taken before reportFailure, which may write the log and change errno. The code is
        // remembered after it for a like reason: a log line written well sets lastIOResult to 0.
        const int code = errno ? errno : EIO;
        reportFailure(failText + path + codeText(code));
        return remember(code);
    }
    fd_ = opened;
    name_ = path;
    return remember(0);
}

int OpenTextRead(TextFile& file, const QString& name)
{
    return file.open(name, O_RDONLY, QStringLiteral("Feil under åpning av "));
}

int OpenTextAppend(TextFile& file, const QString& name)
{
    return file.open(name, O_WRONLY | O_APPEND, QStringLiteral("Feil under åpning av "));
}

int CreateTextFile(TextFile& file, const QString& name)
{
    return file.open(name, O_WRONLY | O_CREAT | O_TRUNC,
                    QStringLiteral("Feil under oppretting av ny fil: "));
}

int WriteTextLine(TextFile& file, const QString& text)
{
    if (file.fd_ < 0)
        return remember(EBADF);
    const QByteArray bytes = cp1252::encode(text) + "\r\n";
    qsizetype done = 0;
    // write may take only a part: of 100 bytes it may accept 60, and the next round sends the 40
    // left from done.
    while (done < bytes.size()) {
        const ssize_t n = ::write(file.fd_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Shown by the close that follows.
            file.writeError_ = errno ? errno : EIO;
            return remember(file.writeError_);
        }
        done += n;
    }
    return remember(0);
}

// Bytes read past the line stay in pending_ for the next call. From "a\r\nb" the first call gives
// "a", the second "b" at the end of the file, and the third sets atEnd. An empty line leaves atEnd
// false, and so does a failure, so a loop has to test both the result and atEnd.
int ReadTextLine(TextFile& file, QString& line, bool& atEnd)
{
    line.clear();
    atEnd = false;
    if (file.fd_ < 0)
        return remember(EBADF);
    char buffer[4096];
    for (;;) {
        const qsizetype nl = file.pending_.indexOf('\n');
        if (nl >= 0) {
            QByteArray raw = file.pending_.left(nl);
            file.pending_.remove(0, nl + 1);
            if (raw.endsWith('\r'))
                raw.chop(1);
            line = cp1252::decode(raw);
            return remember(0);
        }
        const ssize_t n = ::read(file.fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return remember(errno);
        if (n == 0) {
            if (file.pending_.isEmpty()) {
                atEnd = true;
                return remember(0);
            }
            QByteArray raw = file.pending_;
            file.pending_.clear();
            if (raw.endsWith('\r'))
                raw.chop(1);
            line = cp1252::decode(raw);
            return remember(0);
        }
        file.pending_.append(buffer, n);
    }
}

int CloseTextFile(TextFile& file)
{
    if (file.fd_ < 0)
        return remember(0);
    int code = ::close(file.fd_) == 0 ? 0 : (errno ? errno : EIO);
    // Cleared whatever close returned, so neither a second call nor the destructor closes a number
    // that may by then belong to another file.
    file.fd_ = -1;
    // A line that could not be written makes the whole file a failure.
    if (code == 0)
        code = file.writeError_;
    file.writeError_ = 0;
    file.pending_.clear();
    if (code != 0)
        reportFailure(QStringLiteral("Feil under lukking av fil"));
    return remember(code);
}

int AppendTextLine(const QString& name, const QString& text)
{
    TextFile file;
    // OpenTextAppend does not create and fails on a missing file, so the first line goes through
    // CreateTextFile.
    const int opened = QFileInfo::exists(name) ? OpenTextAppend(file, name) : CreateTextFile(file, name);
    if (opened != 0)
        return opened;
    const int written = WriteTextLine(file, text);
    const int closed = CloseTextFile(file);
    return closed != 0 ? closed : written;
}
