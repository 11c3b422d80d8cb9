// Drawing primitives, content layout, access keys, window shapes and pixel
// probes of the faces of styles 2, 3 and 9.
#include "Fonts.h"
#include "GxFace.h"

#include <gtest/gtest.h>

using namespace gx;

namespace {

// Reads a pixel and repacks its three channels with rgb(), so every expectation in this file is
// written as an OleColor constant, not as a QRgb.
OleColor at(const QImage &image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return rgb(qRed(p), qGreen(p), qBlue(p));
}

// The surface starts all black, so a probe reading 0x000000 means nothing was drawn there; several
// tests rely on that to check what a primitive leaves alone.
QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// A face without a caption, so that every probed pixel is the painter's.
QImage face(FaceSpec spec, int w = 80, int h = 24)
{
    QImage image = blank(w, h);
    // spec is taken by value, so clearing the caption here never changes the caller's spec.
    spec.caption.clear();
    paintFace(image, spec, {});
    return image;
}

// Baseline for style 2; each test copies it and changes one or two fields, so the probed colours
// below all derive from this back colour and scheme 0.
FaceSpec style2()
{
    FaceSpec s;
    s.buttonStyle = 2;
    s.colorScheme = 0;
    s.backColor = 0xE7EBEC;
    s.parentActive = true;
    return s;
}

struct Probe {
    int x;
    int y;
    OleColor color;
};

void expectProbes(const QImage &image, std::initializer_list<Probe> probes, const char *what)
{
    // One EXPECT per probe, so every wrong pixel is reported, each with its actual colour in hex.
    for (const Probe &p : probes)
        EXPECT_EQ(at(image, p.x, p.y), p.color)
            << what << " at (" << p.x << ", " << p.y << "): " << std::hex << at(image, p.x, p.y);
}

} // namespace

TEST(GxFace, FillRamp)
{
    QImage image = blank(3, 2);
    Surface s(image);
    // Mode 0 ramps across the three columns: 0x00, 0xFF*1/2 truncated to 0x7F, then 0xFF; both
    // rows of a column match.
    s.fillRamp(0, 0, 3, 2, 0x000000, 0xFFFFFF, 0);
    EXPECT_EQ(at(image, 0, 1), 0x000000);
    EXPECT_EQ(at(image, 1, 1), 0x7F7F7F);
    EXPECT_EQ(at(image, 2, 0), 0xFFFFFF);

    // One entry: each channel halved before adding.
    QImage one = blank(1, 1);
    Surface t(one);
    // Start and end are each halved before adding: 0xFF/2 = 0x7F, and 0x7F + 0x7F = 0xFE, so a
    // one-pixel ramp of white reads 0xFEFEFE rather than 0xFFFFFF.
    t.fillRamp(0, 0, 1, 1, 0xFFFFFF, 0xFFFFFF, 0);
    EXPECT_EQ(at(one, 0, 0), 0xFEFEFE);

    // Vertical, diagonal and clipped ramps.
    QImage v = blank(2, 5);
    Surface u(v);
    // Mode 1 ramps down the five rows: row 2 of 0..4 gets 0x64*2/4 = 0x32.
    u.fillRamp(0, 0, 2, 5, 0x000000, 0x000064, 1);
    EXPECT_EQ(at(v, 1, 0), 0x000000);
    EXPECT_EQ(at(v, 1, 2), 0x000032);
    EXPECT_EQ(at(v, 0, 4), 0x000064);
    // Mode 2 runs diagonally, reaching the end colour 5 at the bottom right while (1,0) already
    // holds 1; mode 3 below runs the other diagonal, with (0,4) at the start and (1,0) at the end.
    u.fillRamp(0, 0, 2, 5, 0x000000, 0x000005, 2);
    EXPECT_EQ(at(v, 1, 4), 0x000005);
    EXPECT_EQ(at(v, 1, 0), 0x000001);
    u.fillRamp(0, 0, 2, 5, 0x000000, 0x000005, 3);
    EXPECT_EQ(at(v, 0, 4), 0x000000);
    EXPECT_EQ(at(v, 1, 0), 0x000005);
    // The earlier ramps covered the whole image, so it is cleared before the clipped ramp is
    // checked.
    v.fill(Qt::black);
    // This box reaches left of column 0 and below the last row; only rows 3 and 4 change, and row
    // 2 stays black.
    u.fillRamp(-1, 3, 5, 10, 0x0000FF, 0x0000FF, 1);
    EXPECT_EQ(at(v, 0, 3), 0x0000FF);
    EXPECT_EQ(at(v, 1, 4), 0x0000FF);
    EXPECT_EQ(at(v, 0, 2), 0x000000);
}

