/*
 * Shows the picture bytes of the bound field and writes new ones back. Every display starts from
 * the field: reload reads it and display decodes it into picture_, unscaled, while the label gets
 * the scaled copy. Paste and cut both end in store, which passes the bytes to the field link
 * through pending_.
 */
#include "widgets/DbImage.h"

#include "data/engine/Field.h"
#include "widgets/FieldLink.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

DbImage::DbImage(QWidget* parent) : QLabel(parent), FieldBound(this)
{
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setMinimumSize(32, 32);
    // Empty pending bytes mean that the field is to be cleared, which is how cut empties it.
    link_->writePending = [this](Field& f) {
        return pending_.isEmpty() ? f.clear() : f.setValue(Value::bytes(pending_));
    };
    connect(link_, &FieldLink::reload, this, &DbImage::reload);
    reload();
}

bool DbImage::canChange() const
{
    return link_->canModify(true) && link_->hasRecord();
}

bool DbImage::hasPicture() const
{
    return !picture_.isNull();
}

void DbImage::setStretched(bool on)
{
    stretched_ = on;
    reload();
}

void DbImage::reload()
{
    const Field* f = field();
    setEnabled(f != nullptr);
    display(f ? f->value().toBytes() : QByteArray());
}

void DbImage::display(const QByteArray& bytes)
{
    picture_ = QPixmap();
    if (!bytes.isEmpty())
        picture_.loadFromData(bytes);
    if (picture_.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    // Stretching fills the frame and does not keep the proportions.
    setPixmap(stretched_ ? picture_.scaled(contentsRect().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         : picture_);
}

void DbImage::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    // The scaled copy was made for the old size, so it is made again from the full picture.
    if (stretched_ && !picture_.isNull())
        reload();
}

bool DbImage::store(const QByteArray& bytes)
{
    if (!canChange() || !link_->beginChange())
        return false;
    // Held only while updateRecord runs, for writePending to pick up.
    pending_ = bytes;
    const bool ok = link_->updateRecord();
    pending_.clear();
    return ok;
}

bool DbImage::paste()
{
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        return false;
    QByteArray png;
    QBuffer out(&png);
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG"))
        return false;
    return store(png);
}

bool DbImage::copy() const
{
    if (picture_.isNull())
        return false;
    QGuiApplication::clipboard()->setPixmap(picture_);
    return true;
}

bool DbImage::cut()
{
    // The order matters: the field is emptied only once the picture is on the clipboard.
    return canChange() && copy() && store(QByteArray());
}
