#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

// The log of the run and the small text-file operations other units write
// their own files with. Text is written in the Windows Western code page with
// CR LF line ends; failures are kept in LastIOResult and shown through
// FeilBoxHook.

struct LogState {
    QString fileName; // empty before start-up has set it and after shutdown
    qint32 errorCount = 0;
    qint32 warningCount = 0;
    qint32 lastIOResult = 0;
};

LogState& Log();
void ResetLog();

// Shows a failure of a file operation of the frame (a text file, the key of
// the secrets) in the "FEIL" box; the windows fill it at start-up. While it is
// empty, as in a run without windows, a text file's failure is only logged.
std::function<void(const QString& text)>& FeilBoxHook();

// The local date and time as the log writes it; at exactly midnight the time
// part is left out.
QString LogTimestamp(const QDateTime& when = QDateTime::currentDateTime());

int WriteLog(const QString& message);
void ClearLog();
qint32 ErrorCount();
qint32 WarningCount();
qint32 LastIOResult();

// A text file owned by the caller; closed when it goes out of scope.
class TextFile {
public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    bool isOpen() const { return fd_ >= 0; }
    const QString& name() const { return name_; }

private:
    friend int OpenTextRead(TextFile&, const QString&);
    friend int OpenTextAppend(TextFile&, const QString&);
    friend int CreateTextFile(TextFile&, const QString&);
    friend int WriteTextLine(TextFile&, const QString&);
    friend int ReadTextLine(TextFile&, QString&, bool&);
    friend int CloseTextFile(TextFile&);
    int open(const QString& path, int flags, const QString& failText);
    int fd_ = -1;
    int writeError_ = 0;
    QString name_;
    QByteArray pending_; // read buffer
};

int OpenTextRead(TextFile& file, const QString& name);
int OpenTextAppend(TextFile& file, const QString& name);
int CreateTextFile(TextFile& file, const QString& name);
int WriteTextLine(TextFile& file, const QString& text);
// Reads one line without its line end; atEnd becomes true when no line was left.
int ReadTextLine(TextFile& file, QString& line, bool& atEnd);
int CloseTextFile(TextFile& file);
int AppendTextLine(const QString& name, const QString& text);
