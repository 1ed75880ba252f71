#pragma once
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>

class DataSource;
class QToolButton;
class Table;

// A row of buttons that moves through, edits and saves the records of a data
// source. Buttons are enabled as far as the table allows: moving off at
// either end, changes off on a read-only table, save and cancel only while
// editing or inserting, everything off while the table is closed.
class DbNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    Q_ENUM(Button)
    static constexpr int kButtonCount = 10;
    // The picture of a button, for tool bars that offer the same operations.
    static QIcon buttonIcon(Button b);

    explicit DbNavigator(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;

    // Which buttons show; they keep their order. All ten by default.
    void setVisibleButtons(const QList<Button>& buttons);
    QList<Button> visibleButtons() const;
    bool isButtonVisible(Button b) const;

    // Whether "Slett" asks a question of its own before the table's delete;
    // off by default, since the table's delete rule asks.
    void setConfirmDelete(bool on) { confirmDelete_ = on; }
    bool confirmDelete() const { return confirmDelete_; }

    QToolButton* button(Button b) const { return buttons_[size_t(b)]; }
    static QString hint(Button b);

    // Carries out a button's action as a click does, then emits clicked.
    void click(Button b);

signals:
    void clicked(DbNavigator::Button button);

private:
    Table* table() const;
    void updateButtons();
    bool settle(Table& t); // pending text to the field, pending edit saved
    void act(Table& t, Button b);
    void deleteRecord(Table& t);
    void refresh(Table& t);

    QPointer<DataSource> source_;
    std::array<QToolButton*, kButtonCount> buttons_{};
    bool confirmDelete_ = false;
};
