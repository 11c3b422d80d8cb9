// Picture rendering: the brighten and darken tables, blending, greyscale,
// the mask colour, icons, 32-bit pictures with alpha, opacity, effects, the
// disabled looks, silhouettes, the hover push and the drop shadow.
#include "GxFace.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace gx;

namespace {

OleColor at(const QImage &image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return rgb(qRed(p), qGreen(p), qBlue(p));
}

QImage filled(int w, int h, OleColor color, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(QColor(red(color), green(color), blue(color)));
    return image;
}

OleColor grey(int level)
{
    return rgb(level, level, level);
}

// One pixel of picture colour drawn over one pixel of background.
OleColor drawnOver(OleColor picture, OleColor background, const PictureLook &look, OleColor mask = 0xE0E0E0)
{
    QImage surface = filled(1, 1, background);
    renderMaskedPicture(surface, 0, 0, 1, 1, filled(1, 1, picture), mask, -1, look);
    return at(surface, 0, 0);
}

} // namespace

TEST(GxPicture, BrightenAndDarkenTables)
{
    const struct {
        int index;
        int brighten;
        int darken;
    } rows[] = {{0, 0, 0}, {1, 1, 0}, {100, 114, 85}, {200, 229, 170}, {221, 253, 188}, {222, 255, 188},
                {240, 255, 204}, {255, 255, 217}};
    for (const auto &r : rows) {
        EXPECT_EQ(lightenLevel(r.index), r.brighten) << r.index;
        EXPECT_EQ(dimLevel(r.index), r.darken) << r.index;
    }
}

TEST(GxPicture, BlendingAndGreyscale)
{
    EXPECT_EQ(blendChannel(128, 255, 0), 127) << "(128 x 255 + 127 x 0) \\ 256";
    EXPECT_EQ(blendChannel(255, 200, 17), 200) << "full weight writes the colour as it is";
    EXPECT_EQ(blendChannel(0, 200, 17), 17);
    EXPECT_EQ(blendChannel(-5, 200, 17), 17);
    EXPECT_EQ(blendChannel(254, 255, 255), 254) << "the divisor is 256";
    EXPECT_EQ(greyLevel(255, 255, 255), 254);
    EXPECT_EQ(greyLevel(0, 0, 0), 0);
    EXPECT_EQ(greyLevel(255, 0, 0), 76) << "the red term rounds on its own, half to even";
    EXPECT_EQ(greyLevel(0, 255, 0), 150);
    EXPECT_EQ(greyLevel(0, 0, 255), 28);
}

TEST(GxPicture, OpacityEffectsAndDisabledLooks)
{
    // Each row: the look, the picture's colour over black, and what shows.
    struct Row {
        const char *name;
        PictureLook look;
        OleColor picture;
        OleColor shown;
    };
    auto look = [](auto change) {
        PictureLook l;
        change(l);
        return l;
    };
    const Row rows[] = {
        {"opaque", look([](PictureLook &) {}), 0x3366CC, 0x3366CC},
        {"opacity 128", look([](PictureLook &l) { l.opacity = 128; }), 0xFFFFFF, grey(127)},
        {"opacity 0 draws nothing", look([](PictureLook &l) { l.opacity = 0; }), 0xFFFFFF, 0x000000},
        {"hot, brighten", look([](PictureLook &l) { l.state = 1; l.effectOnOver = 1; }), grey(200), grey(229)},
        {"pressed, darken", look([](PictureLook &l) { l.state = 2; l.effectOnDown = 2; }), grey(200), grey(170)},
        {"hot with the pressed effect only", look([](PictureLook &l) { l.state = 1; l.effectOnDown = 2; }), grey(200),
         grey(200)},
        {"normal takes no effect", look([](PictureLook &l) { l.effectOnOver = 1; l.effectOnDown = 2; }), grey(200),
         grey(200)},
        {"hot opacity", look([](PictureLook &l) { l.state = 1; l.opacity = 255; l.opacityOnOver = 128; }),
         0xFFFFFF, grey(127)},
        {"disabled, faded", look([](PictureLook &l) { l.enabled = false; }), 0xFFFFFF, grey(51)},
        {"disabled, greyscale", look([](PictureLook &l) { l.enabled = false; l.disabledMode = 1; }), 0xFFFFFF,
         grey(189)},
        {"disabled, greyscale at opacity 100",
         look([](PictureLook &l) { l.enabled = false; l.disabledMode = 1; l.opacity = 100; }), 0xFFFFFF, grey(74)},
        {"disabled, another mode draws nothing", look([](PictureLook &l) { l.enabled = false; l.disabledMode = 2; }),
         0xFFFFFF, 0x000000},
    };
    for (const Row &r : rows)
        EXPECT_EQ(drawnOver(r.picture, 0x000000, r.look), r.shown) << r.name << ": " << std::hex
                                                                   << drawnOver(r.picture, 0x000000, r.look);
}

