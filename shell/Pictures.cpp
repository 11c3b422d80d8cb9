/*
 * Paints every shell picture with QPainter at run time instead of loading image files. Each
 * function makes a pixmap through blank, paints on it and returns it by value, so each caller gets
 * a picture of its own. The fixed-size ones start on white or a pale fill, the sized icons on
 * transparency, so the icons show whatever the window draws behind them. The navy and gold
 * constants and the three-card mark of drawCards give the pictures one look.
 */
#include "Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace shell::pictures {

namespace {

const QColor kNavy(0x1F, 0x3A, 0x68);
const QColor kGold(0xE8, 0xA3, 0x17);

// The fill is needed because a new QPixmap's contents are undefined; the default fill is
// transparent.
QPixmap blank(int w, int h, const QColor &fill = Qt::transparent)
{
    QPixmap pixmap(w, h);
    pixmap.fill(fill);
    return pixmap;
}

// A stack of three cards, the product's mark.
void drawCards(QPainter &p, const QRectF &box)
{
    const QColor colors[] = {QColor(0xC0, 0x39, 0x2B), QColor(0x27, 0xAE, 0x60), kGold};
    // Each card is 62% of the box, so the three overlap; the remaining 38% is split into two equal
    // steps.
    const qreal w = box.width() * 0.62;
    const qreal h = box.height() * 0.62;
    for (int i = 0; i < 3; ++i) {
        // Cards step right and up: for the splash box of 86 x 76, w is 53.32, so the x step is
        // 16.34 and card 0 sits 28.88 down, card 2 at the top right. Later cards are painted over
        // earlier ones, leaving gold on top.
        QRectF card(box.left() + i * (box.width() - w) / 2, box.top() + (2 - i) * (box.height() - h) / 2, w, h);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(colors[i]);
        p.drawRoundedRect(card, 3, 3);
    }
}

} // namespace

