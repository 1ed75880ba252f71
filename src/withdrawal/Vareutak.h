#pragma once
#include "withdrawal/VareutakFilter.h"
#include "withdrawal/VareutakOppsett.h"

#include <QMainWindow>
#include <QPointer>
#include <array>

class DbGrid;
class DbNavigator;
class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QToolButton;
class Table;
class TDataFiler;
struct VareSum;

// "Vareuttak": the main window over the withdrawal lines. It owns no table;
// its grid and navigator show the data module's VareSource, bound when the
// window is first shown (it is made before the data module).
class TVareVindu : public QMainWindow {
    Q_OBJECT
public:
    explicit TVareVindu(QWidget* parent = nullptr);
    ~TVareVindu() override;

    // Binds the controls to the data module's withdrawal lines; shown windows bind themselves.
    void BindData();

    void FilterClick(FilterKnapp knapp);  // a left click on a button of the filter row
    void VarenrKombiner();                // right button on the item-number button
    void HentVareClick();                 // "&Hent vare", F9
    void UtforKnappClick();               // the current line read
    void MerkAlleSomAvlest();             // right button on UtforKnapp
    void OppdaterKostPriser();            // SpeedButton6
    void LetKnappClick();
    void TitleClick(const QString& fieldName);
    void ProsjektVekkKnappClick();        // the equipment view
    void UtstyrVekkKnappClick();          // the project view
    void SkrivebeskyttetClick();
    void EksklusivClick();
    void LukkTabellClick();
    void KnapperadKnappClick();
    void SumPanelKnappClick();
    // Recomputes the sum panel; nothing while it is hidden.
    void Summer();
    void UtskriftMedPris();  // the list with cost prices, F8
    void PrintKnappClick();  // the list without prices
    void SpeedButton11Click(); // the print menu

    QWidget* Panel1;
    QLabel* Image1;
    QToolButton* KnapperadKnapp;
    QToolButton* SumPanelKnapp;
    DbNavigator* DBNavigator1;
    QToolButton* LetKnapp;
    QToolButton* ProsjektVekkKnapp;
    QToolButton* UtstyrVekkKnapp;
    QToolButton* HentVareKnapp;
    QToolButton* UtforKnapp;
    QToolButton* SpeedButton6;
    QToolButton* SpeedButton11;
    QToolButton* KalkisKnapp;
    QWidget* Sorterpanel;
    QButtonGroup* FilterGroup;
    DbGrid* VareGrid;
    QLabel* SumPanel;
    QMenu* PopMeny;
    QMenu* UtskriftMeny;
    QAction* SkrivebeskyttetItem;
    QAction* EksklusivItem;
    QAction* LukkTabellItem;

    QToolButton* filterButton(FilterKnapp knapp) const { return filterButtons_[size_t(knapp)]; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Table* lines() const;
    void buildToolBar();
    void buildFilterRow();
    void buildMenus();
    void buildPopupMenu();
    void addTableCommands(QMenu* menu, const QString& info, const QString& reopen, const QString& choose);
    bool firstReceiver(QWidget* w, const class QKeyEvent* key);
    bool handleKey(QWidget* watched, class QKeyEvent* key);
    void showTableModes();
    void makeColumnCurrent(const char* fieldName);
    void columnLeft(); // the item lookup of a typed line
    void viewSwitched();
    // Beyond the description: a shown sum panel follows every change of the
    // lines in view (saved, deleted, marked read, priced, reopened), whatever
    // command made it, without moving the list.
    void sumIfChanged();
    void showSum(const VareSum& sum);
    void FormShow();
    // The filter row and the sum panel as they stand, and as a stored text
    // sets them; a filter the lines cannot take leaves them unfiltered.
    VareVinduOppsett oppsett() const;
    VareVinduOppsett brukOppsett(VareVinduOppsett oppsett);

    std::array<QToolButton*, kFilterKnapper> filterButtons_{};
    bool bound_ = false;
    bool shownOnce_ = false;
    quint64 summedView_ = 0; // the lines' view generation the panel shows
    // The stored extra text and what it set: closed without a change, the
    // window writes the text back as it found it.
    QString lagretOppsett_;
    VareVinduOppsett lastetOppsett_;
    const class QKeyEvent* lastKey_ = nullptr; // a key seen once, also when it travels to the parents
    QPointer<QWidget> lastReceiver_;
};
