#pragma once
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <vector>

class QStackedWidget;

// Pages behind tabs that wrap onto as many rows as the width needs, each row
// stretched to the full width; the row of the current tab lies next to the
// page, the others keep their turn above it.
class MultiRowTabs : public QWidget {
    Q_OBJECT
public:
    explicit MultiRowTabs(QWidget* parent = nullptr);

    int addTab(QWidget* page, const QString& caption);
    int count() const { return int(captions_.size()); }
    int currentIndex() const;
    void setCurrentIndex(int index);
    QWidget* widget(int index) const;
    QString tabText(int index) const { return captions_.value(index); }
    int rowCount() const { return int(rows_.size()); }
    QRect tabRect(int index) const; // where the tab is drawn
    // The area the pages are shown in.
    QRect pageRect() const;

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize tabSize(int index) const;
    int tabHeight() const;
    int tabWidth(int index) const;
    void arrange();
    int rowOf(int index) const;

    QStringList captions_;
    QStackedWidget* stack_;
    std::vector<std::vector<int>> rows_; // tab numbers per row, in turn
    std::vector<QRect> rects_;
};
