// Whole faces: every style in every state, on every colour scheme and at a
// few sizes, compared pixel by pixel with a face worked out here from the
// painting rules (fills, ramps, lines, outlines, corner dots, edges and the
// focus rectangle, with their colour shifts). The faces carry no caption, so
// every pixel is the painter's. The worked-out faces share no code with the
// painters: the colour arithmetic and the drawing steps are written out
// again below.
#include "GxFace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace gx;

namespace {

// ---------------------------------------------------------------------------
// Colour arithmetic, written out from the rules: colours are 0xBBGGRR.

int channel(OleColor c, int k)
{
    // Channel 0 is red, 1 green and 2 blue, so channel(0x743C00, 2) is 0x74.
    return (c >> (8 * k)) & 0xFF;
}

// No masking is done here; every caller passes channels already in 0..255.
OleColor fromChannels(const int ch[3])
{
    return ch[0] | (ch[1] << 8) | (ch[2] << 16);
}

// Each channel moved by amount x 255 (the amount at single precision, the
// sum in double), rounded half to even; a positive shift stops at 255, any
// other at 0.
OleColor N(OleColor c, float amount)
{
    int ch[3];
    for (int k = 0; k < 3; ++k) {
        // The amount is widened from float before the product, so 0.3f adds 76.500003 rather than
        // 76.5: green 60 of 0x743C00 becomes 136.500003 and rounds to 137 (0x89), where an exact
        // 136.5 would stay at the even 136.
        const double v = channel(c, k) + double(amount) * 255.0;
        double r = std::floor(v);
        const double frac = v - r;
        // Half to even: 127.5 has floor 127, which is odd, so it becomes 128, while 126.5 stays at
        // 126.
        if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0))
            r += 1.0;
        int x = int(r);
        // The sign of the amount chooses the one limit applied: a positive shift can only pass
        // 255, a zero or negative one only fall below 0, as 0x000000 by -0.5 does.
        if (amount > 0.0f)
            x = std::min(x, 255);
        else
            x = std::max(x, 0);
        ch[k] = x;
    }
    return fromChannels(ch);
}

// Per channel (a + b) / 2, a half going to the even neighbour.
OleColor Mean(OleColor a, OleColor b)
{
    int ch[3];
    for (int k = 0; k < 3; ++k) {
        const int sum = channel(a, k) + channel(b, k);
        int half = sum / 2;
        // An odd sum leaves an exact half, and the truncated half moves up only when it is odd: 1
        // + 2 gives 1, bumped to 2; 2 + 3 gives 2, kept.
        if (sum % 2 != 0 && half % 2 != 0)
            ++half;
        ch[k] = half;
    }
    return fromChannels(ch);
}

constexpr OleColor White = 0xFFFFFF;
constexpr OleColor Black = 0x000000;

// The system colours are the platform's; the painters and this model read
// the same table.
OleColor sys(int index)
{
    return systemColor(index);
}
OleColor btnFace() { return sys(15); }
OleColor btnShadow() { return sys(16); }
OleColor grayText() { return sys(17); }
OleColor btnHighlight() { return sys(20); }
OleColor darkShadow() { return sys(21); }
OleColor light3d() { return sys(22); }
OleColor appWorkspace() { return sys(12); }

// ---------------------------------------------------------------------------
// A face being worked out: W x H colours, everything outside clipped.

class Canvas {
public:
    // Pixels are stored row by row, W to a row, each starting at the cleared colour.
    Canvas(int w, int h, OleColor cleared) : W(w), H(h), px(size_t(w) * size_t(h), cleared) {}

    // There is no bounds check here; callers read only inside the canvas.
    OleColor at(int x, int y) const { return px[size_t(y) * size_t(W) + size_t(x)]; }
    void set(int x, int y, OleColor c)
    {
        // Points outside the canvas are dropped, so a shape may run past the edges, and the top
        // byte is masked off.
        if (x >= 0 && y >= 0 && x < W && y < H)
            px[size_t(y) * size_t(W) + size_t(x)] = c & 0xFFFFFF;
    }

    // FillSolid: the rectangle (left, top, right, bottom), right and bottom excluded.
    void fill(OleColor c, int left, int top, int right, int bottom)
    {
        // Right and bottom are exclusive, so fill(c, 0, 0, W, H) covers the whole canvas.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                set(x, y, c);
    }
    void fillFace(OleColor c) { fill(c, 0, 0, W, H); }

