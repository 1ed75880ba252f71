#pragma once
#include <QDialog>
#include <utility>
#include <vector>

class InfoLabel;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "Skarvona systeminformasjon": versions, files, folders and machine data,
// each opened in the desktop's tools from its label, and the test print of
// the page drawing engine. The values are read once, when it first shows.
class TSysInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TSysInfoForm(QWidget* parent = nullptr);

    InfoLabel* Bilde; // the program's picture; a double click puts a shortcut on the desktop
    QLabel* ModulLabel;
    QLabel* Undertekst;
    QTabWidget* PageControl1;
    QPushButton* LukkKnapp;

    // "Program"
    InfoLabel* cProgramnavn;
    QLabel* InitVersjon;
    QLabel* BuildNr;
    QLabel* BuildDato;
    QLabel* BuildId;
    InfoLabel* Kompilator;
    QLabel* xmlv;
    QLabel* ParameterLabel;
    QPlainTextEdit* Parametere;
    // "Filer og mapper"
    InfoLabel* n_fil;
    InfoLabel* nb_fil;
    InfoLabel* eLogfil;
    InfoLabel* cData;
    InfoLabel* NotesLabel;
    // "Windows"
    QLabel* MinneTotal;
    QLabel* MinneIBruk;
    InfoLabel* v_platform;
    InfoLabel* Systemomraade;
    InfoLabel* Programdata;
    InfoLabel* TempMappe;
    InfoLabel* HostsFil;
    InfoLabel* LmhostsFil;
    // "Quadrel"
    InfoLabel* QuadrelLabel;
    QLabel* Versjon;
    QLabel* Dato;
    QLabel* Bruker;
    QLabel* Peker;
    QLabel* HexCache;
    // "Tindravik"
    InfoLabel* v_firma;
    InfoLabel* EngineLabel;
    InfoLabel* v_Flash;
    // "Rapport"
    InfoLabel* UtskriftLabel;
    InfoLabel* ForhandsvisningLabel;
    InfoLabel* RapportgeneratorLabel;
    InfoLabel* TavlomatLabel;

    // Fills every label, in the order of the tabs.
    void FormShow();
    void BildeDblClick();
    void UtskriftClick();
    void ForhandsvisningClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool shown_ = false;
    // Labels that open the path they show, with the caption that does the same.
    std::vector<std::pair<InfoLabel*, InfoLabel*>> opensText_;
};

// Creates the window, shows it modally and releases it.
void ShowSystemInfo();
