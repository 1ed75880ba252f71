#pragma once
#include "tools/ftptls.h"

#include <QString>
#include <QWidget>

class FtpClient;
class QLabel;
class QProgressBar;
class QStatusBar;

// Copies configuration files to and from the configuration FTP server. A
// download arrives under a temporary name and is swapped in only when it is
// complete, keeping the previous version beside it with ".old".

// A download larger than this is refused when "maxsize" names no limit.
inline constexpr qint64 kFtpDefaultMaxSize = 10 * 1024 * 1024;

// The transfer state of the run.
struct FtpState {
    QString server;   // at most 255 characters
    QString user;     // at most 255; "anonymous" when empty
    QString password; // at most 255; "anonymous" when empty; held in memory only
    int port = 21;
    QString folder; // remote folder text; the file name is appended to it
    QString tlsMode = ftptls::DefaultMode(); // "sslmodus", or what a machine set up before it chose
    QString caFile;                          // "sslrotca": the firm's CA for a verified certificate
    qint64 maxSize = kFtpDefaultMaxSize; // bytes a download may have, from "maxsize"
    int lastError = 0;                   // 0, 500, 501 or 502
    QString lastReason;                  // why the transfer failed, in the system's and the library's words

    int connectTimeout = 15; // seconds
    int stallTimeout = 30;   // seconds
};

FtpState& FtpGlobals();
void ResetFtp();

inline constexpr int kFtpDownloadFailed = 500;
inline constexpr int kFtpNoDownloadConnection = 501;
inline constexpr int kFtpNoUploadConnection = 502;

// The default server of a first use.
QString DefaultFtpServer();

// The callers' own server, user and password; LoadFtpSettings replaces them
// with the stored account.
void SetFtpAccount(const QString& server, const QString& user, const QString& password);
// Reads the stored account, writing the defaults and asking for the settings
// the first time. While the settings store is closed (its files are being
// replaced) the account read before stays. False when no server is set.
bool LoadFtpSettings();
int FtpLastError();
QString FtpLastReason();
// Where a file goes on the server, the same way up and down: the file name in
// the remote folder, or in the login folder when no folder is set.
QString RemoteFilePath(const QString& folder, const QString& fileName);

// What a fetched file is: a settings file keeps its local folders, and
// without a verified certificate also its local connection keys
// (KeepLocalKeys); a hosts file, which names the database server for the
// login window's IP button, is taken only over a verified link.
enum class HentetFil { Vanlig, Innstillinger, Vertsfil };

// One transfer, each in its own window. True when the file went across (and,
// for a download, was swapped in, or left out as its kind says); the last
// error tells why not.
bool UploadFile(const QString& localPath);
bool DownloadFile(const QString& localPath, HentetFil kind = HentetFil::Vanlig);

// The configuration files in their transfer order: the main settings file,
// the user's own file, the hosts files; all of them in the program's folders.
QStringList ConfigFiles(bool userFile, bool hostsFiles);
// Fetches the configuration files with the stored account: the store is
// written and closed while its files are replaced, then opened again. False
// when one did not come (a store that cannot be written fetches none, so no
// change is lost); the last reason is then the first failure's.
bool FetchConfigFiles(const QString& server, const QString& user, const QString& password, bool userFile = true,
                      bool hostsFiles = true);
// Lets the login window fetch the configuration ("Bruk oppsett på server").
void InstallFtpLoginHook();

// The transfer window: the file name, a progress bar and the connection state.
class TFTPform : public QWidget {
    Q_OBJECT
public:
    explicit TFTPform(QWidget* parent = nullptr);
    ~TFTPform() override;

    QLabel* ftpfil;
    QProgressBar* ProgressBar1;
    QStatusBar* StatusBar1;
    FtpClient* IdFTP1;

    // Panel 0 is the byte count, panel 1 the state.
    QLabel* Panel(int index) const;

    bool SendFil(const QString& localPath);
    bool HentFil(const QString& localPath, HentetFil kind = HentetFil::Vanlig);

    void FormShow();
    void IdFTP1Connected();
    void IdFTP1Disconnected();
    void IdFTP1WorkBegin(bool reading);
    void IdFTP1Work(qint64 count);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString StartSession(const QString& localPath); // the file name part
    void prepareClient();
    void swapIn(const QString& localPath, const QString& temporary, const QString& previous);
    QLabel* panels_[2];
};
