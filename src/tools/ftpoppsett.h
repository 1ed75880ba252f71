#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "Oppsett på server": the account of one kind of server (ini::ServerHost and
// the others of FtpKeys.h); the box "SSL" is the configuration server's TLS
// mode (ftptls), the one link that has it.
class TServerOppsettForm : public QDialog {
    Q_OBJECT
public:
    explicit TServerOppsettForm(const QString& kind, QWidget* parent = nullptr);

    QLineEdit* eNavn;
    QLineEdit* eServer;
    QLineEdit* eMappe;
    QLineEdit* eBrukernavn;
    QLineEdit* ePassord;
    QSpinBox* ePort;
    QCheckBox* SSL;
    QPushButton* OkKnapp;
    QPushButton* AvbrytKnapp;

    void FormShow();
    void Lagre();
    void PassordDblClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OkKnappClick();
    QString kind_;
    bool sslShown_ = false;
};

// Shows the window modally with the given caption; true when it was stored.
bool EditServerSettings(const QString& caption, const QString& kind);
