#pragma once
#include <QDialog>
#include <QString>

class QPushButton;
class QShowEvent;
class QTableWidget;
class Session;

// "Vareregistere": the list of up to 25 item registers, each the name of a
// database alias, kept in the settings "Varer_databaseTekst_0" to "_24".
class TVareOppsettForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRegisters = 25;
    static constexpr int kColumnWidth = 400;
    static constexpr int kRowHeight = 22;

    // Names are checked against the aliases of session when saved.
    explicit TVareOppsettForm(const Session& session, QWidget* parent = nullptr);

    QTableWidget* Grid; // row 0 is the heading, row n + 1 register n
    QPushButton* LagreKnapp;
    QPushButton* AvbrytKnapp;

    void FormShow();        // fills the grid from the settings
    void LagreKnappClick(); // closes with OK; the caller then saves
    // Stores the grid; a name that is no alias is reported and not stored.
    void Lagre();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void commitEdit();

    const Session& session_;
};

// Shows the register list modally and saves it when closed with "&Lagre".
// Without a session, the names are checked against the data module's (the
// default engine's when no data module exists).
void VareregisterOppsett();
void VareregisterOppsett(const Session& session);
