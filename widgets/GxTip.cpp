/*
 * Builds and shows a frameless tooltip window. layout() measures the title, icon and wrapped text,
 * places them in a body rectangle, adds a stem for balloons and sizes the window with room for the
 * shadow. popUp() picks the screen, chooses above or below, lays out again so the stem points at
 * the given spot, grabs the screen behind the tip and starts the hide timer. paintTip() draws the
 * same picture for the window and for render(). The soft shadow appears only when the grab
 * succeeded; otherwise a mask cuts the window to the outline.
 */
#include "GxTip.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>

#include <algorithm>

namespace gx {

namespace {

constexpr int Shadow = 3;      // the drop shadow's offset, right and down
constexpr int StemHeight = 13; // the balloon's stem
constexpr int StemWidth = 14;
constexpr int Radius = 7;      // the balloon's corners
constexpr int StemGap = 2;     // between the point and the stem's tip
constexpr int IconSize = 16;
constexpr int IconGap = 6;
constexpr int TitleGap = 4;

const QColor Border(118, 118, 118);

QColor infoText()
{
    return toQColor(sysRef(23));
}

// The title icons, drawn here: a blue disc with an "i", a yellow triangle
// with an "!", a red disc with a cross.
void paintIcon(QPainter &p, const QRect &r, int icon)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel inset keeps the antialiased edges inside the icon's box.
    const QRectF box = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    QFont mark = p.font();
    mark.setBold(true);
    mark.setPixelSize(12);
    p.setFont(mark);
    switch (icon) {
    case 1:
        p.setPen(QColor(16, 76, 164));
        p.setBrush(QColor(38, 112, 218));
        p.drawEllipse(box);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("i"));
        break;
    case 2: {
        QPolygonF triangle;
        triangle << QPointF(box.center().x(), box.top()) << box.bottomRight() << box.bottomLeft();
        p.setPen(QColor(160, 120, 0));
        p.setBrush(QColor(250, 200, 30));
        p.drawPolygon(triangle);
        p.setPen(Qt::black);
        p.drawText(r.adjusted(0, 3, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    case 3: {
        p.setPen(QColor(150, 20, 20));
        p.setBrush(QColor(214, 40, 40));
        p.drawEllipse(box);
        QPen cross(Qt::white);
        cross.setWidthF(2.0);
        p.setPen(cross);
        const QRectF c = box.adjusted(4.5, 4.5, -4.5, -4.5);
        p.drawLine(c.topLeft(), c.bottomRight());
        p.drawLine(c.topRight(), c.bottomLeft());
        break;
    }
    default:
        break;
    }
    p.restore();
}

} // namespace

TipWindow::TipWindow(const TipSpec &spec, QWidget *owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput)
    , m_spec(spec)
{
    // The tip shows without taking focus and lets mouse events pass through, so pointer and
    // keyboard input stay with the button.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setLayoutDirection(spec.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    // This first layout sizes the hidden window with the stem on top. For right-to-left, -1 places
    // the stem near the right end; popUp lays out again.
    layout(true, spec.rightToLeft ? -1 : 0);
}

int TipWindow::showTime()
{
    // Ten double-click times, as long as a system tip stays.
    return 10 * QApplication::doubleClickInterval();
}

QColor TipWindow::background() const
{
    // A zero colour, or one that toQColor cannot make valid, falls back to the system's tooltip
    // background.
    const QColor own = toQColor(m_spec.backColor);
    if (m_spec.backColor != 0 && own.isValid())
        return own;
    return toQColor(sysRef(SysInfoBk));
}

void TipWindow::layout(bool stemOnTop, int stemX)
{
    const QFontMetrics fm(m_spec.font);
    QFont bold = m_spec.font;
    bold.setBold(true);
    const QFontMetrics fmBold(bold);

    // The text wraps at the maximum width; a single longer word stays whole.
    const QRect text = m_spec.text.isEmpty()
                           ? QRect()
                           : fm.boundingRect(QRect(0, 0, TipMaxWidth, 1 << 20),
                                             int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), m_spec.text);
    const bool hasTitle = !m_spec.title.isEmpty();
    const bool hasIcon = hasTitle && m_spec.icon >= 1 && m_spec.icon <= 3;
    const int titleTextWidth = hasTitle ? fmBold.horizontalAdvance(m_spec.title) : 0;
    const int titleWidth = titleTextWidth + (hasIcon ? IconSize + IconGap : 0);
    const int titleHeight = hasTitle ? std::max(hasIcon ? IconSize : 0, fmBold.height()) : 0;

