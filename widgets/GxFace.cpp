/*
 * Paints a button face into a QImage and works out where its caption, picture and drop-down glyph
 * go. paintFace builds one FaceJob, which clears the image to the surface colour and hands it to
 * one painter per buttonStyle. Each painter lays down its background, calls paintContent, and then
 * usually draws frame lines over the content. paintContent picks the picture for the current
 * state, measures the caption, runs layoutContent and draws picture, caption and glyph through the
 * Surface primitives and the picture renderers. The layout, the shape and theme flags and the
 * theme region are gathered in the FaceResult that run returns.
 */
#include "GxFace.h"

#include <QApplication>
#include <QBitmap>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>
#include <vector>

namespace gx {

// std::nearbyint in the default rounding mode sends halves to the even neighbour, so 2.5 gives 2
// and 3.5 gives 4; every half-pixel position below goes through this.
int roundEven(double v)
{
    return int(std::nearbyint(v));
}

// ---------------------------------------------------------------------------
// Primitives

OleColor Surface::pixel(int x, int y) const
{
    // A point off the image reads as -1, which no plain colour can equal because plain colours
    // only use the low 24 bits.
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return -1;
    const QRgb p = m_image.pixel(x, y);
    // The alpha byte is dropped, so the result is a plain 0x00BBGGRR colour.
    return rgb(qRed(p), qGreen(p), qBlue(p));
}

// Writes off the image are ignored, so strokeLine, dotCorners and the ring edges can run past the
// border without checks of their own.
void Surface::setPixel(int x, int y, OleColor c)
{
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return;
    m_image.setPixel(x, y, qRgb(red(c), green(c), blue(c)));
}

// Box is half-open: right and bottom are excluded. The box is clamped to the image, so an empty,
// inverted or off-image box fills nothing.
void Surface::fillSolid(OleColor c, const Box &r)
{
    const int x0 = std::max(r.left, 0);
    const int y0 = std::max(r.top, 0);
    const int x1 = std::min(r.right, m_image.width());
    const int y1 = std::min(r.bottom, m_image.height());
    const QRgb p = qRgb(red(c), green(c), blue(c));
    for (int y = y0; y < y1; ++y) {
        // Each scan line is written as 32-bit QRgb words with full alpha, so the image must be a
        // 32-bit-per-pixel format.
        auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        for (int x = x0; x < x1; ++x)
            line[x] = p;
    }
}

// The end point itself is never drawn: (0,0) to (3,0) sets x = 0, 1, 2. When both points are equal
// nothing is drawn. Callers rely on this when they pass right or bottom edges as end points.
void Surface::strokeLine(int x1, int y1, int x2, int y2, OleColor c)
{
    // Bresenham from the first point, stopping before the end point.
    const int dx = std::abs(x2 - x1);
    // dy is kept negative, so err = dx + dy measures the error in both axes at once.
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1;
    int y = y1;
    while (x != x2 || y != y2) {
        setPixel(x, y, c);
        const int e2 = 2 * err;
        // Both tests can pass in the same step, which moves diagonally; a line with equal dx and
        // dy only takes diagonal steps.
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

// Four one-pixel strips inside the w x h box, so outlineRect(0, 0, W, H) covers the outermost ring
// of the face. A zero or negative size draws nothing.
void Surface::outlineRect(int x, int y, int w, int h, OleColor c)
{
    if (w <= 0 || h <= 0)
        return;
    fillSolid(c, {x, y, x + w, y + 1});
    fillSolid(c, {x, y + h - 1, x + w, y + h});
    fillSolid(c, {x, y, x + 1, y + h});
    fillSolid(c, {x + w - 1, y, x + w, y + h});
}

// Sets the four pixels that sit diagonally one step inside each corner, e.g. (1, 1) and (W - 2, H
// - 2).
void Surface::dotCorners(OleColor c)
{
    const int w = m_image.width();
    const int h = m_image.height();
    setPixel(1, 1, c);
    setPixel(1, h - 2, c);
    setPixel(w - 2, 1, c);
    setPixel(w - 2, h - 2, c);
}

// Direction 0 ramps across the width, 1 down the height, 2 diagonally from the top-left and 3
// diagonally from the bottom-left. Any other direction fills the box with black. The colours are
// worked out once into a table of n + 1 entries that every pixel then indexes.
void Surface::fillRamp(int x, int y, int w, int h, OleColor start, OleColor end, int direction)
{
    if (w <= 0 || h <= 0)
        return;
    // Only the low 24 bits count; the painters pass plain colours such as resolved or nudged
    // BackColor.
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
    // Interpolation uses integer division, which truncates: from red 0 to 255 over n = 3 the reds
    // are 0, 85, 170, 255. With n = 0, a one-pixel ramp, each channel is the sum of the halved
    // ends: 255 and 255 give 127 + 127 = 254.
    std::vector<QRgb> ramp(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        int ch[3];
        for (int k = 0; k < 3; ++k)
            ch[k] = n == 0 ? s[k] / 2 + e[k] / 2 : s[k] + (e[k] - s[k]) * i / n;
        ramp[size_t(i)] = qRgb(ch[0], ch[1], ch[2]);
    }
    // Rows and columns that fall off the image are skipped one by one. The table is still indexed
    // by position inside the box, so clipping never shifts the gradient.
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
            // Row r counted from the bottom, so index 0 is the bottom-left pixel and index n is
            // the top-right one.
            case 3: p = ramp[size_t((h - 1 - r) + k)]; break;
            default: p = qRgb(0, 0, 0); break;
            }
            line[px] = p;
        }
    }
}

// Inverts the colour of every other pixel on the one-pixel border of r by XOR with white, so
// drawing the same rectangle twice restores the face. Parity is taken from image coordinates, not
// from the rectangle.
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
        // A one-row rectangle inverts that row only once; a second pass would undo the first.
        if (r.bottom - 1 != r.top)
            invert(x, r.bottom - 1);
    }
    // The side columns leave out the top and bottom rows, which the loop above has already
    // inverted.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        invert(r.left, y);
        if (r.right - 1 != r.left)
            invert(r.right - 1, y);
    }
}

