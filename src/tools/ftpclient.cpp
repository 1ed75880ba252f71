#include "tools/ftpclient.h"

#include "tools/Libcurl.h"

#include <QFile>
#include <QUrl>

#include <string>

// State of one running transfer, kept on the caller's stack while perform blocks. A callback can
// only tell libcurl to stop, so the flags carry the reason back to perform.
struct FtpClient::Transfer {
    FtpClient* client = nullptr;
    QFile* file = nullptr;
    qint64 count = 0;
    qint64 limit = -1;
    bool fileFailed = false;
    bool tooLarge = false;
};

namespace {

// Every call comes after perform() has loaded the library.
const Libcurl& curl()
{
    return *LoadLibcurl(nullptr);
}

CURL* handle(void* p)
{
    return static_cast<CURL*>(p);
}

// Without a body the library still hands over header-like lines about the file.
size_t discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// The failures of the encryption itself: a server without TLS, a certificate
// that is not trusted or not for the host, a CA file that cannot be read.
bool TlsRefused(CURLcode code)
{
    switch (code) {
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
        return true;
    default:
        return false;
    }
}

} // namespace

FtpClient::FtpClient(QObject* parent)
    : QObject(parent)
{
}

FtpClient::~FtpClient()
{
    Disconnect();
}

QString FtpClient::urlFor(const QString& remote) const
{
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(Host);
    url.setPort(Port);
    // The path is taken as the server's own path text: "name" lies in the
    // login folder, "/name" in the server's root.
    url.setPath(QLatin1Char('/') + remote, QUrl::DecodedMode);
    // An empty result is the error signal: perform then reports the host and stops before libcurl
    // is touched.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return {};
    // ";type=" in a path would change the transfer mode.
    return url.toString(QUrl::FullyEncoded).replace(QLatin1Char(';'), QStringLiteral("%3B"));
}

bool FtpClient::perform(const QString& remote, bool nobody, Transfer* transfer)
{
    error_.clear();
    code_ = 0;
    tooLarge_ = false;
    const QString url = urlFor(remote);
    if (url.isEmpty()) {
        error_ = Host.isEmpty() ? QStringLiteral("Ingen server angitt") : QStringLiteral("Ugyldig servernavn: ") + Host;
        return false;
    }
    QString missing;
    if (!LoadLibcurl(&missing)) {
        error_ = QStringLiteral("Kan ikke starte FTP-klienten: ") + missing;
        return false;
    }
    if (!curl_)
        curl_ = curl().easy_init();
    if (!curl_) {
        error_ = QStringLiteral("Kan ikke starte FTP-klienten");
        return false;
    }
    CURL* c = handle(curl_);
    // A reset keeps the open connection, so the login of Connect is reused.
    curl().easy_reset(c);

    char errorBuffer[CURL_ERROR_SIZE] = {0};
    const std::string urlText = url.toStdString();
    const std::string user = Username.toStdString();
    const std::string password = Password.toStdString();
    curl().easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl().easy_setopt(c, CURLOPT_URL, urlText.c_str());
    curl().easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl().easy_setopt(c, CURLOPT_USERNAME, user.c_str());
    curl().easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
    curl().easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(ConnectTimeout));
    curl().easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(StallTimeout));
    curl().easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, long(StallTimeout) * 1000L);
    curl().easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl().easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(StallTimeout));
    curl().easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    const std::string caFile = QFile::encodeName(CaFile).toStdString();
    if (Encryption != Tls::None) {
        curl().easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        const bool verify = Encryption == Tls::Verified;
        curl().easy_setopt(c, CURLOPT_SSL_VERIFYPEER, verify ? 1L : 0L);
        curl().easy_setopt(c, CURLOPT_SSL_VERIFYHOST, verify ? 2L : 0L);
        if (verify && !caFile.empty())
            curl().easy_setopt(c, CURLOPT_CAINFO, caFile.c_str());
    }
    curl().easy_setopt(c, CURLOPT_NOBODY, nobody ? 1L : 0L);
    curl().easy_setopt(c, CURLOPT_WRITEFUNCTION, &discard);
    if (transfer) {
        transfer->client = this;
        if (transfer->file->openMode() & QIODevice::WriteOnly) {
            curl().easy_setopt(c, CURLOPT_WRITEFUNCTION, &FtpClient::writeData);
            curl().easy_setopt(c, CURLOPT_WRITEDATA, transfer);
        } else {
            curl().easy_setopt(c, CURLOPT_UPLOAD, 1L);
            curl().easy_setopt(c, CURLOPT_READFUNCTION, &FtpClient::readData);
            curl().easy_setopt(c, CURLOPT_READDATA, transfer);
            curl().easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(transfer->file->size()));
        }
    }

    const CURLcode result = curl().easy_perform(c);
    // The error buffer goes out of scope; the password need not stay in the handle.
    curl().easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    curl().easy_setopt(c, CURLOPT_PASSWORD, "");
    code_ = int(result);
    if (result == CURLE_OK)
        return true;
    if (transfer && transfer->tooLarge) {
        tooLarge_ = true;
        error_ = QStringLiteral("Filen er større enn %1 byte").arg(transfer->limit);
    } else if (transfer && transfer->fileFailed) {
        error_ = transfer->file->errorString();
    } else {
        error_ = QString::fromLocal8Bit(errorBuffer[0] ? errorBuffer : curl().easy_strerror(result));
        if (TlsRefused(result))
            error_.prepend(QStringLiteral("Den krypterte forbindelsen til FTP-serveren ble avvist: "));
    }
    return false;
}

