#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QSpinBox;

// "Tilkobling til MySQL": server, port, database, user and password of the
// MySQL database an alias names (MySqlTilkobling), read when shown and
// stored on "&OK".
class TMySqlOppsettForm : public QDialog {
    Q_OBJECT
public:
    explicit TMySqlOppsettForm(const QString& alias, QWidget* parent = nullptr);

    QLineEdit* eServer;
    QSpinBox* ePort;
    QLineEdit* eDatabase;
    QLineEdit* eBrukernavn;
    QLineEdit* ePassord;
    QPushButton* OkKnapp;
    QPushButton* AvbrytKnapp;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void OkKnappClick();
    QString alias_;
};

// Shows the dialog modally; true when the settings were stored.
bool EditMySqlTilkobling(const QString& alias, QWidget* parent = nullptr);