// kind combines the raised or sunken outer and inner flags. If an outer flag is set, the outer
// ring is drawn and any inner flag adds a second ring one pixel further in. If both outer flags
// are set, outer equals neither value and only the inner flags are looked at.
void Surface::drawEdge(const Box &r, int kind)
{
    // Colours of the two rings, top-left and bottom-right. An inner ring
    // drawn alone takes the outer place and the outer ring's colours.
    const OleColor light = systemColor(22);     // 3D light
    const OleColor highlight = systemColor(20); // button highlight
    const OleColor shadow = systemColor(16);    // button shadow
    const OleColor dark = systemColor(21);      // 3D dark shadow
    const int outer = kind & (EdgeRaisedOuter | EdgeSunkenOuter);
    const int inner = kind & (EdgeRaisedInner | EdgeSunkenInner);
    // Each ring draws top and left in one colour, then bottom and right in the other. Because the
    // lines exclude their end points, the box (0,0,4,4) gets the top-left colour on row 0 and
    // column 0, and then the other colour on row 3 and column 3.
    auto ring = [this](const Box &b, OleColor topLeft, OleColor bottomRight) {
        if (b.width() <= 0 || b.height() <= 0)
            return;
        strokeLine(b.left, b.top, b.right, b.top, topLeft);
        strokeLine(b.left, b.top, b.left, b.bottom, topLeft);
        // The bottom-right colour takes the bottom-left and top-right corners.
        strokeLine(b.right - 1, b.bottom - 1, b.left - 1, b.bottom - 1, bottomRight);
        // Drawn upward from the bottom-right corner to row b.top inclusive, which is why the
        // top-right pixel takes this colour.
        strokeLine(b.right - 1, b.bottom - 1, b.right - 1, b.top - 1, bottomRight);
    };
    Box b = r;
    if (outer == EdgeRaisedOuter || outer == EdgeSunkenOuter) {
        ring(b, outer == EdgeRaisedOuter ? light : shadow, outer == EdgeRaisedOuter ? dark : highlight);
        // The inner ring goes one pixel inside the outer ring on every side.
        b = {b.left + 1, b.top + 1, b.right - 1, b.bottom - 1};
        if (inner == EdgeRaisedInner)
            ring(b, highlight, shadow);
        else if (inner == EdgeSunkenInner)
            ring(b, dark, light);
    } else if (inner == EdgeRaisedInner) {
        ring(b, highlight, shadow);
    } else if (inner == EdgeSunkenInner) {
        ring(b, dark, light);
    }
}

// ---------------------------------------------------------------------------
// Pictures

namespace {

// Text key in the QImage metadata; iconPicture writes the value "icon" and pictureType reads it to
// tell icons from bitmaps.
const QString PictureTypeKey = QStringLiteral("GxPictureType");

// Values used for one picture draw. The defaults mean no effect, colour kept and full opacity.
struct Settled {
    int effect = 0;
    bool greyscale = false;
    int maskedOpacity = 255;
    int alphaOpacity = 255;
};

// Effect, greyscale and opacity, settled once for the whole picture.
Settled settle(const PictureLook &l)
{
    Settled s;
    // State 1 takes the over effect and state 2 the down effect; every other state draws without
    // an effect.
    s.effect = l.state == 1 ? l.effectOnOver : l.state == 2 ? l.effectOnDown : 0;
    int disabledOpacity = 0;
    // A disabled picture in mode 0 is drawn faintly at opacity 52. In mode 1 it is grey at three
    // quarters of the normal opacity: 255 becomes roundEven(191.25) = 191. Any other mode leaves
    // opacity 0, and both renderers then draw nothing.
    if (!l.enabled) {
        if (l.disabledMode == 0) {
            disabledOpacity = 52;
        } else if (l.disabledMode == 1) {
            disabledOpacity = roundEven(l.opacity * 0.75);
            s.greyscale = true;
        }
    }
    // The masked path uses the over opacity in state 1 even when the button is disabled.
    if (l.state == 1)
        s.maskedOpacity = l.opacityOnOver;
    else
        s.maskedOpacity = l.enabled ? l.opacity : disabledOpacity;
    // The alpha path always uses the disabled opacity when the button is disabled, whatever the
    // state.
    if (l.enabled)
        s.alphaOpacity = l.state == 1 ? l.opacityOnOver : l.opacity;
    else
        s.alphaOpacity = disabledOpacity;
    return s;
}

// Lookup tables for the two picture effects, with integer truncation. brighten scales by 293/255
// and stops at 255, so 200 becomes 229. darken scales by 217/255, so 200 becomes 170 and 255
// becomes 217.
struct EffectTables {
    quint8 brighten[256];
    quint8 darken[256];
    EffectTables()
    {
        for (int i = 0; i < 256; ++i) {
            brighten[i] = quint8(std::min(255, i * 293 / 255));
            darken[i] = quint8(i * 217 / 255);
        }
    }
};

const EffectTables &tables()
{
    // A function-local static is built once, on first use; C++ makes that first initialisation
    // thread-safe.
    static const EffectTables t;
    return t;
}

// The colour a source pixel is drawn in: the silhouette, its grey level, or
// its channels through the effect's table.
inline QRgb drawnColour(QRgb src, OleColor silhouette, const Settled &st)
{
    // A silhouette colour of 0 or more replaces every pixel and wins over greyscale and effects.
    // Greyscale in turn wins over the brighten or darken effect.
    if (silhouette >= 0)
        return qRgb(red(silhouette), green(silhouette), blue(silhouette));
    const int r = qRed(src);
    const int g = qGreen(src);
    const int b = qBlue(src);
    if (st.greyscale) {
        const int grey = greyLevel(r, g, b);
        return qRgb(grey, grey, grey);
    }
    if (st.effect == 1) {
        const quint8 *t = tables().brighten;
        return qRgb(t[r], t[g], t[b]);
    }
    if (st.effect == 2) {
        const quint8 *t = tables().darken;
        return qRgb(t[r], t[g], t[b]);
    }
    return qRgb(r, g, b);
}

// Blends channel by channel with the same weight a, via blendChannel.
inline QRgb blendPixel(int a, QRgb s, QRgb d)
{
    return qRgb(blendChannel(a, qRed(s), qRed(d)), blendChannel(a, qGreen(s), qGreen(d)),
                blendChannel(a, qBlue(s), qBlue(d)));
}

// Runs compose(source pixel, surface pixel) for every pixel of the w x h
// block at (x, y) that lies on the surface and within the source.
template <typename Compose>
void composeClipped(QImage &image, int x, int y, int w, int h, const QImage &source, Compose compose)
{
    // x0 and y0 skip the source columns and rows that would land left of or above the image.
    const int x0 = std::max(0, -x);
    const int y0 = std::max(0, -y);
    // The block ends at the first of its own width, the source width and the right edge of the
    // image. For x = -3, w = 10, a source 8 wide and an image 20 wide, source columns 3 to 7 go to
    // image columns 0 to 4.
    const int x1 = std::min({w, source.width(), image.width() - x});
    const int y1 = std::min({h, source.height(), image.height() - y});
    for (int r = y0; r < y1; ++r) {
        // Both images are read as 32-bit words; the renderers convert the source to RGB32 or
        // ARGB32 before calling.
        const auto *src = reinterpret_cast<const QRgb *>(source.constScanLine(r));
        auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y + r));
        for (int k = x0; k < x1; ++k)
            compose(src[k], dst[x + k]);
    }
}

} // namespace

