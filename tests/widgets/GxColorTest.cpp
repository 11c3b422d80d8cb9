// Colour shifts, means and the style palettes.
#include "GxColor.h"

#include <gtest/gtest.h>

using namespace gx;

TEST(GxColor, NudgeColorRoundsHalfToEvenWithSinglePrecisionAmounts)
{
    // Colours are 0xBBGGRR. Each channel moves by amount x 255 and rounds half to even: 0xE7EBEC
    // by 0.07 takes red 236 + 17.85 = 253.85 to 254 (FE), green 252.85 to 253 (FD) and blue 248.85
    // to 249 (F9).
    struct Case {
        OleColor color;
        float amount;
        OleColor expected;
    } cases[] = {
        {0xE7EBEC, 0.07f, 0xF9FDFE},
        {0xE7EBEC, 0.1f, 0xFFFFFF},   // 236 + 25.5 is capped at 255
        {0xE7EBEC, -0.16f, 0xBEC2C3},
        {0x743C00, 0.3f, 0xC1894D},   // 0.3f is just above 0.3: 76.500003 gives 77
        {0xD4D4D4, 0.06f, 0xE3E3E3},
        {0xBA9EA0, 0.15f, 0xE0C4C6},
        {0xE7EBEC, 0.08f, 0xFBFFFF},
        {0xE7EBEC, -0.09f, 0xD0D4D5},
        {0x000000, -0.5f, 0x000000},  // a negative shift stops at 0
        {0x123456, 0.0f, 0x123456},
        {OleColor(0x7F123456), 0.0f, 0x123456}, // the top byte is dropped
    };
    // The failure message prints the colour in hex with its amount, so a failing row names itself.
    for (const Case &c : cases)
        EXPECT_EQ(nudgeColor(c.color, c.amount), c.expected)
            << std::hex << c.color << " by " << c.amount;
}

TEST(GxColor, MeanColorRoundsHalfToEven)
{
    EXPECT_EQ(meanColor(0x010000, 0x020000), 0x020000); // blue 1.5 gives 2
    EXPECT_EQ(meanColor(0x020000, 0x030000), 0x020000); // blue 2.5 gives 2
    // Red 255 + 236 = 491 halves to 245.5 and goes to the even 246 (F6); green 490 gives 245 (F5)
    // and blue 486 gives 243 (F3).
    EXPECT_EQ(meanColor(0xFFFFFF, 0xE7EBEC), 0xF3F5F6);
}

TEST(GxColor, ResolveOleColor)
{
    EXPECT_EQ(resolveOleColor(0x123456), 0x123456);
    EXPECT_EQ(resolveOleColor(sysRef(SysBtnFace)), systemColor(SysBtnFace));
    EXPECT_EQ(resolveOleColor(sysRef(SysBtnText)), 0);
    // An index beyond the system table and the value 0x80120005 both resolve to -1.
    EXPECT_EQ(resolveOleColor(sysRef(200)), -1);
    EXPECT_EQ(resolveOleColor(OleColor(0x80120005)), -1);
}

TEST(GxColor, DefaultSchemeForStyle)
{
    for (int style : {0, 1, 2, 4, 6, 7, 8, 10})
        EXPECT_EQ(defaultSchemeForStyle(style, 3), 0) << style;
    // Styles 3 and 9 move scheme 0 to scheme 2.
    for (int style : {3, 9})
        EXPECT_EQ(defaultSchemeForStyle(style, 0), 2) << style;
    // These styles, including the out-of-range -1, give 3 when given 3.
    for (int style : {5, 11, 12, 13, 14, -1})
        EXPECT_EQ(defaultSchemeForStyle(style, 3), 3) << style;
}

TEST(GxColor, StylePalettes)
{
    const OleColor face = systemColor(SysBtnFace);
    const OleColor custom = 0x010203;
    struct Case {
        int style;
        int scheme;
        OleColor back;
        bool focusRect;
    } cases[] = {
        {2, 0, 0xE7EBEC, false}, {2, 1, 0xDBEEF3, false}, {2, 2, 0xFCF1F0, false}, {2, 3, custom, false},
        {3, 0, 0xFDECE0, false}, {3, 1, 0xDEEDE8, false}, {3, 2, 0xE3E3E3, false},
        {5, 1, 0xBAD6D4, false}, {5, 2, 0xE0C4C6, false}, {5, 3, custom, false},
        {8, 0, 0xFFD1AD, false}, {10, 2, 0xE3DFE0, false},
        {9, 0, 0xFFD1AD, true}, {9, 2, 0xE1D6D5, true}, {9, 7, custom, true},
        {0, 3, face, true}, {1, 2, face, true}, {4, 3, face, false}, {12, 1, face, false},
        {13, 0, custom, false}, {14, 0, custom, false},
    };
    for (const Case &c : cases) {
        // Each style either writes its palette colour over custom or keeps custom where it has no
        // entry for the scheme: style 2 on scheme 3, style 9 on scheme 7, and styles 13 and 14 on
        // any scheme.
        const Palette p = applyStylePalette(c.style, c.scheme, {custom, 0x00FF00, !c.focusRect, false});
        EXPECT_EQ(p.backColor, c.back) << "style " << c.style << " scheme " << c.scheme;
        EXPECT_EQ(p.foreColor, systemColor(SysBtnText)) << c.style;
        EXPECT_EQ(p.showFocusRect, c.focusRect) << c.style;
        EXPECT_EQ(p.picturePushOnHover, c.style == 4) << c.style;
    }
    // Style 4 turns the picture push on, and no other style turns it off.
    EXPECT_TRUE(applyStylePalette(4, 0, {0, 0, false, false}).picturePushOnHover);
    // Style 2 leaves a push flag that is already set as it is.
    EXPECT_TRUE(applyStylePalette(2, 0, {0, 0, false, true}).picturePushOnHover);
}