    // FillRamp: entry i of n + 1 is start + (end - start) x i \ n per
    // channel; n is 0 gives start \ 2 + end \ 2. Direction 0 runs along the
    // columns, 1 along the rows, 2 and 3 along the diagonals.
    void ramp(int x, int y, int w, int h, OleColor start, OleColor end, int direction)
    {
        if (w <= 0 || h <= 0)
            return;
        // n is the last entry index: a column ramp of width w has w entries, a diagonal one w + h
        // - 1.
        const int n = direction == 0 ? w - 1 : direction == 1 ? h - 1 : w + h - 2;
        auto entry = [&](int i) {
            int ch[3];
            for (int k = 0; k < 3; ++k) {
                const int s = channel(start, k);
                const int e = channel(end, k);
                // Integer division truncates toward zero, so a falling channel stays above the
                // exact line: 254 to 236 with n = 23 gives 254 + (-18 x 4) / 23 = 254 - 3 = 251 at
                // entry 4.
                ch[k] = n == 0 ? s / 2 + e / 2 : s + (e - s) * i / n;
            }
            return fromChannels(ch);
        };
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                OleColor c = Black;
                switch (direction) {
                case 0: c = entry(col); break;
                case 1: c = entry(row); break;
                case 2: c = entry(row + col); break;
                // Direction 3 numbers its entries from the bottom-left pixel, direction 2 from the
                // top-left.
                case 3: c = entry((h - 1 - row) + col); break;
                // Any other direction paints black.
                default: break;
                }
                set(x + col, y + row, c);
            }
    }

    // StrokeLine: every face line is level or upright; the end point is
    // not drawn.
    void line(int x1, int y1, int x2, int y2, OleColor c)
    {
        // A line may run either way; line(W - 2, 2, W - 2, H - 2) covers rows 2 to H - 3.
        if (y1 == y2) {
            const int step = x2 > x1 ? 1 : -1;
            for (int x = x1; x != x2; x += step)
                set(x, y1, c);
        } else if (x1 == x2) {
            const int step = y2 > y1 ? 1 : -1;
            for (int y = y1; y != y2; y += step)
                set(x1, y, c);
        } else {
            // A sloping line records a failure and draws nothing.
            ADD_FAILURE() << "a face line that is neither level nor upright";
        }
    }

    // OutlineRect: the one-pixel frame just inside (x, y, x + w, y + h).
    void outline(int x, int y, int w, int h, OleColor c)
    {
        // An outline larger than the canvas loses its right and bottom sides to clipping and keeps
        // only its top and left, which the classic pressed face uses.
        if (w <= 0 || h <= 0)
            return;
        for (int k = x; k < x + w; ++k) {
            set(k, y, c);
            set(k, y + h - 1, c);
        }
        for (int k = y; k < y + h; ++k) {
            set(x, k, c);
            set(x + w - 1, k, c);
        }
    }

    // Each dot is one pixel in from a corner; on a very small canvas two of them can fall on the
    // same pixel.
    void dots(OleColor c)
    {
        set(1, 1, c);
        set(1, H - 2, c);
        set(W - 2, 1, c);
        set(W - 2, H - 2, c);
    }

    // DrawFocusRect: every other pixel of the outline just inside the
    // rectangle inverted, on the pattern that starts at the surface's origin.
    void focusRect(int left, int top, int right, int bottom)
    {
        if (right <= left || bottom <= top)
            return;
        // The pixels are gathered first so that each is inverted once: the bottom row joins only
        // when it differs from the top, and the sides skip the corner rows, so a one-row or
        // one-column rectangle does not invert itself back.
        std::vector<std::pair<int, int>> outlinePixels;
        for (int x = left; x < right; ++x) {
            outlinePixels.emplace_back(x, top);
            if (bottom - 1 != top)
                outlinePixels.emplace_back(x, bottom - 1);
        }
        for (int y = top + 1; y < bottom - 1; ++y) {
            outlinePixels.emplace_back(left, y);
            if (right - 1 != left)
                outlinePixels.emplace_back(right - 1, y);
        }
        // Parity follows canvas coordinates, not the rectangle's corner: (2, 2) inverts and (3, 2)
        // does not.
        for (const auto &[x, y] : outlinePixels)
            if ((x + y) % 2 == 0 && x >= 0 && y >= 0 && x < W && y < H)
                set(x, y, at(x, y) ^ 0xFFFFFF);
    }

    // DrawEdge with all four sides: one ring of the top-left colour along
    // the top and left, then the bottom-right colour along the bottom and
    // right, which takes the bottom-left and top-right corners.
    void ring(int left, int top, int right, int bottom, OleColor topLeft, OleColor bottomRight)
    {
        // Top and left run the full length in the top-left colour; the bottom and right lines,
        // drawn afterwards from the far corner back, overwrite the bottom-left and top-right end
        // pixels.
        line(left, top, right, top, topLeft);
        line(left, top, left, bottom, topLeft);
        line(right - 1, bottom - 1, left - 1, bottom - 1, bottomRight);
        line(right - 1, bottom - 1, right - 1, top - 1, bottomRight);
    }
    // The raised edge has an outer ring of light3d over darkShadow and, one pixel in, a ring of
    // highlight over shadow; the sunken edge swaps the pairs and their order.
    void edgeRaised(int left, int top, int right, int bottom)
    {
        ring(left, top, right, bottom, light3d(), darkShadow());
        ring(left + 1, top + 1, right - 1, bottom - 1, btnHighlight(), btnShadow());
    }
    void edgeRaisedInner(int left, int top, int right, int bottom)
    {
        ring(left, top, right, bottom, btnHighlight(), btnShadow());
    }
    void edgeSunken(int left, int top, int right, int bottom)
    {
        ring(left, top, right, bottom, btnShadow(), btnHighlight());
        ring(left + 1, top + 1, right - 1, bottom - 1, darkShadow(), light3d());
    }

    // Public so that the face functions can read the size.
    int W;
    int H;

private:
    std::vector<OleColor> px;
};

// Rounded to the nearest whole number, halves to even.
int halfEven(double v)
{
    // Same half-to-even rule as N: 41 / 2.0 = 20.5 gives 20 and 43 / 2.0 = 21.5 gives 22.
    double r = std::floor(v);
    const double frac = v - r;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0))
        r += 1.0;
    return int(r);
}

// ---------------------------------------------------------------------------
// What a face depends on.

struct Look {
    const char *name;
    int state = 0; // 0 normal, 1 hot, 2 pressed
    bool checked = false; // Mode 1, Value True
    bool over = false;    // MouseIsOver
    bool down = false;    // MouseIsDown
    bool focus = false;   // HasFocus
    bool isDefault = false;
    bool active = true; // ParentActive
    bool enabled = true;
    int focusRect = -1; // ShowFocusRect: -1 as the palette sets it, else 0 or 1
    // False stands for a form being designed; only the classic faces read it, and it removes their
    // focus rectangle.
    bool userMode = true;
};

struct Face {
    int style;
    int scheme;
    // B is the BackColor; showFocusRect is already resolved from the look and the palette.
    OleColor B;
    bool showFocusRect;
    Look look;
    int W;
    int H;
};

std::string describe(const Face &f)
{
    std::ostringstream s;
    s << "style " << f.style << ", scheme " << f.scheme << ", BackColor " << std::hex << f.B << std::dec << ", "
      << f.look.name << ", " << f.W << " x " << f.H;
    return s.str();
}

// ---------------------------------------------------------------------------
// The faces, worked out from the painting rules of each style.

