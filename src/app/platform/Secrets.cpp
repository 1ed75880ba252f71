/*
 * Seals short texts for storage and opens them again, with libsodium's secretbox and one key file
 * per user under the data root. ProtectSecret fetches the key, creating it on first use, and
 * returns a prefix followed by the Base64 of nonce, authentication tag and cipher text.
 * UnprotectSecret takes the same parts off in turn and only reads the key. Both answer a failure
 * with an empty text; failures with the key while sealing are also reported to the user.
 */
#include "app/platform/Secrets.h"

#include "app/UserFileName.h"
#include "app/core/Paths.h"
#include "app/platform/MachineInfo.h"
#include "app/textfil.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Marks a sealed value. Values stored under this prefix are no longer recognised if it changes.
const QString kPrefix = QStringLiteral("SBX1:");
constexpr qsizetype kKeySize = crypto_secretbox_KEYBYTES;
constexpr qsizetype kNonceSize = crypto_secretbox_NONCEBYTES;
constexpr qsizetype kMacSize = crypto_secretbox_MACBYTES;

// sodium_init gives 0 the first time, 1 when already done and -1 on failure. It must have run
// before the key or a nonce is drawn.
bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Wipes a buffer that held a key or a plain text when it goes out of scope.
struct Wiped {
    QByteArray bytes;
    ~Wiped()
    {
        // data() detaches a shared QByteArray, and then only the copy would be wiped. The buffer
        // must therefore be the sole holder of its bytes, as when it is built from a temporary.
        if (!bytes.isEmpty())
            sodium_memzero(bytes.data(), size_t(bytes.size()));
    }
};

// Goes to the log in any case, and to a message box when a hook for one is set.
void ReportKeyFailure(const QString& path, int code)
{
    const QString text = QStringLiteral("Feil under oppretting av nøkkelfil: ") + path + QStringLiteral("  (")
                         + QString::number(code) + QLatin1Char(')');
    WriteLog(QStringLiteral("FEIL: ") + text);
    if (const auto& show = FeilBoxHook())
        show(text);
}

// The existing key, or empty when there is none that can be read.
QByteArray ReadKey(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW makes the open fail when the key file itself is a link.
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    // One byte more than a key, so a file that is too long shows: with a 32-byte key, a file of 33
    // bytes or more gives 33 and is refused like one of 31.
    QByteArray key(kKeySize + 1, '\0');
    qsizetype got = 0;
    while (got < key.size()) {
        const ssize_t n = ::read(fd, key.data() + got, size_t(key.size() - got));
        // A read broken off by a signal is tried again; a short read just goes on from where it
        // stopped.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    if (got != kKeySize) {
        sodium_memzero(key.data(), size_t(key.size()));
        return {};
    }
    key.truncate(kKeySize);
    return key;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    // The bytes must be on the disk before CreateKey links the file to its final name.
    return ::fsync(fd) == 0;
}

// Writes a fresh key without ever replacing an existing file: the key goes to
// a private temporary file first and is linked into place in one step, so no
// reader sees half a key. Returns 0 or the error number.
int CreateKey(const QString& folder, const QString& path, const QByteArray& key)
{
    // The temporary file lies in the key's own folder because a hard link cannot cross file
    // systems.
    QByteArray tmpl = QFile::encodeName(folder + QStringLiteral(".key-XXXXXX"));
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    int code = 0;
    // A write that returns 0 need not set errno; EIO then keeps the failure from looking like
    // success.
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0 || !WriteAll(fd, key))
        code = errno ? errno : EIO;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    // link fails with EEXIST when the name is taken, where a rename would replace the other key.
    if (code == 0 && ::link(tmpl.constData(), QFile::encodeName(path).constData()) != 0)
        code = errno;
    ::unlink(tmpl.constData());
    return code;
}

