/*
 * Turns a price file on disk into text in three steps that a caller runs in turn. lesPrisfil
 * checks and reads the bytes, finnTegnsett picks an encoding for them, and dekod makes a QString
 * of them with that encoding. The steps share no state but the constant byte-order marks, and
 * refusals come from the first step only, as a text in *feil.
 */
#include "items/import/PrisfilTekst.h"

#include "app/core/SystemFeil.h"
#include "app/core/Tall.h"
#include "app/core/cp1252.h"
#include "app/keys/PrisfilKeys.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace prisfil {
namespace {

// Where the limit of a file's size is set.
QString grenseIOppsettet()
{
    return QStringLiteral(" (") + ini::PrisfilMaksMB.name + QStringLiteral(" i oppsettet)");
}

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LeBom("\xFF\xFE", 2);
const QByteArray kUtf16BeBom("\xFE\xFF", 2);

std::optional<Tegnsett> bom(const QByteArray& b)
{
    if (b.startsWith(kUtf8Bom))
        return Tegnsett::Utf8;
    if (b.startsWith(kUtf16LeBom))
        return Tegnsett::Utf16Le;
    if (b.startsWith(kUtf16BeBom))
        return Tegnsett::Utf16Be;
    return std::nullopt;
}

// Text files of any of our encodings hold no NUL and few control codes
// besides tab and line ends; a program, a picture or an archive does.
bool erBinaer(const QByteArray& b)
{
    // A file without a mark counts as UTF-8 here and goes on to the byte count. Only a UTF-16 mark
    // skips it, so UTF-16 text without its mark is refused at its first NUL.
    if (bom(b).value_or(Tegnsett::Utf8) != Tegnsett::Utf8)
        return false; // UTF-16 is full of NULs by nature
    // The verdict rests on the first 64 KB, however large the file is.
    const qsizetype n = std::min<qsizetype>(b.size(), 64 * 1024);
    qsizetype kontroll = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed. They would
        // then count as control codes, and a Windows-1252 text full of æ, ø and å could look
        // binary.
        const uchar c = uchar(b[i]);
        if (c == 0)
            return true;
        if (c < 32 && c != '\t' && c != '\n' && c != '\r' && c != '\f')
            ++kontroll;
    }
    // More than one byte in twenty: of 1000 bytes, 50 control codes pass and 51 do not.
    return kontroll * 20 > n;
}

QString mb(qint64 bytes)
{
    return tall::tekst(double(bytes) / (1024 * 1024), 'f', 1, tall::Grupper::Ja) + QStringLiteral(" MB");
}

} // namespace

QString tegnsettNavn(Tegnsett t)
{
    switch (t) {
    case Tegnsett::Utf8: return QStringLiteral("UTF-8");
    case Tegnsett::Windows1252: return QStringLiteral("Windows-1252");
    case Tegnsett::Utf16Le: return QStringLiteral("UTF-16 LE");
    case Tegnsett::Utf16Be: return QStringLiteral("UTF-16 BE");
    }
    return {};
}

// *feil is written only on refusal and without a null test, so a caller must pass a real string
// and look at the returned optional for the outcome.
std::optional<QByteArray> lesPrisfil(const QString& sti, qint64 maksBytes, QString* feil)
{
    const QFileInfo info(sti);
    if (!info.isFile()) {
        *feil = QStringLiteral("Finner ikke filen ") + sti;
        return std::nullopt;
    }
    // Asked before reading, so a huge file is never read into memory.
    if (info.size() > maksBytes) {
        *feil = QStringLiteral("Filen er for stor (") + mb(info.size()) + QStringLiteral("); grensen er ") + mb(maksBytes)
                + grenseIOppsettet();
        return std::nullopt;
    }
    QFile f(sti);
    if (!f.open(QIODevice::ReadOnly)) {
        *feil = systemfeil::melding(QStringLiteral("Kan ikke lese filen ") + sti + QLatin1Char('.'), f.errorString());
        return std::nullopt;
    }
    // At most one byte past the limit: a file that grew since it was asked is still refused.
    QByteArray b = f.read(maksBytes + 1);
    // Tested before the size and the emptiness below: a failed read gives no bytes, and would
    // otherwise be reported as an empty file.
    if (f.error() != QFileDevice::NoError) {
        *feil = systemfeil::melding(QStringLiteral("Kan ikke lese filen ") + sti + QLatin1Char('.'), f.errorString());
        return std::nullopt;
    }
    if (b.size() > maksBytes) {
        *feil = QStringLiteral("Filen er for stor; grensen er ") + mb(maksBytes) + grenseIOppsettet();
        return std::nullopt;
    }
    if (b.isEmpty()) {
        *feil = QStringLiteral("Filen er tom");
        return std::nullopt;
    }
    if (erBinaer(b)) {
        *feil = QStringLiteral("Filen er ikke en tekstfil, og kan ikke være en prisfil");
        return std::nullopt;
    }
    return b;
}

Tegnsett finnTegnsett(const QByteArray& bytes)
{
    if (const auto t = bom(bytes))
        return *t;
    // A lone å in Windows-1252 is the byte E5, which in UTF-8 must be followed by two continuation
    // bytes. Before an ordinary letter or a line end it is invalid, and the text falls to
    // Windows-1252. Plain ASCII is reported as UTF-8.
    return QByteArrayView(bytes).isValidUtf8() ? Tegnsett::Utf8 : Tegnsett::Windows1252;
}

QString dekod(const QByteArray& bytes, Tegnsett t)
{
    switch (t) {
    case Tegnsett::Windows1252: return cp1252::decode(bytes);
    case Tegnsett::Utf8: {
        QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The mark is cut off only when it belongs to the encoding asked for; a text without one
        // is decoded from its first byte.
        return d.decode(bytes.startsWith(kUtf8Bom) ? bytes.mid(3) : bytes);
    }
    case Tegnsett::Utf16Le:
    case Tegnsett::Utf16Be: {
        QStringDecoder d(t == Tegnsett::Utf16Le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                         QStringDecoder::Flag::Stateless);
        const QByteArray& mark = t == Tegnsett::Utf16Le ? kUtf16LeBom : kUtf16BeBom;
        return d.decode(bytes.startsWith(mark) ? bytes.mid(2) : bytes);
    }
    }
    return {};
}

} // namespace prisfil