void face2(Canvas &c, const Face &f)
{
    const int W = c.W;
    const int H = c.H;
    const OleColor B = f.B;
    const Look &l = f.look;
    // m halves the height: 24 gives 12, and 9 gives 4.5, which rounds to 4.
    const int m = halfEven(H / 2.0);
    // Focus and the default button count only while the window is active.
    const bool F = l.active && (l.focus || l.isDefault);
    // Only scheme 1 changes the frame colour; the dots are always K shifted by 0.3.
    const OleColor K = f.scheme == 1 ? 0x066237 : 0x743C00;
    auto focusRect = [&] {
        if (F && f.showFocusRect)
            c.focusRect(2, 2, W - 2, H - 2);
    };
    // Scheme 2 splits the face into two ramps at m; the other schemes ramp the whole height and
    // then lay a four-row sheen over rows 0 to 3, so the body ramp shows from row 4.
    auto background = [&] {
        if (f.scheme == 2) {
            c.ramp(0, 0, W, m, N(B, 0.22f), B, 1);
            c.ramp(0, m, W, m, N(B, -0.01f), N(B, -0.15f), 1);
        } else {
            c.ramp(0, 0, W, H, N(B, 0.07f), B, 1);
            c.ramp(0, 0, W, 4, N(B, 0.1f), N(B, 0.08f), 1);
        }
    };
    // The disabled face returns before the frame, the focus rectangle and any state, so neither
    // state nor focus changes it.
    if (!l.enabled) {
        c.fillFace(Mean(btnFace(), N(B, 0.1f)));
        c.outline(0, 0, W, H, N(B, -0.1f));
        c.dots(N(B, -0.1f));
        return;
    }
    // The hot lines are fixed colours drawn over the usual background, so only the background
    // follows B.
    if (l.state == 1) {
        background();
        c.line(1, 2, W - 2, 2, 0x89D8FD);
        c.line(1, 1, W - 2, 1, 0xCFF0FF);
        c.line(1, 1, 1, H - 2, 0x49BDF9);
        c.line(W - 2, 2, W - 2, H - 2, 0x49BDF9);
        c.line(2, 2, 2, H - 3, 0x7AD2FC);
        c.line(W - 3, 3, W - 3, H - 3, 0x7AD2FC);
        c.line(2, H - 3, W - 2, H - 3, 0x30B3F8);
        c.line(2, H - 2, W - 2, H - 2, 0x0097E5);
    } else if (l.state == 2) {
        if (f.scheme == 2) {
            c.ramp(0, 0, W, H - 6, N(B, -0.2f), N(B, 0.05f), 1);
            // This ramp is H - 1 rows tall but starts at H - 6, so clipping keeps only the first
            // six of its entries.
            c.ramp(0, H - 6, W, H - 1, N(B, 0.08f), White, 1);
            c.outline(1, 1, W - 2, H - 2, White);
        } else {
            // Other schemes get a flat face 0.05 darker, two darker lines at the top and left, and
            // lighter lines at the bottom and right; 0xE7EBEC gives 0xDADEDF inside.
            c.fillFace(N(B, -0.05f));
            c.line(1, 1, W - 2, 1, N(B, -0.16f));
            c.line(1, 2, W - 2, 2, N(B, -0.1f));
            c.line(1, H - 2, W - 2, H - 2, N(B, 0.01f));
            c.line(1, 1, 1, H - 2, N(B, -0.16f));
            c.line(2, 2, 2, H - 2, N(B, -0.1f));
            c.line(W - 2, 2, W - 2, H - 2, N(B, 0.04f));
        }
    } else {
        background();
        if (f.scheme == 2) {
            c.line(W - 2, 2, W - 2, H - 2, White);
            c.line(1, 1, 1, H - 2, White);
        } else {
            // Three lines darken the bottom rows step by step, the right column darkens, and the
            // left column takes the mean of white and B, 0xF3F5F6 for 0xE7EBEC.
            c.line(1, H - 2, W - 2, H - 2, N(B, -0.09f));
            c.line(1, H - 3, W - 2, H - 3, N(B, -0.05f));
            c.line(1, H - 4, W - 2, H - 4, N(B, -0.01f));
            c.line(W - 2, 2, W - 2, H - 2, N(B, -0.08f));
            c.line(1, 1, 1, H - 2, Mean(White, B));
        }
        // Focus or default in an active window recolours the same eight lines from a fixed table,
        // and only in the normal state.
        if (F) {
            // Columns: schemes 0, 3 and others; scheme 1; scheme 2.
            const OleColor table[8][3] = {
                {0xF6D4BC, 0x8FD1C2, 0xF6D4BC}, {0xFFE7CE, 0x80CBB1, 0xFFE7CE}, {0xE6AF8E, 0x68C8A0, 0xE6AF8E},
                {0xE6AF8E, 0x68C8A0, 0xE6AF8E}, {0xF4D1B8, 0x68C8A0, 0xFFFFFF}, {0xF4D1B8, 0x68C8A0, 0xFFFFFF},
                {0xE4AD89, 0x68C8A0, 0xE4AD89}, {0xEE8269, 0x66A7A8, 0xEE8269},
            };
            // Column 0 serves schemes 0 and 3 and any value not listed.
            const int col = f.scheme == 1 ? 1 : f.scheme == 2 ? 2 : 0;
            c.line(1, 2, W - 2, 2, table[0][col]);
            c.line(1, 1, W - 2, 1, table[1][col]);
            c.line(1, 1, 1, H - 2, table[2][col]);
            c.line(W - 2, 2, W - 2, H - 2, table[3][col]);
            c.line(2, 2, 2, H - 3, table[4][col]);
            c.line(W - 3, 3, W - 3, H - 3, table[5][col]);
            c.line(2, H - 3, W - 2, H - 3, table[6][col]);
            c.line(2, H - 2, W - 2, H - 2, table[7][col]);
        }
    }
    // The focus rectangle comes before the frame and dots, and its inset of 2 keeps it clear of
    // both.
    focusRect();
    // Every enabled look ends here; with K = 0x743C00 the dots are N(0x743C00, 0.3) = 0xC1894D.
    c.outline(0, 0, W, H, K);
    c.dots(N(K, 0.3f));
}

void face3(Canvas &c, const Face &f)
{
    const int W = c.W;
    const int H = c.H;
    const OleColor B = f.B;
    const Look &l = f.look;
    const int m = halfEven(H / 2.0);
    // n is one row fewer than m except where both halves round to the same even number: H = 24
    // gives 12 and 11, while H = 9 gives 4 and 4 and H = 41 gives 20 and 20.
    const int n = halfEven(H / 2.0 - 1);
    const bool F = l.active && (l.focus || l.isDefault);
    // Focus itself, not the default button, draws this style's rectangle.
    auto focusRect = [&] {
        if (l.active && l.focus && f.showFocusRect)
            c.focusRect(2, 2, W - 2, H - 2);
    };
    // Disabled draws a light fill, a dark outer frame, a light inner frame and dark dots, whatever
    // the state or focus.
    if (!l.enabled) {
        c.fill(N(B, 0.03f), 0, 0, W, H);
        c.outline(0, 0, W, H, N(B, -0.25f));
        c.outline(1, 1, W - 2, H - 2, N(B, 0.25f));
        c.dots(N(B, -0.03f));
        return;
    }
    if (l.state == 1) {
        // The hot face ignores B: two vertical ramps split at m, then five-pixel side ramps that
        // fade across the columns, the right pair mirroring the left.
        c.ramp(1, 1, W - 2, m, 0xFFF7E4, 0xFFF3DA, 1);
        c.ramp(1, m, W - 2, H - 2, 0xFFE9C1, 0xFDE1AE, 1);
        c.ramp(1, 3, 5, m - 2, 0xFFEECD, 0xFFF7E4, 0);
        c.ramp(1, m, 5, n, 0xFAD68F, N(0xFDE1AC, 0.01f), 0);
        c.ramp(W - 6, 3, 5, m - 2, 0xFFF7E4, 0xFFEECD, 0);
        c.ramp(W - 6, m, 5, n, N(0xFDE1AC, 0.01f), 0xFAD68F, 0);
        c.outline(0, 0, W, H, 0xA77532);
        c.outline(1, 1, W - 2, H - 2, White);
        focusRect();
        c.dots(0xBE965F);
        return;
    }
    if (l.state == 2) {
        // Equal ends give a flat colour whenever the ramp has more than one row; this one is a
        // pixel wider and taller than the inside and clips.
        c.ramp(1, 1, W - 1, H, 0xF6E4C2, 0xF6E4C2, 1);
        c.ramp(1, m, W - 2, H - 2, 0xF0D29A, 0xF0D29A, 1);
        c.outline(0, 0, W, H, 0x5C411D);
        c.line(1, 1, W - 1, 1, 0xB39C71);
        c.line(1, 2, W - 1, 2, 0xD6C6A9);
        c.line(1, 3, W - 1, 3, 0xECD9B9);
        // The second segment runs upward from m and stops short of n, so it marks one pixel when n
        // = m - 1 and nothing when the two are equal.
        c.line(1, 1, 1, n, 0xCFB073);
        c.line(1, m, 1, n, 0xC5912B);
        c.ramp(1, 3, 5, m - 2, N(0xE6C891, 0.02f), N(0xF6E4C2, -0.01f), 0);
        c.ramp(1, m, 5, n, N(0xDCAB4E, 0.02f), N(0xF0D29A, -0.01f), 0);
        c.ramp(W - 6, 3, 5, m - 2, N(0xF6E4C2, -0.01f), N(0xE6C891, 0.02f), 0);
        c.ramp(W - 6, m, 5, n, N(0xF0D29A, -0.01f), N(0xDCAB4E, 0.02f), 0);
        focusRect();
        c.dots(0xBE965F);
        return;
    }
    // The normal face ramps from B like the pressed one, then draws a grey outer frame and a white
    // inner frame; focus or default replaces both frames with fixed colours.
    c.ramp(1, 1, W - 1, H, N(B, 0.05f), B, 1);
    c.ramp(1, m, W - 2, H - 2, N(B, -0.02f), N(B, -0.15f), 1);
    c.outline(0, 0, W, H, 0x707070);
    c.outline(1, 1, W - 2, H - 2, White);
    if (F) {
        c.outline(0, 0, W, H, 0xA77532);
        c.outline(1, 1, W - 2, H - 2, 0xFBD848);
    }
    focusRect();
    // The dots are the same fixed colour in every enabled state.
    c.dots(0xBE965F);
}

