/*
 * Paints the extraction window's pictures with QPainter onto new pixmaps and returns them by
 * value, keeping nothing between calls.
 */
#include "PinsPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace extract {

QPixmap bannerPicture(int width, int height)
{
    QPixmap picture(width, height);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, width, 0);
    ground.setColorAt(0.0, QColor(0x12, 0x3A, 0x5C));
    ground.setColorAt(0.6, QColor(0x1F, 0x5F, 0x8B));
    ground.setColorAt(1.0, QColor(0x2B, 0x7C, 0x9E));
    // The gradient covers every pixel, so nothing of the unfilled pixmap shows.
    p.fillRect(picture.rect(), ground);
    // Faint slanting rules toward the right end.
    p.setPen(QPen(QColor(255, 255, 255, 28), 2));
    // Each rule climbs from the bottom edge at x to the top edge at x + height, one every 9 pixels
    // from the middle onward.
    for (int x = width / 2; x < width + height; x += 9)
        p.drawLine(x, height, x + height, 0);
    p.setPen(QPen(QColor(0xF2, 0x9A, 0x2E), 2));
    p.drawLine(0, height - 1, width, height - 1);
    p.end();
    return picture;
}

QPixmap iconPicture()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Three voucher cards fanned out over a funnel.
    const QColor cards[] = {QColor(0xF2, 0x9A, 0x2E), QColor(0x2B, 0x7C, 0x9E), QColor(0xFF, 0xFF, 0xFF)};
    for (int i = 0; i < 3; ++i) {
        // save() and restore() undo each card's turn, so all three turn about (16, 12) by -18, 0
        // and 18 degrees. The white card, drawn last, lies on top.
        p.save();
        p.translate(16, 12);
        p.rotate(-18 + 18 * i);
        p.setPen(QPen(QColor(0x33, 0x3D, 0x47), 1));
        p.setBrush(cards[i]);
        p.drawRoundedRect(QRectF(-9, -8, 18, 12), 2, 2);
        p.restore();
    }
    // The funnel is drawn after the cards, so it covers any card corner reaching below y = 17. Its
    // rim runs from x 5 to 27 and narrows to a stem from 13 to 19.
    QPainterPath funnel;
    funnel.moveTo(5, 17);
    funnel.lineTo(27, 17);
    funnel.lineTo(19, 25);
    funnel.lineTo(19, 30);
    funnel.lineTo(13, 30);
    funnel.lineTo(13, 25);
    funnel.closeSubpath();
    p.setPen(QPen(QColor(0x12, 0x3A, 0x5C), 1));
    p.setBrush(QColor(0x1F, 0x5F, 0x8B));
    p.drawPath(funnel);
    p.end();
    return picture;
}

} // namespace extract
