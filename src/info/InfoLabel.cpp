/*
 * Draws a label's text shortened when it is too wide and runs stored actions on left clicks.
 * Painting and the tooltip both compare shownText() with text(), so the full text pops up just
 * when the drawn one is cut.
 */
#include "info/InfoLabel.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

InfoLabel::InfoLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void InfoLabel::setOnClick(std::function<void()> action)
{
    onClick_ = std::move(action);
    if (onClick_)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void InfoLabel::setOnDoubleClick(std::function<void()> action)
{
    onDoubleClick_ = std::move(action);
}

void InfoLabel::click()
{
    // A copy: the action may close the window that holds this label.
    if (const std::function<void()> action = onClick_)
        action();
}

QString InfoLabel::shownText() const
{
    // Worked out anew from the current width at each call, so a resized label needs no update.
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

bool InfoLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && shownText() != text()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void InfoLabel::paintEvent(QPaintEvent* event)
{
    const QString shown = shownText();
    // A picture or a text that fits is left to QLabel's own drawing.
    if (!pixmap().isNull() || shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    p.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shown);
}

void InfoLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that is dragged off the label and released outside does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
    QLabel::mouseReleaseEvent(event);
}

void InfoLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Qt delivers the first click's release before the double click, so an action set with
        // setOnClick has already run by now. The copy serves the same purpose as in click().
        if (const std::function<void()> action = onDoubleClick_)
            action();
    }
    QLabel::mouseDoubleClickEvent(event);
}
