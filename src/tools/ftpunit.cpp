#include "tools/ftpunit.h"
#include "app/dialogs/TitleBar.h"

#include "app/Felles.h"
#include "app/IniStore.h"
#include "app/dialogs/MsgForm.h"
#include "app/keys/FtpKeys.h"
#include "app/kt_reg.h"
#include "app/platform/MachineInfo.h"
#include "app/platform/Secrets.h"
#include "app/textfil.h"
#include "data/bruker.h"
#include "tools/ftpclient.h"
#include "tools/ftpoppsett.h"
#include "tools/ftpvern.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <limits>
#include <memory>

namespace {

constexpr int kMaxText = 255;
constexpr int kStandardPort = 21;
const QString kAnonymous = QStringLiteral("anonymous");

std::unique_ptr<FtpState>& instance()
{
    static std::unique_ptr<FtpState> s = std::make_unique<FtpState>();
    return s;
}

int ProgressValue(qint64 bytes)
{
    // QProgressBar counts in int, so a size of 3000000000 is shown as 2147483647.
    return int(std::min<qint64>(bytes, std::numeric_limits<int>::max()));
}

// "C:\data\kunde.dat" gives "C:\data\": the folder part with its separator.
QString FolderPart(const QString& path)
{
    // Either separator counts, whichever comes last. With none, both searches give -1 and left(0)
    // is empty, so "kunde.dat" has no folder part and FileNamePart returns it whole.
    const qsizetype sep = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.left(sep + 1);
}

QString FileNamePart(const QString& path)
{
    return path.mid(FolderPart(path).size());
}

// The name beside path with the given extension; a file that already has it
// gets it once more, so the temporary or old copy is never the file itself.
QString BesideName(const QString& path, const QString& ext)
{
    const QString name = ChangeExt(path, ext);
    // Where the extension is already there, "kunde.tmp" becomes "kunde.tmp.tmp".
    return name == path ? path + QLatin1Char('.') + ext : name;
}

void ReadStoredAccount(FtpState& s)
{
    s.server = ReadIniString(ini::ServerHost(ini::FtpKind)).trimmed().left(kMaxText);
    s.user = ReadIniString(ini::ServerUsername(ini::FtpKind)).left(kMaxText);
    s.password = UnprotectSecret(ReadIniString(ini::ServerPassword(ini::FtpKind))).left(kMaxText);
    const int port = ReadIniInteger(ini::ServerPort(ini::FtpKind));
    s.port = port >= 1 && port <= 65535 ? port : kStandardPort;
    s.folder = ReadIniString(ini::ServerFolder(ini::FtpKind)).trimmed();
    s.tlsMode = ftptls::StoredMode();
    s.caFile = ReadIniString(ini::FtpSslRotCa).trimmed();
    const int maxSize = ReadIniInteger(ini::FtpMaxSize);
    s.maxSize = maxSize > 0 ? maxSize : kFtpDefaultMaxSize;
}

// Nothing of a file above the limit is kept: it is no configuration of ours.
void ReportTooLarge(const QString& remote, qint64 limit)
{
    const QString bytes = QString::number(limit);
    WriteLog(QStringLiteral("FTP: Feil nr. 500, filen ") + remote + QStringLiteral(" er større enn ") + bytes +
             QStringLiteral(" byte og blir ikke hentet."));
    MsgDialog(QStringLiteral("Filen ") + remote + QStringLiteral(" på FTP-serveren er for stor."),
              QStringLiteral("Største tillatte størrelse er ") + bytes +
                  QStringLiteral(" byte (") + ini::FtpMaxSize.name + QStringLiteral(" under ")
                      + ini::FtpMaxSize.section + QStringLiteral(")."),
              QString(), MsgError);
}

// A broken-off copy is of no use and may be as large as the limit.
void DiscardPartial(const QString& temporary)
{
    // The file may not exist, for instance when it could not be opened, and then there is nothing
    // to log.
    if (QFile::exists(temporary) && !QFile::remove(temporary))
        WriteLog(QStringLiteral("FTP: kan ikke slette midlertidig fil: ") + temporary);
}

void WriteDefaultAccount()
{
    WriteIniString(ini::ServerName(ini::FtpKind), QStringLiteral("Skarvona FTP-server"));
    WriteIniString(ini::ServerHost(ini::FtpKind), DefaultFtpServer());
    WriteIniString(ini::ServerFolder(ini::FtpKind), QString());
    WriteIniString(ini::ServerUsername(ini::FtpKind), kAnonymous);
    WriteIniString(ini::ServerPassword(ini::FtpKind), ProtectSecret(kAnonymous));
    WriteIniInteger(ini::ServerPort(ini::FtpKind), kStandardPort);
}

} // namespace

