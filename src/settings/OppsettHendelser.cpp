// The buttons and events of the settings dialog.
#include "app/kt_reg.h"
#include "print/TPrintForm.h"
#include "settings/FontValg.h"
#include "settings/MultiRowTabs.h"
#include "settings/OppsettFilDialog.h"
#include "settings/Timesetu.h"

#include <QComboBox>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

// The controls and folderButtons_ must be in place first: a folder button added afterwards gets no
// handler. Run it once, since a second run would connect each handler twice, and one click would
// then act twice.
void TOppsettDialog::kobleHendelser()
{
    connect(OkKnapp, &QPushButton::clicked, this, &TOppsettDialog::OkKnappClick);
    connect(AvbrytKnapp, &QPushButton::clicked, this, &QDialog::reject);
    connect(BrukKnapp, &QPushButton::clicked, this, &TOppsettDialog::BrukKnappClick);
    connect(HentKnapp, &QPushButton::clicked, this, &TOppsettDialog::HentKnappClick);
    connect(Orientering, &QCheckBox::clicked, this, &TOppsettDialog::OrienteringClick);
    // A double click in the combo box lands in its inner line edit, so the filter must sit there
    // for eventFilter to see it.
    FontHeader->lineEdit()->installEventFilter(this);

    // The lambda keeps its own copy of the field pointer, because it runs long after the loop
    // variable is gone.
    for (const auto& [button, field] : folderButtons_)
        connect(button, &QPushButton::clicked, this, [this, field = field] { MappeKnappClick(field); });
    connect(TekstbehandlerKnapp, &QPushButton::clicked, this, [this] { ProgramKnappClick(Tekstbehandler); });
    connect(RegneArkKnapp, &QPushButton::clicked, this, [this] { ProgramKnappClick(RegneArk); });
    connect(IntranettKnapp, &QPushButton::clicked, this, &TOppsettDialog::IntranettKnappClick);

    QPushButton* standards[] = {Standard1, Standard2, Standard3, Standard4};
    QLineEdit* fields[] = {Edit1, Edit2, Edit3, Edit4};
    // Button and field share the index: Standard2 (i = 1) puts "Leverandør" in Edit2. Only the
    // field changes here.
    for (int i = 0; i < 4; ++i)
        connect(standards[i], &QPushButton::clicked, this,
                [field = fields[i], i] { field->setText(FirmaDefStandard()[i]); });

    connect(SendKnapp, &QPushButton::clicked, this, &TOppsettDialog::SendKnappClick);
    connect(HentFraServerKnapp, &QPushButton::clicked, this, &TOppsettDialog::HentFraServerKnappClick);
}

const QStringList& TOppsettDialog::FirmaDefStandard()
{
    static const QStringList names = {QStringLiteral("Kunde"), QStringLiteral("Leverandør"),
                                      QStringLiteral("Utstyrsleverandør"), QStringLiteral("Bransje")};
    return names;
}

// When Skriv returns false the dialog stays open, with the fields still there to correct.
void TOppsettDialog::OkKnappClick()
{
    if (Skriv())
        accept();
}

void TOppsettDialog::BrukKnappClick()
{
    Skriv();
}

void TOppsettDialog::HentKnappClick()
{
    Les();
}

// The preview turns at once, saved or not; only a save stores it.
void TOppsettDialog::OrienteringClick(bool checked)
{
    PrintForms().PreviewRotated = checked;
}

void TOppsettDialog::FontHeaderDblClick()
{
    if (const auto face = ChooseFontFace(FontHeader->currentText(), this))
        FontHeader->setCurrentText(*face);
}

void TOppsettDialog::MappeKnappClick(QLineEdit* field)
{
    field->setText(ChooseFolder(field->text()));
}

void TOppsettDialog::ProgramKnappClick(QLineEdit* field)
{
    // Set before each use, because the dialog is shared and keeps its last filter entry.
    // IntranettKnappClick sets none, so after a program was chosen it opens on the program filter.
    OpenDialog().setFilterIndex(TOppsettFilDialog::Programfiler);
    if (const auto chosen = OpenDialog().choose(field->text()))
        field->setText(*chosen);
}

// Made at first use and then reused. The settings dialog is its parent and deletes it, so nobody
// else may.
TOppsettFilDialog& TOppsettDialog::OpenDialog()
{
    if (!openDialog_)
        openDialog_ = new TOppsettFilDialog(this);
    return *openDialog_;
}

void TOppsettDialog::IntranettKnappClick()
{
    if (const auto chosen = OpenDialog().choose(intranett->text()))
        intranett->setText(*chosen);
}

bool TOppsettDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FontHeader->lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
        FontHeaderDblClick();
        // Stops the event here, or the line edit would also select the word under the mouse.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
