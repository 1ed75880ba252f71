#pragma once
#include <QByteArray>
#include <QCryptographicHash>
#include <QSaveFile>
#include <QString>
#include <memory>

// A file an export writes whole or not at all: lines go to a temporary file
// beside it, which takes the file's place only when every line was written
// and the data is on disk. A failed export leaves the file that was there.
// Failures are shown as the text-file operations show theirs ("FEIL") and
// kept in LastExportError(), for callers without a window.
class ExportFile {
public:
    ExportFile() = default;
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;
    ~ExportFile(); // an export that never committed leaves nothing behind

    bool create(const QString& path);
    // A line in the Windows Western code page, ended by CR LF.
    bool writeLine(const QString& text);
    // Bytes as they are (a UTF-8 document writes its own).
    bool write(const QByteArray& bytes);
    // The file takes its place; false (after the message) when it could not.
    bool commit();
    const QString& name() const { return name_; }
    // The SHA-256 of the bytes written since create(): after commit, of the file.
    QByteArray digest() const { return hash_.result(); }
    bool failed() const { return failed_; }

private:
    bool fail(const QString& text);

    std::unique_ptr<QSaveFile> file_;
    QString name_;
    QCryptographicHash hash_{QCryptographicHash::Sha256};
    bool failed_ = false;
};

// The text of the last export failure of the run (empty when none), and a
// fresh start for the next export.
QString LastExportError();
void ClearExportError();