void face9(Canvas &c, const Face &f)
{
    const int W = c.W;
    const int H = c.H;
    const OleColor B = f.B;
    const Look &l = f.look;
    const int m = halfEven(H / 2.0);
    const bool F = l.active && (l.focus || l.isDefault);
    auto focusRect = [&] {
        // The rectangle sits three pixels in, inside both frames.
        if (F && f.showFocusRect)
            c.focusRect(3, 3, W - 3, H - 3);
    };
    // Only an enabled button shows as pressed; a disabled one gets the normal face in any state.
    if (l.enabled && l.state == 2) {
        c.ramp(0, 0, W, m, White, N(B, -0.1f), 1);
        c.ramp(0, m, W, H, N(B, -0.1f), N(B, -0.05f), 1);
        // This outline is H tall from row 1, so its bottom side falls off the canvas and only its
        // top and sides show.
        c.outline(1, 1, W - 2, H, White);
        c.outline(0, 0, W, H, N(B, -0.23f));
        c.dots(N(B, -0.1f));
        // The bottom row is redrawn darker from x = 2 to W - 3 over the frame, which leaves two
        // frame pixels at each end.
        c.line(2, H - 1, W - 2, H - 1, N(B, -0.4f));
        c.dots(N(B, 0.05f));
        focusRect();
        return;
    }
    c.ramp(0, 0, W, m, White, B, 1);
    // With equal ends, the lower half is flat B.
    c.ramp(0, m, W, H, B, B, 1);
    c.outline(1, 1, W - 2, H, White);
    c.outline(0, 0, W, H, N(B, -0.2f));
    c.line(2, H - 1, W - 2, H - 1, N(B, -0.25f));
    c.dots(N(B, 0.05f));
    focusRect();
}

void face4(Canvas &c, const Face &f)
{
    const int W = c.W;
    const int H = c.H;
    const OleColor B = f.B;
    const Look &l = f.look;
    OleColor Q = Black;
    OleColor R = Black;
    // Q is the fill base and R the frame; scheme 3 takes both from B, and a scheme with no entry
    // leaves both black, so a hot face is N(0, 0.03): 7.65 rounds to 8 per channel, giving
    // 0x080808.
    switch (f.scheme) {
    case 0: Q = 0xEED2C1; R = 0xC56A31; break;
    case 1: Q = 0xBAD6D4; R = 0x70A093; break;
    case 2: Q = 0xE3DFE0; R = 0xBFB4B2; break;
    case 3: Q = B; R = N(B, -0.12f); break;
    default: break;
    }
    // Checked ignores state and focus: a darker fill and frame, drawn lighter when the pointer is
    // over.
    if (l.checked) {
        c.fillFace(N(Q, -0.05f));
        c.outline(0, 0, W, H, R);
        if (l.over) {
            c.fillFace(N(Q, -0.01f));
            c.outline(0, 0, W, H, R);
        }
    } else if (l.state == 0) {
        // At rest the face is plain B with no frame, whatever the scheme.
        c.fill(B, 0, 0, W, H);
    } else if (l.state == 1) {
        c.fill(N(Q, 0.03f), 0, 0, W, H);
        c.outline(0, 0, W, H, R);
    } else {
        c.fill(N(Q, -0.08f), 0, 0, W, H);
        c.outline(0, 0, W, H, R);
    }
}

void face5(Canvas &c, const Face &f)
{
    const int W = c.W;
    const int H = c.H;
    const OleColor B = f.B;
    const Look &l = f.look;
    const int m = halfEven(H / 2.0);
    // The lower ramp is p rows tall from m, and m + p passes the last row at each tested height
    // (12 + 13 for H = 24), so its last entries clip.
    const int p = halfEven(H / 2.0 + 1);
    auto pressed = [&] {
        c.ramp(0, 0, W, H, 0x4E91FE, 0x8ED3FF, 1);
        c.outline(0, 0, W, H, 0x800000);
    };
    // Neither focus nor enabled is read: checked shows the pressed look under the pointer and its
    // own fixed ramp otherwise.
    if (l.checked) {
        if (l.over) {
            pressed();
        } else {
            c.ramp(0, 0, W, H, 0x8CD5FF, 0x55ADFF, 1);
            c.outline(0, 0, W, H, 0x800000);
        }
    } else if (l.state == 0) {
        c.ramp(0, 0, W, m, Mean(White, N(B, 0.08f)), B, 1);
        c.ramp(0, m, W, p, B, N(B, -0.15f), 1);
    } else if (l.state == 1) {
        c.ramp(0, 0, W, H, 0xCCF4FF, 0x91D0FF, 1);
        c.outline(0, 0, W, H, 0x800000);
    } else {
        pressed();
    }
}

