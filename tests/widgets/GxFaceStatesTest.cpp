// Pixel probes of every style's face in each of its states: normal, hot,
// pressed, checked, focused in an active and in an inactive window, and
// disabled. One row per style and state; faces of 80 x 24 pixels without a
// caption, on each style's palette colour.
#include "GxFace.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace gx;

namespace {

// Each look is this test's name for a set of FaceSpec fields, which specFor fills in. CheckedOver
// and CheckedHeld differ from Checked only in mouseIsOver or mouseIsDown, and style 6 also takes
// another state when the pointer is over it.
enum Look { Normal, Hot, Pressed, Checked, CheckedOver, CheckedHeld, FocusActive, FocusInactive, Disabled };

// Gives the text that failure messages print, so a failed probe names the look rather than its
// enum number.
const char *lookName(Look look)
{
    switch (look) {
    case Normal: return "normal";
    case Hot: return "hot";
    case Pressed: return "pressed";
    case Checked: return "checked";
    case CheckedOver: return "checked, pointer over";
    case CheckedHeld: return "checked, button held";
    case FocusActive: return "focused, active window";
    case FocusInactive: return "focused, inactive window";
    case Disabled: return "disabled";
    }
    // Reached only for a value outside the enum, since every enumerator returns above.
    return "?";
}

// One pixel to check: its coordinates in the painted image and the colour `at` must return there.
struct Probe {
    int x;
    int y;
    OleColor color;
};

// One case for checkRows: style and look build the spec through specFor, and all probes are read
// from the same painted image.
struct Row {
    int style;
    Look look;
    std::vector<Probe> probes;
    // Runs after specFor, so it overrides what the palette set. Changing colorScheme here leaves
    // backColor and foreColor as the default scheme's palette gave them, so a row that needs
    // another back colour sets it here too.
    std::function<void(FaceSpec &)> tweak = nullptr; // scheme, colour or flags beyond the look
};

// The button of a style as its palette leaves it, in the window's active
// state, put into a look. A checked button of any style but 0 and 6 is
// painted with state 2 (the repaint turns it pressed).
FaceSpec specFor(int style, Look look)
{
    // Fields not set below keep FaceSpec's defaults, and the Normal look relies on these alone.
    FaceSpec s;
    s.buttonStyle = style;
    s.colorScheme = defaultSchemeForStyle(style, 0);
    // Back colour, fore colour and the focus-rectangle flag all come from this palette, computed
    // for the default scheme picked just above.
    const Palette p = applyStylePalette(style, s.colorScheme, {0, 0, false, false});
    s.backColor = p.backColor;
    s.foreColor = p.foreColor;
    s.showFocusRect = p.showFocusRect;
    // Every look but FocusInactive paints as if in an active window; FocusInactive clears this
    // below.
    s.parentActive = true;
    const int checkedState = (style == 0 || style == 6) ? 0 : 2;
    switch (look) {
    case Normal: break;
    case Hot:
        s.state = 1;
        s.mouseIsOver = true;
        break;
    case Pressed:
        s.state = 2;
        s.mouseIsOver = true;
        s.mouseIsDown = true;
        break;
    case Checked:
        s.mode = 1;
        s.value = true;
        s.state = checkedState;
        break;
    case CheckedOver:
        s.mode = 1;
        s.value = true;
        // Only style 6 moves to state 1 when the pointer is over a checked button. Style 0 stays
        // at 0 and, for example, style 5 stays at 2.
        s.state = style == 6 ? 1 : checkedState;
        s.mouseIsOver = true;
        break;
    case CheckedHeld:
        s.mode = 1;
        s.value = true;
        s.state = checkedState;
        // The pointer is down without being over the button, and the checked state is kept; the
        // style 6 row still expects its pressed face.
        s.mouseIsDown = true;
        break;
    case FocusActive: s.hasFocus = true; break;
    case FocusInactive:
        s.hasFocus = true;
        // Focus is kept while the window is inactive. The classic rows expect the focus dots to
        // vanish but style 0's outer frame to stay.
        s.parentActive = false;
        break;
    // Only enabled changes, so the state stays at its default.
    case Disabled: s.enabled = false; break;
    }
    return s;
}

// Repacks the pixel's red, green and blue through rgb so the result has the same OleColor form as
// the expected colours; the RGB32 alpha byte is dropped.
OleColor at(const QImage &image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return rgb(qRed(p), qGreen(p), qBlue(p));
}

// Each row gets a fresh image and spec. EXPECT_EQ rather than ASSERT_EQ lets every wrong pixel of
// every row be reported in one run.
void checkRows(const std::vector<Row> &rows)
{
    for (const Row &r : rows) {
        FaceSpec spec = specFor(r.style, r.look);
        if (r.tweak)
            r.tweak(spec);
        // Every face in these tests is 80 x 24, so probes at x 79 and y 23 are the last column and
        // row.
        QImage image(80, 24, QImage::Format_RGB32);
        // A QImage made from a size holds uninitialised data, so it is filled first to make any
        // unpainted pixel read black.
        image.fill(Qt::black);
        paintFace(image, spec, {});
        // std::hex stays on the message stream, so the expected colour after it also prints in
        // hex.
        for (const Probe &p : r.probes)
            EXPECT_EQ(at(image, p.x, p.y), p.color)
                << "style " << r.style << ", " << lookName(r.look) << ", at (" << p.x << ", " << p.y << "): "
                << std::hex << at(image, p.x, p.y) << " where " << p.color << " was expected";
    }
}

// The system colours of the edges.
constexpr OleColor Face = 0xF0F0F0;
constexpr OleColor Light = 0xE3E3E3;
constexpr OleColor Highlight = 0xFFFFFF;
constexpr OleColor Shadow = 0xA0A0A0;
constexpr OleColor Dark = 0x696969;
constexpr OleColor Workspace = 0xABABAB;
constexpr OleColor GreyText = 0x6D6D6D;
// Worked value: 0xF0F0F0 ^ 0xFFFFFF = 0x0F0F0F.
constexpr OleColor Inverted = Face ^ 0xFFFFFF; // a dot of the focus rectangle on the face

// A two-ring raised border: the outer ring is Light on top and left and Dark on bottom and right,
// and the inner ring is Highlight and Shadow. The corners (79, 0) and (0, 23) read Dark, so the
// bottom and right colour wins there.
const std::vector<Probe> raisedEdge = {
    {10, 0, Light}, {0, 10, Light}, {10, 23, Dark}, {79, 10, Dark}, {79, 0, Dark}, {0, 23, Dark},
    {10, 1, Highlight}, {1, 10, Highlight}, {10, 22, Shadow}, {78, 10, Shadow}, {78, 1, Shadow}, {10, 10, Face},
};
// A single raised ring: Highlight on top and left, Shadow on bottom, right and both mixed corners.
// The second ring, at (10, 1) and (1, 10), is already Face.
const std::vector<Probe> raisedInner = {
    {10, 0, Highlight}, {0, 10, Highlight}, {10, 23, Shadow}, {79, 10, Shadow}, {79, 0, Shadow},
    {0, 23, Shadow}, {10, 1, Face}, {1, 10, Face}, {10, 10, Face},
};
// The reverse of raisedEdge: Shadow outside and Dark inside on top and left, Highlight outside and
// Light inside on bottom and right. The interior reads 0xF5F5F5, not Face.
const std::vector<Probe> sunkenChecked = {
    {10, 10, 0xF5F5F5}, {10, 0, Shadow}, {0, 10, Shadow}, {10, 1, Dark}, {1, 10, Dark},
    {10, 23, Highlight}, {79, 10, Highlight}, {10, 22, Light}, {78, 10, Light},
};
// A one-pixel ring: GreyText on top and left, including corners (0, 23) and (79, 0), and Highlight
// on bottom and right, including (79, 23).
const std::vector<Probe> pressedThin = {
    {10, 0, GreyText}, {0, 10, GreyText}, {0, 23, GreyText}, {79, 0, GreyText},
    {10, 23, Highlight}, {79, 10, Highlight}, {79, 23, Highlight}, {10, 10, Face},
};
// No border at all: each edge probe and the interior read Face.
const std::vector<Probe> flat = {{0, 10, Face}, {10, 0, Face}, {10, 23, Face}, {79, 10, Face}, {10, 10, Face}};

// Used as a tweak to force the focus rectangle on for styles whose palette turns it off, as the
// style 11 rows show.
void withFocusRect(FaceSpec &s)
{
    s.showFocusRect = true;
}

} // namespace

