#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class Table;

// "Database informasjon": one open table described (name, engine, open mode,
// records, filter, database and connection), or shown as a MySQL script of
// its definition or of its records. The table stays the caller's: the dialog
// never opens, closes or keeps it.
class TInfoDialog : public QDialog {
    Q_OBJECT
public:
    TInfoDialog(Table& table, QWidget* parent = nullptr);

    QComboBox* ComboBox1;
    QWidget* MidtPanel;
    QLabel* Filnavn;
    QLabel* FilType;
    QLabel* Modus;   // "Skrivebeskyttet" or "Les/Skriv"
    QLabel* Deling;  // "Eksklusiv" or "Delt"
    QLabel* AntallPoster;
    QLabel* Filterstatus;
    QLabel* Filter;
    QLabel* Database;
    QLabel* Sesjon;  // where the table's connection leads
    QPlainTextEdit* Memo1;
    QPushButton* OkKnapp;

    void ComboBox1Change();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();
    Table& table_;
    bool placed_ = false;
};

// Creates the dialog over the table, shows it modally and releases it.
void ShowTableInfo(Table& table);
// Makes ShowTableInfo the table key's information window (Shift+F1 and the
// "Info" menu entries of the table windows).
void InstallTableInfo();