void face6(Canvas &c, const Face &f)
{
    const int W = c.W;
    const int H = c.H;
    const OleColor B = f.B;
    const Look &l = f.look;
    const int m = halfEven(H / 2.0);
    // A press, or a checked button held with the pointer off it, gets the sunken look before the
    // checked branch is reached.
    if (l.state == 2 || (l.checked && l.down)) {
        c.fillFace(0xDDE4E5);
        c.line(1, 1, W - 2, 1, N(0xD1DADC, -0.02f));
        c.line(1, 2, W - 2, 2, N(0xDAE1E3, -0.02f));
        c.line(1, H - 3, W - 2, H - 3, N(0xDEE5E6, 0.02f));
        c.line(1, H - 2, W - 2, H - 2, N(0xE5EAEB, 0.02f));
        c.outline(0, 0, W, H, 0x929D9D);
        c.dots(N(0xABB4B5, -0.2f));
    } else if (l.checked) {
        c.fill(0xFEFEFE, 0, 0, W, H);
        c.outline(0, 0, W, H, 0xAF987A);
        c.dots(N(0xC1B3A0, -0.2f));
        // Checked and hot adds inner shading lines.
        if (l.state == 1) {
            c.line(W - 2, 2, W - 2, H - 2, 0xEDF0F2);
            c.line(2, H - 2, W - 2, H - 2, 0xD8DEE4);
            c.line(1, H - 3, W - 1, H - 3, 0xE8ECEF);
            c.line(1, H - 4, W - 1, H - 4, 0xF8F9FA);
        }
    } else if (l.state == 0) {
        c.fillFace(B);
    } else {
        // Hot uses fixed colours only; its lines span the full width, and the frame then covers
        // their ends.
        c.ramp(0, 0, W, m, 0xFDFEFE, 0xEEF4F4, 1);
        c.ramp(0, m, W, m, 0xEEF4F4, 0xEAF1F1, 1);
        c.line(W - 2, 2, W - 2, H - 2, 0xE0E7EA);
        c.line(W - 3, 2, W - 3, H - 2, 0xEAF0F0);
        c.line(0, H - 4, W, H - 4, 0xE5EDEE);
        c.line(0, H - 3, W, H - 3, 0xD6E1E4);
        c.line(0, H - 2, W, H - 2, 0xC6D2D7);
        c.outline(0, 0, W, H, 0xC3CECE);
        c.dots(N(0xC9D4D4, -0.05f));
    }
}

void face7(Canvas &c, const Face &f)
{
    const int W = c.W;
    const int H = c.H;
    const OleColor B = f.B;
    const Look &l = f.look;
    // q places the split: H = 40 gives 23.53, which rounds to 24, and H = 20 gives 11.76, which
    // rounds to 12.
    const int q = halfEven(H / 1.7);
    // Disabled and normal both paint flat B.
    if (!l.enabled) {
        c.fillFace(B);
        c.dots(B);
    } else if (l.state == 1) {
        c.ramp(1, 1, W - 2, H - 2, 0xFDF9F1, 0xF8ECD0, 1);
        c.ramp(1, q, W - 2, H - 2, 0xF8ECD0, 0xF8ECD0, 1);
        c.outline(0, 0, W, H, 0xCA9E61);
        c.outline(1, 1, W - 2, H - 2, White);
        // N(0xCA9E61, 0.3) moves 0x61, 0x9E and 0xCA by 76.500003 to 173.500003, 234.500003 and
        // 278.500003, giving 174, 235 and 255 after the cap, so 0xFFEBAE.
        c.dots(N(0xCA9E61, 0.3f));
    } else if (l.state == 2) {
        c.ramp(1, 1, W - 2, H - 2, 0xF1DEB0, 0xF9F1DB, 1);
        c.outline(0, 0, W, H, 0xCA9E61);
        c.outline(1, 1, W - 2, H - 2, White);
        c.dots(N(0xCA9E61, 0.3f));
    } else {
        c.fill(B, 0, 0, W, H);
    }
}

void face8(Canvas &c, const Face &f)
{
    const int W = c.W;
    const int H = c.H;
    const OleColor B = f.B;
    const Look &l = f.look;
    // t sets where the upper ramp ends: H = 20 gives 7.4, which rounds to 7, and H = 40 gives
    // 14.8, which rounds to 15.
    const int t = halfEven(H / 2.7);
    auto ramps = [&](OleColor upperTop, OleColor upperBottom, OleColor lowerTop, OleColor lowerBottom) {
        c.ramp(0, 0, W, t, upperTop, upperBottom, 1);
        c.ramp(0, t, W, H - t, lowerTop, lowerBottom, 1);
    };
    // The frame follows B in every look, even over the fixed-colour ramps.
    auto frame = [&] { c.outline(0, 0, W, H, N(B, -0.34f)); };
    auto pressed = [&] { ramps(0x58C1FF, 0x51AFFF, 0x468FFF, 0x5FD3FF); };
    // Checked ignores state: it draws its own ramps and frame, then the pressed ones again under
    // the pointer; the early return skips the frame drawn below.
    if (l.checked) {
        ramps(0xA9D9FF, 0x6FC0FF, 0x3FABFF, 0x75E1FF);
        frame();
        if (l.over) {
            pressed();
            frame();
        }
        return;
    }
    if (l.state == 0) {
        c.fillFace(B);
        // The normal ramps come from B; the upper pair mixes lightened B with white.
        ramps(Mean(N(B, 0.09f), White), Mean(N(B, 0.07f), B), B, N(B, 0.03f));
    } else if (l.state == 1) {
        ramps(0xE1FFFF, 0xACEAFF, 0x67D7FF, 0x99E4FF);
    } else {
        pressed();
    }
    frame();
}

void face10(Canvas &c, const Face &f)
{
    const OleColor B = f.B;
    const Look &l = f.look;
    // Fill, sheen top, body top, body bottom, frame, dots.
    OleColor row[6];
    // Only the six colours depend on the look; checked and focus are not read, and checked looks
    // arrive with state 2.
    if (!l.enabled) {
        const OleColor r[6] = {B, N(Mean(B, White), 0.05f), N(B, -0.02f), Mean(White, N(B, 0.08f)), N(B, -0.2f),
                               N(B, -0.23f)};
        std::copy(r, r + 6, row);
    } else if (l.state == 1) {
        const OleColor r[6] = {N(B, -0.03f), N(Mean(B, White), 0.15f), N(B, -0.05f), Mean(White, N(B, 0.2f)),
                               N(B, -0.28f), N(B, -0.36f)};
        std::copy(r, r + 6, row);
    } else if (l.state == 2) {
        const OleColor r[6] = {N(B, -0.03f), N(Mean(B, White), 0.1f), N(B, -0.08f), Mean(White, N(B, 0.05f)),
                               N(B, -0.36f), N(B, -0.36f)};
        std::copy(r, r + 6, row);
    } else {
        const OleColor r[6] = {N(B, -0.03f), N(Mean(B, White), 0.1f), N(B, -0.05f), Mean(White, N(B, 0.1f)),
                               N(B, -0.33f), N(B, -0.36f)};
        std::copy(r, r + 6, row);
    }
    const int W = c.W;
    const int H = c.H;
    c.fill(row[0], 0, 0, W, H);
    // Row 5 lies between the sheen (rows 0 to 4) and the body, which starts at row 6, so it keeps
    // the plain fill colour.
    c.ramp(0, 0, W, 5, row[1], B, 1);
    // The body ramp is H - 1 rows tall from row 6, so its lower end clips, and the frame takes the
    // bottom row.
    c.ramp(0, 6, W, H - 1, row[2], row[3], 1);
    c.outline(0, 0, W, H, row[4]);
    c.dots(row[5]);
}