TEST(GxFaceStates, ClassicStyles)
{
    // The dotted focus rectangle sits at inset 4 for styles 0 and 11 and at inset 3 for styles 1
    // and 12. Alternate dots ((4, 4) inverted, (5, 4) Face) show it is dotted. Focused style 0
    // gains a black outer frame and a Workspace ring, which push its raised edge one pixel inward.
    // Style 11 appears twice as FocusActive: once with its palette's setting and once forced.
    checkRows({
        {0, Normal, raisedEdge},
        {0, Hot, raisedEdge},
        {0, Pressed, {{10, 1, 0x99A8AC}, {78, 10, 0x99A8AC}, {1, 22, 0x99A8AC}, {0, 10, 0x000000},
                      {10, 23, 0x000000}, {10, 10, Face}, {2, 2, Face}}},
        {0, Checked, sunkenChecked},
        {0, FocusActive, {{0, 10, 0x000000}, {10, 0, 0x000000}, {79, 10, 0x000000}, {10, 23, 0x000000},
                          {78, 10, Workspace}, {10, 22, Workspace}, {1, 10, Highlight}, {10, 1, Highlight},
                          {77, 10, Shadow}, {10, 21, Shadow}, {4, 4, Inverted}, {5, 4, Face}, {4, 10, Inverted},
                          {75, 19, Inverted}, {10, 10, Face}}},
        // The default frame stays; the focus rectangle needs the active window.
        {0, FocusInactive, {{0, 10, 0x000000}, {78, 10, Workspace}, {4, 4, Face}, {4, 10, Face}}},
        {0, Disabled, raisedEdge},

        {1, Normal, raisedInner},
        {1, Hot, raisedInner},
        {1, Pressed, pressedThin},
        {1, Checked, sunkenChecked},
        {1, FocusActive, {{3, 3, Inverted}, {4, 3, Face}, {76, 20, Inverted}, {0, 10, Highlight}, {79, 10, Shadow}}},
        {1, FocusInactive, {{3, 3, Face}, {0, 10, Highlight}}},
        {1, Disabled, raisedInner},

        {11, Normal, flat},
        {11, Hot, raisedEdge},
        {11, Pressed, {{10, 0, Shadow}, {10, 1, Dark}, {10, 23, Highlight}, {10, 22, Light}, {10, 10, Face}}},
        {11, Checked, sunkenChecked},
        {11, FocusActive, {{4, 4, Face}, {0, 10, Face}}}, // its palette shows no focus rectangle
        {11, FocusActive, {{4, 4, Inverted}, {5, 4, Face}, {3, 3, Face}}, withFocusRect},
        {11, FocusInactive, {{4, 4, Face}}, withFocusRect},
        {11, Disabled, flat},

        {12, Normal, flat},
        {12, Hot, raisedInner},
        {12, Pressed, pressedThin},
        {12, Checked, {{10, 10, 0xF5F5F5}, {0, 10, 0xF5F5F5}, {10, 0, 0xF5F5F5}, {79, 23, 0xF5F5F5}}},
        {12, FocusActive, {{3, 3, Inverted}, {4, 4, Face}}, withFocusRect},
        {12, FocusInactive, {{3, 3, Face}}, withFocusRect},
        {12, Disabled, flat},
    });
}