TEST(GxPicture, MaskColour)
{
    PictureLook look;
    EXPECT_EQ(drawnOver(0xE0E0E0, 0x123456, look), 0x123456) << "the mask colour shows the face";
    EXPECT_EQ(drawnOver(0xE0E0E1, 0x123456, look), 0xE0E0E1);
    look.useMaskColor = false;
    EXPECT_EQ(drawnOver(0xE0E0E0, 0x123456, look), 0xE0E0E0);
    look.useMaskColor = true;
    EXPECT_EQ(drawnOver(0x00FF00, 0x123456, look, 0x00FF00), 0x123456);
    // A system colour reference never matches a pixel.
    EXPECT_EQ(drawnOver(systemColor(SysBtnFace), 0x123456, look, sysRef(SysBtnFace)), systemColor(SysBtnFace));
}

TEST(GxPicture, OddWidthsComeOutUnskewed)
{
    // A 15 x 15 picture of a diagonal and a border, drawn 1:1.
    QImage picture = filled(15, 15, 0xE0E0E0);
    for (int i = 0; i < 15; ++i) {
        picture.setPixel(i, i, qRgb(255, 0, 0));
        picture.setPixel(i, 0, qRgb(0, 0, 255));
        picture.setPixel(14, i, qRgb(0, 255, 0));
    }
    QImage surface = filled(20, 20, 0x000000);
    renderMaskedPicture(surface, 2, 3, 15, 15, picture, 0xE0E0E0, -1, PictureLook());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 2 && x < 17 && y >= 3 && y < 18;
            OleColor expected = 0x000000;
            if (inside) {
                const QRgb p = picture.pixel(x - 2, y - 3);
                if ((p & 0xFFFFFFu) != 0xE0E0E0u)
                    expected = rgb(qRed(p), qGreen(p), qBlue(p));
            }
            ASSERT_EQ(at(surface, x, y), expected) << x << "," << y;
        }
}

