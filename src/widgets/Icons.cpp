/*
 * Hands out icons that are made on first demand and kept in one shared hash for the rest of the
 * run. RunIcon looks the key up and calls the drawing function only on a miss; StyleIcon and
 * PrinterIcon go through it with keys of their own.
 */
#include "widgets/Icons.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace {

// Kept by the application, so the pictures go before it does.
class IconCache : public QObject {
public:
    using QObject::QObject;
    QHash<QString, QIcon> icons;
};

QIcon drawPrinter()
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 2.5, 10, 7));  // paper in
    // Painted back to front: the body starts at 8.5 and covers the end of the upper sheet at 9.5;
    // the lower sheet then covers the body's edge at 17.5.
    p.setBrush(QColor(0x9A, 0xA4, 0xB0));
    p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2); // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 14.5, 11, 7)); // paper out
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 0.8));
    p.drawLine(QPointF(8.5, 17), QPointF(15.5, 17));
    p.drawLine(QPointF(8.5, 19), QPointF(13.5, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3C, 0xA0, 0x46));
    p.drawEllipse(QRectF(17.5, 10.5, 2, 2));
    return QIcon(pm);
}

} // namespace

QIcon RunIcon(const QString& key, const std::function<QIcon()>& make)
{
    static QPointer<IconCache> cache;
    // The pointer turns null when the application deletes the cache, so a later call makes a new
    // one instead of using a dead one.
    if (!cache)
        cache = new IconCache(qApp);
    auto at = cache->icons.constFind(key);
    if (at == cache->icons.constEnd())
        at = cache->icons.insert(key, make());
    return *at;
}

QIcon StyleIcon(QStyle::StandardPixmap which)
{
    return RunIcon(QStringLiteral("style/") + QString::number(int(which)),
                   [which] { return QApplication::style()->standardIcon(which); });
}

QIcon PrinterIcon()
{
    return RunIcon(QStringLiteral("printer"), drawPrinter);
}