// Returns a copy carrying the icon mark; the pixels are as given.
QImage iconPicture(const QImage &image)
{
    QImage icon = image;
    icon.setText(PictureTypeKey, QStringLiteral("icon"));
    return icon;
}

// A null image has no picture; an image with the icon mark is an icon; every other image counts as
// a bitmap.
int pictureType(const QImage &picture)
{
    if (picture.isNull())
        return PictureNone;
    return picture.text(PictureTypeKey) == QLatin1String("icon") ? PictureIcon : PictureBitmap;
}

// Icons never take the alpha path, even with an alpha channel; they are drawn over their mask
// colour instead.
bool hasAlphaChannel(const QImage &picture)
{
    return pictureType(picture) == PictureBitmap && picture.hasAlphaChannel();
}

// Masking with 0xFF keeps any int inside the 256-entry table.
int lightenLevel(int channel)
{
    return tables().brighten[channel & 0xFF];
}

int dimLevel(int channel)
{
    return tables().darken[channel & 0xFF];
}

// Weights 0.3, 0.59 and 0.11. Pure red 255 gives roundEven(76.5) = 76; grey 100, 100, 100 gives 59
// + 30 + 11 = 100.
int greyLevel(int r, int g, int b)
{
    // The red term is rounded on its own before the sum.
    return roundEven(g * 0.59 + roundEven(r * 0.3) + b * 0.11);
}

// Ends of the range return one colour or the other exactly. In between, the weighted sum is
// divided by 256: a = 254, s = 255 and d = 0 give 64770 / 256 = 253.
int blendChannel(int a, int s, int d)
{
    if (a >= 255)
        return s;
    if (a <= 0)
        return d;
    return (a * s + (255 - a) * d) / 256;
}

// w and h are the size of the block to draw. An icon is scaled into that block over a fill of the
// mask colour, while a bitmap is used at its own size and clipped to the block.
void renderMaskedPicture(QImage &image, int x, int y, int w, int h, const QImage &picture, OleColor mask,
                         OleColor silhouette, const PictureLook &look)
{
    if (w <= 0 || h <= 0 || picture.isNull())
        return;
    const Settled st = settle(look);
    const int op = st.maskedOpacity;
    if (op <= 0)
        return;
    // The source: a bitmap as it is; an icon drawn over its mask colour.
    QImage source;
    // Transparent parts of the icon keep the mask colour fill, so the mask test below skips them.
    // Without a mask colour they take black.
    if (pictureType(picture) == PictureIcon) {
        source = QImage(w, h, QImage::Format_RGB32);
        source.fill(mask >= 0 ? qRgb(red(mask), green(mask), blue(mask)) : qRgb(0, 0, 0));
        QPainter p(&source);
        p.drawImage(QRect(0, 0, w, h), picture);
    } else {
        source = picture.convertToFormat(QImage::Format_RGB32);
    }
    // With UseMaskColor off, every source pixel is drawn, including an icon's filled background.
    if (!look.useMaskColor)
        mask = -1;
    const QRgb maskPixel = mask >= 0 ? qRgb(red(mask), green(mask), blue(mask)) : 0;
    composeClipped(image, x, y, w, h, source, [&](QRgb src, QRgb &dst) {
        // Alpha is forced to 0xFF so that the comparison with the mask colour only looks at the
        // colour channels.
        const QRgb s = src | 0xFF000000u;
        if (mask >= 0 && s == maskPixel)
            return; // transparent
        // The mask test uses the original pixel; effects and greyscale apply only to the pixels
        // that are drawn.
        dst = blendPixel(op, drawnColour(s, silhouette, st), dst);
    });
}

// Each source pixel's own alpha, scaled by the settled opacity, weights the blend; fully
// transparent pixels leave the surface as it is.
void renderAlphaPicture(QImage &image, int x, int y, int w, int h, const QImage &picture, OleColor silhouette,
                        const PictureLook &look)
{
    if (w <= 0 || h <= 0 || picture.isNull())
        return;
    const Settled st = settle(look);
    const int op = st.alphaOpacity;
    if (op <= 0)
        return;
    // The colour channels as they are, not multiplied by alpha.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    composeClipped(image, x, y, w, h, source, [&](QRgb src, QRgb &dst) {
        // Alpha 128 at opacity 191 gives 128 * 191 / 255 = 95 after truncation.
        const int a = qAlpha(src) * op / 255;
        if (a > 0)
            dst = blendPixel(a, drawnColour(src, silhouette, st), dst);
    });
}

// ---------------------------------------------------------------------------
// Layout

int captionBoxWidth(const LayoutInput &in)
{
    // The caption may use the face width less 8 pixels. A drop-down takes 16, or 24 when the
    // picture sits on the right (alignment 2 or 3): a 100-pixel face with both gives 76.
    int k = 8;
    if (in.dropDown)
        k = (in.pictureAlign == 2 || in.pictureAlign == 3) ? 24 : 16;
    return in.faceWidth - k;
}

// A pure function of the input. It places the caption box first, then the picture relative to it,
// then the glyph at the right edge. Picture alignments 0 and 1 are left, 2 and 3 right, 4 centre,
// 5 and 6 top and 7 and 8 bottom, going by the code below.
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

    // The caption box starts at the measured text size. Caption alignment 0 puts it 2 pixels from
    // the left, 1 centres it and 2 puts it 4 pixels from the right; other values leave it at the
    // origin. Vertical centring truncates.
    Box R{0, 0, tw, th};
    switch (in.captionAlign) {
    case 0:
        R = R.moved(2, (H - th) / 2);
        break;
    case 1:
        // Centring adds the picture width: W = 100, tw = 40, pw = 16 and H = 30, th = 14 give left
        // (100 - 40 + 16) / 2 = 38 and top 8. A drop-down moves that 8 left, and a top or bottom
        // picture moves it back by half the picture width.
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
            // Only when the caption is not centred and starts inside the picture's space: left
            // becomes pw + 4 and right is moved by the same pw + 4. With left 2, right 42 and pw
            // 16, the box becomes 20 to 62.
            if (in.captionAlign != 1 && R.left < pw + 4) {
                R.left = pw + 4;
                R.right = R.right + pw + 4;
            }
            break;
        case 2:
        case 3:
            // With a picture on the right, the right edge is capped at W - pw - 4 and the left
            // edge is moved left by pw + 4.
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
            // A picture above the caption pushes the caption down by half its height, and one
            // below (7, 8) pulls it up by the same amount.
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
    // Style 13 keeps the caption at least 4 pixels inside the scale size; paintContent passes the
    // face size for it.
    if (in.buttonStyle == 13) {
        R.left = std::max(R.left, 4);
        R.top = std::max(R.top, 4);
        R.right = std::min(R.right, in.scaleWidth - 4);
        R.bottom = std::min(R.bottom, in.scaleHeight - 4);
    }
    out.caption = R;

    // The picture's place.
    out.picture = in.lastPictureRect;
    // With no picture the previous picture rectangle is returned unchanged. Any alignment the
    // switch does not handle keeps the previous left and top, with the new size.
    if (in.hasPicture) {
        const Box &C = R;
        int left = in.lastPictureRect.left;
        int top = in.lastPictureRect.top;
        // A blank caption or alignment 4 centres the picture on the face, 8 pixels further left
        // when there is a drop-down.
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
                // Alignment 2 sits 3 pixels from the right edge and 3 sits 4 pixels right of the
                // caption. A drop-down moves both 16 left.
                left = in.pictureAlign == 2 ? W - pw - 3 : C.right + 4;
                top = (H - ph) / 2;
                if (in.dropDown)
                    left -= 16;
                // Whatever the alignment gives, a right-side picture never starts left of the
                // caption's right edge plus 2.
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
            // Top and bottom pictures make room for the drop-down in the same way as centred ones.
            if (in.pictureAlign >= 5 && in.pictureAlign <= 8 && in.dropDown)
                left -= 8;
        }
        out.picture = {left, top, left + pw, top + ph};
    }
    // The glyph box is 15 pixels wide at the right edge and 15 high around the middle: H = 30
    // gives rows 8 to 23, and H = 21 gives roundEven(3.5) = 4 to roundEven(18.5) = 18.
    if (in.hasGlyph)
        out.glyph = {W - 15, roundEven(H / 2.0 - 7), W, roundEven(H / 2.0 + 8)};
    return out;
}

