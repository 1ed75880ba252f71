#pragma once
#include <QObject>
#include <QString>

// The FTP client of the transfer window, over libcurl's easy interface. One
// client holds one control connection from Connect to Disconnect; every call
// blocks the calling thread and is bounded in time, so a server that never
// answers fails instead of hanging the program.
class FtpClient : public QObject {
    Q_OBJECT
public:
    explicit FtpClient(QObject* parent = nullptr);
    ~FtpClient() override;
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    QString Host;
    int Port = 21;
    QString Username;
    QString Password; // sent to the server only, never logged or put in a URL
    // Explicit FTPS for the control and data connections: none, encrypted
    // only, or with a certificate that a trusted CA issued for Host.
    enum class Tls { None, Unverified, Verified };
    Tls Encryption = Tls::Verified;
    QString CaFile; // the CA a Verified certificate must come from; empty: the system's
    bool Verified() const { return Encryption == Tls::Verified; }
    int ConnectTimeout = 15; // seconds for resolving, connecting, greeting and login
    int StallTimeout = 30;   // seconds without an answer or a byte before giving up
    qint64 MaxSize = -1;     // bytes a download may grow to; below 0 no limit

    enum class SizeResult { Known, Missing, Failed };

    bool Connect();
    bool Connected() const { return connected_; }
    // The size of a remote file; Missing when the server has no such file or
    // cannot tell its size.
    SizeResult Size(const QString& remote, qint64& size);
    // Writes the remote file into localFile, replacing its content. With
    // expected >= 0 a shorter transfer is a failure, whatever the server says;
    // a transfer that grows past MaxSize is stopped there (TooLarge).
    bool Get(const QString& remote, const QString& localFile, qint64 expected);
    bool TooLarge() const { return tooLarge_; }
    // Stores localFile under remote, replacing a remote file of that name.
    bool Put(const QString& localFile, const QString& remote);
    void Disconnect();

    // Why the last call failed, in the library's words (never the password);
    // a refused encryption says so first.
    const QString& ErrorText() const { return error_; }

signals:
    void OnConnected();
    void OnDisconnected();
    void OnWorkBegin(bool reading, qint64 total);
    void OnWork(qint64 count);

private:
    struct Transfer;
    bool perform(const QString& remote, bool nobody, Transfer* transfer);
    QString urlFor(const QString& remote) const;
    static size_t writeData(char* data, size_t size, size_t count, void* self);
    static size_t readData(char* data, size_t size, size_t count, void* self);

    void* curl_ = nullptr;
    bool connected_ = false;
    QString error_;
    int code_ = 0;
    bool tooLarge_ = false;
};