TEST(GxFace, LinesOutlinesAndFocusRect)
{
    QImage image = blank(10, 10);
    Surface s(image);
    // Lines leave out their end point: x runs 1..4 here, and the upward line covers rows 6 and 5
    // but not 4.
    s.strokeLine(1, 1, 5, 1, 0x0000FF);
    EXPECT_EQ(at(image, 4, 1), 0x0000FF);
    EXPECT_EQ(at(image, 5, 1), 0x000000) << "the end point is not drawn";
    s.strokeLine(2, 6, 2, 4, 0x00FF00); // upwards
    EXPECT_EQ(at(image, 2, 6), 0x00FF00);
    EXPECT_EQ(at(image, 2, 5), 0x00FF00);
    EXPECT_EQ(at(image, 2, 4), 0x000000);
    // The outline covers only the edge pixels, up to (9,9) for a 10 by 10 box; (5,5) inside stays
    // black.
    s.outlineRect(0, 0, 10, 10, 0xFF0000);
    EXPECT_EQ(at(image, 9, 9), 0xFF0000);
    EXPECT_EQ(at(image, 5, 0), 0xFF0000);
    EXPECT_EQ(at(image, 5, 5), 0x000000);

    QImage f = blank(8, 8);
    Surface t(f);
    // The rectangle is dotted: (2,2) and (5,3) are lit, while (3,2) between them and (3,3) inside
    // are not.
    t.focusRect({2, 2, 6, 6});
    EXPECT_EQ(at(f, 2, 2), 0xFFFFFF);
    EXPECT_EQ(at(f, 3, 2), 0x000000);
    EXPECT_EQ(at(f, 5, 3), 0xFFFFFF);
    EXPECT_EQ(at(f, 3, 3), 0x000000) << "only the outline";
    // Each dot is inverted, so a second call on the same box restores the original pixels.
    t.focusRect({2, 2, 6, 6});
    EXPECT_EQ(at(f, 2, 2), 0x000000) << "drawn twice it restores";
}