// ---------------------------------------------------------------------------
// Face painting

namespace {

constexpr OleColor White = 0xFFFFFF;

// One paint of one face. The spec is held by reference, so the job must not outlive the FaceSpec
// passed to paintFace; the painters share the derived values set up in the constructor.
class FaceJob {
public:
    FaceJob(QImage &image, const FaceSpec &spec, const Box &lastPictureRect)
        : s(image), f(spec), lastPicture(lastPictureRect), W(image.width()), H(image.height())
    {
        // BackColor is resolved once, so a system colour reference paints its table colour.
        B = resolveOleColor(f.backColor);
        // Half the height, rounded half to even: H = 25 gives 12. The painters split their upper
        // and lower ramps here.
        m = roundEven(H / 2.0);
        // The focus highlight shows only while the parent is active and the button either has
        // focus or is the default.
        F = f.parentActive && (f.hasFocus || f.isDefault);
    }

    // Every style first clears the whole image, so nothing from an earlier paint shows through.
    FaceResult run()
    {
        // Clear to the surface's background colour.
        s.fillSolid(resolveOleColor(f.surfaceColor), {0, 0, W, H});
        switch (f.buttonStyle) {
        case 0: case 1: case 11: case 12: paintFaceClassic(); break;
        case 2: paintFace2(); break;
        case 3: paintFace3(); break;
        case 4: paintFace4(); break;
        case 5: paintFace5(); break;
        case 6: paintFace6(); break;
        case 7: paintFace7(); break;
        case 8: paintFace8(); break;
        case 9: paintFace9(); break;
        case 10: paintFace10(); break;
        // Style 13 draws with the platform style only when a theme is active; otherwise it looks
        // like style 2.
        case 13:
            if (f.themeActive)
                paintFaceThemed();
            else
                paintFace2();
            break;
        default:
            break; // no such style: the cleared surface only
        }
        return result;
    }

private:
    // N is the short form the painters use for nudgeColor: a positive amount lightens, a negative
    // one darkens.
    OleColor N(OleColor c, float a) const { return nudgeColor(c, a); }
    // Only records in the result that this face uses the shaped region; nothing is clipped here.
    void applyShape() { result.shapeApplied = true; }
    // The dotted focus rectangle needs both the focus highlight flag F and ShowFocusRect.
    void focusRect(const Box &r)
    {
        if (F && f.showFocusRect)
            s.focusRect(r);
    }
    // A button counts as checked only in a non-zero mode with its value set.
    bool checked() const { return f.mode != 0 && f.value; }
    Box face() const { return {0, 0, W, H}; }
    void paintFaceClassic();
    void paintFace2();
    void paintFace3();
    void paintFace4();
    void paintFace5();
    void paintFace6();
    void paintFace7();
    void paintFace8();
    void paintFace9();
    void paintFace10();
    void paintFaceThemed();
    void paintContent();
    void paintCaptionAt(QPainter &p, const Box &r, OleColor color, int dx, int dy);
    void paintPicture(const QImage &picture, const Box &r, OleColor silhouette);

    // Surface wrapper over the target image; every primitive writes straight into it.
    Surface s;
    const FaceSpec &f;
    // The picture rectangle from the previous paint, handed to layoutContent for alignments it
    // does not place.
    Box lastPicture;
    // Built up by the painters and paintContent and returned by run.
    FaceResult result;
    int W;
    int H;
    OleColor B;
    int m;
    bool F;
};

// Disabled, hot, pressed and normal faces differ. Each draws its background, then paintContent,
// then frame lines, so the frame lines are painted over any picture or caption that reaches the
// edge.
void FaceJob::paintFace2()
{
    // Frame colour: scheme 1 has its own; every other scheme uses the second.
    const OleColor K = f.colorScheme == 1 ? 0x066237 : 0x743C00;
    // A disabled face is flat: the mean of the system button face and a lightened BackColor,
    // framed slightly darker.
    if (!f.enabled) {
        applyShape();
        s.fillSolid(meanColor(resolveOleColor(sysRef(SysBtnFace)), N(B, 0.1f)), {0, 0, W, H});
        paintContent();
        s.outlineRect(0, 0, W, H, N(B, -0.1f));
        s.dotCorners(N(B, -0.1f));
        return;
    }
    // Scheme 2 uses two ramps split at the middle row m; the other schemes use a full-height ramp
    // plus a 4-row sheen at the top.
    auto background = [&] {
        if (f.colorScheme == 2) {
            s.fillRamp(0, 0, W, m, N(B, 0.22f), B, 1);
            s.fillRamp(0, m, W, m, N(B, -0.01f), N(B, -0.15f), 1);
        } else {
            s.fillRamp(0, 0, W, H, N(B, 0.07f), B, 1);
            s.fillRamp(0, 0, W, 4, N(B, 0.1f), N(B, 0.08f), 1);
        }
    };
    // Hot faces do not record the shape; only the disabled and normal faces call applyShape.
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
    // Pressed. Scheme 2 ramps to white near the bottom, while the other schemes use a flat darker
    // fill with inner shading lines.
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
    // The normal face reuses the hot background, with its own lines painted after the content.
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
    // These lines are drawn over the normal shading, so they replace it wherever both are drawn.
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
        // Schemes 1 and 2 pick their own column; every other value, including 3, uses column 0.
        const int column = (f.colorScheme == 1 || f.colorScheme == 2) ? f.colorScheme : 0;
        for (const Line &l : lines)
            s.strokeLine(l.x1, l.y1, l.x2, l.y2, l.c[column]);
    }
    focusRect({2, 2, W - 2, H - 2});
    s.outlineRect(0, 0, W, H, K);
    s.dotCorners(N(K, 0.3f));
}

