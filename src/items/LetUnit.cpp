/*
 * Asks for a search text in a small modal window and moves a table to the first row that holds it.
 * LetEtter builds the window, runs it and returns which button ended it, while the text lives on
 * in a state shared by the whole program, so the next search starts from it. GaaTilFoersteTreff is
 * independent of the window: it turns field lists and a text into a condition, and goes to the row
 * whose key the table finds.
 */
#include "items/LetUnit.h"
#include "app/dialogs/TitleBar.h"

#include "data/engine/Backend.h"
#include "data/engine/Engine.h"
#include "data/engine/Table.h"

#include "app/WindowSystem.h"
#include "app/dialogs/UpperCaseValidator.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QValidator>
#include <QVBoxLayout>
#include <memory>

namespace {

// Made on first use and kept until the program ends.
LetTilstand& state()
{
    static LetTilstand s;
    return s;
}

constexpr int kEditWidth = 280;

} // namespace

LetTilstand& LetState()
{
    return state();
}

void ResetLetState()
{
    // Assigns into the same object, so a reference taken earlier from LetState stays valid and
    // sees the reset values.
    state() = LetTilstand{};
}

TLetForm::TLetForm(QWidget* owner)
    : QDialog(owner, TitleBar(Qt::Tool, TitleButtons::Close, true))
{
    setObjectName(QStringLiteral("LetForm"));
    setWindowTitle(QStringLiteral("Let etter ....."));
    setModal(true);

    LetEdit = new QLineEdit(this);
    LetEdit->setObjectName(QStringLiteral("LetEdit"));
    LetEdit->setValidator(new UpperCaseValidator(LetEdit));
    LetEdit->setMinimumWidth(kEditWidth);

    Speed = new QCheckBox(QStringLiteral("&Hurtigsøk"), this);
    Speed->setObjectName(QStringLiteral("Speed"));
    Speed->setToolTip(QStringLiteral("Søker på sorteringskriteria der det er muligheter for hurtigsøk."));

    FinnForsteKnapp = new QPushButton(QStringLiteral("&Finn første .."), this);
    FinnForsteKnapp->setObjectName(QStringLiteral("FinnForsteKnapp"));
    FinnForsteKnapp->setDefault(true);
    NesteKnapp = new QPushButton(QStringLiteral("&Neste ..."), this);
    NesteKnapp->setObjectName(QStringLiteral("NesteKnapp"));
    AvbrytKnapp = new QPushButton(QStringLiteral("&Avbryt"), this);
    AvbrytKnapp->setObjectName(QStringLiteral("AvbrytKnapp"));
    // The hint plus 16 pixels, but at least 75: a hint of 50 gives 75, one of 90 gives 106.
    for (QPushButton* b : {FinnForsteKnapp, NesteKnapp, AvbrytKnapp})
        b->setMinimumSize(qMax(75, b->sizeHint().width() + 16), 25);
    connect(FinnForsteKnapp, &QPushButton::clicked, this, &TLetForm::FinnForsteKnappClick);
    connect(NesteKnapp, &QPushButton::clicked, this, &TLetForm::NesteKnappClick);
    connect(AvbrytKnapp, &QPushButton::clicked, this, &TLetForm::AvbrytKnappClick);

    // F7 is the window's own key, whichever control has the focus.
    for (QWidget* w : std::initializer_list<QWidget*>{LetEdit, Speed, FinnForsteKnapp, NesteKnapp, AvbrytKnapp})
        w->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FinnForsteKnapp);
    buttons->addWidget(NesteKnapp);
    buttons->addStretch();
    buttons->addWidget(AvbrytKnapp);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(LetEdit);
    layout->addWidget(Speed);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    // The layout sets the window's size, so it shrinks to fit when LetEtter hides the check box.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Answer is set first because accept and reject end exec(), after which LetEtter reads it.
void TLetForm::finish(int answer)
{
    Answer = answer;
    if (answer == Avbrutt)
        reject();
    else
        accept();
}

void TLetForm::FinnForsteKnappClick()
{
    finish(FinnForste);
}