// The user's key, created on first use. Empty after a reported failure.
QByteArray LoadOrCreateKey()
{
    const QString path = SecretKeyFile();
    QByteArray key = ReadKey(path);
    if (!key.isEmpty())
        return key;

    const QString folder = QFileInfo(path).path() + QLatin1Char('/');
    if (!QDir().mkpath(folder)) {
        ReportKeyFailure(path, ENOENT);
        return {};
    }
    // Only the owner may enter the folder; without that no key is made.
    if (::chmod(QFile::encodeName(folder).constData(), S_IRWXU) != 0) {
        ReportKeyFailure(path, errno);
        return {};
    }
    // exists() follows links and says no for a broken one, hence the separate test.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        // Present but unreadable or the wrong size: it is never overwritten.
        ReportKeyFailure(path, EACCES);
        return {};
    }

    key.resize(kKeySize);
    randombytes_buf(key.data(), size_t(key.size()));
    const int code = CreateKey(folder, path, key);
    sodium_memzero(key.data(), size_t(key.size()));
    // EEXIST is no failure here: another instance has placed its key in the meantime, and that one
    // is read below.
    if (code != 0 && code != EEXIST) {
        ReportKeyFailure(path, code);
        return {};
    }
    // Read back what is on disk: another instance may have won the race.
    key = ReadKey(path);
    if (key.isEmpty())
        ReportKeyFailure(path, EIO);
    return key;
}

} // namespace

// One file per logon name, in the "keys" folder of the data root. A user whose logon name changes
// gets another file, and values sealed under the old one do not open with it.
QString SecretKeyFile()
{
    QString root = DataRoot();
    if (!root.isEmpty() && !root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root + QStringLiteral("keys/") + UserFileName(LogonUserName()) + QStringLiteral(".key");
}

bool IsProtectedSecret(const QString& stored)
{
    return stored.startsWith(kPrefix);
}

QString ProtectSecret(const QString& plain)
{
    // An empty text is stored as empty, and no key is created for it.
    if (plain.isEmpty())
        return {};
    if (!SodiumReady()) {
        ReportKeyFailure(SecretKeyFile(), ENOSYS);
        return {};
    }
    Wiped key{LoadOrCreateKey()};
    if (key.bytes.isEmpty())
        return {};

    Wiped message{plain.toUtf8()};
    // The layout is nonce, tag, cipher text. Five bytes of text give 24 + 16 + 5 = 45 bytes, which
    // is 60 characters of Base64 and 65 with the prefix.
    QByteArray sealed(kNonceSize + kMacSize + message.bytes.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A nonce must not be used twice with the same key. As it is drawn anew each time, the same
    // text gives a different stored value at each call.
    randombytes_buf(nonce, size_t(kNonceSize));
    crypto_secretbox_easy(nonce + kNonceSize, reinterpret_cast<const unsigned char*>(message.bytes.constData()),
                          quint64(message.bytes.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.bytes.constData()));
    return kPrefix + QString::fromLatin1(sealed.toBase64());
}

// Empty for a value without the prefix, a damaged one, a missing key or the wrong key; the caller
// cannot tell these apart, nor from a sealed empty text.
QString UnprotectSecret(const QString& stored)
{
    if (!IsProtectedSecret(stored) || !SodiumReady())
        return {};
    // A character outside Base64 stops the decoding instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Nonce and tag alone take 24 + 16 = 40 bytes. Anything shorter is refused, which also keeps
    // the size computed for the message from going below zero.
    if (!decoded || decoded.decoded.size() < kNonceSize + kMacSize)
        return {};
    // Opening never creates a key: a value without its key stays closed.
    Wiped key{ReadKey(SecretKeyFile())};
    if (key.bytes.isEmpty())
        return {};

    const QByteArray& sealed = decoded.decoded;
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    Wiped message{QByteArray(sealed.size() - kNonceSize - kMacSize, '\0')};
    // The tag is checked as part of opening: another key or a changed byte gives a non-zero
    // result.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.bytes.data()), nonce + kNonceSize,
                                   quint64(sealed.size() - kNonceSize), nonce,
                                   reinterpret_cast<const unsigned char*>(key.bytes.constData()))
        != 0)
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoding runs as the result is turned into a QString, so hasError() can be asked only
    // after this line.
    const QString plain = utf8(message.bytes);
    if (utf8.hasError())
        return {};
    return plain;
}