// n is half the height less one, rounded half to even (H = 24 gives 11). The side ramps on the
// left and right 5 columns use it for their lower halves.
void FaceJob::paintFace3()
{
    const int n = roundEven(H / 2.0 - 1);
    // Unlike the helper focusRect, this needs real focus: a default button without focus gets no
    // dotted rectangle here.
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
    // In the hot face the two 5-pixel side strips are mirror images, ramping across their width
    // toward the centre.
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
    // The pressed face draws its frame and lines before the content, so here the content paints
    // over them.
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
    // Normal. The focus highlight redraws both frame rings in other colours over the plain ones.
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
    // The pressed face is used only when the button is enabled.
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
    // The upper half ramps from white to BackColor and the lower half is BackColor flat.
    s.fillRamp(0, 0, W, m, White, B, 1);
    s.fillRamp(0, m, W, H, B, B, 1);
    paintContent();
    s.outlineRect(1, 1, W - 2, H, White);
    s.outlineRect(0, 0, W, H, N(B, -0.2f));
    s.strokeLine(2, H - 1, W - 2, H - 1, N(B, -0.25f));
    s.dotCorners(N(B, 0.05f));
    focusRect(focus);
}

void FaceJob::paintFace4()
{
    // Hot, pressed and checked faces are shades of Q framed in R.
    OleColor Q = 0;
    // Scheme 3 derives Q and R from BackColor; any scheme above 3 keeps both at 0.
    OleColor R = 0;
    switch (f.colorScheme) {
    case 0: Q = 0xEED2C1; R = 0xC56A31; break;
    case 1: Q = 0xBAD6D4; R = 0x70A093; break;
    case 2: Q = 0xE3DFE0; R = 0xBFB4B2; break;
    case 3: Q = B; R = N(B, -0.12f); break;
    default: break; // black
    }
    // A checked face fills and frames, then repaints lighter when the mouse is over. The content
    // comes after the frame, so it can paint over it. This style never calls applyShape.
    if (checked()) {
        s.fillSolid(N(Q, -0.05f), face());
        s.outlineRect(0, 0, W, H, R);
        if (f.mouseIsOver) {
            s.fillSolid(N(Q, -0.01f), face());
            s.outlineRect(0, 0, W, H, R);
        }
        paintContent();
        return;
    }
    // The normal face is BackColor alone, with no frame.
    switch (f.state) {
    case 1:
        s.fillSolid(N(Q, 0.03f), face());
        paintContent();
        s.outlineRect(0, 0, W, H, R);
        break;
    case 2:
        s.fillSolid(N(Q, -0.08f), face());
        paintContent();
        s.outlineRect(0, 0, W, H, R);
        break;
    default:
        s.fillSolid(B, face());
        paintContent();
        break;
    }
}

void FaceJob::paintFace5()
{
    // p is half the height plus one, rounded half to even; the lower ramp of the normal face uses
    // it as its height.
    const int p = roundEven(H / 2.0 + 1);
    auto pressedFace = [&] {
        s.fillRamp(0, 0, W, H, 0x4E91FE, 0x8ED3FF, 1);
        paintContent();
        s.outlineRect(0, 0, W, H, 0x800000);
    };
    // A checked button under the mouse looks the same as a pressed one.
    if (checked()) {
        if (f.mouseIsOver) {
            pressedFace();
        } else {
            s.fillRamp(0, 0, W, H, 0x8CD5FF, 0x55ADFF, 1);
            paintContent();
            s.outlineRect(0, 0, W, H, 0x800000);
        }
        return;
    }
    switch (f.state) {
    case 1:
        s.fillRamp(0, 0, W, H, 0xCCF4FF, 0x91D0FF, 1);
        paintContent();
        s.outlineRect(0, 0, W, H, 0x800000);
        break;
    case 2:
        pressedFace();
        break;
    default:
        // Only the normal face records the shape.
        applyShape();
        s.fillRamp(0, 0, W, m, meanColor(White, N(B, 0.08f)), B, 1);
        s.fillRamp(0, m, W, p, B, N(B, -0.15f), 1);
        paintContent();
        break;
    }
}

void FaceJob::paintFace6()
{
    const bool isChecked = checked();
    // The pressed look is used in state 2, and also for a checked button while the mouse is down.
    if (f.state == 2 || (isChecked && f.mouseIsDown)) {
        s.fillSolid(0xDDE4E5, face());
        paintContent();
        s.strokeLine(1, 1, W - 2, 1, N(0xD1DADC, -0.02f));
        s.strokeLine(1, 2, W - 2, 2, N(0xDAE1E3, -0.02f));
        s.strokeLine(1, H - 3, W - 2, H - 3, N(0xDEE5E6, 0.02f));
        s.strokeLine(1, H - 2, W - 2, H - 2, N(0xE5EAEB, 0.02f));
        s.outlineRect(0, 0, W, H, 0x929D9D);
        s.dotCorners(N(0xABB4B5, -0.2f));
        return;
    }
    // Checked shows a near-white face; the hot checked face adds the lower and right shading
    // lines.
    if (isChecked) {
        // The state is 0 or 1 here.
        s.fillSolid(0xFEFEFE, face());
        paintContent();
        s.outlineRect(0, 0, W, H, 0xAF987A);
        s.dotCorners(N(0xC1B3A0, -0.2f));
        if (f.state == 1) {
            s.strokeLine(W - 2, 2, W - 2, H - 2, 0xEDF0F2);
            s.strokeLine(2, H - 2, W - 2, H - 2, 0xD8DEE4);
            s.strokeLine(1, H - 3, W - 1, H - 3, 0xE8ECEF);
            s.strokeLine(1, H - 4, W - 1, H - 4, 0xF8F9FA);
        }
        return;
    }
    // Hot but not checked: two ramps split at the middle row m, then shading lines and the frame.
    if (f.state == 1) {
        s.fillRamp(0, 0, W, m, 0xFDFEFE, 0xEEF4F4, 1);
        s.fillRamp(0, m, W, m, 0xEEF4F4, 0xEAF1F1, 1);
        paintContent();
        s.strokeLine(W - 2, 2, W - 2, H - 2, 0xE0E7EA);
        s.strokeLine(W - 3, 2, W - 3, H - 2, 0xEAF0F0);
        s.strokeLine(0, H - 4, W, H - 4, 0xE5EDEE);
        s.strokeLine(0, H - 3, W, H - 3, 0xD6E1E4);
        s.strokeLine(0, H - 2, W, H - 2, 0xC6D2D7);
        s.outlineRect(0, 0, W, H, 0xC3CECE);
        s.dotCorners(N(0xC9D4D4, -0.05f));
        return;
    }
    applyShape();
    s.fillSolid(B, face());
    paintContent();
}

