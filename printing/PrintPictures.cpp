/*
 * Draws two decorative pixmaps with antialiasing on a transparent fill, so only the drawn shapes
 * cover the background. The printer picture is laid out in a fixed 90 by 80 design space and
 * scaled to the requested size. The voucher strip sizes its cards from the height and fits as many
 * as the width allows.
 */
#include "PrintPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace printing {

QPixmap printerPicture(int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 90 by 80 design units onto the pixmap, so a 180 by 160 picture doubles every
    // coordinate.
    p.scale(width / 90.0, height / 80.0);

    // The sheet going in at the back.
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(24, 4, 42, 22));

    // The body.
    QLinearGradient body(0, 22, 0, 56);
    body.setColorAt(0, QColor(214, 218, 224));
    body.setColorAt(1, QColor(150, 156, 168));
    p.setPen(QPen(QColor(70, 74, 84), 1.2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(8, 22, 74, 32), 5, 5);
    p.setBrush(QColor(60, 64, 72));
    p.drawRect(QRectF(18, 44, 54, 4)); // the slot
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 200, 80));
    p.drawEllipse(QPointF(72, 30), 2.2, 2.2); // the power light

    // The sheet of vouchers coming out at the front.
    QPainterPath sheet;
    sheet.moveTo(20, 46);
    sheet.lineTo(70, 46);
    sheet.lineTo(74, 76);
    sheet.lineTo(16, 76);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    const QColor cards[] = {QColor(255, 204, 0), QColor(226, 0, 26), QColor(0, 150, 60), QColor(0, 84, 166)};
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) {
            // A 2 by 2 grid of cards. The lower row moves 1.5 units left to follow the sheet's
            // edges, which widen toward the bottom.
            const QRectF card(21 + col * 25 - row * 1.5, 52 + row * 11, 22, 8);
            p.setPen(Qt::NoPen);
            p.setBrush(cards[row * 2 + col]);
            p.drawRoundedRect(card, 1.5, 1.5);
            p.setBrush(QColor(255, 255, 255, 200));
            // A translucent band across each card, inset 3 units on each side.
            p.drawRect(QRectF(card.left() + 3, card.top() + 3, card.width() - 6, 2));
        }
    }
    return picture;
}

QPixmap voucherStripPicture(int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor cards[] = {QColor(255, 204, 0), QColor(226, 0, 26), QColor(0, 150, 60),
                            QColor(0, 84, 166),  QColor(120, 40, 140), QColor(240, 120, 0)};
    // Leaves a 2 pixel margin above and below, with cards 1.7 times as wide as they are high and 6
    // pixels apart.
    const qreal cardHeight = height - 4;
    const qreal cardWidth = cardHeight * 1.7;
    const qreal step = cardWidth + 6;
    int i = 0;
    // Adds cards while one still fits inside the 2 pixel right margin. With width 200 and height
    // 24, cards are 34 wide on a step of 40, starting at 2, 42, 82, 122 and 162, which gives five
    // cards.
    for (qreal x = 2; x + cardWidth <= width - 2; x += step, ++i) {
        const QRectF card(x, 2, cardWidth, cardHeight);
        // The colours repeat after six cards.
        const QColor colour = cards[i % 6];
        QLinearGradient face(card.topLeft(), card.bottomRight());
        face.setColorAt(0, colour.lighter(130));
        face.setColorAt(1, colour);
        p.setPen(QPen(colour.darker(140), 1));
        p.setBrush(face);
        p.drawRoundedRect(card, 3, 3);
        // The scratch panel and the dashes of a PIN.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 200, 200));
        p.drawRoundedRect(QRectF(card.left() + 4, card.center().y() - 3, card.width() - 8, 6), 2, 2);
        p.setBrush(QColor(255, 255, 255, 220));
        // Splits the card width less 12 into four slots, and each dash is 2 narrower than its
        // slot, which leaves the gaps.
        for (int d = 0; d < 4; ++d)
            p.drawRect(QRectF(card.left() + 6 + d * (card.width() - 12) / 4, card.top() + 3,
                              (card.width() - 12) / 4 - 2, 2));
    }
    return picture;
}

} // namespace printing
