#pragma once
#include "data/engine/Table.h"

#include <QDialog>
#include <memory>

class DbEdit;
class DbGrid;
class DbNavigator;
class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;
class QWidget;
class SkanneFilter;
class SkanneKoe;
class SkanneOppslag;

// "Vareregister": the item register in a grid, where a withdrawal starts.
// Created once and shown modally; it keeps its quantity, selection, register
// and remembered item between openings.
class TVareUttakForm : public QDialog {
    Q_OBJECT
public:
    explicit TVareUttakForm(QWidget* parent = nullptr);
    ~TVareUttakForm() override;

    // The eight selections of "&Vis" / "&Utvalg", in menu order.
    enum Utvalg { AlleVarer, PaaLager, UnderMinimum, IkkePaaLager, UtIDag, UtSisteUke, UtSiste3Mnd, IkkeUt3Mnd };
    // The filter text of a selection on a given day; empty for "&Alle varer".
    static QString UtvalgFilter(Utvalg u, QDate today);

    void BuildRegisterList();   // the selector from "Varer_databaseTekst_0..24"
    void VareBaseComboChange(); // switches to the selected register
    void SetUtvalg(Utvalg u);
    void LetKnappClick();       // search (button or F7)
    // The text part of the search: the first item from the first (or after the
    // current one) whose number, text or note holds the upper-case text.
    void LetITekst(const QString& wanted, bool afterCurrent);
    void VelgKnappClick();      // "V&elg"
    void KorrigerTekst();       // "Korriger feil tegn i varetekst"
    void OppsettRegistere();    // "O&ppsett flere vareregistere"
    void TitleClick(const QString& fieldName);
    void VarelagerClick();      // the stock list, from the menu and the tool bar
    void VisVaredata();         // the item editor on the current item ("&Varedata")

    // The booking after the window has ended with "V&elg", in withdrawal mode.
    void BookWithdrawal();
    // A scanned code in "Skannemodus": the item whose number (or else supplier's
    // number) it is, booked at once with the quantity of the box; the status
    // line says what became of it.
    void BookScan(const QString& kode);
    SkanneFilter& skanneFilter() { return *skanneFilter_; }

    QWidget* HentPanel;
    QLineEdit* Antall;
    QCheckBox* Skannemodus;
    DbEdit* DBEdit1;
    QPushButton* VelgKnapp;
    QPushButton* AvbrytKnapp;
    DbGrid* DBGrid;
    DbNavigator* DBNavigator1;
    QComboBox* VareBaseCombo;
    QToolButton* LetKnapp;
    QToolButton* SpeedButton1; // the stock list
    QToolButton* KalkisKnapp;
    QLabel* Image1;
    QMenu* varemeny;
    QStatusBar* StatusBar1;
    QActionGroup* UtvalgGroup;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus(class QMenuBar* bar);
    void buildPopupMenu();
    bool handleKey(QObject* watched, class QKeyEvent* key);
    Table* registerTable() const;
    void forgetRememberedItem() { remembered_ = {}; }
    void focusQuantity(); // "Hent" with its text selected, to be typed over
    // On leaving without "V&elg": a record typed in the grid is saved or
    // dropped as the user answers, an untouched one dropped. False when it
    // stays (its save was refused).
    bool settleTypedRecord();

    bool scanning() const;
    void SkannemodusClick(bool on);
    void reportScan(const QString& text, bool booked);

    Table::Bookmark remembered_;
    std::unique_ptr<SkanneFilter> skanneFilter_;
    std::unique_ptr<SkanneKoe> skanneKoe_;
    std::unique_ptr<SkanneOppslag> oppslag_; // while the window is shown
    bool choosing_ = false; // "V&elg" pressed: the window is on its way out
};

// The single entry point: mode 0 browses, mode 1 books a withdrawal when the
// window ends with "V&elg". With release the window is made anew next time.
void VelgFraVareregister(int mode, bool release);

// The window of the run; created at start-up, or by the first call.
struct VareUttakFormState {
    std::unique_ptr<TVareUttakForm> form;
};
VareUttakFormState& VareUttakForms();
void ResetVareUttakForm();