void FaceJob::paintFace7()
{
    // q is H / 1.7 rounded half to even (H = 24 gives 14); the hot face repaints from row q down
    // in one flat colour.
    const int q = roundEven(H / 1.7);
    // A disabled face is flat BackColor, and its corner dots are BackColor too.
    if (!f.enabled) {
        s.fillSolid(B, face());
        paintContent();
        s.dotCorners(B);
        return;
    }
    switch (f.state) {
    case 1:
        s.fillRamp(1, 1, W - 2, H - 2, 0xFDF9F1, 0xF8ECD0, 1);
        s.fillRamp(1, q, W - 2, H - 2, 0xF8ECD0, 0xF8ECD0, 1);
        paintContent();
        s.outlineRect(0, 0, W, H, 0xCA9E61);
        s.outlineRect(1, 1, W - 2, H - 2, White);
        s.dotCorners(N(0xCA9E61, 0.3f));
        break;
    case 2:
        s.fillRamp(1, 1, W - 2, H - 2, 0xF1DEB0, 0xF9F1DB, 1);
        paintContent();
        s.outlineRect(0, 0, W, H, 0xCA9E61);
        s.outlineRect(1, 1, W - 2, H - 2, White);
        s.dotCorners(N(0xCA9E61, 0.3f));
        break;
    default:
        applyShape();
        s.fillSolid(B, face());
        paintContent();
        break;
    }
}

void FaceJob::paintFace8()
{
    // t is H / 2.7 rounded half to even (H = 27 gives 10); the two bands split at that row.
    const int t = roundEven(H / 2.7);
    struct Bands {
        OleColor upperTop, upperBottom, lowerTop, lowerBottom;
    };
    // The normal bands come from BackColor; the hot, pressed and checked bands are fixed colours.
    const Bands normal{meanColor(N(B, 0.09f), White), meanColor(N(B, 0.07f), B), B, N(B, 0.03f)};
    const Bands hot{0xE1FFFF, 0xACEAFF, 0x67D7FF, 0x99E4FF};
    const Bands pressed{0x58C1FF, 0x51AFFF, 0x468FFF, 0x5FD3FF};
    const Bands checkedBands{0xA9D9FF, 0x6FC0FF, 0x3FABFF, 0x75E1FF};
    auto ramps = [&](const Bands &b) {
        s.fillRamp(0, 0, W, t, b.upperTop, b.upperBottom, 1);
        s.fillRamp(0, t, W, H - t, b.lowerTop, b.lowerBottom, 1);
    };
    // Every face of this style uses the same frame colour, BackColor darkened by 0.34.
    const OleColor frame = N(B, -0.34f);
    // A checked face under the mouse repaints the pressed bands and the frame. The content comes
    // last and is not framed again.
    if (checked()) {
        ramps(checkedBands);
        s.outlineRect(0, 0, W, H, frame);
        if (f.mouseIsOver) {
            ramps(pressed);
            s.outlineRect(0, 0, W, H, frame);
        }
        paintContent();
        return;
    }
    switch (f.state) {
    case 1: ramps(hot); break;
    case 2: ramps(pressed); break;
    // Normal: the solid fill is painted over at once by the two bands.
    default:
        s.fillSolid(B, face());
        ramps(normal);
        break;
    }
    paintContent();
    s.outlineRect(0, 0, W, H, frame);
}

void FaceJob::paintFace10()
{
    struct Look {
        OleColor fill, sheenTop, bodyTop, bodyBottom, frame, dots;
    };
    // Halfway between BackColor and white; the sheen at the top starts from a lighter shade of it.
    const OleColor light = meanColor(B, White);
    Look look;
    // Only the normal face records the shape; the disabled face uses the same layout with its own
    // shades.
    if (!f.enabled) {
        look = {B, N(light, 0.05f), N(B, -0.02f), meanColor(White, N(B, 0.08f)), N(B, -0.2f), N(B, -0.23f)};
    } else if (f.state == 1) {
        look = {N(B, -0.03f), N(light, 0.15f), N(B, -0.05f), meanColor(White, N(B, 0.2f)), N(B, -0.28f),
                N(B, -0.36f)};
    } else if (f.state == 2) {
        look = {N(B, -0.03f), N(light, 0.1f), N(B, -0.08f), meanColor(White, N(B, 0.05f)), N(B, -0.36f),
                N(B, -0.36f)};
    } else {
        applyShape();
        look = {N(B, -0.03f), N(light, 0.1f), N(B, -0.05f), meanColor(White, N(B, 0.1f)), N(B, -0.33f),
                N(B, -0.36f)};
    }
    s.fillSolid(look.fill, face());
    s.fillRamp(0, 0, W, 5, look.sheenTop, B, 1);
    // Row 5 keeps the fill: a thin dividing line.
    s.fillRamp(0, 6, W, H - 1, look.bodyTop, look.bodyBottom, 1);
    paintContent();
    s.outlineRect(0, 0, W, H, look.frame);
    s.dotCorners(look.dots);
}

void FaceJob::paintFaceClassic()
{
    const int style = f.buttonStyle;
    // A disabled face: style 0 shows the full raised edge, style 1 only the inner ring, and styles
    // 11 and 12 stay flat.
    if (!f.enabled) {
        // The face keeps the cleared colour.
        if (style == 0)
            s.drawEdge(face(), EdgeRaised);
        else if (style == 1)
            s.drawEdge(face(), EdgeRaisedInner);
        paintContent();
        return;
    }
    // A checked face is slightly lighter and sunken, except style 12, which has no edge. Style 0
    // with ShowFocusRect and focus adds an inner rectangle in the workspace colour.
    if (checked()) {
        s.fillSolid(N(B, 0.02f), face());
        paintContent();
        if (style == 12)
            return;
        s.drawEdge(face(), EdgeSunken);
        if (style == 0 && f.showFocusRect && f.hasFocus)
            s.outlineRect(4, 4, W - 7, H - 7, resolveOleColor(sysRef(SysAppWorkspace)));
        return;
    }
    // The shape is recorded for every state other than hot and pressed.
    if (f.state != 1 && f.state != 2)
        applyShape();
    s.fillSolid(B, face());
    paintContent();
    const OleColor grey = resolveOleColor(sysRef(SysGrayText));
    if (f.state == 2) {
        switch (style) {
        case 0:
            s.outlineRect(1, 1, W - 2, H - 2, 0x99A8AC);
            s.outlineRect(0, 0, W, H, 0x000000);
            break;
        case 11:
            s.drawEdge(face(), EdgeSunken);
            break;
        // The grey rectangle is one pixel larger than the face, so its right and bottom sides fall
        // off the image and only its top and left replace the white.
        default: // 1 and 12: grey top-left over a white bottom-right
            s.outlineRect(0, 0, W, H, White);
            s.outlineRect(0, 0, W + 1, H + 1, grey);
            break;
        }
    } else if (f.state == 1) {
        // Hot: the full raised edge for styles 0 and 11, and only the inner ring for 1 and 12.
        s.drawEdge(face(), (style == 0 || style == 11) ? EdgeRaised : EdgeRaisedInner);
    } else if (style == 0 || style == 1) {
        // Styles 11 and 12 are flat until hovered.
        s.drawEdge(face(), style == 0 ? EdgeRaised : EdgeRaisedInner);
    }
    // The focus rectangle and the default frame are drawn only for a focused or default button.
    if (!f.hasFocus && !f.isDefault)
        return;
    // The dotted rectangle also needs userMode and an active parent; styles 1 and 12 put it 3
    // pixels in, and the others 4.
    if (f.userMode && f.showFocusRect && f.parentActive) {
        if (style == 1 || style == 12)
            s.focusRect({3, 3, W - 3, H - 3});
        else
            s.focusRect({4, 4, W - 4, H - 4});
    }
    // A pressed style 0 button keeps its pressed frame instead of the default one.
    if (style == 0 && f.state != 2) {
        // The default frame: black outside, the raised edge one pixel smaller.
        s.drawEdge({0, 0, W - 1, H - 1}, EdgeRaised);
        s.outlineRect(0, 0, W - 1, H - 1, resolveOleColor(sysRef(SysAppWorkspace)));
        s.outlineRect(0, 0, W, H, 0x000000);
    }
}

