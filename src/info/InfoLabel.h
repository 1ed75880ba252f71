#pragma once
#include <QLabel>
#include <functional>

// A value label of the information windows. A text too long for it (a deep
// path) shows shortened in the middle, whole in its tooltip; a label that
// opens something on a click shows the hand cursor.
class InfoLabel : public QLabel {
    Q_OBJECT
public:
    explicit InfoLabel(const QString& text, QWidget* parent = nullptr);
    // Empty: the label does nothing and shows the ordinary cursor.
    void setOnClick(std::function<void()> action);
    void setOnDoubleClick(std::function<void()> action);
    bool opens() const { return bool(onClick_); }
    // What a click does, as a user's click would.
    void click();
    // The text as it is drawn in the label's width.
    QString shownText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::function<void()> onClick_;
    std::function<void()> onDoubleClick_;
};
