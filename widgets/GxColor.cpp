#include "GxColor.h"

#include <cmath>

namespace gx {

namespace {

// Index 0 to 30 of the system colour table (the Windows standard scheme).
OleColor sysTable[31] = {
    rgb(200, 200, 200), // 0 scroll bar
    rgb(0, 0, 0),       // 1 background
    rgb(153, 180, 209), // 2 active caption
    rgb(191, 205, 219), // 3 inactive caption
    rgb(240, 240, 240), // 4 menu
    rgb(255, 255, 255), // 5 window
    rgb(100, 100, 100), // 6 window frame
    rgb(0, 0, 0),       // 7 menu text
    rgb(0, 0, 0),       // 8 window text
    rgb(0, 0, 0),       // 9 caption text
    rgb(180, 180, 180), // 10 active border
    rgb(244, 247, 252), // 11 inactive border
    rgb(171, 171, 171), // 12 application workspace
    rgb(51, 153, 255),  // 13 highlight
    rgb(255, 255, 255), // 14 highlight text
    rgb(240, 240, 240), // 15 button face
    rgb(160, 160, 160), // 16 button shadow
    rgb(109, 109, 109), // 17 grey text
    rgb(0, 0, 0),       // 18 button text
    rgb(67, 78, 84),    // 19 inactive caption text
    rgb(255, 255, 255), // 20 button highlight
    rgb(105, 105, 105), // 21 3D dark shadow
    rgb(227, 227, 227), // 22 3D light
    rgb(0, 0, 0),       // 23 info text
    rgb(255, 255, 225), // 24 info background
    rgb(0, 0, 0),       // 25 (unused)
    rgb(0, 102, 204),   // 26 hot light
    rgb(185, 209, 234), // 27 gradient active caption
    rgb(215, 228, 242), // 28 gradient inactive caption
    rgb(51, 153, 255),  // 29 menu highlight
    rgb(240, 240, 240), // 30 menu bar
};

int roundHalfEven(double v)
{
    // The default floating-point rounding mode rounds halves to even.
    return int(std::nearbyint(v));
}

} // namespace

OleColor systemColor(int index)
{
    if (index < 0 || index > 30)
        return -1;
    return sysTable[index];
}

bool setSystemColor(int index, OleColor color)
{
    if (index < 0 || index > 30 || color < 0)
        return false;
    sysTable[index] = color & 0xFFFFFF;
    return true;
}

OleColor resolveOleColor(OleColor color)
{
    if (color >= 0)
        return color & 0xFFFFFF;
    const quint32 bits = quint32(color);
    if ((bits & 0x7FFFFF00u) != 0)
        return -1;
    return systemColor(int(bits & 0xFF));
}

QColor toQColor(OleColor color)
{
    const OleColor c = resolveOleColor(color);
    if (c < 0)
        return QColor();
    return QColor(red(c), green(c), blue(c));
}

OleColor fromQColor(const QColor &color)
{
    const QColor c = color.toRgb();
    return rgb(c.red(), c.green(), c.blue());
}

OleColor nudgeColor(OleColor color, float amount)
{
    const double shift = double(amount) * 255.0;
    int channels[3] = {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
    for (int &c : channels) {
        int v = roundHalfEven(c + shift);
        if (amount > 0.0f) {
            if (v > 255)
                v = 255;
        } else if (v < 0) {
            v = 0;
        }
        c = v;
    }
    return channels[0] + channels[1] * 256 + channels[2] * 65536;
}

OleColor meanColor(OleColor a, OleColor b)
{
    const int r = roundHalfEven((red(a) + red(b)) / 2.0);
    const int g = roundHalfEven((green(a) + green(b)) / 2.0);
    const int bl = roundHalfEven((blue(a) + blue(b)) / 2.0);
    return rgb(r, g, bl);
}

int defaultSchemeForStyle(int style, int currentScheme)
{
    switch (style) {
    case 0: case 1: case 2: case 4: case 6: case 7: case 8: case 10:
        return 0;
    case 3: case 9:
        return 2;
    default:
        return currentScheme;
    }
}

Palette applyStylePalette(int style, int scheme, const Palette &current)
{
    Palette p = current;
    const int s = (scheme >= 0 && scheme <= 2) ? scheme : 3;
    auto pick = [&](OleColor s0, OleColor s1, OleColor s2) {
        if (s == 0)
            p.backColor = resolveOleColor(s0);
        else if (s == 1)
            p.backColor = resolveOleColor(s1);
        else if (s == 2)
            p.backColor = resolveOleColor(s2);
    };
    switch (style) {
    case 0: case 1: case 4: case 6: case 7: case 11: case 12:
        p.backColor = resolveOleColor(sysRef(SysBtnFace));
        break;
    case 2:
        pick(0xE7EBEC, 0xDBEEF3, 0xFCF1F0);
        break;
    case 3:
        pick(0xFDECE0, 0xDEEDE8, nudgeColor(0xD4D4D4, 0.06f));
        break;
    case 5:
        pick(0xFCE1CA, 0xBAD6D4, nudgeColor(0xBA9EA0, 0.15f));
        break;
    case 8: case 10:
        pick(0xFFD1AD, 0xBAD6D4, 0xE3DFE0);
        break;
    case 9:
        pick(0xFFD1AD, 0xBAD6D4, 0xE1D6D5);
        break;
    default:
        break;
    }
    p.foreColor = resolveOleColor(sysRef(SysBtnText));
    p.showFocusRect = (style == 0 || style == 1 || style == 9);
    if (style == 4)
        p.picturePushOnHover = true;
    return p;
}

} // namespace gx
