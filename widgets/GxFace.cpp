#include "GxFace.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace gx {

int roundEven(double v)
{
    return int(std::nearbyint(v));
}

// ---------------------------------------------------------------------------
// Primitives

OleColor Surface::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return -1;
    const QRgb p = m_image.pixel(x, y);
    return rgb(qRed(p), qGreen(p), qBlue(p));
}

void Surface::setPixel(int x, int y, OleColor c)
{
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return;
    m_image.setPixel(x, y, qRgb(red(c), green(c), blue(c)));
}

void Surface::fillSolid(OleColor c, const Box &r)
{
    const int x0 = std::max(r.left, 0);
    const int y0 = std::max(r.top, 0);
    const int x1 = std::min(r.right, m_image.width());
    const int y1 = std::min(r.bottom, m_image.height());
    const QRgb p = qRgb(red(c), green(c), blue(c));
    for (int y = y0; y < y1; ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        for (int x = x0; x < x1; ++x)
            line[x] = p;
    }
}

void Surface::strokeLine(int x1, int y1, int x2, int y2, OleColor c)
{
    // Bresenham from the first point, stopping before the end point.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1;
    int y = y1;
    while (x != x2 || y != y2) {
        setPixel(x, y, c);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Surface::outlineRect(int x, int y, int w, int h, OleColor c)
{
    if (w <= 0 || h <= 0)
        return;
    fillSolid(c, {x, y, x + w, y + 1});
    fillSolid(c, {x, y + h - 1, x + w, y + h});
    fillSolid(c, {x, y, x + 1, y + h});
    fillSolid(c, {x + w - 1, y, x + w, y + h});
}

void Surface::dotCorners(OleColor c)
{
    const int w = m_image.width();
    const int h = m_image.height();
    setPixel(1, 1, c);
    setPixel(1, h - 2, c);
    setPixel(w - 2, 1, c);
    setPixel(w - 2, h - 2, c);
}

void Surface::fillRamp(int x, int y, int w, int h, OleColor start, OleColor end, int direction)
{
    if (w <= 0 || h <= 0)
        return;
    start &= 0xFFFFFF;
    end &= 0xFFFFFF;
    const int s[3] = {red(start), green(start), blue(start)};
    const int e[3] = {red(end), green(end), blue(end)};
    int n;
    if (direction == 0)
        n = w - 1;
    else if (direction == 1)
        n = h - 1;
    else
        n = w + h - 2;
    std::vector<QRgb> ramp(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        int ch[3];
        for (int k = 0; k < 3; ++k)
            ch[k] = n == 0 ? s[k] / 2 + e[k] / 2 : s[k] + (e[k] - s[k]) * i / n;
        ramp[size_t(i)] = qRgb(ch[0], ch[1], ch[2]);
    }
    for (int r = 0; r < h; ++r) {
        const int py = y + r;
        if (py < 0 || py >= m_image.height())
            continue;
        auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(py));
        for (int k = 0; k < w; ++k) {
            const int px = x + k;
            if (px < 0 || px >= m_image.width())
                continue;
            QRgb p;
            switch (direction) {
            case 0: p = ramp[size_t(k)]; break;
            case 1: p = ramp[size_t(r)]; break;
            case 2: p = ramp[size_t(r + k)]; break;
            case 3: p = ramp[size_t((h - 1 - r) + k)]; break;
            default: p = qRgb(0, 0, 0); break;
            }
            line[px] = p;
        }
    }
}

void Surface::focusRect(const Box &r)
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    auto invert = [this](int x, int y) {
        // A checkerboard of inverted pixels, aligned to the face's origin.
        if (((x + y) & 1) != 0)
            return;
        if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
            return;
        m_image.setPixel(x, y, m_image.pixel(x, y) ^ 0x00FFFFFFu);
    };
    for (int x = r.left; x < r.right; ++x) {
        invert(x, r.top);
        if (r.bottom - 1 != r.top)
            invert(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        invert(r.left, y);
        if (r.right - 1 != r.left)
            invert(r.right - 1, y);
    }
}

// ---------------------------------------------------------------------------
// Layout

int captionBoxWidth(const LayoutInput &in)
{
    int k = 8;
    if (in.dropDown)
        k = (in.pictureAlign == 2 || in.pictureAlign == 3) ? 24 : 16;
    return in.faceWidth - k;
}

ContentLayout layoutContent(const LayoutInput &in)
{
    ContentLayout out;
    const int W = in.faceWidth;
    const int H = in.faceHeight;
    const int tw = in.textWidth;
    const int th = in.textHeight;
    const int pw = in.pictureWidth;
    const int ph = in.pictureHeight;
    out.captionBox = {0, 0, captionBoxWidth(in), H};

    Box R{0, 0, tw, th};
    switch (in.captionAlign) {
    case 0:
        R = R.moved(2, (H - th) / 2);
        break;
    case 1:
        R = R.moved((W - tw + pw) / 2, (H - th) / 2);
        if (in.dropDown)
            R = R.moved(-8, 0);
        if (in.pictureAlign >= 5 && in.pictureAlign <= 8)
            R = R.moved(-(pw / 2), 0);
        break;
    case 2:
        R = R.moved(W - tw - 4, (H - th) / 2);
        break;
    default:
        break;
    }
    if (in.hasPicture) {
        switch (in.pictureAlign) {
        case 0:
        case 1:
            if (in.captionAlign != 1 && R.left < pw + 4) {
                R.left = pw + 4;
                R.right = R.right + pw + 4;
            }
            break;
        case 2:
        case 3:
            if (R.right > W - pw - 4) {
                R.right = W - pw - 4;
                R.left = R.left - pw - 4;
            }
            if (in.captionAlign == 1)
                R = R.moved(-12, 0);
            break;
        case 4:
            if (in.captionAlign == 1)
                R = R.moved(-16, 0);
            break;
        case 5:
        case 6:
            R = R.moved(0, ph / 2);
            break;
        case 7:
        case 8:
            R = R.moved(0, -(ph / 2));
            break;
        default:
            break;
        }
    }
    if (in.captionAlign == 2 && in.dropDown)
        R = R.moved(-16, 0);
    if (in.buttonStyle == 13) {
        R.left = std::max(R.left, 4);
        R.top = std::max(R.top, 4);
        R.right = std::min(R.right, in.scaleWidth - 4);
        R.bottom = std::min(R.bottom, in.scaleHeight - 4);
    }
    out.caption = R;

    // The picture's place.
    out.picture = in.lastPictureRect;
    if (in.hasPicture) {
        const Box &C = R;
        int left = in.lastPictureRect.left;
        int top = in.lastPictureRect.top;
        if (in.captionBlank || in.pictureAlign == 4) {
            left = (W - pw) / 2;
            top = (H - ph) / 2;
            if (in.dropDown)
                left -= 8;
        } else {
            switch (in.pictureAlign) {
            case 0:
                left = 3;
                top = (H - ph) / 2;
                break;
            case 1:
                left = C.left - pw - 4;
                top = (H - ph) / 2;
                break;
            case 2:
            case 3:
                left = in.pictureAlign == 2 ? W - pw - 3 : C.right + 4;
                top = (H - ph) / 2;
                if (in.dropDown)
                    left -= 16;
                left = std::max(left, C.right + 2);
                break;
            case 5:
                left = (W - pw) / 2;
                top = 4;
                break;
            case 6:
                left = (W - pw) / 2;
                top = C.top - ph - 2;
                break;
            case 7:
                left = (W - pw) / 2;
                top = H - ph - 4;
                break;
            case 8:
                left = (W - pw) / 2;
                top = C.bottom + 2;
                break;
            default:
                break;
            }
            if (in.pictureAlign >= 5 && in.pictureAlign <= 8 && in.dropDown)
                left -= 8;
        }
        out.picture = {left, top, left + pw, top + ph};
    }
    if (in.hasGlyph)
        out.glyph = {W - 15, roundEven(H / 2.0 - 7), W, roundEven(H / 2.0 + 8)};
    return out;
}

// ---------------------------------------------------------------------------
// Face painting

namespace {

constexpr OleColor White = 0xFFFFFF;

class FaceJob {
public:
    FaceJob(QImage &image, const FaceSpec &spec, const Box &lastPictureRect)
        : s(image), f(spec), lastPicture(lastPictureRect), W(image.width()), H(image.height())
    {
        B = resolveOleColor(f.backColor);
        m = roundEven(H / 2.0);
        F = f.parentActive && (f.hasFocus || f.isDefault);
    }

    FaceResult run()
    {
        // Clear to the surface's background colour: the system face colour.
        s.fillSolid(resolveOleColor(sysRef(SysBtnFace)), {0, 0, W, H});
        switch (f.buttonStyle) {
        case 3: paintFace3(); break;
        case 9: paintFace9(); break;
        case 0: case 1: case 2: case 4: case 5: case 6: case 7: case 8: case 10: case 11: case 12: case 13:
            paintFace2(); // style 2, and the face of the styles yet without a painter of their own
            break;
        default:
            break; // no such style: the cleared surface only
        }
        return result;
    }

private:
    OleColor N(OleColor c, float a) const { return nudgeColor(c, a); }
    void applyShape() { result.shapeApplied = true; }
    void focusRect(const Box &r)
    {
        if (F && f.showFocusRect)
            s.focusRect(r);
    }
    void paintFace2();
    void paintFace3();
    void paintFace9();
    void paintContent();
    void paintCaptionAt(QPainter &p, const Box &r, OleColor color, int dx, int dy);
    void paintPicture(QPainter &p, const QImage &picture, const Box &r, OleColor silhouette);

    Surface s;
    const FaceSpec &f;
    Box lastPicture;
    FaceResult result;
    int W;
    int H;
    OleColor B;
    int m;
    bool F;
};

void FaceJob::paintFace2()
{
    const OleColor K = f.colorScheme == 1 ? 0x066237 : 0x743C00;
    if (!f.enabled) {
        applyShape();
        s.fillSolid(meanColor(resolveOleColor(sysRef(SysBtnFace)), N(B, 0.1f)), {0, 0, W, H});
        paintContent();
        s.outlineRect(0, 0, W, H, N(B, -0.1f));
        s.dotCorners(N(B, -0.1f));
        return;
    }
    auto background = [&] {
        if (f.colorScheme == 2) {
            s.fillRamp(0, 0, W, m, N(B, 0.22f), B, 1);
            s.fillRamp(0, m, W, m, N(B, -0.01f), N(B, -0.15f), 1);
        } else {
            s.fillRamp(0, 0, W, H, N(B, 0.07f), B, 1);
            s.fillRamp(0, 0, W, 4, N(B, 0.1f), N(B, 0.08f), 1);
        }
    };
    if (f.state == 1) {
        background();
        paintContent();
        s.strokeLine(1, 2, W - 2, 2, 0x89D8FD);
        s.strokeLine(1, 1, W - 2, 1, 0xCFF0FF);
        s.strokeLine(1, 1, 1, H - 2, 0x49BDF9);
        s.strokeLine(W - 2, 2, W - 2, H - 2, 0x49BDF9);
        s.strokeLine(2, 2, 2, H - 3, 0x7AD2FC);
        s.strokeLine(W - 3, 3, W - 3, H - 3, 0x7AD2FC);
        s.strokeLine(2, H - 3, W - 2, H - 3, 0x30B3F8);
        s.strokeLine(2, H - 2, W - 2, H - 2, 0x0097E5);
        focusRect({2, 2, W - 2, H - 2});
        s.outlineRect(0, 0, W, H, K);
        s.dotCorners(N(K, 0.3f));
        return;
    }
    if (f.state == 2) {
        if (f.colorScheme == 2) {
            s.fillRamp(0, 0, W, H - 6, N(B, -0.2f), N(B, 0.05f), 1);
            s.fillRamp(0, H - 6, W, H - 1, N(B, 0.08f), White, 1);
            paintContent();
            s.outlineRect(1, 1, W - 2, H - 2, White);
        } else {
            s.fillSolid(N(B, -0.05f), {0, 0, W, H});
            paintContent();
            s.strokeLine(1, 1, W - 2, 1, N(B, -0.16f));
            s.strokeLine(1, 2, W - 2, 2, N(B, -0.1f));
            s.strokeLine(1, H - 2, W - 2, H - 2, N(B, 0.01f));
            s.strokeLine(1, 1, 1, H - 2, N(B, -0.16f));
            s.strokeLine(2, 2, 2, H - 2, N(B, -0.1f));
            s.strokeLine(W - 2, 2, W - 2, H - 2, N(B, 0.04f));
        }
        focusRect({2, 2, W - 2, H - 2});
        s.outlineRect(0, 0, W, H, K);
        s.dotCorners(N(K, 0.3f));
        return;
    }
    // Normal (state 0, and any other value).
    applyShape();
    background();
    paintContent();
    if (f.colorScheme == 2) {
        s.strokeLine(W - 2, 2, W - 2, H - 2, White);
        s.strokeLine(1, 1, 1, H - 2, White);
    } else {
        s.strokeLine(1, H - 2, W - 2, H - 2, N(B, -0.09f));
        s.strokeLine(1, H - 3, W - 2, H - 3, N(B, -0.05f));
        s.strokeLine(1, H - 4, W - 2, H - 4, N(B, -0.01f));
        s.strokeLine(W - 2, 2, W - 2, H - 2, N(B, -0.08f));
        s.strokeLine(1, 1, 1, H - 2, meanColor(White, B));
    }
    if (F) {
        // The focus highlight; each row gives the colours of schemes
        // 0 (and 3 and others), 1 and 2.
        struct Line {
            int x1, y1, x2, y2;
            OleColor c[3];
        };
        const Line lines[] = {
            {1, 2, W - 2, 2, {0xF6D4BC, 0x8FD1C2, 0xF6D4BC}},
            {1, 1, W - 2, 1, {0xFFE7CE, 0x80CBB1, 0xFFE7CE}},
            {1, 1, 1, H - 2, {0xE6AF8E, 0x68C8A0, 0xE6AF8E}},
            {W - 2, 2, W - 2, H - 2, {0xE6AF8E, 0x68C8A0, 0xE6AF8E}},
            {2, 2, 2, H - 3, {0xF4D1B8, 0x68C8A0, 0xFFFFFF}},
            {W - 3, 3, W - 3, H - 3, {0xF4D1B8, 0x68C8A0, 0xFFFFFF}},
            {2, H - 3, W - 2, H - 3, {0xE4AD89, 0x68C8A0, 0xE4AD89}},
            {2, H - 2, W - 2, H - 2, {0xEE8269, 0x66A7A8, 0xEE8269}},
        };
        const int column = (f.colorScheme == 1 || f.colorScheme == 2) ? f.colorScheme : 0;
        for (const Line &l : lines)
            s.strokeLine(l.x1, l.y1, l.x2, l.y2, l.c[column]);
    }
    focusRect({2, 2, W - 2, H - 2});
    s.outlineRect(0, 0, W, H, K);
    s.dotCorners(N(K, 0.3f));
}

void FaceJob::paintFace3()
{
    const int n = roundEven(H / 2.0 - 1);
    const bool focus3 = f.parentActive && f.hasFocus && f.showFocusRect;
    const Box inner{2, 2, W - 2, H - 2};
    if (!f.enabled) {
        applyShape();
        s.fillSolid(N(B, 0.03f), {0, 0, W, H});
        paintContent();
        s.outlineRect(0, 0, W, H, N(B, -0.25f));
        s.outlineRect(1, 1, W - 2, H - 2, N(B, 0.25f));
        s.dotCorners(N(B, -0.03f));
        return;
    }
    if (f.state == 1) {
        s.fillRamp(1, 1, W - 2, m, 0xFFF7E4, 0xFFF3DA, 1);
        s.fillRamp(1, m, W - 2, H - 2, 0xFFE9C1, 0xFDE1AE, 1);
        s.fillRamp(1, 3, 5, m - 2, 0xFFEECD, 0xFFF7E4, 0);
        s.fillRamp(1, m, 5, n, 0xFAD68F, N(0xFDE1AC, 0.01f), 0);
        s.fillRamp(W - 6, 3, 5, m - 2, 0xFFF7E4, 0xFFEECD, 0);
        s.fillRamp(W - 6, m, 5, n, N(0xFDE1AC, 0.01f), 0xFAD68F, 0);
        paintContent();
        s.outlineRect(0, 0, W, H, 0xA77532);
        s.outlineRect(1, 1, W - 2, H - 2, White);
        if (focus3)
            s.focusRect(inner);
        s.dotCorners(0xBE965F);
        return;
    }
    if (f.state == 2) {
        s.fillRamp(1, 1, W - 1, H, 0xF6E4C2, 0xF6E4C2, 1);
        s.fillRamp(1, m, W - 2, H - 2, 0xF0D29A, 0xF0D29A, 1);
        s.outlineRect(0, 0, W, H, 0x5C411D);
        s.strokeLine(1, 1, W - 1, 1, 0xB39C71);
        s.strokeLine(1, 2, W - 1, 2, 0xD6C6A9);
        s.strokeLine(1, 3, W - 1, 3, 0xECD9B9);
        s.strokeLine(1, 1, 1, n, 0xCFB073);
        s.strokeLine(1, m, 1, n, 0xC5912B);
        s.fillRamp(1, 3, 5, m - 2, N(0xE6C891, 0.02f), N(0xF6E4C2, -0.01f), 0);
        s.fillRamp(1, m, 5, n, N(0xDCAB4E, 0.02f), N(0xF0D29A, -0.01f), 0);
        s.fillRamp(W - 6, 3, 5, m - 2, N(0xF6E4C2, -0.01f), N(0xE6C891, 0.02f), 0);
        s.fillRamp(W - 6, m, 5, n, N(0xF0D29A, -0.01f), N(0xDCAB4E, 0.02f), 0);
        paintContent();
        if (focus3)
            s.focusRect(inner);
        s.dotCorners(0xBE965F);
        return;
    }
    applyShape();
    s.fillRamp(1, 1, W - 1, H, N(B, 0.05f), B, 1);
    s.fillRamp(1, m, W - 2, H - 2, N(B, -0.02f), N(B, -0.15f), 1);
    paintContent();
    s.outlineRect(0, 0, W, H, 0x707070);
    s.outlineRect(1, 1, W - 2, H - 2, White);
    if (F) {
        s.outlineRect(0, 0, W, H, 0xA77532);
        s.outlineRect(1, 1, W - 2, H - 2, 0xFBD848);
    }
    if (focus3)
        s.focusRect(inner);
    s.dotCorners(0xBE965F);
}

void FaceJob::paintFace9()
{
    const Box focus{3, 3, W - 3, H - 3};
    if (f.enabled && f.state == 2) {
        s.fillRamp(0, 0, W, m, White, N(B, -0.1f), 1);
        s.fillRamp(0, m, W, H, N(B, -0.1f), N(B, -0.05f), 1);
        paintContent();
        s.outlineRect(1, 1, W - 2, H, White);
        s.outlineRect(0, 0, W, H, N(B, -0.23f));
        s.dotCorners(N(B, -0.1f));
        s.strokeLine(2, H - 1, W - 2, H - 1, N(B, -0.4f));
        s.dotCorners(N(B, 0.05f));
        focusRect(focus);
        return;
    }
    // Normal; the hot face is the same without re-applying the shape, and a
    // disabled button always shows the normal face.
    if (!f.enabled || f.state != 1)
        applyShape();
    s.fillRamp(0, 0, W, m, White, B, 1);
    s.fillRamp(0, m, W, H, B, B, 1);
    paintContent();
    s.outlineRect(1, 1, W - 2, H, White);
    s.outlineRect(0, 0, W, H, N(B, -0.2f));
    s.strokeLine(2, H - 1, W - 2, H - 1, N(B, -0.25f));
    s.dotCorners(N(B, 0.05f));
    focusRect(focus);
}

void FaceJob::paintCaptionAt(QPainter &p, const Box &r, OleColor color, int dx, int dy)
{
    const Box b = r.moved(dx, dy);
    p.setPen(toQColor(color));
    p.drawText(QRect(b.left, b.top, b.width(), b.height()),
               int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic), f.caption);
}

void FaceJob::paintPicture(QPainter &p, const QImage &picture, const Box &r, OleColor silhouette)
{
    if (picture.isNull())
        return;
    QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb mask = qRgb(red(f.maskColor), green(f.maskColor), blue(f.maskColor));
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (f.useMaskColor && (line[x] & 0xFFFFFFu) == (mask & 0xFFFFFFu))
                line[x] = 0;
            else if (silhouette >= 0 && qAlpha(line[x]) != 0)
                line[x] = qRgba(red(silhouette), green(silhouette), blue(silhouette), qAlpha(line[x]));
        }
    }
    p.drawImage(r.left, r.top, img);
}

