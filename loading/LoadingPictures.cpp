/*
 * Paints the loading windows' hand-truck picture onto a transparent 77 x 78 pixmap with one
 * antialiased painter. The two boxes are drawn first and the truck's frame and wheel after them,
 * so the truck's lines lie over the boxes wherever they cross.
 */
#include "LoadingPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace loading {

QPixmap handTruckPicture()
{
    QPixmap picture(77, 78);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Two boxes, the smaller on top.
    const QColor card(196, 148, 84);
    const QColor edge(120, 84, 40);
    p.setPen(QPen(edge, 1.5));
    p.setBrush(card);
    p.drawRect(QRectF(30, 38, 34, 26));
    p.drawRect(QRectF(34, 14, 26, 24));
    // A light 3-pixel strip down the middle of each box, at x 47, from its top edge to its bottom
    // edge.
    p.setPen(QPen(QColor(236, 220, 180), 3));
    p.drawLine(QPointF(47, 38), QPointF(47, 64));
    p.drawLine(QPointF(47, 14), QPointF(47, 38));
    // The truck: handle, upright, nose plate and wheel.
    QPainterPath frame;
    frame.moveTo(14, 4);
    frame.lineTo(22, 4);
    frame.lineTo(26, 66);
    frame.lineTo(68, 66);
    p.setPen(QPen(QColor(70, 70, 80), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(90, 90, 100));
    // The wheel, radius 7 around (28,69), reaches y 76 and so stays inside the 78-pixel height;
    // the small light disc is its hub.
    p.drawEllipse(QPointF(28, 69), 7, 7);
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(QPointF(28, 69), 2, 2);
    return picture;
}

} // namespace loading
