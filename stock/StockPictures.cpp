/*
 * Draws both pictures with QPainter onto transparent pixmaps, with antialiasing, so they need no
 * image files. flushPicture is drawn in a 64 × 64 unit space scaled to the size asked for, while
 * batchIcon is drawn at a fixed 16 × 16.
 */
#include "StockPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace stock::pictures {

QPixmap flushPicture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // For example, a size of 32 halves every coordinate below.
    p.scale(size / 64.0, size / 64.0);

    // The bin.
    QPainterPath bin;
    // A trapezoid 36 units wide at the top (y 30) and 28 at the bottom (y 60).
    bin.moveTo(14, 30);
    bin.lineTo(50, 30);
    bin.lineTo(46, 60);
    bin.lineTo(18, 60);
    bin.closeSubpath();
    QLinearGradient metal(14, 0, 50, 0);
    metal.setColorAt(0, QColor(120, 130, 140));
    metal.setColorAt(0.5, QColor(200, 208, 215));
    metal.setColorAt(1, QColor(110, 118, 128));
    p.setPen(QPen(QColor(60, 66, 72), 1.5));
    p.setBrush(metal);
    p.drawPath(bin);
    for (int x : {24, 32, 40})
        p.drawLine(QPointF(x, 35), QPointF(x - (x - 32) * 0.15, 56));

    // Three vouchers falling in, tilted.
    const QColor colours[] = {QColor(250, 200, 40), QColor(70, 160, 220), QColor(230, 80, 60)};
    for (int i = 0; i < 3; ++i) {
        p.save();
        // The vouchers are centred at (20, 10), (30, 15) and (40, 20) and turned by −20°, −2° and
        // 16°, each drawn around its own centre.
        p.translate(20 + i * 10, 10 + i * 5);
        p.rotate(-20 + i * 18);
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.setBrush(colours[i]);
        p.drawRoundedRect(QRectF(-9, -6, 18, 12), 2, 2);
        p.setPen(QPen(QColor(255, 255, 255, 200), 1.2));
        p.drawLine(QPointF(-6, -1), QPointF(6, -1));
        p.drawLine(QPointF(-6, 2), QPointF(3, 2));
        p.restore();
    }
    return picture;
}

QPixmap batchIcon()
{
    QPixmap icon(16, 16);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // Three cards, one behind the other, and a band round them.
    const QColor colours[] = {QColor(90, 150, 210), QColor(120, 190, 90), QColor(250, 195, 50)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(50, 50, 50), 1));
        p.setBrush(colours[i]);
        // Each card sits 1.5 px further right and 2 px further down than the one before it.
        p.drawRect(QRectF(1.5 + i * 1.5, 2.5 + i * 2, 11, 7));
    }
    p.setPen(QPen(QColor(200, 40, 40), 1.5));
    p.drawLine(QPointF(9.5, 6), QPointF(9.5, 15));
    return icon;
}

} // namespace stock::pictures