void TLetForm::NesteKnappClick()
{
    finish(Neste);
}

void TLetForm::AvbrytKnappClick()
{
    finish(Avbrutt);
}

void TLetForm::showEvent(QShowEvent* e)
{
    // Closing through the title bar answers "cancelled".
    Answer = Avbrutt;
    // Centred over the owner's top-level window, or on the primary screen when there is no visible
    // owner. With neither, area stays invalid and the window is not moved.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid()) {
        QRect r = frameGeometry();
        r.moveCenter(area.center());
        move(r.topLeft());
    }
    QDialog::showEvent(e);
    LetEdit->setFocus(Qt::OtherFocusReason);
    // The text from the last search is selected, so typing replaces it and Enter repeats it.
    LetEdit->selectAll();
}

// Takes F7 when the window itself gets the key; the controls' key presses are caught earlier, in
// eventFilter.
void TLetForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F7 && e->modifiers() == Qt::NoModifier) {
        FinnForsteKnappClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TLetForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true keeps the key from the control. F7 with Shift, Ctrl or Alt is not taken
        // here.
        if (key->key() == Qt::Key_F7 && key->modifiers() == Qt::NoModifier) {
            FinnForsteKnappClick();
            return true;
        }
        // Escape in the edit field is answered here. From the other controls it reaches QDialog,
        // which rejects, and Answer still holds the Avbrutt set when the window was shown.
        if (watched == LetEdit && key->key() == Qt::Key_Escape) {
            finish(Avbrutt);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Without a window system this answers Avbrutt at once and leaves the kept state as it was.
int LetEtter(QWidget* owner)
{
    LetTilstand& s = LetState();
    if (!HaveWindowSystem())
        return TLetForm::Avbrutt;
    if (!owner)
        owner = QApplication::activeWindow();
    std::unique_ptr<TLetForm> form;
    {
        BusyCursor wait; // while the window is built
        form = std::make_unique<TLetForm>(owner);
        form->Speed->setVisible(s.fast);
        form->Speed->setChecked(false);
        form->LetEdit->setText(s.text);
    }
    form->exec();
    // Kept whatever the answer was, also after a cancel. The cut comes after toUpper because
    // upper-casing can lengthen a text: "ß" becomes "SS".
    s.text = form->LetEdit->text().toUpper().left(LetTilstand::kMaxText);
    s.fast = form->Speed->isChecked();
    return form->Answer;
}

// Each list in texts is one alternative, and a row matches when one of them holds the text. False
// has two meanings, which failed separates: false there means no match, true that the search or
// the move went wrong. wanted is used as it stands, so upper-casing it is up to the caller.
bool GaaTilFoersteTreff(Table& table, bool afterCurrent, const std::vector<QStringList>& texts, const QString& wanted,
                        bool* failed)
{
    if (failed)
        *failed = true;
    Backend* backend = table.engine().backend();
    if (!backend)
        return false;
    const StoreDialect& d = backend->dialect();
    ViewSql::Condition holds;
    QStringList alternatives;
    for (const QStringList& fields : texts) {
        QStringList columns;
        for (const QString& f : fields)
            columns << d.quoteIdentifier(f);
        int placeholders = 0;
        alternatives << d.upperHolds(columns, &placeholders);
        // The text is bound once for each placeholder the dialect reports, in the order of the
        // alternatives: lists needing 1 and 2 placeholders give three copies.
        holds.params.insert(holds.params.end(), size_t(placeholders), Value::text(wanted));
    }
    holds.sql = alternatives.join(QStringLiteral(" OR "));
    const std::optional<qint64> hit = table.firstKeyWhere(holds, afterCurrent);
    if (failed)
        *failed = !hit;
    // No value means the lookup failed, and a key of 0 that no row matched; both end here, with
    // failed already telling them apart.
    if (!hit || !*hit)
        return false;
    Table::Bookmark at;
    at.key = *hit;
    const bool moved = table.gotoBookmark(at);
    if (failed)
        *failed = !moved;
    return moved;
}