void faceClassic(Canvas &c, const Face &f)
{
    const int W = c.W;
    const int H = c.H;
    const OleColor B = f.B;
    const Look &l = f.look;
    const int style = f.style;
    // When disabled, style 0 gets the double raised edge and style 1 the single one; styles 11 and
    // 12 draw nothing and leave the cleared surface.
    if (!l.enabled) {
        if (style == 0)
            c.edgeRaised(0, 0, W, H);
        else if (style == 1)
            c.edgeRaisedInner(0, 0, W, H);
        return;
    }
    // Checked ignores state: a slightly lighter fill, flat for style 12 and sunken for the others;
    // style 0 adds a frame four pixels in when it has focus and shows a focus rectangle.
    if (l.checked) {
        c.fillFace(N(B, 0.02f));
        if (style == 12)
            return;
        c.edgeSunken(0, 0, W, H);
        if (style == 0 && f.showFocusRect && l.focus)
            c.outline(4, 4, W - 7, H - 7, appWorkspace());
        return;
    }
    c.fillFace(B);
    // At rest only styles 0 and 1 draw edges, so 11 and 12 stay flat.
    if (l.state == 0) {
        if (style == 0)
            c.edgeRaised(0, 0, W, H);
        else if (style == 1)
            c.edgeRaisedInner(0, 0, W, H);
    } else if (l.state == 1) {
        if (style == 0 || style == 11)
            c.edgeRaised(0, 0, W, H);
        else
            c.edgeRaisedInner(0, 0, W, H);
    } else {
        if (style == 0) {
            c.outline(1, 1, W - 2, H - 2, 0x99A8AC);
            c.outline(0, 0, W, H, Black);
        } else if (style == 11) {
            c.edgeSunken(0, 0, W, H);
        } else {
            c.outline(0, 0, W, H, White);
            // This outline is one pixel larger than the canvas, so only its top and left sides
            // show grey over the white outline, and the right and bottom stay white.
            c.outline(0, 0, W + 1, H + 1, grayText());
        }
    }
    // Unlike style 3, being the default button also brings the focus rectangle and the extra
    // frame.
    if (!l.focus && !l.isDefault)
        return;
    // Design mode, a focus rectangle turned off, or an inactive window each remove the rectangle;
    // styles 1 and 12 inset it by 3, the others by 4.
    if (l.userMode && f.showFocusRect && l.active) {
        if (style == 1 || style == 12)
            c.focusRect(3, 3, W - 3, H - 3);
        else
            c.focusRect(4, 4, W - 4, H - 4);
    }
    // Style 0 adds a frame unless pressed: a raised edge one pixel smaller, its outer ring
    // recoloured, then a black outer frame, so the workspace colour shows only in the second
    // column from the right and the second row from the bottom.
    if (style == 0 && l.state != 2) {
        c.edgeRaised(0, 0, W - 1, H - 1);
        c.outline(0, 0, W - 1, H - 1, appWorkspace());
        c.outline(0, 0, W, H, Black);
    }
}

// The surface colour the repaint clears to before the painter draws: one
// that no painter uses, so that a pixel left undrawn shows.
constexpr OleColor Cleared = 0x3C1F0A;

Canvas expectedFace(const Face &f)
{
    // The canvas starts at Cleared, the same colour paintedFace hands the painter as its surface.
    Canvas c(f.W, f.H, Cleared);
    switch (f.style) {
    case 0: case 1: case 11: case 12: faceClassic(c, f); break;
    case 2: case 13: face2(c, f); break; // 13 without a theme is painted as 2
    case 3: face3(c, f); break;
    case 4: face4(c, f); break;
    case 5: face5(c, f); break;
    case 6: face6(c, f); break;
    case 7: face7(c, f); break;
    case 8: face8(c, f); break;
    case 9: face9(c, f); break;
    case 10: face10(c, f); break;
    // Styles outside 0 to 13 stay cleared.
    default: break;
    }
    return c;
}

// ---------------------------------------------------------------------------
// The painter's face for the same inputs, as the repaint hands them over: a
// checked button of any style but 0 and 6 comes with state 2.

QImage paintedFace(const Face &f)
{
    FaceSpec s;
    s.buttonStyle = f.style;
    s.colorScheme = f.scheme;
    s.backColor = f.B;
    s.showFocusRect = f.showFocusRect;
    s.surfaceColor = Cleared;
    // With no theme active, style 13 is painted as style 2, as expectedFace models it.
    s.themeActive = false;
    s.userMode = f.look.userMode;
    s.enabled = f.look.enabled;
    s.state = f.look.state;
    // Checked is sent as mode 1 with value true, unchecked as mode 0.
    s.mode = f.look.checked ? 1 : 0;
    s.value = f.look.checked;
    s.mouseIsOver = f.look.over;
    s.mouseIsDown = f.look.down;
    s.hasFocus = f.look.focus;
    s.isDefault = f.look.isDefault;
    s.parentActive = f.look.active;
    QImage image(f.W, f.H, QImage::Format_RGB32);
    // Magenta differs from Cleared, so a pixel the painter neither clears nor draws fails the
    // comparison.
    image.fill(Qt::magenta);
    paintFace(image, s, {});
    return image;
}

// Compares every pixel; reports how many differ and the first few.
void expectSameFace(const Face &f)
{
    const Canvas want = expectedFace(f);
    const QImage got = paintedFace(f);
    int differing = 0;
    std::ostringstream first;
    for (int y = 0; y < f.H; ++y)
        for (int x = 0; x < f.W; ++x) {
            const QRgb p = got.pixel(x, y);
            // rgb rebuilds the 0xBBGGRR value from the Qt pixel.
            const OleColor g = rgb(qRed(p), qGreen(p), qBlue(p));
            if (g == want.at(x, y))
                continue;
            // Only the first six differences are listed, but all of them are counted.
            if (differing < 6)
                first << " (" << x << ", " << y << ") " << std::hex << g << " for " << want.at(x, y) << std::dec
                      << ";";
            ++differing;
        }
    EXPECT_EQ(differing, 0) << describe(f) << ": painted for expected at" << first.str();
}