// The outline lies at inset 4: (4, 4), (76, 10) is 80 - 4 and (10, 20) is 24 - 4. The interior
// inside it keeps 0xF5F5F5, and the outer top edge keeps sunkenChecked's Shadow.
TEST(GxFaceStates, CheckedStyle0WithFocusShowsAnInnerOutline)
{
    checkRows({{0, Checked,
                {{4, 4, Workspace}, {10, 4, Workspace}, {76, 10, Workspace}, {10, 20, Workspace}, {5, 5, 0xF5F5F5},
                 {77, 10, 0xF5F5F5}, {10, 0, Shadow}},
                [](FaceSpec &s) { s.hasFocus = true; }}});
}

TEST(GxFaceStates, RoundedStyles)
{
    // Lists shared by two rows assert that those two looks paint the same probed pixels. Here
    // Checked matches Pressed and FocusInactive matches Normal for each rounded style.
    const std::vector<Probe> normal2 = {{10, 0, 0x743C00}, {1, 1, 0xC1894D}, {10, 22, 0xD0D4D5}, {1, 10, 0xF3F5F6},
                                        {10, 2, 0xFDFFFF}};
    const std::vector<Probe> pressed2 = {{10, 10, 0xDADEDF}, {10, 1, 0xBEC2C3}, {78, 10, 0xF1F5F6}, {0, 10, 0x743C00}};
    const std::vector<Probe> normal3 = {{0, 10, 0x707070}, {1, 10, 0xFFFFFF}, {1, 1, 0xBE965F}};
    const std::vector<Probe> pressed3 = {{0, 10, 0x5C411D}, {20, 1, 0xB39C71}, {1, 1, 0xBE965F}};
    const std::vector<Probe> normal9 = {{0, 10, 0xAEA3A2}, {1, 10, 0xFFFFFF}, {10, 23, 0xA19695}, {1, 1, 0xEEE3E2},
                                        {3, 3, 0xF7F4F4}};
    const std::vector<Probe> pressed9 = {{10, 23, 0x7B706F}, {0, 10, 0xA69B9A}, {1, 1, 0xEEE3E2}};
    // For style 9, Hot and Disabled also match normal9 at every probed pixel; only Pressed,
    // Checked and FocusActive differ.
    checkRows({
        {2, Normal, normal2},
        {2, Hot, {{10, 2, 0x89D8FD}, {10, 22, 0x0097E5}, {0, 10, 0x743C00}}},
        {2, Pressed, pressed2},
        {2, Checked, pressed2},
        {2, FocusActive, {{10, 2, 0xF6D4BC}, {10, 22, 0xEE8269}, {2, 2, 0xF4D1B8}}},
        {2, FocusInactive, normal2},
        {2, Disabled, {{10, 10, 0xF8F8F8}, {0, 10, 0xCDD1D2}, {1, 1, 0xCDD1D2}}},

        {3, Normal, normal3},
        {3, Hot, {{0, 10, 0xA77532}, {20, 2, 0xFFF7E4}, {1, 10, 0xFFFFFF}}},
        {3, Pressed, pressed3},
        {3, Checked, pressed3},
        {3, FocusActive, {{0, 10, 0xA77532}, {1, 10, 0xFBD848}}},
        {3, FocusInactive, normal3},
        {3, Disabled, {{0, 10, 0xA3A3A3}, {1, 10, 0xFFFFFF}, {10, 10, 0xEBEBEB}}},

        {9, Normal, normal9},
        {9, Hot, normal9},
        {9, Pressed, pressed9},
        {9, Checked, pressed9},
        {9, FocusActive, {{3, 3, 0x080B0B}, {0, 10, 0xAEA3A2}}},
        {9, FocusInactive, normal9},
        {9, Disabled, normal9},
    });
}

