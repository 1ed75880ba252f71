#pragma once
#include "items/import/PlanModell.h"
#include "items/import/PrisImport.h"
#include "items/import/PrisfilTekst.h"

#include <QByteArray>
#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class Table;

// "Importer prisfil": what was found in the file (encoding, separator,
// header), the mapping of its columns, the choices, and the preview of what
// the import will do; "Importer" writes it.
class TPrisfilForm : public QDialog {
    Q_OBJECT
public:
    TPrisfilForm(Table& varer, const QString& sti, QByteArray bytes, QWidget* parent = nullptr);
    ~TPrisfilForm() override;

    QComboBox* Tegnsett;
    QComboBox* Skilletegn;
    QCheckBox* Overskrift;
    QComboBox* OppsettNavn;
    QPushButton* LagreOppsett;
    QComboBox* Noekkel;
    QComboBox* Tallform;
    std::array<QComboBox*, prisfil::kAntallFelt> Kolonne{}; // the key's own box included
    QCheckBox* LeggTilNye;
    QCheckBox* OppdaterTekst;
    QRadioButton* BeregnPriser;
    QRadioButton* BareInnpris;
    QDoubleSpinBox* Varsel;
    QTabWidget* Lister;
    QLabel* Status;
    QPushButton* ImporterKnapp;

    const prisfil::Plan& plan() const { return plan_; }
    prisfil::Prisoppsett oppsett() const;
    // Writes the plan with progress; at the end the summary, which may be printed.
    void Importer();
    void LagreOppsettClick();

private:
    void lesTekst();   // the bytes in the chosen encoding
    void delOpp();     // the text by the chosen separator
    void visKolonner(); // the mapping boxes' choices from the file's columns
    void visOppsett(const prisfil::Prisoppsett& o);
    void velgOppsett(const QString& navn);
    void lagPlan();
    bool lesRegister();

    Table& varer_;
    QString sti_;
    QByteArray bytes_;
    QString tekst_;
    std::vector<prisfil::Post> poster_;
    std::vector<prisfil::Vare> register_;
    prisfil::NyVare ny_;
    prisfil::Plan plan_;
    std::array<PlanModell*, 4> modeller_{};
    bool oppdaterer_ = false; // boxes being filled: no new plan for each
};

// "Importer prisfil ...": a file chosen and read (within the size limit of
// "Prisfil_MaksMB"), then the preview over the register of the table.
void ImporterPrisfil(QWidget* parent, Table& varer);
// The file given, without the file dialog.
void ImporterPrisfil(QWidget* parent, Table& varer, const QString& sti);