TEST(GxPicture, Icons)
{
    // An icon: transparent round the edge, one silver pixel, the rest blue.
    QImage art(8, 8, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            art.setPixel(x, y, qRgba(0, 0, 255, 255));
    art.setPixel(3, 3, qRgba(0xC0, 0xC0, 0xC0, 255));
    const QImage icon = iconPicture(art);
    EXPECT_EQ(pictureType(icon), PictureIcon);
    EXPECT_FALSE(hasAlphaChannel(icon)) << "an icon takes the masked path";

    FaceSpec spec;
    spec.buttonStyle = 4; // a flat face of BackColor
    spec.backColor = 0x00FF00;
    spec.pictureNormal = icon;
    QImage face = filled(40, 20, 0x000000);
    const FaceResult r = paintFace(face, spec, {});
    const Box p = r.layout.picture;
    ASSERT_EQ(p, (Box{16, 6, 24, 14}));
    EXPECT_EQ(at(face, p.left + 0, p.top + 0), 0x00FF00) << "the transparent area shows the face";
    EXPECT_EQ(at(face, p.left + 3, p.top + 3), 0x00FF00) << "silver shows the face";
    EXPECT_EQ(at(face, p.left + 2, p.top + 2), 0xFF0000);

    spec.useMaskColor = false;
    paintFace(face, spec, {});
    EXPECT_EQ(at(face, p.left, p.top), 0xC0C0C0) << "a silver square surrounds it";
    EXPECT_EQ(at(face, p.left + 3, p.top + 3), 0xC0C0C0);
    EXPECT_EQ(at(face, p.left + 2, p.top + 2), 0xFF0000);
}

TEST(GxPicture, AlphaPictures)
{
    QImage picture(4, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(255, 255, 255, 128));
    picture.setPixel(1, 0, qRgba(0xE0, 0xE0, 0xE0, 255)); // the mask colour is ignored
    picture.setPixel(2, 0, qRgba(255, 255, 255, 0));
    picture.setPixel(3, 0, qRgba(200, 200, 200, 255));
    ASSERT_TRUE(hasAlphaChannel(picture));

    QImage surface = filled(4, 1, 0x000000);
    renderAlphaPicture(surface, 0, 0, 4, 1, picture, -1, PictureLook());
    EXPECT_EQ(at(surface, 0, 0), grey(127)) << "alpha 128 at opacity 255 blends with weight 128";
    EXPECT_EQ(at(surface, 1, 0), 0xE0E0E0);
    EXPECT_EQ(at(surface, 2, 0), 0x000000) << "alpha 0 leaves the background";
    EXPECT_EQ(at(surface, 3, 0), grey(200));

    PictureLook dimmed;
    dimmed.opacity = 128;
    surface = filled(4, 1, 0x000000);
    renderAlphaPicture(surface, 0, 0, 4, 1, picture, -1, dimmed);
    EXPECT_EQ(at(surface, 0, 0), grey(63)) << "alpha 128 x 128 \\ 255 = 64: (64 x 255) \\ 256";

    PictureLook disabled;
    disabled.enabled = false;
    disabled.disabledMode = 1;
    surface = filled(4, 1, 0x000000);
    renderAlphaPicture(surface, 0, 0, 4, 1, picture, -1, disabled);
    EXPECT_EQ(at(surface, 3, 0), grey(greyLevel(200, 200, 200) * 191 / 256));

    // All alpha 0: invisible.
    QImage clear(3, 3, QImage::Format_ARGB32);
    clear.fill(qRgba(255, 0, 0, 0));
    surface = filled(3, 3, 0x445566);
    renderAlphaPicture(surface, 0, 0, 3, 3, clear, -1, PictureLook());
    EXPECT_EQ(at(surface, 1, 1), 0x445566);
}

TEST(GxPicture, Silhouettes)
{
    QImage picture = filled(3, 1, 0x112233);
    picture.setPixel(1, 0, qRgb(0xE0, 0xE0, 0xE0));
    QImage surface = filled(3, 1, 0x000000);
    PictureLook look;
    look.opacity = 255;
    renderMaskedPicture(surface, 0, 0, 3, 1, picture, 0xE0E0E0, 0xC0C0C0, look);
    EXPECT_EQ(at(surface, 0, 0), 0xC0C0C0);
    EXPECT_EQ(at(surface, 1, 0), 0x000000) << "the mask holds for silhouettes too";
    look.state = 1;
    look.effectOnOver = 1;
    look.opacityOnOver = 128;
    surface = filled(3, 1, 0x000000);
    renderMaskedPicture(surface, 0, 0, 3, 1, picture, 0xE0E0E0, 0xC0C0C0, look);
    EXPECT_EQ(at(surface, 0, 0), grey(0xC0 * 128 / 256)) << "no effect on a silhouette, the opacity holds";
}

namespace {

// A face of style 4 on white with a 16 x 16 red picture centred (no caption):
// the picture sits at (32, 4)-(48, 20) of an 80 x 24 face.
FaceSpec pictureFace()
{
    FaceSpec spec;
    spec.buttonStyle = 4;
    spec.backColor = 0xFFFFFF;
    spec.pictureNormal = filled(16, 16, 0x0000FF);
    return spec;
}

QImage paint(const FaceSpec &spec)
{
    QImage image = filled(80, 24, 0x000000);
    paintFace(image, spec, {});
    return image;
}

} // namespace

TEST(GxPicture, DropShadow)
{
    FaceSpec spec = pictureFace();
    spec.pictureShadow = true;
    const QImage image = paint(spec);
    // Base: the mean of middle grey and white, 192 (half of 383 rounds to even).
    EXPECT_EQ(at(image, 49, 21), 0xCDCDCD) << "the outer silhouette, base + 0.05";
    EXPECT_EQ(at(image, 48, 20), 0xA6A6A6) << "the inner silhouette, base - 0.1";
    EXPECT_EQ(at(image, 33, 20), 0xA6A6A6);
    EXPECT_EQ(at(image, 32, 20), 0xFFFFFF);
    EXPECT_EQ(at(image, 34, 21), 0xCDCDCD);
    EXPECT_EQ(at(image, 40, 10), 0x0000FF) << "the picture on top";
    EXPECT_EQ(at(image, 50, 22), 0xFFFFFF);

    // At half opacity the picture drawn twice grows more opaque.
    spec.pictureOpacity = 128;
    const QImage half = paint(spec);
    FaceSpec once = pictureFace();
    once.pictureOpacity = 128;
    EXPECT_NE(at(half, 40, 10), at(paint(once), 40, 10));
}

TEST(GxPicture, HoverPush)
{
    FaceSpec spec = pictureFace();
    spec.picturePushOnHover = true;
    spec.pictureShadow = true;
    spec.state = 1;
    spec.mouseIsOver = true;
    const QImage image = paint(spec);
    EXPECT_EQ(at(image, 47, 19), 0xC0C0C0) << "the silhouette stays in place";
    EXPECT_EQ(at(image, 30, 2), 0x0000FF) << "the picture moves up and left";
    EXPECT_EQ(at(image, 45, 17), 0x0000FF);
    EXPECT_EQ(at(image, 49, 21), at(image, 60, 12)) << "no shadow while pushed";

    spec.state = 0;
    spec.mouseIsOver = false;
    const QImage normal = paint(spec);
    EXPECT_EQ(at(normal, 32, 4), 0x0000FF);
    EXPECT_EQ(at(normal, 49, 21), 0xCDCDCD) << "the shadow when not hot";
}

TEST(GxPicture, PictureOfEachState)
{
    FaceSpec spec = pictureFace();
    spec.pictureHot = filled(16, 16, 0x00FF00);
    spec.pictureDown = filled(16, 16, 0xFF0000);
    struct Row {
        const char *name;
        int state;
        bool checked;
        OleColor shown;
    } rows[] = {
        {"normal", 0, false, 0x0000FF}, {"hot", 1, false, 0x00FF00}, {"pressed", 2, false, 0xFF0000},
        {"checked, normal state (style 0 and 6 keep it)", 0, true, 0xFF0000},
    };
    for (const Row &r : rows) {
        FaceSpec s = spec;
        s.state = r.state;
        s.mode = r.checked ? 1 : 0;
        s.value = r.checked;
        EXPECT_EQ(at(paint(s), 40, 12), r.shown) << r.name;
    }
    // Without a hot or down picture the pressed state shows the hot one, then the normal one.
    FaceSpec noDown = spec;
    noDown.pictureDown = QImage();
    noDown.state = 2;
    EXPECT_EQ(at(paint(noDown), 40, 12), 0x00FF00);
    noDown.pictureHot = QImage();
    EXPECT_EQ(at(paint(noDown), 40, 12), 0x0000FF);
}

TEST(GxPicture, EffectsThroughTheFace)
{
    FaceSpec spec = pictureFace();
    spec.pictureNormal = filled(16, 16, grey(200));
    spec.pictureEffectOnOver = 1;
    spec.pictureEffectOnDown = 2;
    spec.state = 1;
    EXPECT_EQ(at(paint(spec), 40, 12), grey(229));
    spec.state = 2;
    EXPECT_EQ(at(paint(spec), 40, 12), grey(170));
    spec.state = 0;
    spec.enabled = false;
    spec.disabledPictureMode = 1;
    // Disabled style 4 draws its normal face; the picture in grey at 191 over white.
    EXPECT_EQ(at(paint(spec), 40, 12), grey((191 * greyLevel(200, 200, 200) + 64 * 255) / 256));
}