TEST(GxFace, ContentLayout)
{
    LayoutInput base;
    base.faceWidth = 100;
    base.faceHeight = 24;
    base.textWidth = 40;
    base.textHeight = 13;
    base.captionBlank = false;

    // Each case changes a copy of base and lists the four expected boxes; an empty Box means none
    // is expected. In "plain", the caption top is (24-13)/2 = 5 rounded down, its bottom is 5+13 =
    // 18, and its left is (100-40)/2 = 30.
    struct Case {
        const char *name;
        std::function<void(LayoutInput &)> change;
        Box box;
        Box caption;
        Box picture;
        Box glyph;
    } cases[] = {
        {"plain", [](LayoutInput &) {}, {0, 0, 92, 24}, {30, 5, 70, 18}, {}, {}},
        {"drop-down symbol",
         [](LayoutInput &i) {
             // The drop-down cuts the caption box from 92 to 84, and the glyph gets the 15 by 15
             // box {85,5,100,20} at the right.
             i.dropDown = true;
             i.hasGlyph = true;
         },
         {0, 0, 84, 24}, {22, 5, 62, 18}, {}, {85, 5, 100, 20}},
        {"picture left of the caption",
         [](LayoutInput &i) {
             i.hasPicture = true;
             // A 16-pixel picture is centred vertically at (24-16)/2 = 4. Its right edge, 34, is
             // four pixels short of the caption's left edge, 38.
             i.pictureWidth = i.pictureHeight = 16;
             i.pictureAlign = 1;
         },
         {0, 0, 92, 24}, {38, 5, 78, 18}, {18, 4, 34, 20}, {}},
        {"picture right of the caption",
         [](LayoutInput &i) {
             i.hasPicture = true;
             i.pictureWidth = i.pictureHeight = 16;
             // Aligned to the right, the picture starts at 70, four pixels after the caption ends
             // at 66.
             i.pictureAlign = 3;
         },
         {0, 0, 92, 24}, {26, 5, 66, 18}, {70, 4, 86, 20}, {}},
        {"blank caption centres the picture",
         [](LayoutInput &i) {
             i.hasPicture = true;
             // With a blank caption the picture is centred on the whole face: (100-16)/2 = 42.
             i.captionBlank = true;
             i.pictureWidth = i.pictureHeight = 16;
         },
         {0, 0, 92, 24}, {38, 5, 78, 18}, {42, 4, 58, 20}, {}},
        {"left aligned", [](LayoutInput &i) { i.captionAlign = 0; }, {0, 0, 92, 24}, {2, 5, 42, 18}, {}, {}},
        {"right aligned with drop-down",
         [](LayoutInput &i) {
             // Right alignment ends the caption at 80, four pixels inside the 84-wide caption box
             // left by the drop-down.
             i.captionAlign = 2;
             i.dropDown = true;
         },
         {0, 0, 84, 24}, {40, 5, 80, 18}, {}, {}},
        {"style 13 keeps 4 pixels inside",
         [](LayoutInput &i) {
             i.buttonStyle = 13;
             // The text is wider than the face allows, so the caption is held to 4..96, four
             // pixels in from each side of the 100-pixel face.
             i.textWidth = 98;
             i.scaleWidth = 100;
             i.scaleHeight = 24;
         },
         {0, 0, 92, 24}, {4, 5, 96, 18}, {}, {}},
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh copy of base, so no change carries over into the next
        // case.
        LayoutInput in = base;
        c.change(in);
        const ContentLayout out = layoutContent(in);
        EXPECT_EQ(out.captionBox, c.box) << c.name;
        EXPECT_EQ(out.caption, c.caption) << c.name << ": " << out.caption.left << "," << out.caption.top << ","
                                          << out.caption.right << "," << out.caption.bottom;
        EXPECT_EQ(out.picture, c.picture) << c.name << ": " << out.picture.left << "," << out.picture.top;
        EXPECT_EQ(out.glyph, c.glyph) << c.name;
    }
}