void FaceJob::paintContent()
{
    const int style = f.buttonStyle;
    const bool dropDown = f.dropDownSymbol != 0 || f.dropDownSeparator;
    const bool checked = f.mode != 0 && f.value;

    QImage current;
    if (f.state == 2 || checked)
        current = !f.pictureDown.isNull() ? f.pictureDown : !f.pictureHot.isNull() ? f.pictureHot : f.pictureNormal;
    else if (f.state == 1)
        current = !f.pictureHot.isNull() ? f.pictureHot : f.pictureNormal;
    else
        current = f.pictureNormal;

    LayoutInput in;
    in.faceWidth = W;
    in.faceHeight = H;
    in.pictureWidth = current.width();
    in.pictureHeight = current.height();
    in.hasPicture = !f.pictureNormal.isNull();
    in.captionBlank = f.caption.trimmed().isEmpty();
    in.captionAlign = f.captionAlign;
    in.pictureAlign = f.pictureAlign;
    in.buttonStyle = style;
    in.scaleWidth = W;
    in.scaleHeight = H;
    in.dropDown = dropDown;
    in.hasGlyph = f.dropDownSymbol != 0;
    in.lastPictureRect = lastPicture;

    {
        const QFontMetrics fm(f.font, &s.image());
        const int boxWidth = std::max(captionBoxWidth(in), 1);
        const QRect measured = fm.boundingRect(QRect(0, 0, boxWidth, 1 << 20),
                                               int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic),
                                               f.caption);
        in.textWidth = f.caption.isEmpty() ? 0 : measured.width();
        in.textHeight = f.caption.isEmpty() ? 0 : measured.height();
    }
    ContentLayout layout = layoutContent(in);

    if (f.dropDownSeparator && W - 8 > layout.caption.right) {
        OleColor c = s.pixel(7, 7);
        s.strokeLine(W - 16, 3, W - 16, H - 3, N(c, -0.1f));
        c = s.pixel(7, 7);
        s.strokeLine(W - 15, 3, W - 15, H - 3, N(c, 0.1f));
    }
    if (f.state == 2) {
        switch (style) {
        case 0: case 1: case 5: case 6: case 7: case 10: case 11: case 12:
            layout.caption = layout.caption.moved(1, 1);
            layout.picture = layout.picture.moved(1, 1);
            layout.glyph = layout.glyph.moved(1, 1);
            break;
        default:
            break;
        }
    }
    result.layout = layout;

    QPainter p(&s.image());
    p.setFont(f.font);
    p.setLayoutDirection(f.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    if (f.picturePushOnHover && f.state == 1) {
        paintPicture(p, current, layout.picture, 0xC0C0C0);
        paintPicture(p, current, layout.picture.moved(-2, -2), -1);
    } else {
        if (f.pictureShadow)
            paintPicture(p, current, layout.picture.moved(2, 2), N(resolveOleColor(f.backColor), -0.25f));
        paintPicture(p, current, layout.picture, -1);
    }

    const OleColor grey = resolveOleColor(sysRef(SysGrayText));
    const OleColor plain = f.enabled ? resolveOleColor(f.foreColor) : grey;
    if (f.captionEffects != 0) {
        const OleColor b = resolveOleColor(f.backColor);
        const int around[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        switch (f.captionEffects) {
        case 1:
            paintCaptionAt(p, layout.caption, N(b, 0.14f), -1, -1);
            break;
        case 2:
            paintCaptionAt(p, layout.caption, N(b, 0.14f), 1, 1);
            break;
        case 3:
            paintCaptionAt(p, layout.caption, 0xC0C0C0, 1, 1);
            break;
        case 4:
        case 5:
            for (const auto &d : around)
                paintCaptionAt(p, layout.caption, N(b, f.captionEffects == 4 ? 0.1f : -0.1f), d[0], d[1]);
            break;
        default:
            break;
        }
        paintCaptionAt(p, layout.caption, plain, 0, 0);
    }
    const OleColor captionColor = !f.enabled ? grey : f.state == 1 ? resolveOleColor(f.foreColorHover) : plain;
    paintCaptionAt(p, layout.caption, captionColor, 0, 0);

    if (f.dropDownSymbol != 0) {
        Box g = layout.glyph;
        if (f.state == 2 && (style == 0 || style == 1 || style == 6 || style == 7 || style == 11 || style == 12))
            g = g.moved(1, 1);
        QFont glyphFont(QStringLiteral("Marlett"));
        glyphFont.setPixelSize(14);
        p.setFont(glyphFont);
        p.setPen(toQColor(plain));
        p.drawText(QRect(g.left, g.top, g.width(), g.height()),
                   int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap),
                   QString::number(f.dropDownSymbol).left(1));
    }
}

} // namespace

