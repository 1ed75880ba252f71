/*
 * Builds the modal window that TableError fills in and runs, and answers its menu. The constructor
 * creates the widgets with their fixed texts; the message labels and status cells stay blank until
 * the caller sets them through the public members. Both ending commands go the same way: they tell
 * the data module through endOpening, ask the program to terminate, then reject the dialog so that
 * the waiting exec() returns. Showing the log leaves the window open.
 */
#include "data/tabell/ErrorForm.h"
#include "app/dialogs/PlainLetters.h"
#include "app/dialogs/TitleBar.h"

#include "app/Felles.h"
#include "app/Program.h"
#include "app/textfil.h"
#include "data/tabell/TableModule.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Vertical centring is added here, so callers pass only the horizontal part. The label belongs to
// parent and is freed with it.
QLabel* panel(const QString& name, Qt::Alignment alignment, int minWidth, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(alignment | Qt::AlignVCenter);
    l->setMinimumWidth(minWidth);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return l;
}

} // namespace

TErrorForm::TErrorForm(QWidget* parent)
    : QDialog(parent, TitleBar(Qt::Dialog, TitleButtons::None, true))
{
    setObjectName(QStringLiteral("ErrorForm"));
    setWindowTitle(QStringLiteral("FEIL"));
    setModal(true);

    MainMenu = new QMenuBar(this);
    Handling = MainMenu->addMenu(QStringLiteral("&Handling"));
    AvsluttProgram = Handling->addAction(QStringLiteral("Avslutt program"));
    AvbrytProgram = Handling->addAction(QStringLiteral("Avbryt program"));
    Handling->addSeparator();
    VisLoggfil = Handling->addAction(QStringLiteral("Vis loggfil"));
    connect(AvsluttProgram, &QAction::triggered, this, &TErrorForm::AvsluttProgramClick);
    connect(AvbrytProgram, &QAction::triggered, this, &TErrorForm::AvbrytProgramClick);
    connect(VisLoggfil, &QAction::triggered, this, &TErrorForm::VisLoggfilClick);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    QPalette navy = Label1->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    Label1->setPalette(navy);
    Label1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);

    // A driver's message is long and is what the administrator needs: wrapped, and it can be copied.
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setWordWrap(true);
    Label3->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label3->setMinimumWidth(420);
    Label3->setMaximumWidth(520);
    // Hidden explicitly, so showing the dialog does not bring it up; TableError makes it visible
    // when there is a reason.
    Label3->hide();

    OkKnapp = new QPushButton(QStringLiteral("O&k"), this);
    OkKnapp->setObjectName(QStringLiteral("OkKnapp"));
    OkKnapp->setDefault(true);
    connect(OkKnapp, &QPushButton::clicked, this, &QDialog::accept);
    AnswerByPlainLetters(this);

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    Panel0 = panel(QStringLiteral("Panel0"), Qt::AlignHCenter, 80, StatusBar);
    Panel1 = panel(QStringLiteral("Panel1"), Qt::AlignRight, 50, StatusBar);
    Panel2 = panel(QStringLiteral("Panel2"), Qt::AlignLeft, 80, StatusBar);
    StatusBar->addWidget(Panel0);
    StatusBar->addWidget(Panel1);
    // The stretch of 1 gives this cell the width the other two leave over.
    StatusBar->addWidget(Panel2, 1);

    auto* layout = new QVBoxLayout(this);
    // A QDialog has no menu bar area of its own; the layout keeps the bar above the contents.
    layout->setMenuBar(MainMenu);
    layout->addSpacing(8);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(Label3, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(OkKnapp, 0, Qt::AlignHCenter);
    layout->addWidget(StatusBar);
    setMinimumWidth(360);
}

void TErrorForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        // The frame counts too, so the whole window is centred. On an available area of 1920 x
        // 1040 at the origin, a 400 x 200 frame lands with its corner at 760, 420.
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    OkKnapp->setFocus();
}

// The module hears of the choice before the termination is asked for, so openings that consult it
// can already be refused.
void TErrorForm::AvsluttProgramClick()
{
    if (TableModule().endOpening)
        TableModule().endOpening();
    RequestTerminate();
    reject();
}

void TErrorForm::AvbrytProgramClick()
{
    // At once, yet through the normal end of the run, so shutdown still runs.
    if (TableModule().endOpening)
        TableModule().endOpening();
    // Set before the request, so whatever it starts already finds the run marked as halted with
    // exit code 0.
    Program().exitCode = 0;
    Program().halted = true;
    RequestTerminate();
    reject();
}

void TErrorForm::VisLoggfilClick()
{
    // Without a log file name the command does nothing.
    if (!Log().fileName.isEmpty())
        ShellOpen(Log().fileName, QString(), QString());
}