TEST(GxFaceStates, FlatStyles)
{
    // Focus, in either window state, and Disabled reuse the normal lists for styles 4, 6 and 7, so
    // none of these looks changes a probed pixel for these styles.
    const std::vector<Probe> normal4 = {{10, 10, Face}, {0, 10, Face}, {79, 23, Face}};
    const std::vector<Probe> normal6 = {{10, 10, Face}, {0, 10, Face}, {1, 1, Face}};
    const std::vector<Probe> pressed6 = {{10, 10, 0xDDE4E5}, {10, 1, 0xCCD5D7}, {10, 2, 0xD5DCDE}, {10, 21, 0xE3EAEB},
                                         {10, 22, 0xEAEFF0}, {0, 10, 0x929D9D}, {1, 1, 0x788182}};
    const std::vector<Probe> normal7 = {{10, 10, Face}, {0, 10, Face}, {1, 1, Face}};
    const std::vector<Probe> pressed7 = {{10, 2, 0xF1DEB2}, {0, 10, 0xCA9E61}, {1, 10, 0xFFFFFF}, {1, 1, 0xFFEBAE}};
    // Style 4's hot, pressed, checked and checked-over rows share the border colour at (0, 10) and
    // differ only in the fill at (10, 10). The style 6 CheckedOver row depends on specFor choosing
    // state 1 for that style.
    checkRows({
        // The checked, hot, pressed colours of style 4 on its first scheme.
        {4, Normal, normal4},
        {4, Hot, {{10, 10, 0xF6DAC9}, {0, 10, 0xC56A31}, {79, 23, 0xC56A31}}},
        {4, Pressed, {{10, 10, 0xDABEAD}, {0, 10, 0xC56A31}}},
        {4, Checked, {{10, 10, 0xE1C5B4}, {0, 10, 0xC56A31}}},
        {4, CheckedOver, {{10, 10, 0xEBCFBE}, {0, 10, 0xC56A31}}},
        {4, FocusActive, normal4},
        {4, FocusInactive, normal4},
        {4, Disabled, normal4},

        {6, Normal, normal6},
        {6, Hot, {{10, 1, 0xFCFEFE}, {10, 13, 0xEEF4F4}, {78, 10, 0xE0E7EA}, {77, 10, 0xEAF0F0}, {10, 20, 0xE5EDEE},
                  {78, 20, 0xE5EDEE}, {10, 21, 0xD6E1E4}, {10, 22, 0xC6D2D7}, {0, 10, 0xC3CECE}, {1, 1, 0xBCC7C7}}},
        {6, Pressed, pressed6},
        {6, Checked, {{10, 10, 0xFEFEFE}, {78, 10, 0xFEFEFE}, {0, 10, 0xAF987A}, {1, 1, 0x8E806D}}},
        {6, CheckedOver, {{10, 10, 0xFEFEFE}, {78, 10, 0xEDF0F2}, {10, 22, 0xD8DEE4}, {10, 21, 0xE8ECEF},
                          {10, 20, 0xF8F9FA}, {0, 10, 0xAF987A}}},
        // Held on a checked button the pressed face shows in any state.
        {6, CheckedHeld, pressed6},
        {6, FocusActive, normal6},
        {6, FocusInactive, normal6},
        {6, Disabled, normal6},

        {7, Normal, normal7},
        {7, Hot, {{10, 2, 0xFDF9F0}, {10, 14, 0xF8ECD0}, {0, 10, 0xCA9E61},
                  {1, 10, 0xFFFFFF}, {10, 1, 0xFFFFFF}, {1, 1, 0xFFEBAE}}},
        {7, Pressed, pressed7},
        {7, Checked, pressed7},
        {7, FocusActive, normal7},
        {7, FocusInactive, normal7},
        {7, Disabled, normal7},
    });
}