TEST(GxFace, AccessKeysFromCaptions)
{
    // The key comes back in lower case. A doubled ampersand is literal text, and a trailing
    // ampersand gives no key.
    const struct {
        const char *caption;
        QChar key;
    } cases[] = {
        {"&Proceed", QLatin1Char('p')},
        {"Clo&Se", QLatin1Char('s')},
        {"Save && &Exit", QLatin1Char('e')},
        {"A && B && &C", QChar()},  // only the first two ampersands count
        {"A && B", QChar()},
        {"Print &", QChar()},
        {"&", QChar()},
        {"S", QChar()},
        {"", QChar()},
        {"&&&X", QLatin1Char('x')},
        {"Tom && Jerry&", QChar()},
        {"No key", QChar()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(accessKeyOf(QString::fromUtf8(c.caption)), c.key) << c.caption;
}

TEST(GxFace, WindowShapes)
{
    // Style 2 drops exactly one pixel at each corner: (0,0) is outside, but (1,0) and (0,1) are
    // inside, and the bounds stay 80 by 24.
    const QRegion rounded = shapeRegion(2, 80, 24);
    for (const QPoint &p : {QPoint(0, 0), QPoint(79, 0), QPoint(0, 23), QPoint(79, 23)})
        EXPECT_FALSE(rounded.contains(p)) << p.x() << "," << p.y();
    for (const QPoint &p : {QPoint(1, 0), QPoint(0, 1), QPoint(78, 0), QPoint(79, 22), QPoint(40, 12)})
        EXPECT_TRUE(rounded.contains(p)) << p.x() << "," << p.y();
    EXPECT_EQ(rounded.boundingRect(), QRect(0, 0, 80, 24));
    // Styles 3, 7 and 9 get the same rounded shape; the other styles listed get the plain full
    // rectangle.
    for (int style : {3, 7, 9})
        EXPECT_EQ(shapeRegion(style, 80, 24), rounded) << style;
    for (int style : {0, 1, 4, 5, 8, 11, 12, 13, 20})
        EXPECT_EQ(shapeRegion(style, 80, 24), QRegion(0, 0, 80, 24)) << style;
}

TEST(GxFace, Style2Normal)
{
    const QImage img = face(style2());
    // Every constant below follows from style2(): a dark border, lighter corner dots at (1,1) and
    // its mirrors, near-white sheen rows 1 to 3, darker bottom rows, sides and a body ramp.
    expectProbes(img,
                 {
                     {10, 0, 0x743C00}, {0, 10, 0x743C00}, {79, 10, 0x743C00}, {10, 23, 0x743C00}, // border
                     {1, 1, 0xC1894D}, {78, 1, 0xC1894D}, {1, 22, 0xC1894D}, {78, 22, 0xC1894D},   // dots
                     {10, 1, 0xFEFFFF}, {10, 2, 0xFDFFFF}, {10, 3, 0xFBFFFF},                      // sheen
                     {10, 22, 0xD0D4D5}, {10, 21, 0xDADEDF}, {10, 20, 0xE4E8E9},                   // bottom
                     {78, 10, 0xD3D7D8}, {1, 10, 0xF3F5F6},                                        // sides
                     {10, 4, 0xF6FAFB}, {10, 12, 0xF0F4F5},                                        // body ramp
                 },
                 "normal");
}

TEST(GxFace, Style2States)
{
    FaceSpec pressed = style2();
    // Pressed darkens the body and shades the top rows and the left side like an inner shadow; the
    // border and corner dots keep their normal colours.
    pressed.state = 2;
    expectProbes(face(pressed),
                 {{10, 10, 0xDADEDF}, {10, 1, 0xBEC2C3}, {10, 2, 0xCDD1D2}, {10, 22, 0xEAEEEF}, {1, 10, 0xBEC2C3},
                  {2, 10, 0xCDD1D2}, {78, 10, 0xF1F5F6}, {0, 10, 0x743C00}, {1, 1, 0xC1894D}},
                 "pressed");

    FaceSpec hot = style2();
    hot.state = 1;
    expectProbes(face(hot),
                 {{10, 2, 0x89D8FD}, {10, 1, 0xCFF0FF}, {1, 10, 0x49BDF9}, {78, 10, 0x49BDF9}, {2, 10, 0x7AD2FC},
                  {77, 10, 0x7AD2FC}, {10, 21, 0x30B3F8}, {10, 22, 0x0097E5}, {0, 10, 0x743C00}},
                 "hot");

    FaceSpec focused = style2();
    // Focus in an active window recolours the inner frame and the bottom rows without drawing a
    // focus rectangle.
    focused.hasFocus = true;
    const QImage f = face(focused);
    expectProbes(f,
                 {{10, 2, 0xF6D4BC}, {10, 1, 0xFFE7CE}, {1, 10, 0xE6AF8E}, {78, 10, 0xE6AF8E}, {2, 10, 0xF4D1B8},
                  {77, 10, 0xF4D1B8}, {2, 2, 0xF4D1B8}, {10, 21, 0xE4AD89}, {10, 22, 0xEE8269}},
                 "focused, active window, no focus rectangle");

    focused.showFocusRect = true;
    // The focus rectangle inverts the dots at (2,2) and (4,2) against white; (3,2) between them
    // keeps the frame colour.
    expectProbes(face(focused), {{2, 2, 0xF4D1B8 ^ 0xFFFFFF}, {3, 2, 0xF6D4BC}, {4, 2, 0xF6D4BC ^ 0xFFFFFF}},
                 "focused with focus rectangle");

    FaceSpec inactive = style2();
    inactive.hasFocus = true;
    inactive.parentActive = false;
    inactive.showFocusRect = true;
    // With the parent inactive, neither focus nor showFocusRect has any effect: the image equals
    // the normal face.
    EXPECT_EQ(face(inactive), face(style2())) << "focus in an inactive window shows nothing";

    FaceSpec byDefault = style2();
    byDefault.isDefault = true;
    // isDefault alone gives exactly the focused image f.
    EXPECT_EQ(face(byDefault), f) << "the default button shows the focus highlight";

    FaceSpec disabled = style2();
    disabled.enabled = false;
    // The hot state is ignored while disabled. The body is the mean of the system button face and
    // white, worked out at run time, and the border and dots both turn 0xCDD1D2.
    disabled.state = 1;
    const OleColor faceColor = meanColor(systemColor(SysBtnFace), 0xFFFFFF);
    expectProbes(face(disabled),
                 {{10, 10, faceColor}, {10, 2, faceColor}, {0, 10, 0xCDD1D2}, {10, 23, 0xCDD1D2}, {1, 1, 0xCDD1D2},
                  {78, 22, 0xCDD1D2}},
                 "disabled");
}

TEST(GxFace, Style2Schemes)
{
    FaceSpec green = style2();
    green.colorScheme = 1;
    green.backColor = 0xDBEEF3;
    green.hasFocus = true;
    expectProbes(face(green), {{0, 10, 0x066237}, {10, 2, 0x8FD1C2}, {10, 22, 0x66A7A8}}, "scheme 1");

    FaceSpec two = style2();
    two.colorScheme = 2;
    two.backColor = 0xFCF1F0;
    // At 41 rows, scheme 2 gives two 20-row body ramps. Row 19 is still exactly B, row 20 starts
    // the second ramp at B nudged by -0.01, and row 39 ends it at -0.15.
    const QImage img = face(two, 60, 41);
    // Two body ramps: rows 0-19 and 20-39; row 40 is the border.
    const OleColor B = 0xFCF1F0;
    EXPECT_EQ(at(img, 10, 19), B);
    EXPECT_EQ(at(img, 10, 20), nudgeColor(B, -0.01f));
    EXPECT_EQ(at(img, 10, 39), nudgeColor(B, -0.15f));
    EXPECT_EQ(at(img, 10, 40), 0x743C00);
    EXPECT_EQ(at(img, 1, 10), 0xFFFFFF);
    EXPECT_EQ(at(img, 58, 10), 0xFFFFFF);
}

TEST(GxFace, Style3)
{
    FaceSpec s;
    s.buttonStyle = 3;
    s.colorScheme = 2;
    s.backColor = 0xE3E3E3;
    s.parentActive = true;
    expectProbes(face(s), {{0, 10, 0x707070}, {1, 10, 0xFFFFFF}, {10, 1, 0xFFFFFF}, {1, 1, 0xBE965F}}, "normal");

    s.isDefault = true; // the frames follow the default look, the focus rectangle does not
    s.showFocusRect = true;
    const QImage def = face(s);
    expectProbes(def, {{0, 10, 0xA77532}, {1, 10, 0xFBD848}}, "default");
    // Pixel (2,2) is the same with and without showFocusRect, so the default look alone does not
    // bring the focus rectangle.
    EXPECT_EQ(at(def, 2, 2), at(face([&] { FaceSpec t = s; t.showFocusRect = false; return t; }()), 2, 2));

    // Copies s with showFocusRect still set and clears isDefault; the hot border takes the same
    // colour as the default border.
    FaceSpec hot = s;
    hot.isDefault = false;
    hot.state = 1;
    expectProbes(face(hot), {{0, 10, 0xA77532}, {1, 10, 0xFFFFFF}, {1, 1, 0xBE965F}, {20, 2, 0xFFF7E4}}, "hot");

    FaceSpec pressed = hot;
    pressed.state = 2;
    // The taller 60 by 40 face shows the pressed gradient: rows 1 to 3 lighten step by step, then
    // the body lightens further and shades back by row 25.
    const QImage p = face(pressed, 60, 40);
    expectProbes(p,
                 {{0, 10, 0x5C411D}, {1, 2, 0xCFB073}, {20, 1, 0xB39C71}, {20, 2, 0xD6C6A9}, {20, 3, 0xECD9B9},
                  {20, 10, 0xF6E4C2}, {20, 25, 0xF0D29A}, {1, 1, 0xBE965F}},
                 "pressed");

    FaceSpec disabled = s;
    disabled.enabled = false;
    // The disabled colours come straight from the back colour: the border at -0.25, the inner
    // frame at +0.25 and the body at +0.03.
    expectProbes(face(disabled), {{0, 10, nudgeColor(0xE3E3E3, -0.25f)}, {1, 10, nudgeColor(0xE3E3E3, 0.25f)},
                                  {10, 10, nudgeColor(0xE3E3E3, 0.03f)}},
                 "disabled");
}

TEST(GxFace, Style9)
{
    FaceSpec s;
    s.buttonStyle = 9;
    s.colorScheme = 2;
    s.backColor = 0xE1D6D5;
    s.parentActive = true;
    s.showFocusRect = true;
    const QImage normal = face(s);
    expectProbes(normal,
                 {{0, 10, 0xAEA3A2}, {10, 0, 0xAEA3A2}, {1, 10, 0xFFFFFF}, {10, 1, 0xFFFFFF}, {78, 10, 0xFFFFFF},
                  {10, 23, 0xA19695}, {0, 23, 0xAEA3A2}, {1, 1, 0xEEE3E2}, {10, 15, 0xE1D6D5}},
                 "normal");

    FaceSpec hot = s;
    hot.state = 1;
    // Style 9 ignores the hot state, and when disabled it ignores pressing too: both images equal
    // normal.
    EXPECT_EQ(face(hot), normal);
    FaceSpec disabledPressed = s;
    disabledPressed.enabled = false;
    disabledPressed.state = 2;
    EXPECT_EQ(face(disabledPressed), normal);

    FaceSpec pressed = s;
    pressed.state = 2;
    const QImage p = face(pressed);
    // Pressed darkens the bottom row to -0.4 and the border to -0.23 of the back colour, while the
    // corner dots keep their normal colour.
    expectProbes(p, {{10, 23, nudgeColor(0xE1D6D5, -0.4f)}, {0, 10, nudgeColor(0xE1D6D5, -0.23f)},
                     {1, 1, 0xEEE3E2}},
                 "pressed");

    FaceSpec focused = s;
    focused.hasFocus = true;
    const QImage f = face(focused);
    // The focus rectangle of style 9 is inverted at (3,3) but leaves (2,2) alone, one pixel
    // further in than the inverted dot at (2,2) in style 2.
    EXPECT_EQ(at(f, 3, 3), at(normal, 3, 3) ^ 0xFFFFFF);
    EXPECT_EQ(at(f, 2, 2), at(normal, 2, 2));
}

TEST(GxFace, ShapeRequestsFollowTheStates)
{
    struct Case {
        int style;
        int state;
        bool enabled;
        bool shape;
    } cases[] = {
        {2, 0, true, true}, {2, 1, true, false}, {2, 2, true, false}, {2, 1, false, true},
        {3, 0, true, true}, {3, 2, true, false}, {9, 1, true, false}, {9, 1, false, true}, {9, 0, true, true},
    };
    // A shape is applied only in state 0, or when disabled, which for these styles makes the state
    // count as 0. Hot and pressed faces report none.
    for (const Case &c : cases) {
        FaceSpec s;
        s.buttonStyle = c.style;
        s.state = c.state;
        s.enabled = c.enabled;
        QImage image = blank(40, 20);
        EXPECT_EQ(paintFace(image, s, {}).shapeApplied, c.shape) << c.style << "/" << c.state;
    }

    // A style that does not exist draws nothing on the cleared surface.
    FaceSpec none;
    none.buttonStyle = 14;
    none.caption = QStringLiteral("Go");
    QImage image = blank(40, 20);
    // Style 14 reports no shape and draws neither face nor caption "Go": the whole image is just
    // the system button face.
    EXPECT_FALSE(paintFace(image, none, {}).shapeApplied);
    QImage cleared = blank(40, 20);
    cleared.fill(QColor(red(systemColor(SysBtnFace)), green(systemColor(SysBtnFace)), blue(systemColor(SysBtnFace))));
    EXPECT_EQ(image, cleared);
}

namespace {

int countColor(const QImage &image, OleColor color, const Box &r = {0, 0, 1 << 16, 1 << 16})
{
    int n = 0;
    // The default box is far larger than any image and is clamped to its bounds; right and bottom
    // are exclusive.
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, image.height()); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, image.width()); ++x)
            n += at(image, x, y) == color ? 1 : 0;
    return n;
}

