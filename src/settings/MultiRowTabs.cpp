/*
 * Draws and handles tabs in several rows over a stack of pages. The stack holds the current index:
 * keys, clicks and shortcuts go through setCurrentIndex, and the stack's change signal then lays
 * the tabs out again, repaints and tells the listeners. arrange() is the one place that fills
 * rows_ and rects_, which painting, hit testing and the page area read, so it has to run after any
 * change of tabs, width or current page. Tab numbers index captions_, rects_ and the stack alike.
 */
#include "settings/MultiRowTabs.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <algorithm>

namespace {

// Pixels between the frame and the page on each side; pageRect() takes them off and paintEvent()
// adds them back for the frame.
constexpr int kFrame = 2;

} // namespace

MultiRowTabs::MultiRowTabs(QWidget* parent) : QWidget(parent), stack_(new QStackedWidget(this))
{
    setFocusPolicy(Qt::TabFocus);
    connect(stack_, &QStackedWidget::currentChanged, this, [this](int index) {
        arrange();
        update();
        emit currentChanged(index);
    });
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    connect(next, &QShortcut::activated, this, [this] {
        // Without tabs the remainder below would divide by zero.
        if (count() > 0)
            setCurrentIndex((currentIndex() + 1) % count());
    });
    // Qt reports Tab with Shift held as Key_Backtab, so the shortcut names that key.
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    connect(previous, &QShortcut::activated, this, [this] {
        if (count() > 0)
            setCurrentIndex((currentIndex() + count() - 1) % count());
    });
}

int MultiRowTabs::addTab(QWidget* page, const QString& caption)
{
    // The caption goes in before the page: adding the first page makes it current, and the stack
    // signals that at once, so arrange() and the listeners must already find it counted.
    captions_ << caption;
    const int index = stack_->addWidget(page);
    // Alt and the marked letter turns to the page, as on a tab bar.
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    if (!mnemonic.isEmpty()) {
        auto* shortcut = new QShortcut(mnemonic, this);
        // The captured index stays right because tabs are only ever appended.
        connect(shortcut, &QShortcut::activated, this, [this, index] { setCurrentIndex(index); });
    }
    arrange();
    update();
    return index;
}

int MultiRowTabs::currentIndex() const
{
    return stack_->currentIndex();
}

void MultiRowTabs::setCurrentIndex(int index)
{
    // An index without a page, or the one already current, changes nothing in the stack and so
    // sends no signal.
    stack_->setCurrentIndex(index);
}

QWidget* MultiRowTabs::widget(int index) const
{
    return stack_->widget(index);
}

QRect MultiRowTabs::tabRect(int index) const
{
    return index >= 0 && index < int(rects_.size()) ? rects_[size_t(index)] : QRect();
}

QRect MultiRowTabs::pageRect() const
{
    // With two rows of 30 pixels in a widget of 400 × 300, the page gets x 2, y 62, width 396 and
    // height 236.
    const int top = rowCount() * tabHeight();
    return QRect(kFrame, top + kFrame, width() - 2 * kFrame, height() - top - 2 * kFrame);
}

// The size a tab bar of this style gives the tab.
QSize MultiRowTabs::tabSize(int index) const
{
    QStyleOptionTab tab;
    tab.initFrom(this);
    tab.shape = QTabBar::RoundedNorth;
    tab.text = captions_[index];
    QString plain = captions_[index];
    // The ampersand marks the shortcut letter and is not drawn, so it must not count in the width.
    plain.remove(QLatin1Char('&'));
    const QSize text(fontMetrics().horizontalAdvance(plain), fontMetrics().height());
    const int h = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &tab, this);
    const int v = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &tab, this);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &tab, text + QSize(h, v), this);
}

int MultiRowTabs::tabHeight() const
{
    // The tallest tab sets the height of all rows, which lets arrange() place a row by
    // multiplying.
    int h = 0;
    for (int i = 0; i < count(); ++i)
        h = std::max(h, tabSize(i).height());
    return h;
}

int MultiRowTabs::tabWidth(int index) const
{
    return tabSize(index).width();
}

int MultiRowTabs::rowOf(int index) const
{
    for (size_t r = 0; r < rows_.size(); ++r)
        if (std::find(rows_[r].begin(), rows_[r].end(), index) != rows_[r].end())
            return int(r);
    // An index in no row, such as -1 while there are no pages, counts as row 0, so arrange() can
    // use the result unchecked.
    return 0;
}

