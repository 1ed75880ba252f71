/*
 * Writes a file through QSaveFile and hashes the same bytes on the way. The order is create, any
 * number of writes, then commit. The first failure goes through fail, after which write and commit
 * return false until create is called again.
 */
#include "export/ExportFile.h"

#include "app/core/SystemFeil.h"
#include "app/core/cp1252.h"
#include "app/dialogs/FeilBox.h"

#include <QDir>

namespace {

// One text shared by all exports of the run; it stays until the next failure or ClearExportError.
QString& lastError()
{
    static QString text;
    return text;
}

} // namespace

QString LastExportError()
{
    return lastError();
}

void ClearExportError()
{
    lastError().clear();
}

ExportFile::~ExportFile()
{
    if (file_)
        file_->cancelWriting();
}

// Returns false in every case, so a caller can report and leave in one statement.
bool ExportFile::fail(const QString& text)
{
    failed_ = true;
    if (file_)
        file_->cancelWriting();
    lastError() = text;
    ShowFeilBox(text);
    return false;
}

bool ExportFile::create(const QString& path)
{
    name_ = path;
    failed_ = false;
    // The hash and the failure flag start afresh, so one object can write several files in turn.
    hash_.reset();
    file_ = std::make_unique<QSaveFile>(path);
    if (!file_->open(QIODevice::WriteOnly))
        return fail(systemfeil::melding(
            QStringLiteral("Feil under oppretting av ny fil: ") + QDir::toNativeSeparators(path) + QLatin1Char('.'),
            file_->errorString()));
    return true;
}

bool ExportFile::write(const QByteArray& bytes)
{
    if (failed_ || !file_)
        return false;
    if (file_->write(bytes) != bytes.size())
        return fail(systemfeil::melding(
            QStringLiteral("Feil under skriving til ") + QDir::toNativeSeparators(name_) + QLatin1Char('.'), file_->errorString()));
    // Added only after the whole block was accepted, so the digest covers no bytes that failed.
    hash_.addData(bytes);
    return true;
}

bool ExportFile::writeLine(const QString& text)
{
    return write(cp1252::encode(text) + "\r\n");
}

bool ExportFile::commit()
{
    if (failed_ || !file_)
        return false;
    // QSaveFile flushes the data to disk before the rename.
    const bool ok = file_->commit();
    // Fetched before the reset destroys the object that holds it. With file_ empty, a later write
    // is refused and the destructor has nothing to cancel.
    const QString why = file_->errorString();
    file_.reset();
    if (!ok)
        return fail(
            systemfeil::melding(QStringLiteral("Feil under lukking av fil ") + QDir::toNativeSeparators(name_) + QLatin1Char('.'), why));
    return true;
}
