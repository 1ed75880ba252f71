/*
 * Edits the alias names of the item registers in a one-column grid and keeps them in the settings.
 * The constructor builds the grid and fills it through FormShow; the free function
 * VareregisterOppsett runs the form modally and calls Lagre on it after it has closed with
 * Accepted. Lagre reads the cells only, so LagreKnappClick has to bring an open editor's text into
 * its cell first. The form holds a reference to the session, which must therefore outlive it.
 */
#include "items/varesetu.h"
#include "app/dialogs/TitleBar.h"

#include "app/IniStore.h"
#include "app/keys/DatabaseKeys.h"
#include "app/WindowSystem.h"
#include "data/datafile.h"
#include "data/engine/Engine.h"
#include "data/tabell/Tableuni.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

// The heading and 25 registers: 26 rows.
constexpr int kRows = TVareOppsettForm::kRegisters + 1;

// The grid gives its open cell editor back on request, so a name that is still
// being typed when "&Lagre" is pressed is saved with the rest.
class VareGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

    // state(), commitData() and closeEditor() are protected in the item view, hence the subclass.
    // Without an open editor nothing happens.
    void commitOpenEditor()
    {
        if (state() != EditingState)
            return;
        for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A closed editor is hidden but may stay a child of the viewport until its deferred
            // delete, so hidden ones are passed over.
            if (!editor->isVisible())
                continue;
            // Committed before it is closed: closing alone would drop the typed text.
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
};

} // namespace

TVareOppsettForm::TVareOppsettForm(const Session& session, QWidget* parent)
    : QDialog(parent, TitleBar(Qt::Dialog, TitleButtons::Close, true))
    , session_(session)
{
    setObjectName(QStringLiteral("VareOppsettForm"));
    setWindowTitle(QStringLiteral("Vareregistere"));
    setModal(true);

    auto* grid = new VareGrid(kRows, 1, this);
    Grid = grid;
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    // The style's minimum section size could otherwise keep the rows taller than kRowHeight, and
    // the fixed grid size below would cut off the last ones.
    Grid->horizontalHeader()->setMinimumSectionSize(0);
    Grid->verticalHeader()->setMinimumSectionSize(0);
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->setColumnWidth(0, kColumnWidth);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Tab goes on to the buttons instead of walking through the cells.
    Grid->setTabKeyNavigation(false);
    Grid->setWordWrap(false);
    // Every row is on screen, so the heading never scrolls away.
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * Grid->frameWidth();
    // With 26 rows of 22 pixels the height is 572 plus the frame on both sides, which just holds
    // them all.
    Grid->setFixedSize(kColumnWidth + frame, kRows * kRowHeight + frame);

    // The heading row is fixed: it can be neither chosen nor edited, and is
    // drawn like a button face instead of greyed out.
    auto* heading = new QTableWidgetItem(QStringLiteral("Navn på vareregister ( database alias )"));
    heading->setFlags(Qt::NoItemFlags);
    heading->setBackground(palette().color(QPalette::Button).darker(108));
    heading->setForeground(palette().buttonText());
    Grid->setItem(0, 0, heading);
    // QTableWidget::item() gives null for a cell that was never set. FormShow and Lagre use its
    // result unchecked, so each register row needs its item here.
    for (int row = 1; row < kRows; ++row) {
        auto* cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        Grid->setItem(row, 0, cell);
    }

    LagreKnapp = new QPushButton(QStringLiteral("&Lagre"), this);
    LagreKnapp->setObjectName(QStringLiteral("LagreKnapp"));
    LagreKnapp->setDefault(true);
    AvbrytKnapp = new QPushButton(QStringLiteral("&Avbryt"), this);
    AvbrytKnapp->setObjectName(QStringLiteral("AvbrytKnapp"));
    // The hint plus 16, but at least 75: a hint of 50 gives 75, one of 70 gives 86.
    for (QPushButton* b : {LagreKnapp, AvbrytKnapp})
        b->setMinimumSize(qMax(75, b->sizeHint().width() + 16), 25);
    connect(LagreKnapp, &QPushButton::clicked, this, &TVareOppsettForm::LagreKnappClick);
    connect(AvbrytKnapp, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(LagreKnapp);
    buttons->addSpacing(16);
    buttons->addWidget(AvbrytKnapp);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(10);
    layout->addWidget(Grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    FormShow();
}

void TVareOppsettForm::FormShow()
{
    // Register n stands in row n + 1, so register 0 is in row 1 and register 24 in row 25. Names
    // typed but not saved are overwritten.
    for (int n = 0; n < kRegisters; ++n)
        Grid->item(n + 1, 0)->setText(ReadIniString(ini::VarerDatabaseTekst(n)));
    Grid->setCurrentCell(1, 0);
}

void TVareOppsettForm::commitEdit()
{
    // The cast holds because the constructor puts a VareGrid, and nothing else, in Grid.
    static_cast<VareGrid*>(Grid)->commitOpenEditor();
}

// Every row is handled, also after an empty one, so a gap can be stored; a
// name that is no alias keeps the register's old setting.
void TVareOppsettForm::Lagre()
{
    for (int n = 0; n < kRegisters; ++n) {
        const QString t = Grid->item(n + 1, 0)->text();
        // An empty name skips the alias check and is written, which clears the register. If
        // register 3 holds an unknown alias, it is reported and left as it was, and register 4 is
        // still handled.
        if (!t.isEmpty() && !session_.isAlias(t))
            TableError(4101, t, QStringLiteral("Vareregister finnes ikke"));
        else
            WriteIniString(ini::VarerDatabaseTekst(n), t);
    }
}

void TVareOppsettForm::LagreKnappClick()
{
    commitEdit();
    accept();
}

void TVareOppsettForm::showEvent(QShowEvent* e)
{
    // Centred by the frame, title bar included, within the part of the screen that panels leave
    // free. Without a primary screen the window stays where it was put.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    QDialog::showEvent(e);
    Grid->setFocus(Qt::OtherFocusReason);
}

void VareregisterOppsett(const Session& session)
{
    if (!HaveWindowSystem())
        return;
    // Declared outside the block, so that the form outlives the busy cursor and the cursor is gone
    // before exec() waits for the user.
    std::unique_ptr<TVareOppsettForm> form;
    {
        BusyCursor wait; // while the window is built
        form = std::make_unique<TVareOppsettForm>(session);
    }
    // Saved once the list has closed, so each error window stands alone.
    if (form->exec() == QDialog::Accepted)
        form->Lagre();
}

void VareregisterOppsett()
{
    if (TDataFiler* d = DataFiler()) {
        VareregisterOppsett(d->Serversession);
        return;
    }
    // A local session is enough, since the call below returns only after the form is gone.
    const Session session(DefaultEngine());
    VareregisterOppsett(session);
}