    // Example: a balloon with a 100 by 30 text and no title gets pad 9, a 118 by 48 body, and a
    // 121 by 64 window once the stem and shadow are added.
    const int pad = (m_spec.balloon ? 8 : 3) + 1; // padding and the border
    const int contentWidth = std::max(text.width(), titleWidth);
    const int contentHeight = titleHeight + (hasTitle && !text.isEmpty() ? TitleGap : 0) + text.height();
    const int bodyWidth = contentWidth + 2 * pad;
    const int bodyHeight = contentHeight + 2 * pad;
    const int stem = m_spec.balloon ? StemHeight : 0;

    m_stemOnTop = stemOnTop;
    // Only a balloon with the stem on top moves the body down by the stem; the total height is the
    // same either way.
    const int bodyTop = (m_spec.balloon && stemOnTop) ? stem : 0;
    m_body = QRect(0, bodyTop, bodyWidth, bodyHeight);
    const bool rtl = m_spec.rightToLeft;
    const int left = pad;
    const int right = bodyWidth - pad;
    int y = bodyTop + pad;
    if (hasTitle) {
        if (hasIcon)
            m_iconRect = rtl ? QRect(right - IconSize, y + (titleHeight - IconSize) / 2, IconSize, IconSize)
                             : QRect(left, y + (titleHeight - IconSize) / 2, IconSize, IconSize);
        else
            m_iconRect = QRect();
        const int titleLeft = rtl ? right - titleWidth : left + (hasIcon ? IconSize + IconGap : 0);
        m_titleRect = QRect(titleLeft, y, titleTextWidth, titleHeight);
        y += titleHeight + (text.isEmpty() ? 0 : TitleGap);
    } else {
        m_titleRect = QRect();
        m_iconRect = QRect();
    }
    m_textRect = QRect(rtl ? right - text.width() : left, y, text.width(), text.height());

    // The stem stays clear of the rounded corners.
    if (stemX < 0)
        stemX = bodyWidth - 16;
    // Example: a 118-wide left-to-right body allows stem x from 7 to 97, so the triangle, which
    // runs 14 pixels right of m_stemX, ends before the right corner. min and max keep the clamp
    // valid when the body is too narrow for that range.
    const int lowest = Radius + (rtl ? StemWidth : 0);
    const int highest = bodyWidth - Radius - (rtl ? 0 : StemWidth);
    m_stemX = std::clamp(stemX, std::min(lowest, highest), std::max(lowest, highest));
    resize(bodyWidth + Shadow, bodyHeight + stem + Shadow);
}

QPoint TipWindow::stemTip() const
{
    return QPoint(m_stemX, m_stemOnTop ? 0 : m_body.bottom() + 1 + StemHeight);
}

QPainterPath TipWindow::outline() const
{
    QPainterPath path;
    if (!m_spec.balloon) {
        path.addRect(QRectF(m_body));
        return path;
    }
    path.addRoundedRect(QRectF(m_body), Radius, Radius);
    const int edge = m_stemOnTop ? m_body.top() : m_body.bottom() + 1;
    const int tip = stemTip().y();
    // The stem's second base corner lies toward the body's inside: right of the point for
    // left-to-right, left of it for right-to-left.
    const int other = m_spec.rightToLeft ? m_stemX - StemWidth : m_stemX + StemWidth;
    QPainterPath stem;
    // One side of the stem runs straight from the point; the base sits one
    // pixel inside the body so that the two join.
    const int inside = m_stemOnTop ? 1 : -1;
    stem.moveTo(m_stemX, edge + inside);
    stem.lineTo(m_stemX, tip);
    stem.lineTo(other, edge + inside);
    stem.closeSubpath();
    // The union makes body and stem a single shape, so the border runs around both without a seam.
    return path.united(stem).simplified();
}

void TipWindow::paintTip(QPainter &p) const
{
    // smooth is true only when popUp grabbed what lies behind the tip. The grab is painted first,
    // and the shadow and antialiased edges blend over it.
    const bool smooth = !m_behind.isNull();
    if (smooth) {
        p.drawPixmap(0, 0, m_behind);
        // A soft shadow: three darkening layers, each one pixel further.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        for (int d = 1; d <= Shadow; ++d)
            p.fillPath(outline().translated(d, d), QColor(0, 0, 0, 28));
    }
    p.setRenderHint(QPainter::Antialiasing, smooth && m_spec.balloon);
    const QPainterPath shape = outline();
    p.fillPath(shape, background());
    p.setPen(Border);
    p.setBrush(Qt::NoBrush);
    if (m_spec.balloon)
        p.drawPath(shape.translated(0.5, 0.5));
    else
        p.drawRect(m_body.adjusted(0, 0, -1, -1));
    p.setRenderHint(QPainter::Antialiasing, false);

    const int align = int(m_spec.rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    if (!m_iconRect.isNull())
        paintIcon(p, m_iconRect, m_spec.icon);
    p.setPen(infoText());
    if (!m_titleRect.isNull()) {
        QFont bold = m_spec.font;
        bold.setBold(true);
        p.setFont(bold);
        p.drawText(m_titleRect, align | int(Qt::AlignVCenter), m_spec.title);
    }
    p.setFont(m_spec.font);
    p.drawText(m_textRect, align | int(Qt::AlignTop | Qt::TextWordWrap), m_spec.text);
}

QImage TipWindow::render() const
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paintTip(p);
    return image;
}

void TipWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintTip(p);
}