FtpState& FtpGlobals()
{
    return *instance();
}

void ResetFtp()
{
    // The old state is destroyed, so a reference taken from FtpGlobals earlier must not be used
    // after this call.
    instance() = std::make_unique<FtpState>();
}

QString DefaultFtpServer()
{
    return QStringLiteral("ftp.skarvona.example");
}

// Sets the account in memory only; port, folder, TLS choice and size limit keep their values. An
// empty user or password becomes anonymous, but an empty server stays empty and is left for
// LoadFtpSettings to report.
void SetFtpAccount(const QString& server, const QString& user, const QString& password)
{
    FtpState& s = FtpGlobals();
    s.server = server.left(kMaxText);
    s.user = user.left(kMaxText);
    s.password = password.left(kMaxText);
    if (s.user.isEmpty())
        s.user = kAnonymous;
    if (s.password.isEmpty())
        s.password = kAnonymous;
}

bool LoadFtpSettings()
{
    FtpState& s = FtpGlobals();
    if (Settings().isOpen()) {
        ReadStoredAccount(s);
        if (s.server.isEmpty()) {
            WriteDefaultAccount();
            EditServerSettings(QStringLiteral("Oppsett FTP-server"), ini::FtpKind);
            ReadStoredAccount(s);
        }
    }
    if (s.user.isEmpty())
        s.user = kAnonymous;
    if (s.password.isEmpty())
        s.password = kAnonymous;
    if (s.server.isEmpty()) {
        s.lastReason = QStringLiteral("Ingen FTP-server er angitt.");
        MsgDialog(s.lastReason, QStringLiteral("Se Oppsett FTP-server."), QString(), MsgError);
        return false;
    }
    if (!ftptls::ClientTls(s.tlsMode, &s.lastReason)) {
        MsgDialog(s.lastReason, QString(), QString(), MsgError);
        return false;
    }
    return true;
}

int FtpLastError()
{
    return FtpGlobals().lastError;
}

QString FtpLastReason()
{
    return FtpGlobals().lastReason;
}