TEST(GxFaceStates, Style4Schemes)
{
    // With scheme 5, hot fills with 0x080808 while pressed and checked fill with 0x000000. With
    // scheme 3 and a back colour of 0x808080, Normal keeps that colour and Hot fills with
    // 0x888888, 8 higher per channel, with a 0x616161 border.
    checkRows({
        {4, Hot, {{10, 10, 0x080808}, {0, 10, 0x000000}}, [](FaceSpec &s) { s.colorScheme = 5; }},
        {4, Pressed, {{10, 10, 0x000000}, {0, 10, 0x000000}}, [](FaceSpec &s) { s.colorScheme = 5; }},
        {4, Checked, {{10, 10, 0x000000}}, [](FaceSpec &s) { s.colorScheme = 5; }},
        {4, Hot, {{10, 10, 0x888888}, {0, 10, 0x616161}},
         [](FaceSpec &s) {
             // Set here, since the back colour from specFor came from the default scheme's
             // palette.
             s.colorScheme = 3;
             s.backColor = 0x808080;
         }},
        {4, Normal, {{10, 10, 0x808080}, {0, 10, 0x808080}},
         [](FaceSpec &s) {
             s.colorScheme = 3;
             s.backColor = 0x808080;
         }},
        {4, Hot, {{10, 10, 0xC2DEDC}, {0, 10, 0x70A093}},
         [](FaceSpec &s) { s.colorScheme = 1; }},
    });
}