QFont sharpFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(18);
    // Without antialiasing, every caption pixel is exactly the fore colour, so countColor can find
    // it by equality.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

} // namespace

TEST(GxFace, CaptionColours)
{
    const OleColor fore = 0x0000FF;
    const OleColor hover = 0x00FF00;
    const OleColor grey = systemColor(SysGrayText);
    struct Case {
        bool enabled;
        int state;
        OleColor shown;
    } cases[] = {{true, 0, fore}, {true, 2, fore}, {true, 1, hover}, {false, 1, grey}, {false, 0, grey}};
    for (const Case &c : cases) {
        FaceSpec s = style2();
        s.caption = QStringLiteral("III");
        s.font = sharpFont();
        s.foreColor = fore;
        s.foreColorHover = hover;
        s.enabled = c.enabled;
        s.state = c.state;
        QImage image = blank(80, 30);
        paintFace(image, s, {});
        // Exactly one of the three candidates may appear: fore for states 0 and 2, hover for state
        // 1, and grey whenever disabled, whatever the state.
        for (OleColor candidate : {fore, hover, grey})
            EXPECT_EQ(countColor(image, candidate) > 0, candidate == c.shown)
                << "enabled " << c.enabled << " state " << c.state << " colour " << std::hex << candidate;
    }
}

