#pragma once
#include <QDialog>
#include <memory>
#include <optional>

class DbGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlTableModel;
class QTableView;

// "Konvertering av varer til MySQL": the item register beside the table
// "product" of the MySQL database the alias "Tindravik5" names; "Start"
// copies the register's items into it. Shown not modally; showing opens
// "product" (offering to make it when it is missing), closing closes it.
class Tsql_vareform : public QDialog {
    Q_OBJECT
public:
    static inline const QString kAlias = QStringLiteral("Tindravik5");

    explicit Tsql_vareform(QWidget* parent = nullptr);
    ~Tsql_vareform() override;

    QWidget* Panel1;
    QCheckBox* TomTabellen;
    QCheckBox* PubliserWeb;
    QLineEdit* dbUser;
    QLineEdit* dbGroup;
    QLineEdit* VendorID;
    QPushButton* StartKnapp;
    QPushButton* TilkoblingKnapp;
    QLabel* TilkoblingLabel;
    DbGrid* DBGrid1;     // the item register
    QTableView* DBGrid2; // product
    QSqlTableModel* ProductModel = nullptr; // while product is open

    void StartClick();
    void TilkoblingClick();
    bool productOpen() const { return ProductModel != nullptr; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    bool aapneProduct();
    void lukkProduct();
    // The whole number in a box of the panel; nullopt after saying which box holds no integer.
    std::optional<int> heltall(QLineEdit* box, const QString& label);
};

// The window of the run, made on first use.
struct SqlVareFormState {
    std::unique_ptr<Tsql_vareform> form;
    bool cleanupRegistered = false;
};
SqlVareFormState& SqlVareForms();
void ResetSqlVareForm();
// Shows the window (not modally) for the menus of the register and the main window.
void VisSqlVareForm();
