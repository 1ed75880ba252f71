#pragma once
// What the user driver does with the program's windows, as a user would: finds
// them by object name and text, clicks, types. Shared by the scenarios.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

// A namespace of its own: the driver lives inside the program, whose symbols
// must not meet these.
namespace userdriver {

inline QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

inline QWidget* mainWindow()
{
    return topLevel(QStringLiteral("VareVindu"));
}

inline QWidget* registerWindow()
{
    return topLevel(QStringLiteral("VareUttakForm"));
}

inline QPushButton* buttonWithText(QWidget* w, const QString& text)
{
    if (!w)
        return nullptr;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The login window has no name of its own: it is the dialog with "&Logg på".
inline QDialog* loginWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && buttonWithText(d, QStringLiteral("&Logg på")))
            return d;
    return nullptr;
}

template <class T>
inline T* child(QWidget* w, const char* name)
{
    return w ? w->findChild<T*>(QLatin1String(name)) : nullptr;
}

inline QAbstractItemView* mainGrid()
{
    return child<QAbstractItemView>(mainWindow(), "VareGrid");
}

inline QAbstractItemView* registerGrid()
{
    return child<QAbstractItemView>(registerWindow(), "DBGrid");
}

// The control a label names with its mnemonic.
inline QWidget* labelled(QWidget* w, const QString& labelText)
{
    if (!w)
        return nullptr;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->text() == labelText)
            return l->buddy();
    return nullptr;
}

inline int columnOf(QAbstractItemView* view, const QString& title)
{
    if (!view)
        return -1;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == title)
            return c;
    return -1;
}

inline int rowCount(QAbstractItemView* view)
{
    return view ? view->model()->rowCount() : -1;
}

inline QString cell(QAbstractItemView* view, int row, int column)
{
    return view->model()->data(view->model()->index(row, column), Qt::DisplayRole).toString();
}

inline QStringList columnTexts(QAbstractItemView* view, const QString& title)
{
    QStringList out;
    const int c = columnOf(view, title);
    for (int r = 0; c >= 0 && r < rowCount(view); ++r)
        out << cell(view, r, c);
    return out;
}

inline int rowWith(QAbstractItemView* view, const QString& title, const QString& text)
{
    return int(columnTexts(view, title).indexOf(text));
}

// A window the user can work in: shown, and no other window holds the input.
inline bool idle(QWidget* w)
{
    if (!w || !w->isVisible())
        return false;
    QWidget* modal = QApplication::activeModalWidget();
    return modal == nullptr ? !w->isModal() : modal == w;
}

inline void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

inline void rightPress(QWidget* w)
{
    QTest::mousePress(w, Qt::RightButton, {}, w->rect().center());
    QTest::mouseRelease(w, Qt::RightButton, {}, w->rect().center());
}

inline bool clickCell(QAbstractItemView* view, int row, int column)
{
    if (!view || row < 0 || column < 0 || row >= rowCount(view))
        return false;
    const QModelIndex at = view->model()->index(row, column);
    view->scrollTo(at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
    return view->currentIndex() == at;
}

inline QWidget* focus()
{
    QWidget* f = QApplication::focusWidget();
    return f ? f : QApplication::activeWindow();
}

// What the program posted in answer to a key runs before the next one, as it
// does between the keys of a user.
inline void settle()
{
    QCoreApplication::sendPostedEvents();
}

inline void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    if (QWidget* f = focus())
        QTest::keyClick(f, k, mods);
    settle();
}

// Typed one character at a time into whatever has the focus: the first key
// in a grid opens the cell editor, which takes the rest.
inline void type(const QString& text)
{
    for (QChar c : text) {
        QWidget* f = focus();
        if (!f)
            return;
        const Qt::Key k = c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, f, k, QString(c), Qt::NoModifier);
        settle();
    }
}

inline void retype(QWidget* w, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        w = combo->lineEdit();
    click(w);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    type(text);
}

inline QString windowText(QWidget* w)
{
    QStringList texts;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty())
            texts << l->text();
    return w->windowTitle() + QStringLiteral(": ") + texts.join(QLatin1Char('|'));
}

// The modal window up now, when it is the one named (object name, class or title).
inline QWidget* modalNamed(const QString& name)
{
    QWidget* m = QApplication::activeModalWidget();
    if (!m || !m->isVisible())
        return nullptr;
    const bool is = m->objectName() == name || QLatin1String(m->metaObject()->className()) == name
                    || m->windowTitle() == name;
    return is ? m : nullptr;
}

inline QList<QWidget*> openMenus()
{
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu*>(w) && w->isVisible())
            out << w;
    return out;
}

inline QAction* actionNamed(QWidget* w, const QString& text)
{
    if (!w)
        return nullptr;
    for (QAction* a : w->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// The menu of the bar's entry, opened with a click on its title.
inline QMenu* openBarMenu(QWidget* window, const QString& title)
{
    auto* bar = window ? window->findChild<QMenuBar*>() : nullptr;
    QAction* entry = actionNamed(bar, title);
    if (!entry || !entry->menu())
        return nullptr;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(entry).center());
    return entry->menu();
}

// A click on an entry of an open menu: a submenu opens, an action runs (and
// a modal window it opens runs its loop inside this call).
inline bool clickInMenu(QMenu* menu, const QString& text)
{
    QAction* a = actionNamed(menu, text);
    if (!menu || !menu->isVisible() || !a)
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    return true;
}

inline QMenu* visibleMenuWith(const QString& text)
{
    for (QWidget* w : openMenus())
        if (actionNamed(w, text))
            return static_cast<QMenu*>(w);
    return nullptr;
}

} // namespace userdriver