TEST(GxFaceStates, GradientStyles)
{
    // Probes run down column 10 to sample each vertical gradient. For example, rows 11 and 12 of
    // normal5 read the same colour.
    const std::vector<Probe> normal5 = {{10, 0, 0xFFFAEE}, {0, 10, 0xFDE4CE}, {10, 5, 0xFEEFDE}, {10, 11, 0xFCE1CA},
                                        {10, 12, 0xFCE1CA}, {10, 23, 0xDABFA8}};
    const std::vector<Probe> pressed5 = {{10, 1, 0x5093FE}, {0, 10, 0x800000}, {10, 23, 0x800000}};
    const std::vector<Probe> normal8 = {{10, 1, 0xFFF1DD}, {10, 9, 0xFFD1AD}, {10, 22, 0xFFD8B4}, {0, 10, 0xA87A56},
                                        {10, 23, 0xA87A56}};
    const std::vector<Probe> pressed8 = {{10, 1, 0x58BFFF}, {10, 22, 0x5DCEFF}, {0, 10, 0xA87A56}};
    const std::vector<Probe> normal10 = {{10, 1, 0xFFF4E0}, {10, 5, 0xF7C9A5}, {10, 6, 0xF2C4A0}, {10, 22, 0xFBE7D0},
                                         {0, 10, 0xAB7D59}, {1, 1, 0xA37551}};
    const std::vector<Probe> pressed10 = {{10, 1, 0xFFF4E0}, {10, 5, 0xF7C9A5}, {10, 6, 0xEBBD99},
                                          {10, 22, 0xF9E0C9}, {0, 10, 0xA37551}, {1, 1, 0xA37551}};
    // For styles 5 and 8, CheckedOver reuses the pressed list. For style 10, Checked matches
    // Pressed, and Disabled is the only look besides Hot with its own list.
    checkRows({
        {5, Normal, normal5},
        {5, Hot, {{10, 1, 0xCAF3FF}, {10, 22, 0x94D2FF}, {0, 10, 0x800000}, {10, 0, 0x800000}}},
        {5, Pressed, pressed5},
        {5, Checked, {{10, 1, 0x8AD4FF}, {0, 10, 0x800000}}},
        {5, CheckedOver, pressed5},
        {5, FocusActive, normal5},
        {5, FocusInactive, normal5},
        {5, Disabled, normal5},

        {8, Normal, normal8},
        {8, Hot, {{10, 1, 0xDBFDFF}, {10, 22, 0x95E3FF}, {0, 10, 0xA87A56}}},
        {8, Pressed, pressed8},
        {8, Checked, {{10, 1, 0xA2D6FF}, {10, 22, 0x71DDFF}, {0, 10, 0xA87A56}}},
        {8, CheckedOver, pressed8},
        {8, FocusActive, normal8},
        {8, FocusInactive, normal8},
        {8, Disabled, normal8},

        {10, Normal, normal10},
        {10, Hot, {{10, 1, 0xFFF4E9}, {10, 5, 0xF7C9A5}, {10, 22, 0xFBEEDA}, {0, 10, 0xB88A66}, {1, 1, 0xA37551}}},
        {10, Pressed, pressed10},
        {10, Checked, pressed10},
        {10, FocusActive, normal10},
        {10, FocusInactive, normal10},
        {10, Disabled, {{10, 1, 0xFFECD6}, {10, 5, 0xFFD1AD}, {10, 6, 0xFACCA8}, {10, 22, 0xFDE7D0},
                        {0, 10, 0xCC9E7A}, {1, 1, 0xC49672}}},
    });
}

// Only paintFace's shapeApplied is checked. In the listed cases, Normal applies the shape for
// styles 0, 11, 5, 6, 7 and 10 but not for 4 or 8, no hot, checked or pressed face applies it, and
// among disabled faces only style 5 does.
TEST(GxFaceStates, WindowShapeRequests)
{
    // Which faces apply their style's window shape.
    struct Case {
        int style;
        Look look;
        bool shape;
    } cases[] = {
        {0, Normal, true},   {0, Hot, false},   {0, Checked, false}, {0, Disabled, false},
        {11, Normal, true},  {12, Pressed, false},
        {4, Normal, false},  {4, Hot, false},   {8, Normal, false},  {8, Hot, false},
        {5, Normal, true},   {5, Hot, false},   {5, Checked, false}, {5, Disabled, true},
        {6, Normal, true},   {6, Checked, false}, {6, Hot, false},
        {7, Normal, true},   {7, Disabled, false}, {7, Hot, false},
        {10, Normal, true},  {10, Disabled, false}, {10, Pressed, false},
    };
    for (const Case &c : cases) {
        FaceSpec spec = specFor(c.style, c.look);
        // Left unfilled because no pixel of this image is read.
        QImage image(40, 20, QImage::Format_RGB32);
        EXPECT_EQ(paintFace(image, spec, {}).shapeApplied, c.shape) << "style " << c.style << ", " << lookName(c.look);
    }
}

