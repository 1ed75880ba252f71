#pragma once
#include "settings/OppsettBinding.h"

#include <QDialog>
#include <vector>

class MultiRowTabs;
class PrinterCombo;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class RadioGroup;
class TOppsettFilDialog;

// "Oppsett": the shared settings of the suite, every control bound to a
// setting, a folder or a text file of the etc folder by one table.
class TOppsettDialog : public QDialog {
    Q_OBJECT
public:
    explicit TOppsettDialog(QWidget* parent = nullptr);
    ~TOppsettDialog() override;

    static constexpr int kClientWidth = 619;
    static constexpr int kClientHeight = 346;
    static QString ShownCaption();

    // True once the controls have been written since they were last loaded.
    bool saved = false;

    // Loads every control.
    void Les();
    // Writes every control the user changed since it was loaded or last
    // saved, and then the settings file; saved only when all of it reached
    // the disk. False (after saying why) when it did not.
    bool Skriv();

    MultiRowTabs* PageControl1;

    // "&Firma"
    QLineEdit *bNavn, *bPostAdr, *bGateAdr, *bPostNr, *bPostSted, *bEmail, *bTelefon, *bTelefax, *bMobil, *bOrgnr,
        *bKontoNr, *eBruker, *eInitialer;
    // "&Avdeling"
    QLineEdit *avdeling1, *avdeling2, *avdeling3, *avdeling4, *avdeling5, *avdeling6, *avdeling7, *avdeling8;
    QLineEdit *timekonto1, *timekonto2, *timekonto3, *timekonto4, *Timekonto5, *Timekonto6, *Timekonto7, *Timekonto8,
        *Timekonto9;
    // "Arbei&d"
    QLineEdit *ArbeidStart, *ArbeidSlutt, *Pausetid1, *Pausetid2, *PauseTid3, *Pausetid4;
    QSpinBox *PauseLengd1, *PauseLengd2, *PauseLengd3, *PauseLengd4;
    QLineEdit *atk, *ato, *at5, *at1, *atreise, *Kmpris, *personbil, *passasjer, *utstyr, *henger, *Diett;
    RadioGroup* RadioGroupBorte;
    QSpinBox* SpinEditBorte;
    // "&Regnskap"
    QLineEdit *Konto1, *Konto2, *Konto3, *Konto4, *mva, *mva2, *invavg;
    // "Faktura"
    QComboBox* FakturaDager;
    QLineEdit *FGebyr, *FGebyrUnder, *PGebyr, *Fakturatekst1, *Fakturatekst2, *Purretekst1, *Purretekst2,
        *RentenotaPros;
    QCheckBox *SporGebyr, *BrukListePrn, *Kravrunding;
    // "&Utskrift"
    PrinterCombo *Skriver, *BrevSkriver;
    QCheckBox *StandardSkriver, *Orientering, *Fortrykt, *Sidenummer, *VisSkriver;
    QCheckBox *StandardBrev, *OrienteringBrev, *BrevSidenummer, *FortryktBrev, *konvolutt, *LHJH;
    QLineEdit *topp, *bunn, *venstre, *hoyre, *Giro, *LogoJust;
    QComboBox* FontHeader;
    // "&Tekster"
    QTabWidget* PageControl2;
    QPlainTextEdit *Memo, *SdtTekst, *StdTekst2, *Bransjetekst, *Leveringstekst;
    // "&Diverse"
    QLineEdit *Tekstbehandler, *RegneArk, *Edit1, *Edit2, *Edit3, *Edit4;
    QPushButton *TekstbehandlerKnapp, *RegneArkKnapp, *Standard1, *Standard2, *Standard3, *Standard4;
    // "Databaser"
    QLineEdit *Dedit, *aedit, *pedit, *vedit, *uedit, *oedit, *fedit, *tedit, *redit, *kedit;
    QCheckBox *dop, *aop, *pop, *vop, *uop, *oop, *fop, *top, *rop, *kop;
    QCheckBox *de, *ae, *pe, *ve, *ue, *oe, *fe, *te, *re, *ke;
    QCheckBox *ds, *ps, *vs, *usk, *os, *fs, *ts, *rs, *ks;
    QLineEdit* Standard;
    QCheckBox *SlettPost, *AutoClose, *LagreNyPost, *VareTillegg, *StrekkVareBilde;
    QLineEdit* AutoSec;
    QTableWidget* Grid;
    // "&Mapper"
    QLineEdit *rapport, *vRapport, *kopimappe, *SyncEdit, *eDatabase, *eDokument, *eKundemappe, *eLeverandormappe,
        *PDFmappe;
    // "&System"
    QLineEdit *intranett, *internett, *eServer, *eConfigServer, *eConfigID, *eConfigPassord, *eConfigRotCA;
    QComboBox* eConfigTls;
    QPushButton *IntranettKnapp, *SendKnapp, *HentFraServerKnapp;
    QCheckBox *eConfigBruker, *eConfigHosts, *MtoF;

    // The bottom panel.
    QPushButton *OkKnapp, *AvbrytKnapp, *BrukKnapp, *HentKnapp;
    // The one open-file dialog, made on first use.
    TOppsettFilDialog& OpenDialog();

    // Buttons and events.
    void OkKnappClick();
    void BrukKnappClick();
    void HentKnappClick();
    void OrienteringClick(bool checked);
    void FontHeaderDblClick();
    void MappeKnappClick(QLineEdit* field);
    void ProgramKnappClick(QLineEdit* field);
    void IntranettKnappClick();
    void SendKnappClick();
    void HentFraServerKnappClick();

    // "Standard" beside a company-register field name.
    static const QStringList& FirmaDefStandard();

    // Asks before any close while the working-time start is empty; true when
    // the dialog may close.
    bool MayClose();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* lagFirma();
    QWidget* lagAvdeling();
    QWidget* lagArbeid();
    QWidget* lagRegnskap();
    QWidget* lagFaktura();
    QWidget* lagUtskrift();
    QWidget* lagTekster();
    QWidget* lagDiverse();
    QWidget* lagDatabaser();
    QWidget* lagMapper();
    QWidget* lagSystem();
    QWidget* lagKnapper();
    void lagBindinger();
    void kobleHendelser();
    // What every control shows now becomes what Skriv compares against.
    void huskVist();

    std::vector<OppsettBinding> bindings_;
    std::vector<QString> vist_; // per binding, as loaded or last saved
    TOppsettFilDialog* openDialog_ = nullptr;
    std::vector<std::pair<QPushButton*, QLineEdit*>> folderButtons_;
};

// Creates the dialog, shows it modally and releases it; true when the
// settings were saved when it closed.
bool ShowSettingsDialog();
