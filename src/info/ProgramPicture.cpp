/*
 * Paints a picture in code at the size asked for, and gathers several sizes into an icon. The
 * coordinates are on a 73 by 73 grid that the painter scales to the image. Shapes are painted from
 * back to front, so a later one covers an earlier one and the order of the blocks matters.
 */
#include "info/ProgramPicture.h"

#include <QPainter>
#include <QPainterPath>

QImage ProgramPicture(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 40 the factor is about 0.548, so the 69-unit square becomes about 38 pixels wide.
    // The 73.0 keeps the division from being done in integers.
    p.scale(size / 73.0, size / 73.0);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(102, 153, 0));
    p.drawRoundedRect(QRectF(2, 2, 69, 69), 12, 12);

    // The shelf.
    p.setBrush(QColor(0xE8, 0xF0, 0xD8));
    p.drawRect(QRectF(10, 52, 53, 5));
    p.drawRect(QRectF(12, 57, 4, 8));
    p.drawRect(QRectF(57, 57, 4, 8));

    // The parcel: front, top and side.
    const QColor edge(0x4A, 0x33, 0x10);
    p.setPen(QPen(edge, 1.4));
    p.setBrush(QColor(0xE0, 0xB0, 0x60));
    p.drawRect(QRectF(16, 28, 28, 24));
    QPainterPath top;
    top.moveTo(16, 28);
    top.lineTo(26, 18);
    top.lineTo(54, 18);
    top.lineTo(44, 28);
    top.closeSubpath();
    p.setBrush(QColor(0xF0, 0xC8, 0x80));
    p.drawPath(top);
    QPainterPath side;
    side.moveTo(44, 28);
    side.lineTo(54, 18);
    side.lineTo(54, 42);
    side.lineTo(44, 52);
    side.closeSubpath();
    p.setBrush(QColor(0xC0, 0x90, 0x48));
    p.drawPath(side);
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 200), 2.5));
    // The two strokes meet at (30, 28), the middle of the front's upper edge, and so read as one
    // band over the top and down the front.
    p.drawLine(QPointF(30, 28), QPointF(40, 18));
    p.drawLine(QPointF(30, 28), QPointF(30, 52));

    // The arrow out of the store.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath arrow;
    arrow.moveTo(50, 33);
    arrow.lineTo(60, 33);
    arrow.lineTo(60, 28);
    arrow.lineTo(68, 37);
    arrow.lineTo(60, 46);
    arrow.lineTo(60, 41);
    arrow.lineTo(50, 41);
    arrow.closeSubpath();
    p.drawPath(arrow);
    return image;
}

QIcon ProgramIcon()
{
    QIcon icon;
    // Each size is drawn afresh, so Qt has a sharp picture near the size it needs instead of
    // scaling one.
    for (int size : {16, 32, 48, 73})
        icon.addPixmap(QPixmap::fromImage(ProgramPicture(size)));
    return icon;
}