void TipWindow::popUp(const QPoint &globalPos)
{
    QScreen *screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // When there is no screen at all, a 4000-pixel square around the point serves as the area, so
    // the clamps still have bounds.
    const QRect area = screen ? screen->availableGeometry() : QRect(globalPos - QPoint(2000, 2000), QSize(4000, 4000));
    QPoint at;
    if (m_spec.balloon) {
        // The stem's tip at the point, the balloon below it, or above when
        // there is no room below. The point itself stays just outside the
        // tip, so that the pointer never finds itself over it.
        const int fullHeight = height();
        const bool below = globalPos.y() + fullHeight <= area.bottom() + 1;
        // The stem is wanted 16 pixels from the left, or from the right for right-to-left. x is
        // then clamped onto the area, and layout moves the stem to where the point really is.
        // Example: point (500, 300), left-to-right, room below: x = 484, stem at 16, stemTip (16,
        // 0), window at (484, 302).
        const int wanted = m_spec.rightToLeft ? m_body.width() - 16 : 16;
        int x = globalPos.x() - wanted;
        // max keeps the clamp valid when the tip is wider than the area; the left edge then wins.
        x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - width()));
        layout(below, globalPos.x() - x);
        at = globalPos - stemTip() + QPoint(0, below ? StemGap : -StemGap);
    } else {
        // Below the pointer, or above it when there is no room below.
        at = QPoint(globalPos.x(), globalPos.y() + 20);
        // The window sits 20 pixels below the point. If that would cross the area's bottom, it
        // goes above the point instead, 2 pixels clear.
        if (at.y() + height() > area.bottom() + 1)
            at.setY(globalPos.y() - height() - 2);
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - width())));
    }
    move(at);
    // What the shadow falls on; without it the tip takes its own shape
    // and shows no shadow.
    m_behind = screen ? screen->grabWindow(0, at.x() - screen->geometry().x(), at.y() - screen->geometry().y(),
                                           width(), height())
                      : QPixmap();
    // A grab whose logical size differs from the window's cannot serve as background and is
    // dropped.
    if (!m_behind.isNull() && m_behind.deviceIndependentSize().toSize() != size())
        m_behind = QPixmap();
    if (m_behind.isNull())
        setMask(m_spec.balloon ? QRegion(outline().toFillPolygon().toPolygon()) : QRegion(m_body));
    else
        clearMask();
    show();
    update();
    // Each popUp restarts the timer, so the tip stays for showTime after the latest call.
    m_hideTimer.start(showTime());
}

} // namespace gx