void FaceJob::paintFaceThemed()
{
    // The surface's background becomes the system face colour (the
    // BackColor property stays as it is); setting it clears the surface.
    const OleColor faceColor = resolveOleColor(sysRef(SysBtnFace));
    result.surfaceColorSet = true;
    result.surfaceColor = faceColor;
    s.fillSolid(faceColor, face());
    // The theme state follows themeStateFor: disabled, hot, pressed, default or focus, then
    // normal.
    const int state = themeStateFor(f);
    result.themeState = state;
    QRegion region;
    // Without a platform style nothing is drawn over the fill and themeShape stays false; the
    // content is still painted.
    if (drawThemeButton(s.image(), state, &region)) {
        result.themeShape = true;
        result.themeRegion = region;
    }
    paintContent();
}

// dx and dy offset the caption for the shadow and outline effects.
void FaceJob::paintCaptionAt(QPainter &p, const Box &r, OleColor color, int dx, int dy)
{
    const Box b = r.moved(dx, dy);
    p.setPen(toQColor(color));
    // Centred, word-wrapped and top-aligned inside the box layoutContent sized; & marks a
    // mnemonic, and && gives a literal ampersand.
    p.drawText(QRect(b.left, b.top, b.width(), b.height()),
               int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic), f.caption);
}

// The picture is drawn at its own size from the top-left of r; a silhouette of 0 or more paints
// its shape in that colour, and -1 keeps its pixels.
void FaceJob::paintPicture(const QImage &picture, const Box &r, OleColor silhouette)
{
    if (picture.isNull())
        return;
    PictureLook look;
    look.state = f.state;
    look.enabled = f.enabled;
    look.opacity = f.pictureOpacity;
    look.opacityOnOver = f.pictureOpacityOnOver;
    look.effectOnOver = f.pictureEffectOnOver;
    look.effectOnDown = f.pictureEffectOnDown;
    look.disabledMode = f.disabledPictureMode;
    look.useMaskColor = f.useMaskColor;
    const int w = picture.width();
    const int h = picture.height();
    // Bitmaps with an alpha channel blend by alpha. Icons and opaque bitmaps go through the mask
    // colour path.
    if (hasAlphaChannel(picture)) {
        renderAlphaPicture(s.image(), r.left, r.top, w, h, picture, silhouette, look);
        return;
    }
    // An icon's mask is silver; a bitmap's the MaskColor as stored (a
    // system colour reference never matches a pixel).
    const OleColor mask = pictureType(picture) == PictureIcon ? OleColor(0xC0C0C0) : f.maskColor;
    renderMaskedPicture(s.image(), r.left, r.top, w, h, picture, mask, silhouette, look);
}

// Draws in a fixed order: the drop-down separator, then the picture (pushed, shadowed or plain),
// the caption effects, the caption and the glyph. It records the final layout in the result.
void FaceJob::paintContent()
{
    const int style = f.buttonStyle;
    // A drop-down symbol or a separator each reserves room on the right in the layout.
    const bool dropDown = f.dropDownSymbol != 0 || f.dropDownSeparator;
    const bool checked = f.mode != 0 && f.value;

    // Pressed or checked prefers the down picture, then the hot one, then the normal one; hot
    // prefers the hot picture, and every other state uses the normal one.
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
    // A hot or down picture left without a normal one (stored so) is laid
    // out as the normal one would be.
    in.hasPicture = !f.pictureNormal.isNull() || !current.isNull();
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
        // The caption is measured against the image as paint device, so its metrics match the
        // painter used below.
        const QFontMetrics fm(f.font, &s.image());
        // At least 1 pixel wide, so a face narrower than its reserved margins still measures word
        // wrapping.
        const int boxWidth = std::max(captionBoxWidth(in), 1);
        // The box is as wide as the caption may be and has room for any number of lines, so word
        // wrapping alone decides the measured height.
        const QRect measured = fm.boundingRect(QRect(0, 0, boxWidth, 1 << 20),
                                               int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic),
                                               f.caption);
        // An empty caption takes no room, whatever the font metrics say about empty text.
        in.textWidth = f.caption.isEmpty() ? 0 : measured.width();
        in.textHeight = f.caption.isEmpty() ? 0 : measured.height();
    }
    ContentLayout layout = layoutContent(in);

    // Only when the caption ends left of W - 8. The background is sampled at (7, 7), and a darker
    // line at W - 16 and a lighter one at W - 15 are drawn from it.
    if (f.dropDownSeparator && W - 8 > layout.caption.right) {
        OleColor c = s.pixel(7, 7);
        s.strokeLine(W - 16, 3, W - 16, H - 3, N(c, -0.1f));
        c = s.pixel(7, 7);
        s.strokeLine(W - 15, 3, W - 15, H - 3, N(c, 0.1f));
    }
    // Pressed faces of these styles move the caption, the picture and the glyph one pixel down and
    // right; the other styles keep them in place.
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
    // Recorded after the pressed shift, so the result holds where things were actually drawn.
    result.layout = layout;

    // The picture; pushed on hover, its silver silhouette stays in place.
    const bool pushed = f.picturePushOnHover && f.state == 1;
    // Pushed: a silver silhouette stays at the laid-out place and the picture itself is drawn 2
    // pixels up and left over it.
    if (pushed) {
        paintPicture(current, layout.picture, 0xC0C0C0);
        paintPicture(current, layout.picture.moved(-2, -2), -1);
    } else {
        paintPicture(current, layout.picture, -1);
    }
    if (f.pictureShadow && !pushed) {
        // Two silhouettes half-way between middle grey and BackColor, the
        // outer lighter, then the picture again on top.
        const OleColor base = meanColor(0x808080, resolveOleColor(f.backColor));
        // The silhouettes are painted after the first picture draw, so the picture is drawn again
        // on top to cover them.
        paintPicture(current, layout.picture.moved(2, 2), N(base, 0.05f));
        paintPicture(current, layout.picture.moved(1, 1), N(base, -0.1f));
        paintPicture(current, layout.picture, -1);
    }

    QPainter p(&s.image());
    p.setFont(f.font);
    p.setLayoutDirection(f.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);

    // A disabled caption is drawn in the system grey text colour instead of ForeColor.
    const OleColor grey = resolveOleColor(sysRef(SysGrayText));
    const OleColor plain = f.enabled ? resolveOleColor(f.foreColor) : grey;
    // Effect 1 draws a lighter copy up-left and 2 draws it down-right; 3 draws a silver copy
    // down-right. Effects 4 and 5 draw four diagonal copies, lighter or darker, around the
    // caption.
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
        // With an effect the plain caption is drawn here, and then drawn again below in the hover
        // colour when the state is 1.
        paintCaptionAt(p, layout.caption, plain, 0, 0);
    }
    // The hover colour applies only to an enabled button in state 1.
    const OleColor captionColor = !f.enabled ? grey : f.state == 1 ? resolveOleColor(f.foreColorHover) : plain;
    paintCaptionAt(p, layout.caption, captionColor, 0, 0);

    // The glyph is the first digit of dropDownSymbol, drawn in the Marlett font at 14 pixels in
    // the plain caption colour; for example, a symbol of 12 draws "1".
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