// The looks a face can have, as the input rules leave the run-time flags.
std::vector<Look> looksOf(int style)
{
    // The repaint shows a checked button pressed, except in styles 0 and 6.
    const int checkedState = (style == 0 || style == 6) ? 0 : 2;
    // Eighteen looks, each starting from the defaults of Look.
    std::vector<Look> looks;
    auto add = [&](Look l) { looks.push_back(l); };
    {
        Look l{"normal"};
        add(l);
    }
    {
        Look l{"hot"};
        l.state = 1;
        l.over = true;
        add(l);
    }
    {
        Look l{"pressed"};
        l.state = 2;
        l.over = l.down = true;
        add(l);
    }
    {
        Look l{"checked"};
        l.checked = true;
        l.state = checkedState;
        add(l);
    }
    {
        Look l{"checked, pointer over"};
        l.checked = true;
        l.over = true;
        // Style 6 gets a checked button under the pointer as hot, which face6 needs to draw its
        // inner shading lines.
        l.state = style == 6 ? 1 : checkedState;
        add(l);
    }
    {
        // Held on a checked button, the pointer moved off it.
        Look l{"checked, button held off the face"};
        l.checked = true;
        l.down = true;
        l.state = checkedState;
        add(l);
    }
    {
        Look l{"checked, focused"};
        l.checked = true;
        l.focus = true;
        // The focus rectangle is forced on; looks that leave -1 take the palette's setting.
        l.focusRect = 1;
        l.state = checkedState;
        add(l);
    }
    {
        Look l{"focused, active window"};
        l.focus = true;
        add(l);
    }
    {
        Look l{"focused, active window, focus rectangle"};
        l.focus = true;
        l.focusRect = 1;
        add(l);
    }
    {
        Look l{"focused, active window, no focus rectangle"};
        l.focus = true;
        l.focusRect = 0;
        add(l);
    }
    {
        Look l{"default button, active window, focus rectangle"};
        l.isDefault = true;
        l.focusRect = 1;
        add(l);
    }
    {
        Look l{"focused, inactive window, focus rectangle"};
        l.focus = true;
        l.active = false;
        l.focusRect = 1;
        add(l);
    }
    {
        Look l{"focused in a form being designed"};
        l.focus = true;
        l.focusRect = 1;
        // Only the classic faces read userMode.
        l.userMode = false;
        add(l);
    }
    {
        Look l{"hot, focused, focus rectangle"};
        l.state = 1;
        l.over = true;
        l.focus = true;
        l.focusRect = 1;
        add(l);
    }
    {
        Look l{"pressed, focused, focus rectangle"};
        l.state = 2;
        l.over = l.down = true;
        l.focus = true;
        l.focusRect = 1;
        add(l);
    }
    {
        Look l{"disabled"};
        l.enabled = false;
        add(l);
    }
    {
        Look l{"disabled, pressed state"};
        l.enabled = false;
        // The state is kept while disabled, so faces with no disabled branch, such as 4, 5, 6 and
        // 8, still draw pressed.
        l.state = 2;
        add(l);
    }
    {
        Look l{"disabled, focused, focus rectangle"};
        l.enabled = false;
        l.focus = true;
        l.focusRect = 1;
        add(l);
    }
    return looks;
}

// The palette's BackColor of a style and scheme (-1 where the palette
// keeps the colour that was there).
OleColor paletteBackColor(int style, int scheme)
{
    // Only schemes 0, 1 and 2 have palette entries; any other scheme gives -1 for the styles
    // listed.
    const bool listed = scheme >= 0 && scheme <= 2;
    switch (style) {
    case 2: {
        const OleColor b[3] = {0xE7EBEC, 0xDBEEF3, 0xFCF1F0};
        return listed ? b[scheme] : -1;
    }
    case 3: {
        const OleColor b[3] = {0xFDECE0, 0xDEEDE8, 0xE3E3E3};
        return listed ? b[scheme] : -1;
    }
    case 5: {
        const OleColor b[3] = {0xFCE1CA, 0xBAD6D4, 0xE0C4C6};
        return listed ? b[scheme] : -1;
    }
    case 8: case 10: {
        const OleColor b[3] = {0xFFD1AD, 0xBAD6D4, 0xE3DFE0};
        return listed ? b[scheme] : -1;
    }
    case 9: {
        const OleColor b[3] = {0xFFD1AD, 0xBAD6D4, 0xE1D6D5};
        return listed ? b[scheme] : -1;
    }
    // Style 13 keeps its colour on every scheme.
    case 13:
        return -1;
    default: // the system face colour whatever the scheme
        return btnFace();
    }
}

bool paletteFocusRect(int style)
{
    // Styles 0, 1 and 9 turn the focus rectangle on in their palette, and every other style turns
    // it off.
    return style == 0 || style == 1 || style == 9;
}

// Colours other than the palette's: set by hand (scheme 3), or stored
// with a scheme and read back as stored, which never applies the palette.
// One near white and one with a channel near each end, so that the shifts
// meet their limits.
const OleColor otherColors[] = {0xFAFDF7, 0x10F080};

// An even size, an odd height where the halves tie (41 / 2 = 20.5 gives 20), and a small face
// where lines and ramps nearly meet.
const int sizes[][2] = {{80, 24}, {61, 41}, {17, 9}};

// Every look of a style on each scheme, with the palette's colour and with
// the other colours.
void checkStyle(int style, std::initializer_list<int> schemes)
{
    // Each scheme adds the palette colour when there is one, then both other colours, so style 2
    // gets three colourings on schemes 0 to 2 and two each on 3 and 7.
    std::vector<std::pair<int, OleColor>> colourings;
    for (int scheme : schemes) {
        if (paletteBackColor(style, scheme) >= 0)
            colourings.emplace_back(scheme, paletteBackColor(style, scheme));
        for (OleColor other : otherColors)
            colourings.emplace_back(scheme, other);
    }
    for (const auto &[scheme, B] : colourings)
        for (const Look &look : looksOf(style))
            for (const auto &size : sizes) {
                // A look's -1 focus setting is resolved here from the style's palette.
                Face f{style, scheme, B, look.focusRect < 0 ? paletteFocusRect(style) : look.focusRect == 1, look,
                       size[0], size[1]};
                // Each face is painted and worked out separately, then compared pixel by pixel.
                expectSameFace(f);
            }
}

} // namespace

TEST(GxFaceImage, Style2OnEachScheme)
{
    // Scheme 7 is drawn as any value the palette does not list.
    checkStyle(2, {0, 1, 2, 3, 7});
}

TEST(GxFaceImage, Style13WithoutAThemeIsStyle2)
{
    for (const Look &look : looksOf(2)) {
        // Only scheme 0, the style 2 palette colour and one size are used; the focus rectangle
        // shows only where the look forces it.
        Face f{13, 0, 0xE7EBEC, look.focusRect == 1, look, 80, 24};
        expectSameFace(f);
    }
}

TEST(GxFaceImage, Style3OnEachScheme)
{
    checkStyle(3, {0, 1, 2, 3});
}

TEST(GxFaceImage, Style9OnEachScheme)
{
    checkStyle(9, {0, 1, 2, 3});
}

TEST(GxFaceImage, Style4OnEachScheme)
{
    // Scheme 3 takes its shades from BackColor, scheme 5 (no palette) from
    // black.
    checkStyle(4, {0, 1, 2, 3, 5});
}