QString RemoteFilePath(const QString& folder, const QString& fileName)
{
    // "conf" and "a.ini" give "conf/a.ini", and "/conf/" gives "/conf/a.ini". An empty folder
    // gives plain "a.ini", which lies in the login folder.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

bool UploadFile(const QString& localPath)
{
    TFTPform form;
    return form.SendFil(localPath);
}

bool DownloadFile(const QString& localPath, HentetFil kind)
{
    TFTPform form;
    return form.HentFil(localPath, kind);
}

QStringList ConfigFiles(bool userFile, bool hostsFiles)
{
    QStringList files{MainIniFile()};
    if (userFile)
        files << UserIniFile();
    if (hostsFiles) {
        const QString folder = HostsFolder();
        files << folder + QStringLiteral("hosts") << folder + QStringLiteral("lmhosts");
    }
    return files;
}

bool FetchConfigFiles(const QString& server, const QString& user, const QString& password, bool userFile,
                      bool hostsFiles)
{
    SetFtpAccount(server, user, password);
    if (!LoadFtpSettings())
        return false;
    const QStringList files = ConfigFiles(userFile, hostsFiles);
    // The store must not write its old content over a fetched file.
    if (!SaveSettings())
        return false;
    Settings().close();
    // The main file and the user's own come first, the hosts files after them.
    const int settingsFiles = userFile ? 2 : 1;
    QString firstReason;
    for (int i = 0; i < files.size(); ++i)
        if (!DownloadFile(files[i], i < settingsFiles ? HentetFil::Innstillinger : HentetFil::Vertsfil)
            && firstReason.isEmpty())
            firstReason = FtpLastReason();
    Settings().openMain(MainIniFile());
    FtpGlobals().lastReason = firstReason;
    return firstReason.isEmpty();
}

void InstallFtpLoginHook()
{
    // The login code gets no result back: a failed fetch shows only in the log, in messages and in
    // FtpLastError.
    LoginConfigDownload() = [](const QString& server, const QString& user, const QString& password) {
        FetchConfigFiles(server, user, password);
    };
}

TFTPform::TFTPform(QWidget* parent)
    : QWidget(parent, TitleBar(Qt::Window, TitleButtons::MinimiseClose))
{
    ftpfil = new QLabel(this);
    ftpfil->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new QProgressBar(this);
    // A range of 0 to 0 makes Qt show a busy indicator, used until the file size is known.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setTextVisible(false);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    panels_[0] = new QLabel(QStringLiteral("0"), StatusBar1);
    panels_[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panels_[0]->setMinimumWidth(90);
    panels_[1] = new QLabel(QStringLiteral("Klar"), StatusBar1);
    StatusBar1->addWidget(panels_[0]);
    StatusBar1->addWidget(panels_[1], 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ftpfil);
    layout->addWidget(ProgressBar1);
    layout->addWidget(StatusBar1);
    resize(320, 110);

    IdFTP1 = new FtpClient(this);
    connect(IdFTP1, &FtpClient::OnConnected, this, &TFTPform::IdFTP1Connected);
    connect(IdFTP1, &FtpClient::OnDisconnected, this, &TFTPform::IdFTP1Disconnected);
    // The announced total is dropped here, because SendFil and HentFil set the bar's maximum
    // themselves.
    connect(IdFTP1, &FtpClient::OnWorkBegin, this, [this](bool reading, qint64) { IdFTP1WorkBegin(reading); });
    connect(IdFTP1, &FtpClient::OnWork, this, &TFTPform::IdFTP1Work);
}

TFTPform::~TFTPform()
{
    // The client is a child, destroyed after this body has run, and its destructor may still emit
    // OnDisconnected. Cutting the connections first keeps that signal from reaching a form that is
    // already partly gone.
    IdFTP1->disconnect(this);
}

QLabel* TFTPform::Panel(int index) const
{
    // The index must be 0 for the byte count or 1 for the status text; it is not checked.
    return panels_[index];
}

void TFTPform::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    FormShow();
}

void TFTPform::FormShow()
{
    setWindowTitle(FtpGlobals().server);
    ftpfil->clear();
    ftpfil->repaint();
}

void TFTPform::IdFTP1Connected()
{
    panels_[1]->setText(QStringLiteral("Tilkoblet"));
    panels_[1]->repaint();
}

void TFTPform::IdFTP1Disconnected()
{
    panels_[1]->setText(QStringLiteral("Frakoblet"));
    panels_[1]->repaint();
}

void TFTPform::IdFTP1WorkBegin(bool reading)
{
    panels_[1]->setText(reading ? QStringLiteral("Laster ned data") : QStringLiteral("Laster opp data"));
    panels_[1]->repaint();
}

void TFTPform::IdFTP1Work(qint64 count)
{
    // QProgressBar ignores values above its maximum, so the count is capped: 1500 bytes against a
    // maximum of 1000 show as full. With the busy range the maximum is 0 and the value stays
    // there.
    ProgressBar1->setValue(std::min(ProgressValue(count), ProgressBar1->maximum()));
    ProgressBar1->repaint();
    panels_[0]->setText(QString::number(count));
    panels_[0]->repaint();
}

void TFTPform::prepareClient()
{
    const FtpState& s = FtpGlobals();
    IdFTP1->Host = s.server;
    IdFTP1->Port = s.port;
    IdFTP1->Username = s.user;
    IdFTP1->Password = s.password;
    // An unknown mode never connects: LoadFtpSettings has refused it.
    QString unknown;
    IdFTP1->Encryption = ftptls::ClientTls(s.tlsMode, &unknown).value_or(FtpClient::Tls::Verified);
    IdFTP1->CaFile = s.caFile;
    IdFTP1->ConnectTimeout = s.connectTimeout;
    IdFTP1->StallTimeout = s.stallTimeout;
    // The server is known only now; the window showed the one before.
    setWindowTitle(s.server);
}

// Both transfers begin alike: no error yet, the window up with the file name, progress at 0.
QString TFTPform::StartSession(const QString& localPath)
{
    FtpGlobals().lastError = 0;
    FtpGlobals().lastReason.clear();
    show();
    const QString name = FileNamePart(localPath);
    ftpfil->setText(name);
    ftpfil->repaint();
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setValue(0);
    return name;
}

bool TFTPform::SendFil(const QString& localPath)
{
    FtpState& s = FtpGlobals();
    const QString name = StartSession(localPath);
    WriteLog(QStringLiteral("FTP: Starter ny sesjon for opplasting av ") + localPath);

    const QFileInfo info(localPath);
    if (!info.isFile() || !info.isReadable()) {
        WriteLog(QStringLiteral("FTP: Kan ikke finne filstørrelse, avbryter."));
        s.lastError = kFtpDownloadFailed;
        s.lastReason = QStringLiteral("Finner ikke filen ") + localPath;
        close();
        return false;
    }
    ProgressBar1->setMaximum(ProgressValue(info.size()));

    const bool haveServer = LoadFtpSettings();
    prepareClient();
    WriteLog(QStringLiteral("FTP: Kobler til ") + s.server + QStringLiteral(" som bruker ") + s.user);
    if (!haveServer || !IdFTP1->Connect()) {
        if (haveServer)
            s.lastReason = IdFTP1->ErrorText();
        WriteLog(QStringLiteral("FTP: Feil nr. 502, kunne ikke koble til: ") + s.lastReason);
        s.lastError = kFtpNoUploadConnection;
        close();
        return false;
    }

    const bool sent = IdFTP1->Put(localPath, RemoteFilePath(s.folder, name));
    const QString why = IdFTP1->ErrorText();
    IdFTP1->Disconnect();
    WriteLog(QStringLiteral("FTP: Kobler fra."));
    close();
    if (!sent) {
        s.lastError = kFtpDownloadFailed;
        s.lastReason = why;
        MsgDialog(QStringLiteral("Kan ikke laste opp filen ") + localPath, why, QString(), MsgError);
    }
    return sent;
}

bool TFTPform::HentFil(const QString& localPath, HentetFil kind)
{
    FtpState& s = FtpGlobals();
    const QString name = StartSession(localPath);
    WriteLog(QStringLiteral("FTP: Starter ny sesjon for nedlasting av ") + name + QStringLiteral(" til ") +
             FolderPart(localPath));

    const QString temporary = BesideName(localPath, QStringLiteral("tmp"));
    const QString previous = BesideName(localPath, QStringLiteral("old"));
    const bool haveServer = LoadFtpSettings();
    prepareClient();
    const QString remote = RemoteFilePath(s.folder, name);

    WriteLog(QStringLiteral("FTP: Kobler til ") + s.server + QStringLiteral(" som bruker ") + s.user);
    repaint();

    bool connected = haveServer && IdFTP1->Connect();
    if (haveServer && !connected)
        s.lastReason = IdFTP1->ErrorText();
    qint64 size = -1;
    if (connected) {
        switch (IdFTP1->Size(remote, size)) {
        case FtpClient::SizeResult::Missing:
            WriteLog(QStringLiteral("FTP: finner ikke filen ") + remote + QStringLiteral(", avbryter forbindelse"));
            IdFTP1->Disconnect();
            WriteLog(QStringLiteral("FTP: ") + s.server + QStringLiteral(" frakoblet"));
            s.lastError = kFtpDownloadFailed;
            s.lastReason = QStringLiteral("Finner ikke filen ") + remote + QStringLiteral(" på FTP-serveren.");
            close();
            return false;
        case FtpClient::SizeResult::Failed:
            connected = false;
            s.lastReason = IdFTP1->ErrorText();
            IdFTP1->Disconnect();
            break;
        case FtpClient::SizeResult::Known:
            ProgressBar1->setMaximum(ProgressValue(size));
            WriteLog(QStringLiteral("FTP: filstørrelse ") + QString::number(size));
            if (size > s.maxSize) {
                ReportTooLarge(remote, s.maxSize);
                IdFTP1->Disconnect();
                WriteLog(QStringLiteral("FTP: Kobler fra."));
                s.lastError = kFtpDownloadFailed;
                s.lastReason = QStringLiteral("Filen ") + remote + QStringLiteral(" på FTP-serveren er for stor.");
                close();
                return false;
            }
            break;
        }
    }
    if (!connected) {
        WriteLog(QStringLiteral("FTP: Feil nr. 501, kunne ikke koble til ") + s.server +
                 QStringLiteral(" med brukernavn ") + s.user + QStringLiteral(": ") + s.lastReason);
        s.lastError = kFtpNoDownloadConnection;
    } else {
        WriteLog(QStringLiteral("FTP: Tilkoblet, henter filen ") + remote);
        // The server's size may be a lie: the transfer itself stops at the limit too.
        IdFTP1->MaxSize = s.maxSize;
        if (!IdFTP1->Get(remote, temporary, size)) {
            if (IdFTP1->TooLarge())
                ReportTooLarge(remote, s.maxSize);
            else
                WriteLog(QStringLiteral("FTP: Feil nr. 500, kan ikke laste ned filen ") + localPath +
                         QStringLiteral(". Sjekk at filen ikke er i bruk."));
            s.lastError = kFtpDownloadFailed;
            s.lastReason = IdFTP1->ErrorText();
            DiscardPartial(temporary);
        }
        IdFTP1->Disconnect();
        WriteLog(QStringLiteral("FTP: Kobler fra."));
    }
    close();

    if (s.lastError == 0) {
        // An empty copy is no configuration: the local file stays.
        if (QFileInfo(temporary).size() == 0) {
            s.lastError = kFtpDownloadFailed;
            s.lastReason = QStringLiteral("Filen ") + remote + QStringLiteral(" på FTP-serveren er tom.");
        } else if (kind == HentetFil::Innstillinger && !KeepLocalKeys(localPath, temporary, IdFTP1->Verified())) {
            s.lastError = kFtpDownloadFailed;
            s.lastReason = QStringLiteral("Kan ikke skrive ") + temporary;
            DiscardPartial(temporary);
        } else if (kind == HentetFil::Vertsfil && !IdFTP1->Verified()) {
            // Anyone on the way could otherwise name a server of theirs for the IP button.
            WriteLog(QStringLiteral("ADVARSEL: ") + QFileInfo(localPath).fileName()
                     + QStringLiteral(" er hentet uten verifisert TLS og er ikke tatt i bruk; den lokale filen står"));
            DiscardPartial(temporary);
        } else {
            swapIn(localPath, temporary, previous);
        }
    }
    return s.lastError == 0;
}

void TFTPform::swapIn(const QString& localPath, const QString& temporary, const QString& previous)
{
    if (QFile::remove(previous))
        WriteLog(QStringLiteral("FTP: slettet midlertidig fil: ") + previous);
    const bool moved = QFile::rename(localPath, previous);
    if (moved)
        WriteLog(QStringLiteral("FTP: endret navn på ") + localPath + QStringLiteral(" til ") + previous);
    if (QFile::rename(temporary, localPath)) {
        WriteLog(QStringLiteral("FTP: endret navn på ") + temporary + QStringLiteral(" til ") + localPath);
        return;
    }
    // The fetched copy is not in place: the earlier version goes back.
    FtpGlobals().lastError = kFtpDownloadFailed;
    FtpGlobals().lastReason = QStringLiteral("Kan ikke gi ") + temporary + QStringLiteral(" navnet ") + localPath;
    if (moved && QFile::rename(previous, localPath))
        WriteLog(QStringLiteral("FTP: endret navn på ") + previous + QStringLiteral(" til ") + localPath);
}