QPixmap splashBackground()
{
    QPixmap pixmap = blank(500, 250, Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs across the full 500 px width but fills only the top 120 px band; the gold
    // rule at 120 closes it.
    QLinearGradient band(0, 0, 500, 0);
    band.setColorAt(0, kNavy);
    band.setColorAt(1, QColor(0x3C, 0x6E, 0xB4));
    p.fillRect(QRect(0, 0, 500, 120), band);
    drawCards(p, QRectF(24, 22, 86, 76));
    p.setPen(Qt::white);
    QFont title(QStringLiteral("Trebuchet MS"), 26, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(128, 24, 360, 48), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Pelno Cardmill"));
    p.setFont(QFont(QStringLiteral("Trebuchet MS"), 11));
    p.drawText(QRect(130, 72, 360, 28), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Recharge card printing  -  version 3.2"));
    p.fillRect(QRect(0, 120, 500, 4), kGold);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setFont(QFont(QStringLiteral("Verdana"), 7));
    p.drawText(QRect(0, 226, 492, 20), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Pelno Software"));
    return pixmap;
}

QPixmap productLogo()
{
    QPixmap pixmap = blank(318, 70, Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawCards(p, QRectF(4, 4, 60, 56));
    p.setPen(kNavy);
    p.setFont(QFont(QStringLiteral("Trebuchet MS"), 20, QFont::Bold));
    p.drawText(QRect(76, 0, 240, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Pelno Cardmill"));
    p.fillRect(QRect(78, 44, 220, 3), kGold);
    return pixmap;
}

QPixmap banner(int width, int height, const QString &title)
{
    QPixmap pixmap = blank(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, width, height);
    band.setColorAt(0, kNavy);
    band.setColorAt(1, QColor(0x3C, 0x6E, 0xB4));
    p.fillRect(pixmap.rect(), band);
    p.fillRect(QRect(0, height - 3, width, 3), kGold);
    // The cards take 0.8 of the height as their width; the title starts 22 px right of that, 12 px
    // past the cards' right edge at 10 + 0.8h. For a height of 40 the cards end at 42 and the text
    // starts at 54.
    drawCards(p, QRectF(10, height * 0.15, height * 0.8, height * 0.7));
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Trebuchet MS"), 14, QFont::Bold));
    p.drawText(QRect(int(height * 0.8) + 22, 0, width, height), Qt::AlignLeft | Qt::AlignVCenter, title);
    return pixmap;
}

QPixmap keyIcon(int size)
{
    QPixmap pixmap = blank(size, size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), s * 0.09));
    p.setBrush(Qt::NoBrush);
    // Qt angles are in sixteenths of a degree: 0 to 180 * 16 is the upper half-ellipse, the
    // shackle over the body.
    p.drawArc(QRectF(s * 0.28, s * 0.08, s * 0.44, s * 0.5), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    p.drawRoundedRect(QRectF(s * 0.18, s * 0.38, s * 0.64, s * 0.54), s * 0.08, s * 0.08);
    p.setBrush(kNavy);
    // The keyhole is a round head with a narrow slot below it, both in navy on the gold body.
    p.drawEllipse(QRectF(s * 0.43, s * 0.52, s * 0.14, s * 0.14));
    p.drawRect(QRectF(s * 0.47, s * 0.6, s * 0.06, s * 0.18));
    return pixmap;
}

QPixmap signInIcon(int size)
{
    QPixmap pixmap = blank(size, size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x27, 0xAE, 0x60));
    // The disc is inset by one pixel so its antialiased edge stays inside the pixmap.
    p.drawEllipse(QRectF(1, 1, s - 2, s - 2));
    QPainterPath arrow;
    arrow.moveTo(s * 0.25, s * 0.42);
    arrow.lineTo(s * 0.52, s * 0.42);
    arrow.lineTo(s * 0.52, s * 0.25);
    arrow.lineTo(s * 0.8, s * 0.5);
    arrow.lineTo(s * 0.52, s * 0.75);
    arrow.lineTo(s * 0.52, s * 0.58);
    arrow.lineTo(s * 0.25, s * 0.58);
    arrow.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    return pixmap;
}

QPixmap closeIcon(int size)
{
    QPixmap pixmap = blank(size, size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC0, 0x39, 0x2B));
    p.drawEllipse(QRectF(1, 1, s - 2, s - 2));
    p.setPen(QPen(Qt::white, s * 0.12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
    p.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
    return pixmap;
}

QPixmap userIcon(int size)
{
    QPixmap pixmap = blank(size, size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3C, 0x6E, 0xB4));
    p.drawEllipse(QRectF(s * 0.3, s * 0.06, s * 0.4, s * 0.4));
    // This is the upper half of an ellipse spanning 0.5 to 1.4 of the size, so its flat chord lies
    // at 0.95 and forms the shoulders; nothing is drawn past the bottom.
    p.drawChord(QRectF(s * 0.1, s * 0.5, s * 0.8, s * 0.9), 0, 180 * 16);
    return pixmap;
}

QPixmap companyIcon(int size)
{
    QPixmap pixmap = blank(size, size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(kNavy);
    p.drawRect(QRectF(s * 0.2, s * 0.2, s * 0.6, s * 0.75));
    p.setBrush(kGold);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col)
            p.drawRect(QRectF(s * (0.3 + col * 0.25), s * (0.3 + row * 0.18), s * 0.14, s * 0.1));
    return pixmap;
}

QPixmap aboutLogo()
{
    QPixmap pixmap = blank(78, 45, Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawCards(p, QRectF(2, 2, 44, 41));
    p.setPen(kNavy);
    p.setFont(QFont(QStringLiteral("Tahoma"), 12, QFont::Bold));
    p.drawText(QRect(46, 0, 32, 45), Qt::AlignCenter, QStringLiteral("PS"));
    return pixmap;
}

QPixmap aboutStrip(int width, int height)
{
    QPixmap pixmap = blank(width, height);
    QPainter p(&pixmap);
    QLinearGradient band(0, 0, width, 0);
    band.setColorAt(0, kNavy);
    // Three stops: navy to blue across the first 70% of the width, then blue to gold.
    band.setColorAt(0.7, QColor(0x3C, 0x6E, 0xB4));
    band.setColorAt(1, kGold);
    p.fillRect(pixmap.rect(), band);
    return pixmap;
}

QPixmap aboutBanner()
{
    QPixmap pixmap = blank(298, 77, QColor(0xF4, 0xF4, 0xF0));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(kNavy);
    p.setFont(QFont(QStringLiteral("Trebuchet MS"), 16, QFont::Bold));
    p.drawText(QRect(0, 4, 298, 40), Qt::AlignCenter, QStringLiteral("Pelno Cardmill 3.2"));
    return pixmap;
}

} // namespace shell::pictures