TEST(GxFaceImage, Style5OnEachScheme)
{
    checkStyle(5, {0, 1, 2, 3});
}

TEST(GxFaceImage, Styles6And7)
{
    // Their palette colour is the system face colour on every scheme, so schemes 0 and 3 cover
    // both the palette case and the hand-set case.
    checkStyle(6, {0, 3});
    checkStyle(7, {0, 3});
}

TEST(GxFaceImage, Style8OnEachScheme)
{
    checkStyle(8, {0, 1, 2, 3});
}

TEST(GxFaceImage, Style10OnEachScheme)
{
    checkStyle(10, {0, 1, 2, 3});
}

TEST(GxFaceImage, ClassicStyles)
{
    // The classic styles also take the system face colour on every scheme, so schemes 0 and 3 are
    // enough.
    for (int style : {0, 1, 11, 12})
        checkStyle(style, {0, 3});
}

// The model itself, on values worked out by hand from the rules, so that a
// fault shared by the model and the painters does not pass unseen.
TEST(GxFaceImage, TheModelsArithmetic)
{
    // Worked by hand: 0xE7EBEC by -0.16 moves each channel by -40.8, giving 195.2, 194.2 and
    // 190.2, so 0xBEC2C3.
    EXPECT_EQ(N(0xE7EBEC, 0.07f), 0xF9FDFE);
    EXPECT_EQ(N(0xE7EBEC, 0.1f), 0xFFFFFF);
    EXPECT_EQ(N(0xE7EBEC, -0.16f), 0xBEC2C3);
    EXPECT_EQ(N(0x743C00, 0.3f), 0xC1894D);
    EXPECT_EQ(N(0xD4D4D4, 0.06f), 0xE3E3E3);
    EXPECT_EQ(N(0xBA9EA0, 0.15f), 0xE0C4C6);
    EXPECT_EQ(N(0x123456, 0.0f), 0x123456);
    EXPECT_EQ(Mean(0xFFFFFF, 0xE7EBEC), 0xF3F5F6);
    EXPECT_EQ(Mean(0x010000, 0x020000), 0x020000);
    EXPECT_EQ(Mean(0x020000, 0x030000), 0x020000);
    // Ties go to even (20.5 to 20, 21.5 to 22); 20 / 1.7 = 11.76 rounds to 12 and 40 / 2.7 = 14.8
    // rounds to 15.
    EXPECT_EQ(halfEven(41 / 2.0), 20);
    EXPECT_EQ(halfEven(43 / 2.0), 22);
    EXPECT_EQ(halfEven(20 / 1.7), 12);
    EXPECT_EQ(halfEven(40 / 1.7), 24);
    EXPECT_EQ(halfEven(20 / 2.7), 7);
    EXPECT_EQ(halfEven(40 / 2.7), 15);

    Canvas ramp(3, 1, Black);
    ramp.ramp(0, 0, 3, 1, 0x000000, 0xFFFFFF, 0);
    // Three columns give n = 2, so the middle entry is 255 x 1 / 2 = 127 per channel.
    EXPECT_EQ(ramp.at(1, 0), 0x7F7F7F);
    Canvas one(1, 1, Black);
    one.ramp(0, 0, 1, 1, 0xFFFFFF, 0xFFFFFF, 0);
    // A single entry halves each end: 127 + 127 = 254.
    EXPECT_EQ(one.at(0, 0), 0xFEFEFE);

    // Style 2 on &HE7EBEC, normal, at 80 x 24.
    Face f{2, 0, 0xE7EBEC, false, Look{"normal"}, 80, 24};
    const Canvas c = expectedFace(f);
    EXPECT_EQ(c.at(10, 4), 0xF6FAFB) << "the body ramp below the sheen";
    // Row 1 lies in the sheen, which runs from 0xFFFFFF toward 0xFBFFFF over n = 3: blue 255 + (-4
    // x 1) / 3 = 254, so 0xFEFFFF.
    EXPECT_EQ(c.at(10, 1), 0xFEFFFF);
    // Rows 22, 21 and 20 are the bottom lines at -0.09, -0.05 and -0.01; red 236 - 22.95 = 213.05
    // gives 213 (D5).
    EXPECT_EQ(c.at(10, 22), 0xD0D4D5);
    EXPECT_EQ(c.at(10, 21), 0xDADEDF);
    EXPECT_EQ(c.at(10, 20), 0xE4E8E9);
    // The right column is shifted by -0.08: red 236 - 20.4 = 215.6 rounds to 216 (D8).
    EXPECT_EQ(c.at(78, 10), 0xD3D7D8);
    EXPECT_EQ(c.at(1, 10), 0xF3F5F6);
    // The scheme 0 frame colour, followed by the dots it gives at 0.3.
    EXPECT_EQ(c.at(0, 10), 0x743C00);
    EXPECT_EQ(c.at(1, 1), 0xC1894D);
    // Pressed: face, top lines, bottom line, right line.
    f.look.state = 2;
    const Canvas p = expectedFace(f);
    // Inside the pressed face, red 236 - 12.75 = 223.25 gives 223 (DF).
    EXPECT_EQ(p.at(10, 10), 0xDADEDF);
    EXPECT_EQ(p.at(10, 1), 0xBEC2C3);
    EXPECT_EQ(p.at(10, 2), 0xCDD1D2);
    // The bottom line is shifted by +0.01 and the right column by +0.04: red 236 + 2.55 = 238.55
    // gives 239 (EF), and 236 + 10.2 = 246.2 gives 246 (F6).
    EXPECT_EQ(p.at(10, 22), 0xEAEEEF);
    EXPECT_EQ(p.at(78, 10), 0xF1F5F6);
    // Style 7 at H 40, hot: corner dots &HFFEBAE.
    Face seven{7, 0, btnFace(), false, Look{"hot"}, 60, 40};
    seven.look.state = 1;
    EXPECT_EQ(expectedFace(seven).at(1, 1), 0xFFEBAE);
    // Style 4, scheme 5, hot: &H080808.
    Face four{4, 5, btnFace(), false, Look{"hot"}, 60, 20};
    four.look.state = 1;
    EXPECT_EQ(expectedFace(four).at(10, 10), 0x080808);
    // Style 3 normal on &HE3E3E3: grey border and white inner frame; with
    // focus the frames turn blue.
    Face three{3, 2, 0xE3E3E3, false, Look{"normal"}, 60, 40};
    Canvas t = expectedFace(three);
    // Normal and unfocused: the grey frame is in column 0 and the white inner frame in column 1.
    EXPECT_EQ(t.at(0, 10), 0x707070);
    EXPECT_EQ(t.at(1, 10), 0xFFFFFF);
    three.look.focus = true;
    t = expectedFace(three);
    // Focus alone recolours both frames.
    EXPECT_EQ(t.at(0, 10), 0xA77532);
    EXPECT_EQ(t.at(1, 10), 0xFBD848);
}
