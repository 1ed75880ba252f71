#pragma once
#include "app/Setting.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProcess;
class QPushButton;

// The login window: user name, password, database alias, protocol and server.
class TBrukerform : public QDialog {
    Q_OBJECT
public:
    explicit TBrukerform(QWidget* parent = nullptr);
    ~TBrukerform() override;

    static constexpr int kWidth = 380;
    static constexpr int kHeightSmall = 280;
    // The options hold the server's encryption too, two rows more than before.
    static constexpr int kHeightLarge = 580;

    enum class Light { Gray, Red, Green };

    QLabel* versjonlabel;
    QLineEdit* Edit1;
    QLineEdit* ePassord;
    QCheckBox* Husk;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* merknapp;
    QLineEdit* eAlias;
    QCheckBox* InifilAlias;
    QComboBox* eProtocol;
    QLineEdit* eServer;
    QPushButton* ipknapp;
    QPushButton* pingknapp;
    QFrame* ipshape;
    QComboBox* eSslModus;  // ini::NetSslModus
    QLineEdit* eSslRotCA;  // ini::NetSslRotCa
    QCheckBox* UseConfigServer;
    QLineEdit* ConfigServer;
    QLabel* ConfigLabel;

    // Where ipknappClick looks for the hosts file, first found wins.
    QStringList hostsFiles;
    // The system's ping tool; one echo request, 1 s time-out.
    QString pingProgram = QStringLiteral("/bin/ping");

    Light light() const { return light_; }
    bool pingRunning() const;

    void FormCreate();
    void FormShow();
    // The login's keys shown from a file, and written into one (Save writes both).
    void LoadSettings(SettingsFile from);
    void StoreSettings(SettingsFile to);
    void Save();
    void FormClose();
    void Edit1Exit();
    void eProtocolChange();
    void ipknappClick();
    void pingknappClick();
    void ICMPReply(bool gotData);
    void eServerDblClick();
    void UseConfigServerClick();
    void merknappClick();
    void BitBtn2Click();

    void done(int result) override;

signals:
    void pingFinished();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setLight(Light light);

    Light light_ = Light::Gray;
    QProcess* ping_ = nullptr;
};

// The host of a server name "database@host[:port]", the port left out; empty
// when the name has no host or does not read as a server name.
QString PingHostOf(const QString& server);
// An address the ping tool may be given: not empty, no option, no white space.
bool PingAddressAllowed(const QString& address);
// The server text from the hosts file lines: "ff_server@" + the text before the
// first tab (or space) of the last line that names ff_server; nullopt when none.
std::optional<QString> ServerFromHostsLines(const QStringList& lines);
// A database alias that may name its own settings file in the etc folder.
bool AliasFileNameAllowed(const QString& alias);

// Fetches the configuration files from the configuration server with the
// window's server, user and password ("Bruk oppsett på server"); the file
// transfer fills it at start-up. The store is open again when it returns.
using ConfigDownload = std::function<void(const QString& server, const QString& user, const QString& password)>;
ConfigDownload& LoginConfigDownload();

// Shows the login window; true when it closed with "&Logg på" and a user name.
bool LoginDialog();
