#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "Oppsett på server": the account of one kind of server, kept in the section
// "SERVER-SETTING-" + kind of the main settings file.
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

    QString section() const;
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
