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
        // The greyscale look draws at 0.75 x opacity, a half going to the
        // even neighbour. White turns grey 254 (the red term 76.5 rounds to
        // 76, then 150.45 + 76 + 28.05 = 254.5 rounds to 254), and grey 254
        // at weight a over black is a x 254 \ 256 = a - a / 128, which for a
        // from 129 to 255 is a - 2.
        //   250 x 0.75 = 187.5  -> 188, shown 186 (cut down: 187, shown 185)
        //   253 x 0.75 = 189.75 -> 190, shown 188 (cut down: 189, shown 187)
        //   254 x 0.75 = 190.5  -> 190, shown 188 (half up: 191, shown 189)
        //   246 x 0.75 = 184.5  -> 184, shown 182 (half up: 185, shown 183)
        {"disabled, greyscale at opacity 250",
         look([](PictureLook &l) { l.enabled = false; l.disabledMode = 1; l.opacity = 250; }), 0xFFFFFF, grey(186)},
        {"disabled, greyscale at opacity 253",
         look([](PictureLook &l) { l.enabled = false; l.disabledMode = 1; l.opacity = 253; }), 0xFFFFFF, grey(188)},
        {"disabled, greyscale at opacity 254",
         look([](PictureLook &l) { l.enabled = false; l.disabledMode = 1; l.opacity = 254; }), 0xFFFFFF, grey(188)},
        {"disabled, greyscale at opacity 246",
         look([](PictureLook &l) { l.enabled = false; l.disabledMode = 1; l.opacity = 246; }), 0xFFFFFF, grey(182)},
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

TEST(GxPicture, DisabledGreyscaleFacesAtOpacitiesThatRoundDifferently)
{
    // A disabled style 4 face with a 16 x 16 picture at (32, 4)-(48, 20):
    // its left half black, its right half red. The greyscale look draws it at
    // 0.75 x opacity, a half going to the even neighbour:
    //   250 -> 187.5 -> 188   253 -> 189.75 -> 190
    //   254 -> 190.5 -> 190   246 -> 184.5  -> 184
    // Grey levels: black 0; red 76 (255 x 0.3 = 76.5, a half, to even).
    // Every pixel outside the picture is the pictureless face's; inside, grey
    // g at weight a over the face's d is (a x g + (255 - a) x d) \ 256. Over
    // white the black half shows (255 - a) x 255 \ 256 = 254 - a, and the red
    // half (a x 76 + (255 - a) x 255) \ 256: 122, 121, 121 and 125 for 188,
    // 190, 190 and 184 (cut down to 187 and 189: 123 and 121; half up to 191
    // and 185: 120 and 124).
    struct Row {
        int opacity;
        int weight;   // the disabled opacity, worked out above
        int redShown; // the red half over white
    };
    const Row rows[] = {{250, 188, 122}, {253, 190, 121}, {254, 190, 121}, {246, 184, 125}};
    const struct Kind {
        const char *name;
        QImage::Format format;
    } kinds[] = {{"bitmap", QImage::Format_RGB32}, {"32-bit picture with alpha 255", QImage::Format_ARGB32}};
    for (const Kind &kind : kinds) {
        QImage picture = filled(16, 16, 0x0000FF, kind.format);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                picture.setPixel(x, y, qRgb(0, 0, 0));
        ASSERT_EQ(hasAlphaChannel(picture), kind.format == QImage::Format_ARGB32) << kind.name;
        for (const Row &r : rows) {
            SCOPED_TRACE(std::string(kind.name) + " at opacity " + std::to_string(r.opacity));
            FaceSpec spec = pictureFace();
            spec.enabled = false;
            spec.disabledPictureMode = 1;
            spec.pictureOpacity = r.opacity;
            spec.pictureNormal = picture;
            FaceSpec bare = spec;
            bare.pictureNormal = QImage();
            const QImage face = paint(spec);
            const QImage under = paint(bare);
            EXPECT_EQ(at(face, 36, 12), grey(254 - r.weight)) << "black over white";
            EXPECT_EQ(at(face, 44, 12), grey(r.redShown)) << "red over white";
            // The first pixel that differs, row by row.
            [&] {
                for (int y = 0; y < 24; ++y)
                    for (int x = 0; x < 80; ++x) {
                        const OleColor d = at(under, x, y);
                        OleColor expected = d;
                        if (x >= 32 && x < 48 && y >= 4 && y < 20) {
                            const int g = x < 40 ? 0 : 76;
                            const int a = r.weight;
                            const auto mix = [&](int k) {
                                return (a * g + (255 - a) * ((d >> (8 * k)) & 0xFF)) / 256;
                            };
                            expected = rgb(mix(0), mix(1), mix(2));
                        }
                        ASSERT_EQ(at(face, x, y), expected)
                            << x << "," << y << ": " << std::hex << at(face, x, y) << " for " << expected;
                    }
            }();
        }
    }
}
