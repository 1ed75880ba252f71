/*
 * Builds the settings dialog and moves values between its controls and the stored settings through
 * the table bindings_. The constructor creates every page, then the bindings and handlers, and
 * takes a first snapshot of what the controls show in vist_. Showing the dialog loads the settings
 * and renews the snapshot; Skriv writes the bindings that SkalSkrives picks by comparing with it,
 * and renews it when everything succeeded. bindings_ and vist_ are read by the same index, so they
 * must keep the same length and order. done keeps the dialog open while the user wants to fill in
 * the working-time start.
 */
#include "settings/Timesetu.h"
#include "app/dialogs/TitleBar.h"

#include "app/IniStore.h"
#include "app/Program.h"
#include "app/core/IniDocument.h"
#include "app/dialogs/JaNei.h"
#include "app/dialogs/MsgForm.h"
#include "app/kt_reg.h"
#include "info/ModuleName.h"
#include "settings/MultiRowTabs.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Zero-based index of the "Arbei&d" tab: Firma is 0, Avdeling 1, Arbeid 2. It must follow any
// change in the order of the addTab calls, or done opens the wrong page.
constexpr int kArbeidSide = 2;
} // namespace

TOppsettDialog::TOppsettDialog(QWidget* parent)
    : QDialog(parent, TitleBar(Qt::Dialog, TitleButtons::Close, true))
{
    ClaimModuleName(QStringLiteral("Oppsett"));
    setObjectName(QStringLiteral("OppsettDialog"));
    setWindowTitle(QStringLiteral("Oppsett"));
    setModal(true);

    PageControl1 = new MultiRowTabs(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(lagFirma(), QStringLiteral("&Firma"));
    PageControl1->addTab(lagAvdeling(), QStringLiteral("&Avdeling"));
    PageControl1->addTab(lagArbeid(), QStringLiteral("Arbei&d"));
    PageControl1->addTab(lagRegnskap(), QStringLiteral("&Regnskap"));
    PageControl1->addTab(lagFaktura(), QStringLiteral("Faktura"));
    PageControl1->addTab(lagUtskrift(), QStringLiteral("&Utskrift"));
    PageControl1->addTab(lagTekster(), QStringLiteral("&Tekster"));
    PageControl1->addTab(lagDiverse(), QStringLiteral("&Diverse"));
    PageControl1->addTab(lagDatabaser(), QStringLiteral("Databaser"));
    PageControl1->addTab(lagMapper(), QStringLiteral("&Mapper"));
    PageControl1->addTab(lagSystem(), QStringLiteral("&System"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(0);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(lagKnapper());
    setFixedSize(kClientWidth, kClientHeight);

    // The bindings need the controls that the page builders created, and huskVist reads through
    // the finished bindings, so this order is fixed.
    lagBindinger();
    kobleHendelser();
    huskVist();
}

TOppsettDialog::~TOppsettDialog() = default;

QString TOppsettDialog::ShownCaption()
{
    return QStringLiteral("Oppsett Tindravik CS versjon 4.98-364 30.01.2011 (init 5.13)");
}

QWidget* TOppsettDialog::lagKnapper()
{
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 6, 4, 6);
    row->addStretch(1);
    auto button = [panel, row](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, panel);
        b->setObjectName(QString::fromLatin1(name));
        // QDialog would otherwise let Enter press whichever button has the focus; now it goes to
        // OkKnapp, the default set below.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    OkKnapp = button("OkKnapp", QStringLiteral("O&k"));
    OkKnapp->setDefault(true);
    AvbrytKnapp = button("AvbrytKnapp", QStringLiteral("&Avbryt"));
    BrukKnapp = button("BrukKnapp", QStringLiteral("Bruk"));
    HentKnapp = button("HentKnapp", QStringLiteral("Hent"));
    return panel;
}

void TOppsettDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as when a minimised window is
    // restored. Loading again then would overwrite what the user has typed.
    if (event->spontaneous())
        return;
    // Centred on the screen, as the dialog was designed to open.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setWindowTitle(ShownCaption());
    Les();
}

void TOppsettDialog::huskVist()
{
    vist_.clear();
    for (const OppsettBinding& b : bindings_)
        vist_.push_back(VistVerdi(b));
}

void TOppsettDialog::Les()
{
    for (const OppsettBinding& b : bindings_)
        LesBinding(b);
    huskVist();
    saved = false;
}

bool TOppsettDialog::Skriv()
{
    bool written = true;
    // SkrivBinding stands before "&& written", so the remaining changed bindings are still written
    // after one has failed.
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (SkalSkrives(bindings_[i], vist_[i]))
            written = SkrivBinding(bindings_[i]) && written;
    if (!SaveSettings()) {
        MsgDialog(QStringLiteral("Kan ikke lagre oppsettet i ") + Settings().notSaved(),
                  QStringLiteral("Sjekk at mappen finnes, at det er plass på disken og at filen kan skrives."),
                  QStringLiteral("Oppsettet er ikke lagret."), MsgError);
        written = false;
    } else if (IsReadOnlyOnDisk(MainIniFile())) {
        MsgDialog(MainIniFile() + QStringLiteral(" er skrivebeskyttet."), QStringLiteral("Oppsettet er ikke lagret."),
                  QString(), MsgError);
        written = false;
    }
    // After a failure everything changed is written again on the next try.
    if (written)
        huskVist();
    saved = written;
    return written;
}

bool TOppsettDialog::MayClose()
{
    // A program asked to end (the session closing) does not stop to ask.
    if (!TimeIsEmpty(ArbeidStart->text()) || Program().terminateRequested)
        return true;
    // Yes means the user wants to fill it in now, so the answer is turned round: yes keeps the
    // dialog open.
    return !JaNei(QStringLiteral("Arbeidstid er ikke innlagt, legge det inn nå ?"), true);
}

// In QDialog accept, reject and the window's close button all end here, so one check covers them.
void TOppsettDialog::done(int result)
{
    if (!MayClose()) {
        PageControl1->setCurrentIndex(kArbeidSide);
        ArbeidStart->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::done(result);
}

bool ShowSettingsDialog()
{
    TOppsettDialog dialog;
    dialog.exec();
    return dialog.saved;
}