TEST(GxFaceStates, TheFaceIsClearedWithTheControlsBackgroundColour)
{
    // Faces that draw no background of their own show the surface colour.
    for (int style : {0, 1, 11, 12}) {
        // Disabled faces of these four styles are expected to show surfaceColor at both the centre
        // and (3, 12), inside any border.
        FaceSpec spec = specFor(style, Disabled);
        spec.surfaceColor = 0x00FF00;
        QImage image(80, 24, QImage::Format_RGB32);
        paintFace(image, spec, {});
        EXPECT_EQ(at(image, 10, 10), 0x00FF00) << style;
        EXPECT_EQ(at(image, 3, 12), 0x00FF00) << style;
    }
    FaceSpec none = specFor(2, Normal);
    // Only the style number changes; the palette fields stay those specFor set for style 2.
    none.buttonStyle = 20;
    // Given as sysRef, yet the probe expects systemColor(SysBtnFace), so the reference must be
    // resolved before the face is cleared.
    none.surfaceColor = sysRef(SysBtnFace);
    QImage image(80, 24, QImage::Format_RGB32);
    paintFace(image, none, {});
    EXPECT_EQ(at(image, 40, 12), systemColor(SysBtnFace));
}

// Style 13's theme state must agree between themeStateFor and what paintFace reports. Focus in an
// active window gives 5, the same as a default button, and focus in an inactive window falls back
// to 1. Checked gives 3, the same as pressed.
TEST(GxFaceStates, ThemedStyleState)
{
    struct Row {
        const char *name;
        Look look;
        bool isDefault;
        int themeState;
    } rows[] = {
        {"normal", Normal, false, 1},
        {"focused, active window: defaulted", FocusActive, false, 5},
        {"default button, active window", Normal, true, 5},
        {"focused, inactive window", FocusInactive, false, 1},
        {"hot, even while focused", Hot, false, 2},
        {"pressed", Pressed, false, 3},
        {"checked", Checked, false, 3},
        {"disabled", Disabled, false, 4},
    };
    for (const Row &r : rows) {
        FaceSpec spec = specFor(13, r.look);
        spec.isDefault = r.isDefault;
        // Hot rows also get focus, which shows that state 2 wins over the focused state 5.
        if (r.look == Hot)
            spec.hasFocus = true;
        EXPECT_EQ(themeStateFor(spec), r.themeState) << r.name;
        QImage image(80, 24, QImage::Format_RGB32);
        EXPECT_EQ(paintFace(image, spec, {}).themeState, r.themeState) << r.name;
    }
}

TEST(GxFaceStates, ThemedStyleIsDrawnByTheApplicationsStyle)
{
    // Back colour and surface colour get colours that the checks below must never find, so any
    // such pixel shows which one leaked. result is optional and defaults to null.
    auto paintLook = [](Look look, FaceResult *result = nullptr) {
        FaceSpec spec = specFor(13, look);
        spec.backColor = 0x0000FF; // not used by the theme
        spec.surfaceColor = 0x00FF00;
        QImage image(80, 24, QImage::Format_RGB32);
        // Filled so that no uninitialised pixel can match or miss the checks.
        image.fill(Qt::black);
        const FaceResult r = paintFace(image, spec, {});
        if (result)
            *result = r;
        return image;
    };
    FaceResult result;
    const QImage normal = paintLook(Normal, &result);
    // The surface's background becomes the system face colour, and the
    // theme gives the window its shape.
    EXPECT_TRUE(result.surfaceColorSet);
    EXPECT_EQ(result.surfaceColor, systemColor(SysBtnFace));
    EXPECT_TRUE(result.themeShape);
    EXPECT_FALSE(result.themeRegion.isEmpty());
    EXPECT_TRUE(QRegion(0, 0, 80, 24).contains(result.themeRegion.boundingRect()));
    // The theme's region provides the shape, so the style's own window shape is not applied.
    EXPECT_FALSE(result.shapeApplied);
    int drawn = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x) {
            EXPECT_NE(at(normal, x, y), 0x00FF00) << "cleared anew to the system face colour";
            EXPECT_NE(at(normal, x, y), 0x0000FF) << "BackColor is not used";
            // Counts pixels that differ from the system face colour. More than 80, the size of one
            // image row, shows that the theme drew a button.
            drawn += at(normal, x, y) != systemColor(SysBtnFace) ? 1 : 0;
        }
    EXPECT_GT(drawn, 80) << "the theme drew a button";
    // These compare whole images. FocusInactive equals Normal, and Checked equals Pressed, which
    // matches both having theme state 3.
    EXPECT_NE(paintLook(Pressed), normal);
    EXPECT_NE(paintLook(Disabled), paintLook(Pressed));
    EXPECT_EQ(paintLook(FocusInactive), normal);
    EXPECT_EQ(paintLook(Checked), paintLook(Pressed));
}
