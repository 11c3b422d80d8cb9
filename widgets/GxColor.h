// Colours of the button: the 0x00BBGGRR colour values it stores, system
// colour references, the colour shifts its faces are shaded with, and the
// built-in palettes of each button style.
#pragma once

#include <QColor>
#include <QtGlobal>

namespace gx {

// A colour as the button stores it: red in the low byte, green in the
// second, blue in the third. A value with the high bit set names a system
// colour (0x80000000 | index); resolveOleColor turns it into a plain colour.
using OleColor = qint32;

// System colour indices the button uses.
enum SysColor {
    SysAppWorkspace = 12,
    SysBtnFace = 15,
    SysGrayText = 17,
    SysBtnText = 18,
    SysInfoBk = 24,
};

constexpr OleColor sysRef(int index) { return OleColor(0x80000000u | quint32(index)); }

// The system colour table. Fixed values, so that every face is the same on
// every desktop; setSystemColor changes one entry (returns false for an
// unknown index).
OleColor systemColor(int index);
bool setSystemColor(int index, OleColor rgb);

// The plain colour of an OLE colour: a plain colour as it is (low 24 bits),
// a system colour from the table; -1 for a system index that does not exist.
OleColor resolveOleColor(OleColor color);

constexpr OleColor rgb(int r, int g, int b) { return OleColor(r | (g << 8) | (b << 16)); }
inline int red(OleColor c) { return c & 0xFF; }
inline int green(OleColor c) { return (c >> 8) & 0xFF; }
inline int blue(OleColor c) { return (c >> 16) & 0xFF; }

// Conversions to and from Qt. toQColor resolves system colours first; a
// colour that does not resolve becomes an invalid QColor.
QColor toQColor(OleColor color);
OleColor fromQColor(const QColor &color);

// Shifts every channel by amount x 255 (amount taken at single precision),
// rounded half to even; a positive shift stops at 255, any other at 0.
OleColor nudgeColor(OleColor color, float amount);

// Per channel (a + b) / 2, rounded half to even.
OleColor meanColor(OleColor a, OleColor b);

// The colour scheme a style starts with; returns the current scheme for
// the styles that keep theirs.
int defaultSchemeForStyle(int style, int currentScheme);

// What a style and scheme impose on the button's colours.
struct Palette {
    OleColor backColor;
    OleColor foreColor;
    bool showFocusRect;
    bool picturePushOnHover;
};
// Applies the palette of style and scheme to the given current values.
Palette applyStylePalette(int style, int scheme, const Palette &current);

} // namespace gx