TEST(GxFace, CaptionEffects)
{
    const OleColor B = 0xE7EBEC;
    struct Case {
        int effect;
        bool enabled;
        OleColor copy;
        bool shown;
    } cases[] = {
        {0, true, 0xC0C0C0, false}, {3, true, 0xC0C0C0, true}, {5, true, nudgeColor(B, -0.1f), true},
        {0, true, nudgeColor(B, -0.1f), false}, {9, true, 0xC0C0C0, false},
        // Disabled: the copies keep their colour, the caption turns grey.
        {3, false, 0xC0C0C0, true},
    };
    for (const Case &c : cases) {
        FaceSpec s = style2();
        s.caption = QStringLiteral("III");
        s.font = sharpFont();
        s.captionEffects = c.effect;
        s.enabled = c.enabled;
        QImage image = blank(80, 30);
        paintFace(image, s, {});
        EXPECT_EQ(countColor(image, c.copy) > 0, c.shown) << "effect " << c.effect;
        // The caption itself is black only when enabled; disabled, it turns grey while the effect
        // copy keeps its colour.
        EXPECT_EQ(countColor(image, 0x000000) > 0, c.enabled) << "effect " << c.effect;
    }
}

TEST(GxFace, DropDownSeparatorAndGlyph)
{
    FaceSpec s = style2();
    const QImage plain = face(s, 100, 24);
    s.dropDownSeparator = true;
    const QImage sep = face(s, 100, 24);
    // The separator colours derive from the plain body colour c at (7,7): column 84 is c at -0.1
    // and column 85 is c at +0.1, unchanged from row 3 through row 19.
    const OleColor c = at(plain, 7, 7);
    // Rows 3 to 20; the bottom shading drawn afterwards covers row 20.
    for (int y = 3; y < 20; ++y) {
        EXPECT_EQ(at(sep, 84, y), nudgeColor(c, -0.1f)) << y;
        EXPECT_EQ(at(sep, 85, y), nudgeColor(c, 0.1f)) << y;
    }
    // Rows 2 and 21 equal the plain face, so the separator does not reach the frame rows.
    EXPECT_EQ(at(sep, 84, 2), at(plain, 84, 2));
    EXPECT_EQ(at(sep, 84, 21), at(plain, 84, 21));

    s.dropDownSeparator = false;
    s.dropDownSymbol = 6;
    s.foreColor = 0x0000FF;
    s.foreColorHover = 0x00FF00;
    app::loadFonts(); // Marlett
    // Counts the pixels in r whose chosen channel is above 150 while the other channel is below
    // 100, telling fore-coloured pixels (red) apart from hover-coloured ones (green).
    auto tinted = [](const QImage &image, const Box &r, bool red) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const QRgb p = image.pixel(x, y);
                const int main = red ? qRed(p) : qGreen(p);
                const int other = red ? qGreen(p) : qRed(p);
                n += (main > 150 && other < 100) ? 1 : 0;
            }
        return n;
    };
    for (int state : {0, 1}) {
        s.state = state;
        QImage image = blank(100, 24);
        const FaceResult r = paintFace(image, s, {});
        EXPECT_EQ(r.layout.glyph, (Box{85, 5, 100, 20}));
        // In both states the glyph is drawn in the fore colour inside its fixed box, and no
        // fore-coloured pixel appears left of column 84, where the caption has been cleared.
        EXPECT_GT(tinted(image, r.layout.glyph, true), 0) << "state " << state;
        EXPECT_EQ(tinted(image, r.layout.glyph, false), 0) << "the glyph never takes the hover colour";
        EXPECT_EQ(tinted(image, {0, 0, 84, 24}, true), 0);
    }
}