size_t FtpClient::writeData(char* data, size_t size, size_t count, void* self)
{
    auto* t = static_cast<Transfer*>(self);
    const qint64 bytes = qint64(size * count);
    // Tested before writing, so the local file stays within the limit: with a limit of 1000 and
    // 900 received, a block of 200 would make 1100 and is refused. Returning fewer bytes than
    // offered makes libcurl fail the request.
    if (t->limit >= 0 && t->count + bytes > t->limit) {
        t->tooLarge = true;
        return 0;
    }
    if (t->file->write(data, bytes) != bytes) {
        t->fileFailed = true;
        return 0;
    }
    t->count += bytes;
    emit t->client->OnWork(t->count);
    return size_t(bytes);
}

size_t FtpClient::readData(char* data, size_t size, size_t count, void* self)
{
    auto* t = static_cast<Transfer*>(self);
    const qint64 got = t->file->read(data, qint64(size * count));
    // A return of 0 means end of file to libcurl, so a read error needs the abort code to avoid
    // passing for a complete upload.
    if (got < 0) {
        t->fileFailed = true;
        return CURL_READFUNC_ABORT;
    }
    t->count += got;
    emit t->client->OnWork(t->count);
    return size_t(got);
}

bool FtpClient::Connect()
{
    Disconnect();
    // An empty name addresses the login folder, and without a body nothing is fetched: the request
    // proves that server and account work and leaves the connection open. On failure connected_ is
    // still false, so Disconnect frees the handle without emitting OnDisconnected.
    if (!perform(QString(), true, nullptr)) {
        Disconnect();
        return false;
    }
    connected_ = true;
    emit OnConnected();
    return true;
}

FtpClient::SizeResult FtpClient::Size(const QString& remote, qint64& size)
{
    size = -1;
    if (!perform(remote, true, nullptr))
        return code_ == CURLE_REMOTE_FILE_NOT_FOUND ? SizeResult::Missing : SizeResult::Failed;
    curl_off_t length = -1;
    if (curl().easy_getinfo(handle(curl_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0)
        return SizeResult::Missing;
    size = qint64(length);
    return SizeResult::Known;
}

bool FtpClient::Get(const QString& remote, const QString& localFile, qint64 expected)
{
    QFile file(localFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error_ = file.errorString();
        return false;
    }
    Transfer t;
    t.file = &file;
    t.limit = MaxSize;
    emit OnWorkBegin(true, expected);
    bool ok = perform(remote, false, &t);
    // QFile buffers its writes, so a full disk may show up only here. An error already set by
    // perform is kept.
    if (!file.flush() && ok) {
        ok = false;
        error_ = file.errorString();
    }
    file.close();
    // With 5000 bytes expected and 4096 received, the call fails even though libcurl reported
    // success.
    if (ok && expected >= 0 && t.count != expected) {
        ok = false;
        error_ = QStringLiteral("Mottok %1 av %2 byte").arg(t.count).arg(expected);
    }
    return ok;
}

bool FtpClient::Put(const QString& localFile, const QString& remote)
{
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly)) {
        error_ = file.errorString();
        return false;
    }
    Transfer t;
    t.file = &file;
    emit OnWorkBegin(false, file.size());
    return perform(remote, false, &t);
}

void FtpClient::Disconnect()
{
    if (curl_) {
        // Cleaning up the handle says QUIT on the open connection.
        curl().easy_cleanup(handle(curl_));
        curl_ = nullptr;
    }
    if (connected_) {
        connected_ = false;
        emit OnDisconnected();
    }
}