FaceResult paintFace(QImage &image, const FaceSpec &spec, const Box &lastPictureRect)
{
    if (image.isNull())
        return {};
    FaceJob job(image, spec, lastPictureRect);
    return job.run();
}

QRegion shapeRegion(int buttonStyle, int faceWidth, int faceHeight)
{
    QRegion region(0, 0, faceWidth, faceHeight);
    int corner = 0;
    switch (buttonStyle) {
    case 2: case 3: case 7: case 9:
        corner = 3;
        break;
    case 6: case 10:
        corner = 4;
        break;
    default:
        return region;
    }
    if (faceWidth < 3 || faceHeight < 3)
        return region;
    // A 3 x 3 corner ellipse cuts the outermost pixel of each corner; a
    // 4 x 4 one also its two neighbours.
    const int r = faceWidth - 1;
    const int b = faceHeight - 1;
    const QPoint corners[4] = {{0, 0}, {r, 0}, {0, b}, {r, b}};
    for (const QPoint &c : corners) {
        region -= QRegion(c.x(), c.y(), 1, 1);
        if (corner == 4) {
            const int dx = c.x() == 0 ? 1 : -1;
            const int dy = c.y() == 0 ? 1 : -1;
            region -= QRegion(c.x() + dx, c.y(), 1, 1);
            region -= QRegion(c.x(), c.y() + dy, 1, 1);
        }
    }
    return region;
}

QChar accessKeyOf(const QString &caption)
{
    const int n = int(caption.size());
    if (n <= 1)
        return {};
    const int a = int(caption.indexOf(QLatin1Char('&')));
    if (a < 0 || a == n - 1)
        return {};
    if (caption.at(a + 1) != QLatin1Char('&'))
        return caption.at(a + 1).toLower();
    const int c = int(caption.indexOf(QLatin1Char('&'), a + 2));
    if (c < 0 || c == n - 1)
        return {};
    if (caption.at(c + 1) == QLatin1Char('&'))
        return {};
    return caption.at(c + 1).toLower();
}

} // namespace gx