void MultiRowTabs::arrange()
{
    rows_.clear();
    rects_.assign(size_t(count()), QRect());
    const int available = std::max(width(), 1);
    // As few rows as fit the width, with the tabs shared out evenly over them.
    for (int wanted = 1; wanted <= std::max(count(), 1); ++wanted) {
        // Rounded up: seven tabs over two rows give four per row, so the rows hold four and three.
        const int perRow = (count() + wanted - 1) / wanted;
        rows_.clear();
        bool fits = true;
        for (int first = 0; first < count(); first += perRow) {
            rows_.emplace_back();
            int used = 0;
            for (int i = first; i < std::min(first + perRow, count()); ++i) {
                rows_.back().push_back(i);
                used += tabWidth(i);
            }
            // One tab per row is accepted even when it is wider than the widget, so the search
            // ends with a usable layout.
            fits = fits && (used <= available || perRow == 1);
        }
        if (fits)
            break;
    }
    const int n = rowCount();
    // With three rows and row 1 current, the formula below shows row 1 at position 2 (the bottom),
    // row 2 at 0 and row 0 at 1.
    const int current = rowOf(currentIndex());
    const int h = tabHeight();
    for (int r = 0; r < n; ++r) {
        const std::vector<int>& row = rows_[size_t(r)];
        // The current row goes to the bottom; the rows keep their turn around it.
        const int shown = (r - current + n - 1) % n;
        int natural = 0;
        for (int i : row)
            natural += tabWidth(i);
        // A single row keeps its natural widths. With 10 spare pixels over three tabs the shares
        // below are 3, 3 and 4, so rounding loses none.
        const int extra = n > 1 ? std::max(available - natural, 0) : 0;
        int x = 0;
        for (size_t k = 0; k < row.size(); ++k) {
            // The spare width is shared out so the row ends at the right edge.
            const int share = extra * int(k + 1) / int(row.size()) - extra * int(k) / int(row.size());
            const int w = tabWidth(row[k]) + share;
            rects_[size_t(row[k])] = QRect(x, shown * h, w, h);
            x += w;
        }
    }
    // The page area depends on the number of rows, so it is set after they are final.
    stack_->setGeometry(pageRect());
}

void MultiRowTabs::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

QSize MultiRowTabs::sizeHint() const
{
    return minimumSizeHint();
}

QSize MultiRowTabs::minimumSizeHint() const
{
    const QSize page = stack_->minimumSizeHint();
    return QSize(page.width() + 2 * kFrame, page.height() + rowCount() * tabHeight() + 2 * kFrame);
}

void MultiRowTabs::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = pageRect().adjusted(-kFrame, -kFrame, kFrame, kFrame);
    frame.shape = QTabBar::RoundedNorth;
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);

    // Styles draw a chosen tab beyond its rectangle and count on the tab bar's
    // edge to cut it off where the page begins.
    p.setClipRect(QRect(0, 0, width(), pageRect().top()));
    const int current = currentIndex();
    // The current tab last, so that it lies over its neighbours and the frame.
    std::vector<int> order;
    for (int i = 0; i < count(); ++i)
        if (i != current)
            order.push_back(i);
    if (current >= 0)
        order.push_back(current);
    for (int i : order) {
        // The position is taken within the tab's own row, so each row gets its own beginning and
        // end shapes.
        const std::vector<int>& row = rows_[size_t(rowOf(i))];
        const auto at = std::find(row.begin(), row.end(), i) - row.begin();
        QStyleOptionTab tab;
        tab.initFrom(this);
        tab.shape = QTabBar::RoundedNorth;
        tab.text = captions_[i];
        tab.rect = rects_[size_t(i)];
        tab.row = 0;
        if (row.size() == 1)
            tab.position = QStyleOptionTab::OnlyOneTab;
        else if (at == 0)
            tab.position = QStyleOptionTab::Beginning;
        else if (at == qsizetype(row.size()) - 1)
            tab.position = QStyleOptionTab::End;
        else
            tab.position = QStyleOptionTab::Middle;
        if (i == current) {
            tab.state |= QStyle::State_Selected;
            if (hasFocus())
                tab.state |= QStyle::State_HasFocus;
        } else {
            // initFrom() copies the widget's focus state into each option; cleared here, the focus
            // mark stays on the current tab.
            tab.state &= ~QStyle::State_HasFocus;
        }
        // Neighbours are looked up in the row, since the tab with the next number may lie in
        // another row.
        if (at > 0 && row[size_t(at - 1)] == current)
            tab.selectedPosition = QStyleOptionTab::PreviousIsSelected;
        else if (at + 1 < qsizetype(row.size()) && row[size_t(at + 1)] == current)
            tab.selectedPosition = QStyleOptionTab::NextIsSelected;
        style()->drawControl(QStyle::CE_TabBarTab, &tab, &p, this);
    }
}

void MultiRowTabs::keyPressEvent(QKeyEvent* event)
{
    const int step = event->key() == Qt::Key_Right ? 1 : event->key() == Qt::Key_Left ? -1 : 0;
    if (step == 0 || count() == 0)
        return QWidget::keyPressEvent(event);
    // Adding count() keeps the sum from going negative: Left on tab 0 of 5 gives (0 - 1 + 5) % 5 =
    // 4, the last tab.
    setCurrentIndex((currentIndex() + step + count()) % count());
}

void MultiRowTabs::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    for (int i = 0; i < count(); ++i) {
        if (rects_[size_t(i)].contains(event->position().toPoint())) {
            setCurrentIndex(i);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}
