#pragma once
#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class DbCheckBox;
class DbComboBox;
class DbDatePicker;
class DbEdit;
class DbImage;
class DbLookupCombo;
class DbMemo;
class DataSource;
class Table;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

// "Vare": every field of the item on which the register stands, with its
// additional record, the price arithmetic, the register's navigation, search,
// files, picture and the item card. It has no cursor of its own: it edits and
// moves the register's. Created once and shown modally.
class TVareForm : public QDialog {
    Q_OBJECT
public:
    explicit TVareForm(QWidget* parent = nullptr);
    ~TVareForm() override;

    // The price updates. The automatic one runs when the user changes a price
    // of the main panel (types into its box, drops what was typed, clicks the
    // markup or rounding box); a text that is no number yet waits silently for
    // the rest of it. Any other failure is shown, and an automatic update that
    // fails drops the typed price, so the prices follow what the boxes show.
    // True when the prices were written.
    bool OppdaterPriser(bool fromButton);
    bool OppdaterInnUtEnhet();
    // "Prisberegning": the sales price and markup from a price that includes VAT.
    void BeregnFraInklMva();

    void LagreOgLukk();
    void NyVare();
    void Angre();
    void SlettVare();
    void ForstePost();
    void ForrigePost();
    void NestePost();
    void SistePost();
    void Oppdater();    // saves pending changes and reads the table anew
    void Let();         // search (F7)
    void LetNeste();    // the next hit of the last text search (Ctrl+F7)
    void AapneMappe();
    void AapneTegning();
    void VelgTegningsfil();
    void VelgMappe();
    void KlippUtBilde();
    bool SkrivUtVaredata();
    void SammeVarenr();  // double click on a supplier item number
    void LeverandorValgt(int nr);

    // The note as its box shows it, one entry per line on screen.
    QStringList NotatLinjer() const;

    // Main panel.
    DbEdit* DBEVarenr;
    DbEdit* DBEdit3; // supplier's item number
    DbEdit* DBETekst;
    DbEdit* DBEExTekst;
    DbLookupCombo* DBLeverandorLookupComboBox;
    DbEdit* DBELeverNr;
    DbCheckBox* ArbeidCheck;
    DbCheckBox* ProsentPaaslag;
    DbCheckBox* AvrundCheck;
    DbEdit* DBEInnpris;
    DbEdit* DBERabatt;
    DbEdit* DBEDirektekost;
    DbEdit* DBEKostpris;
    DbEdit* DBEPaaslag;
    DbEdit* DBEUtpris;
    DbEdit* DBEEnhet;
    QPushButton* Oppdaterutpris;

    QTabWidget* VareTabs;
    QWidget* LagerdataSide;
    QWidget* InnEnhetSide;
    // "Lagerdata".
    DbEdit* DBEIordre;
    DbEdit* DBEPaaLager;
    DbEdit* DBEBestillt;
    DbEdit* DBEMinimum;
    DbEdit* DBEGruppe;
    DbEdit* DBEPosisjon;
    DbEdit* DBESistInn;
    DbEdit* DBESistUt;
    DbDatePicker* SistInnPicker;
    DbDatePicker* SistUtPicker;
    // "Inn enhet".
    DbEdit* DBEVariabel;
    DbEdit* DBELeverInnpris;
    DbEdit* DBELeverEnhet;
    DbEdit* DBELeverPaalager;
    DbEdit* DBELeverVarenr;
    DbEdit* DBELeverRabatt;
    DbEdit* DBEInklMva;
    DbEdit* DBELeverKostpris;
    DbEdit* DBEFraktpris;
    DbEdit* DBELeverUtpris;
    QLabel* OmregningLabel;
    QPushButton* OppdaterInnUtEnhetKnapp;
    // "Notat".
    DbMemo* DBMemoNotat;
    // "Teknisk", "Mål/vekt", "Mappe", "Bilde" (the item's additional record).
    DbEdit* DBEVendorID;
    DbEdit* DBEVendorNR;
    DbEdit* DBEStandard;
    DbEdit* DBEKomponentID;
    DbEdit* DBEKomponentNR;
    DbEdit* DBEVekt;
    DbEdit* DBEVolum;
    DbEdit* DBELengde;
    DbEdit* DBEHoyde;
    DbEdit* DBEBredde;
    DbEdit* DBETegningsfil;
    DbEdit* DBEMappe;
    QPushButton* VelgTegningKnapp;
    QPushButton* VelgMappeKnapp;
    DbImage* DBImageBilde;
    QPushButton* LimInnKnapp;
    QPushButton* KopierKnapp;
    QPushButton* KlippUtKnapp;
    QCheckBox* StrekkUt;
    // "Diverse".
    DbCheckBox* EgenproduksjonCheck;
    DbComboBox* MomsType;
    QLineEdit* MVABer;
    QPushButton* MVABerKnapp;

    // Tool bar.
    QToolButton* LagreKnapp;
    QToolButton* NyKnapp;
    QToolButton* AngreKnapp;
    QToolButton* SlettKnapp;
    QToolButton* ForsteKnapp;
    QToolButton* ForrigeKnapp;
    QToolButton* NesteKnapp;
    QToolButton* SisteKnapp;
    QToolButton* OppdaterKnapp;
    QToolButton* LetKnapp;
    QToolButton* MappeKnapp;
    QToolButton* TegningKnapp;
    QToolButton* SkrivUtKnapp;
    QToolButton* LagerKnapp; // the item's stock history

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildMainPanel();
    QWidget* buildToolBar();
    void buildPages();
    // One page each, added to the tabs in the order called.
    QWidget* lagLagerdata();
    QWidget* lagInnEnhet();
    void lagNotat();
    void lagTeknisk();
    void lagMaalVekt();
    void lagMappe();
    void lagBilde();
    void lagDiverse();
    void bindControls();
    void connectTriggers();
    DbEdit* edit(const QString& field, const char* name);
    DbEdit* edit2(const QString& field, const char* name); // of the additional record
    QToolButton* toolButton(const char* name, const QIcon& icon, const QString& hint, const std::function<void()>& action);

    Table* varer() const;
    Table* varer2() const;
    DataSource* varerSource() const;
    // The register record in edit, as each change here starts it; false after a message.
    bool redigerVare(bool quiet);
    bool redigerVare2();
    void visKnapper();       // the tool bar's enabled states for the register's state
    void visOverskrift();    // caption and conversion line
    bool aktiv() const;      // the window is the active one
    // The main panel's boxes that the automatic price update follows.
    std::array<DbEdit*, 4> hovedpriser() const;
    // Drops the text typed into them; false when none had any.
    bool forkastHovedpriser();
    // What a search found: a record, nothing, or a read that failed.
    enum class Treff { Funnet, IkkeFunnet, Feil };
    Treff soekITekst(const QString& wanted, bool fromStart);

    QString sisteSoek_;          // the last text search, for Ctrl+F7
};

// The window of the run, made at start-up or on first use.
struct VareFormState {
    std::unique_ptr<TVareForm> form;
};
VareFormState& VareForms();
void ResetVareForm();
// Shows the editor modally on the register's current item.
void VisVareForm();
