/*
 * Draws the calculator's panels and labels and turns raw mouse events into clicks, double clicks
 * and drags. A press records in pressed_ whether it was the left button, and the later release,
 * drag start or double click clears it. A drag carries just the label's object name under a
 * private MIME type, which KalkLabelNameOf reads back from the dropped data.
 */
#include "tools/KalkulatorWidgets.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

TKalkPanel::TKalkPanel(const QString& name, QWidget* parent) : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
}

QColor TKalkPanel::color() const
{
    return palette().color(QPalette::Window);
}

void TKalkPanel::setColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void TKalkPanel::mousePressEvent(QMouseEvent* e)
{
    pressed_ = e->button() == Qt::LeftButton;
    e->accept();
}

void TKalkPanel::mouseReleaseEvent(QMouseEvent* e)
{
    // Press and release must both be the left button, and the release must land inside the panel,
    // so sliding off it cancels the click.
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    e->accept();
    if (click)
        emit clicked();
}

TKalkLabel::TKalkLabel(const QString& name, const QString& text, bool draggable, QWidget* parent)
    : QLabel(text, parent), draggable_(draggable)
{
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    if (draggable)
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString TKalkLabel::shownText() const
{
    // The leading spaces of a figure only align it; they may go unmarked.
    const QString figure = text().trimmed();
    const int room = contentsRect().width();
    // Only value labels are cut: a figure 90 pixels wide with 60 of room loses its leading digits
    // and keeps the last ones.
    if (!draggable_ || fontMetrics().horizontalAdvance(figure) <= room)
        return text();
    return fontMetrics().elidedText(figure, Qt::ElideLeft, room);
}

bool TKalkLabel::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip && shownText() != text()) {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text().trimmed(), this);
        return true;
    }
    return QLabel::event(e);
}

void TKalkLabel::paintEvent(QPaintEvent* e)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(e);
        return;
    }
    // Drawn by hand because calling setText with the cut figure would lose the whole one that
    // copying and the tool tip need.
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}

void TKalkLabel::mousePressEvent(QMouseEvent* e)
{
    pressed_ = e->button() == Qt::LeftButton;
    pressPos_ = e->position().toPoint();
    e->accept();
}

void TKalkLabel::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
    if (!draggable_ || !pressed_ || !(e->buttons() & Qt::LeftButton))
        return;
    // With a start distance of 10, moving 6 across and 3 down is still a click; 6 and 4 starts the
    // drag.
    if ((e->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before exec, which blocks until the drop; the label may not see the button's
    // release.
    pressed_ = false;
    auto* drag = new QDrag(this);
    drag->setMimeData(KalkLabelDragData(this));
    drag->exec(Qt::CopyAction);
}

void TKalkLabel::mouseDoubleClickEvent(QMouseEvent* e)
{
    e->accept();
    // pressed_ is still set from the first press, so without this a move during the second would
    // start a drag.
    pressed_ = false;
    emit doubleClicked();
}

QString KalkLabelMimeType()
{
    return QStringLiteral("application/x-uttak-kalkulator-label");
}

QMimeData* KalkLabelDragData(const QLabel* label)
{
    auto* data = new QMimeData;
    data->setData(KalkLabelMimeType(), label->objectName().toUtf8());
    return data;
}

QString KalkLabelNameOf(const QMimeData* data)
{
    if (!data || !data->hasFormat(KalkLabelMimeType()))
        return QString();
    return QString::fromUtf8(data->data(KalkLabelMimeType()));
}
