/*
 * Draws the administrators' window's pictures in code as transparent pixmaps of any size. Each
 * square picture opens a Canvas, whose painter is scaled so that the drawing uses units of a 100
 * by 100 square. It paints its shapes and returns the result of done(). The wordmark instead
 * paints straight onto a pixmap of the given width and height.
 */
#include "LegacyPictures.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace legacy::pictures {

namespace {

const QColor kSteel(0x2C, 0x4A, 0x6E);
const QColor kAmber(0xE0, 0x9A, 0x1E);

// A transparent square picture with a painter scaled to 100 x 100 units.
struct Canvas {
    explicit Canvas(int size) : pixmap(size, size)
    {
        pixmap.fill(Qt::transparent);
        painter.begin(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // For size 48 the scale is 0.48, so a point at (50, 4) lands at (24, 1.92).
        painter.scale(size / 100.0, size / 100.0);
    }
    QPixmap done()
    {
        painter.end();
        return pixmap;
    }
    QPixmap pixmap;
    QPainter painter;
};

} // namespace

QPixmap shield(int size)
{
    Canvas c(size);
    QPainterPath path;
    // The outline runs from the top point to the right shoulder, curves down to the bottom point
    // at (50, 96), and curves back up to the left shoulder.
    path.moveTo(50, 4);
    path.lineTo(90, 18);
    path.cubicTo(90, 60, 72, 84, 50, 96);
    path.cubicTo(28, 84, 10, 60, 10, 18);
    path.closeSubpath();
    QLinearGradient fill(0, 0, 100, 100);
    fill.setColorAt(0, kSteel.lighter(140));
    fill.setColorAt(1, kSteel);
    c.painter.setPen(QPen(kAmber, 4));
    c.painter.setBrush(fill);
    c.painter.drawPath(path);
    c.painter.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.painter.drawPolyline(QPolygonF({QPointF(32, 50), QPointF(45, 64), QPointF(70, 36)}));
    return c.done();
}

QPixmap padlock(int size)
{
    Canvas c(size);
    c.painter.setPen(QPen(QColor(0x9A, 0xA4, 0xAE), 9, Qt::SolidLine, Qt::RoundCap));
    c.painter.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, so 0 to 180 * 16 draws the upper half of an ellipse
    // centred at y = 34. The two lines carry its ends down to y = 46, into the body that starts at
    // y = 44.
    c.painter.drawArc(QRectF(28, 10, 44, 48), 0, 180 * 16);
    c.painter.drawLine(QPointF(28, 34), QPointF(28, 46));
    c.painter.drawLine(QPointF(72, 34), QPointF(72, 46));
    c.painter.setPen(QPen(kAmber.darker(140), 2));
    c.painter.setBrush(kAmber);
    c.painter.drawRoundedRect(QRectF(16, 44, 68, 50), 8, 8);
    c.painter.setPen(Qt::NoPen);
    c.painter.setBrush(QColor(0x3A, 0x2A, 0x10));
    c.painter.drawEllipse(QPointF(50, 64), 7, 7);
    c.painter.drawRect(QRectF(47, 66, 6, 16));
    return c.done();
}

QPixmap clock(int size)
{
    Canvas c(size);
    c.painter.setPen(QPen(kSteel, 7));
    c.painter.setBrush(Qt::white);
    c.painter.drawEllipse(QPointF(50, 50), 42, 42);
    c.painter.setPen(QPen(kSteel, 7, Qt::SolidLine, Qt::RoundCap));
    // Hands from the centre: one straight up, one down and to the right.
    c.painter.drawLine(QPointF(50, 50), QPointF(50, 24));
    c.painter.drawLine(QPointF(50, 50), QPointF(68, 60));
    return c.done();
}

QPixmap person(int size)
{
    Canvas c(size);
    c.painter.setPen(Qt::NoPen);
    c.painter.setBrush(kSteel);
    c.painter.drawEllipse(QPointF(50, 30), 20, 20);
    QPainterPath body;
    body.moveTo(12, 96);
    // The shoulders curve up from the bottom corners to (50, 54), just below the head, which
    // reaches down to y = 50.
    body.cubicTo(12, 62, 32, 54, 50, 54);
    body.cubicTo(68, 54, 88, 62, 88, 96);
    body.closeSubpath();
    c.painter.drawPath(body);
    return c.done();
}

QPixmap keyArrow(int size)
{
    Canvas c(size);
    c.painter.setPen(QPen(QColor(0x1E, 0x7B, 0x34), 4));
    c.painter.setBrush(QColor(0x3C, 0xB3, 0x56));
    c.painter.drawEllipse(QPointF(50, 50), 44, 44);
    c.painter.setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.painter.drawLine(QPointF(26, 50), QPointF(70, 50));
    c.painter.drawPolyline(QPolygonF({QPointF(54, 32), QPointF(72, 50), QPointF(54, 68)}));
    return c.done();
}

QPixmap door(int size)
{
    Canvas c(size);
    c.painter.setPen(QPen(QColor(0x6B, 0x3A, 0x1A), 4));
    c.painter.setBrush(QColor(0xA8, 0x62, 0x2E));
    c.painter.drawRect(QRectF(24, 8, 52, 86));
    c.painter.setBrush(QColor(0xC9, 0x3B, 0x2B));
    c.painter.setPen(Qt::NoPen);
    c.painter.drawEllipse(QPointF(64, 52), 5, 5);
    return c.done();
}

QPixmap wordmark(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QString name = QStringLiteral("Pelno Cardmill");
    QFont font(QStringLiteral("Trebuchet MS"));
    font.setBold(true);
    // The largest size at which the name fits the width.
    for (int size = height / 2; size > 6; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(name) <= width)
            break;
    }
    p.setPen(kSteel);
    p.setFont(font);
    // The name sits at the bottom right of the upper two thirds. The subtitle fills the lower
    // third at a point size of height / 9, but not below 6; a height of 90 gives 10.
    p.drawText(QRect(0, 0, width, height * 2 / 3), Qt::AlignRight | Qt::AlignBottom, name);
    p.setPen(kAmber.darker(120));
    p.setFont(QFont(QStringLiteral("Verdana"), std::max(6, height / 9)));
    p.drawText(QRect(0, height * 2 / 3, width, height / 3), Qt::AlignRight | Qt::AlignTop,
               QStringLiteral("Administration"));
    return pixmap;
}

} // namespace legacy::pictures
