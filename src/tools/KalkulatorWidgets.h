#pragma once
#include <QFrame>
#include <QLabel>
#include <QPoint>

class QMimeData;

// A panel of the calculator: a flat area in its own colour that reports a
// plain click on itself (not on the controls it holds).
class TKalkPanel : public QFrame {
    Q_OBJECT
public:
    explicit TKalkPanel(const QString& name, QWidget* parent = nullptr);

    QColor color() const;
    void setColor(const QColor& color);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool pressed_ = false;
};

// A label of the calculator. It keeps its clicks to itself, so a click on a
// text never counts as a click on the panel behind it; value labels can be
// dragged onto the entry. A figure wider than its value label is shown with
// "…" for the digits cut on the left and whole in the label's tool tip; its
// text stays whole for copying and dragging.
class TKalkLabel : public QLabel {
    Q_OBJECT
public:
    TKalkLabel(const QString& name, const QString& text, bool draggable, QWidget* parent = nullptr);

    bool draggable() const { return draggable_; }
    // What the label draws: its text, or the figure cut with "…" when it does not fit.
    QString shownText() const;

signals:
    void doubleClicked();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    bool draggable_;
    QPoint pressPos_;
    bool pressed_ = false;
};

// What a dragged label carries: its object name, so the drop can find the
// label itself and take the text it shows at that moment.
QString KalkLabelMimeType();
QMimeData* KalkLabelDragData(const QLabel* label);
QString KalkLabelNameOf(const QMimeData* data);

#include <QStyledItemDelegate>

// Rows of the number list at a fixed height.
class TKalkItemDelegate : public QStyledItemDelegate {
public:
    TKalkItemDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(height_);
        return size;
    }

private:
    int height_;
};
