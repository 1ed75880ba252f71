#pragma once
#include <QMainWindow>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QMimeData;
class QPushButton;
class TKalkLabel;
class TKalkPanel;

// The tape calculator: a list of entered numbers, each with a check mark, and
// live figures for the checked ones. Created once at start-up; closing only
// hides it, after its list and layout have been saved.
class TKalkulatorForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TKalkulatorForm(QWidget* parent = nullptr);
    ~TKalkulatorForm() override;

    static constexpr int kVenstreWidth = 173; // the design width, and the least
    static constexpr int kDesignHeight = 434;
    static constexpr int kItemHeight = 14;
    static constexpr int kMiniHeight = 42;

    TKalkPanel* Venstrepanel;
    TKalkPanel* InnPanel;
    QLineEdit* eInn;
    QPushButton* CKnapp;
    TKalkPanel* ListePanel;
    QListWidget* TallListe;
    TKalkPanel* Panel1;
    QPushButton* AlleKnapp;
    QPushButton* InverterKnapp;
    QPushButton* LagreKnapp;
    QPushButton* HentKnapp;
    QPushButton* SlettKnapp;
    TKalkPanel* mvaPanel;
    TKalkLabel* mvaTekst;
    TKalkLabel* mvaLabel;
    TKalkLabel* mva2label;
    TKalkLabel* inklmvalabel;
    QCheckBox* mvacheck;
    TKalkPanel* SumPanel;
    TKalkLabel* SumTekst;
    TKalkLabel* ListeSumLabel;
    QLineEdit* KlippEdit;
    TKalkPanel* Regnepanel;
    QComboBox* RegneCombo;
    QLineEdit* RegneTall;
    TKalkLabel* RegneSum;
    TKalkPanel* SnittPanel;
    TKalkLabel* AntallTekst;
    TKalkLabel* ListeAntallLabel;
    TKalkLabel* SnittTekst;
    TKalkLabel* ListeSnittLabel;
    TKalkLabel* KvadratrotTekst;
    TKalkLabel* Kvadratrot;
    TKalkLabel* KvadratTekst;
    TKalkLabel* Kvadrat;

    QMenu* VisMenu;
    QAction* VisSnitt;
    QAction* VisMva;
    QAction* VisAndre;
    QAction* VisJuster;
    QAction* VisAlltidOverst;
    QMenu* ListeMenu;
    QAction* MerkAlle;
    QAction* MerkIngen;
    QAction* InverterMerker;
    QAction* MerkMinMax;
    QAction* SlettUmerkede;
    QAction* SlettHele;
    QAction* MsModus;
    QMenu* HjelpMenu;
    QAction* Oppdater;
    QAction* MiniAction;

    // The figures of the last recomputation.
    double listSum() const { return listSum_; }
    double average() const { return average_; }
    int checkedCount() const { return count_; }
    double vatBase() const { return vatBase_; }
    double vat() const { return vat_; }
    double grossOrNet() const { return grossOrNet_; }

    void SettInnTall();
    void SummerListe();
    bool LagreListe();
    void HentListe();
    static QString ListeFil();

    // Item texts and check marks, top item first.
    void addItem(const QString& text, bool checked, int row = -1);
    QString itemText(int row) const;
    bool itemChecked(int row) const;
    void setItemChecked(int row, bool checked);

    // The extra text stored with the window's place.
    QString extraText() const;
    bool inMiniMode() const;
    // Outer height, the frame included when the window system has put one on.
    int outerHeight() const;
    void setOuterHeight(int height);

    // Event handlers.
    void CKnappClick();
    void MerkAlleClick();
    void MerkIngenClick();
    void InverterClick();
    void MerkMinMaxClick();
    void SlettUmerkedeClick();
    void SlettHeleClick();
    void VisMenuPopup();
    // "Snitt", "Mva", "Andre utregning": the panel shown or hidden.
    void showPanel(TKalkPanel* panel, bool on);
    void AlltidOverstClick();
    void MiniClick();
    void OppdaterClick();
    void PanelClick(TKalkPanel* panel);
    void CopySum();
    void CopyGrossOrNet();
    void CopyVat();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildPanels();
    void buildMenus();
    void connectHandlers();
    void restoreState();
    void saveState();
    void layoutPanels();
    void growBy(int pixels);
    void copyToClipboard(const QString& text);
    bool entryKeyUp(int key, Qt::KeyboardModifiers modifiers);
    TKalkLabel* droppedLabel(const QMimeData* data) const;
    void setChecksBlocked(const std::function<bool(int row)>& checked);

    double listSum_ = 0.0;
    double average_ = 0.0;
    int count_ = 0;
    double vatBase_ = 0.0;
    double vat_ = 0.0;
    double grossOrNet_ = 0.0;
    int rememberedHeight_ = 0; // by "Mini"; 0 when not in mini mode
    int miniOuterHeight_ = 0;  // the height mini mode gave the window
};

// The run's calculator, registered by the window itself while it exists.
struct KalkulatorState {
    TKalkulatorForm* form = nullptr;
};
KalkulatorState& Kalkulator();
void ResetKalkulator();

// Shows the calculator (not modal) and brings it to the front. False when no
// calculator was created.
bool ShowKalkulator();