// A null image returns a default FaceResult and paints nothing. lastPictureRect is passed through
// to the layout for picture alignments it does not place.
FaceResult paintFace(QImage &image, const FaceSpec &spec, const Box &lastPictureRect)
{
    if (image.isNull())
        return {};
    FaceJob job(image, spec, lastPictureRect);
    return job.run();
}

// Disabled wins over every state. A normal button in an active parent gets 5 when it has focus or
// is the default, and 1 otherwise.
int themeStateFor(const FaceSpec &spec)
{
    if (!spec.enabled)
        return 4;
    if (spec.state == 1)
        return 2;
    if (spec.state == 2)
        return 3;
    const bool focus = spec.parentActive && (spec.hasFocus || spec.isDefault);
    return focus ? 5 : 1;
}

bool drawThemeButton(QImage &image, int themeState, QRegion *region)
{
    // Only a QApplication has a style; in a QCoreApplication-only program this returns false and
    // draws nothing.
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    QStyle *style = application ? QApplication::style() : nullptr;
    if (!style || image.isNull())
        return false;
    const int W = image.width();
    const int H = image.height();
    QStyleOptionButton option;
    option.palette = QApplication::palette();
    option.state = QStyle::State_None;
    // State 2 is hot, 3 pressed, 4 disabled and 5 default; any other value draws a plain raised
    // enabled button.
    switch (themeState) {
    case 2: option.state |= QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_MouseOver; break;
    case 3: option.state |= QStyle::State_Enabled | QStyle::State_Sunken; break;
    case 4: option.state |= QStyle::State_Raised; break;
    case 5:
        option.state |= QStyle::State_Enabled | QStyle::State_Raised;
        option.features |= QStyleOptionButton::DefaultButton;
        break;
    default: option.state |= QStyle::State_Enabled | QStyle::State_Raised; break;
    }
    if (themeState == 4)
        option.palette.setCurrentColorGroup(QPalette::Disabled);
    // The bevel is drawn into a transparent image one pixel larger on the left and top and two
    // larger at the bottom. Its alpha mask is shifted back by (-1, -1) and cut to the face, so the
    // region holds the drawn pixels that fall on the face.
    if (region) {
        // The button's shape: where the theme draws within (-1, -1, W + 1, H + 2).
        QImage shape(W + 2, H + 3, QImage::Format_ARGB32_Premultiplied);
        shape.fill(Qt::transparent);
        {
            QPainter p(&shape);
            option.rect = QRect(0, 0, W + 2, H + 3);
            style->drawControl(QStyle::CE_PushButtonBevel, &option, &p, nullptr);
        }
        *region = QRegion(QBitmap::fromImage(shape.createAlphaMask())).translated(-1, -1) & QRegion(0, 0, W, H);
    }
    // The visible bevel is drawn at the face size and clipped to the image over the system face
    // fill.
    QPainter p(&image);
    p.setClipRect(0, 0, W, H);
    option.rect = QRect(0, 0, W, H);
    style->drawControl(QStyle::CE_PushButtonBevel, &option, &p, nullptr);
    return true;
}

// Styles 2, 3, 7 and 9 lose the corner pixel at each corner, and styles 6 and 10 also lose its two
// neighbours along the edges. Every other style keeps the full rectangle.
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
    // Faces smaller than 3 x 3 keep the full rectangle.
    if (faceWidth < 3 || faceHeight < 3)
        return region;
    // A 3 x 3 corner ellipse cuts the outermost pixel of each corner; a
    // 4 x 4 one also its two neighbours.
    const int r = faceWidth - 1;
    const int b = faceHeight - 1;
    const QPoint corners[4] = {{0, 0}, {r, 0}, {0, b}, {r, b}};
    // For a 10 x 8 face with corner 4, the top-left corner loses (0,0), (1,0) and (0,1), and the
    // bottom-right one loses (9,7), (8,7) and (9,6).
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

// Returns the lowercase character after the first single ampersand: "&File" gives 'f'. A caption
// of one character or less, or one with no usable ampersand, gives a null QChar.
QChar accessKeyOf(const QString &caption)
{
    const int n = int(caption.size());
    if (n <= 1)
        return {};
    const int a = int(caption.indexOf(QLatin1Char('&')));
    // A trailing ampersand marks nothing.
    if (a < 0 || a == n - 1)
        return {};
    if (caption.at(a + 1) != QLatin1Char('&'))
        return caption.at(a + 1).toLower();
    // After a leading "&&" only the next ampersand is tried: "A&&B &Copy" gives 'c', and "&&Save"
    // gives none.
    const int c = int(caption.indexOf(QLatin1Char('&'), a + 2));
    if (c < 0 || c == n - 1)
        return {};
    // A second doubled ampersand ends the search, so "&&a&&b&c" gives none.
    if (caption.at(c + 1) == QLatin1Char('&'))
        return {};
    return caption.at(c + 1).toLower();
}

} // namespace gx
