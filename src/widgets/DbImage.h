#pragma once
#include "widgets/FieldBound.h"

#include <QByteArray>
#include <QLabel>

// A picture field of a data source. It shows the picture of the current
// record, at its own size or stretched to the frame; pasting from the
// clipboard puts the table into edit and stores the picture (as PNG), copying
// puts it on the clipboard, cutting does both and empties the field.
class DbImage : public QLabel, public FieldBound {
    Q_OBJECT
public:
    explicit DbImage(QWidget* parent = nullptr);

    void setStretched(bool on); // not stored: a way of looking at it
    bool stretched() const { return stretched_; }
    bool canChange() const;     // a picture can be pasted or cut now or after an edit
    bool hasPicture() const;

    // False when nothing was done: no picture on the clipboard or in the
    // field, or the table could not take it (the operation has said why).
    bool paste();
    bool copy() const;
    bool cut();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void reload();
    void display(const QByteArray& bytes);
    bool store(const QByteArray& bytes);

    QByteArray pending_;
    QPixmap picture_;
    bool stretched_ = false;
};
