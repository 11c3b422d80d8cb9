// Painting of the button's face into an image of its own: the drawing
// primitives, the layout of caption, picture and drop-down glyph, and the
// face painters of the styles.
#pragma once

#include "GxColor.h"

#include <QFont>
#include <QImage>
#include <QRegion>
#include <QString>

namespace gx {

// A rectangle with exclusive right and bottom edges.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    Box moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const Box &o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const Box &o) const { return !(*this == o); }
};

// Rounds to the nearest whole number, halves to the even neighbour.
int roundEven(double v);

// 1:1 pixel drawing on an RGB32 image; everything outside the image is clipped.
class Surface {
public:
    explicit Surface(QImage &image) : m_image(image) {}
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }

    OleColor pixel(int x, int y) const;
    void setPixel(int x, int y, OleColor color);
    void fillSolid(OleColor color, const Box &r);
    // Line from (x1, y1) towards (x2, y2); the end point is not drawn.
    void strokeLine(int x1, int y1, int x2, int y2, OleColor color);
    // One-pixel outline just inside (x, y, x + w, y + h).
    void outlineRect(int x, int y, int w, int h, OleColor color);
    // Sets (1, 1), (1, H-2), (W-2, 1) and (W-2, H-2).
    void dotCorners(OleColor color);
    // A linear ramp of whole-number channel steps: direction 0 left to
    // right, 1 top to bottom, 2 top-left to bottom-right, 3 bottom-left to
    // top-right.
    void fillRamp(int x, int y, int w, int h, OleColor start, OleColor end, int direction);
    // Inverts every other pixel of a one-pixel outline just inside r;
    // drawing it twice restores the pixels.
    void focusRect(const Box &r);
    // The three-dimensional edge of the classic faces around r (all four
    // sides, r not filled): EdgeRaised, EdgeRaisedInner or EdgeSunken.
    void drawEdge(const Box &r, int kind);

    QImage &image() { return m_image; }

private:
    QImage &m_image;
};

// Edge kinds of Surface::drawEdge: the outer ring raised (1) or sunken (2),
// the inner ring raised (4) or sunken (8).
enum EdgeKind { EdgeRaisedOuter = 1, EdgeSunkenOuter = 2, EdgeRaisedInner = 4, EdgeSunkenInner = 8,
                EdgeRaised = 5, EdgeSunken = 10 };

// Pictures are images. One whose format has an alpha channel is a 32-bit
// bitmap, drawn with each pixel's own alpha; any other bitmap is drawn with
// a transparent mask colour; an image marked by iconPicture() is an icon,
// drawn over silver, which is then its mask colour.
enum PictureType { PictureNone = 0, PictureBitmap = 1, PictureIcon = 3 };
QImage iconPicture(const QImage &image);
int pictureType(const QImage &picture);
// A bitmap with an alpha channel (whether any pixel is transparent is not
// looked at).
bool hasAlphaChannel(const QImage &picture);

// The effect tables: a channel brightened by about 15 % (222 and up give
// 255), and darkened by about 15 % (255 gives 217).
int lightenLevel(int channel);
int dimLevel(int channel);
// The grey level of a colour (white gives 254).
int greyLevel(int r, int g, int b);
// One channel of s drawn with weight a (0 to 255) over d.
int blendChannel(int a, int s, int d);

// What decides how a picture is drawn in the button's current state.
struct PictureLook {
    int state = 0; // 0 normal, 1 hot, 2 pressed
    bool enabled = true;
    int opacity = 255;
    int opacityOnOver = 255;
    int effectOnOver = 0; // 0 none, 1 brighten, 2 darken
    int effectOnDown = 0;
    int disabledMode = 0; // 0 faded, 1 greyscale
    bool useMaskColor = true;
};

// Composes a picture (w x h from its top-left corner) into image at (x, y).
// silhouette -1 draws the picture itself, any other colour draws every
// visible pixel in that colour.
void renderMaskedPicture(QImage &image, int x, int y, int w, int h, const QImage &picture, OleColor mask,
                         OleColor silhouette, const PictureLook &look);
void renderAlphaPicture(QImage &image, int x, int y, int w, int h, const QImage &picture, OleColor silhouette,
                        const PictureLook &look);

// What the layout of the face's content depends on.
struct LayoutInput {
    int faceWidth = 0;
    int faceHeight = 0;
    int textWidth = 0;  // the caption's measured extent
    int textHeight = 0;
    int pictureWidth = 0; // the current picture's size in pixels (0 for none)
    int pictureHeight = 0;
    bool hasPicture = false; // PictureNormal is set
    bool captionBlank = true; // the caption is empty or spaces only
    int captionAlign = 1;
    int pictureAlign = 1;
    int buttonStyle = 2;
    int scaleWidth = 0; // the surface size (for style 13's inner margin)
    int scaleHeight = 0;
    bool dropDown = false; // a drop-down symbol or separator is shown
    bool hasGlyph = false; // DropDownSymbol is not 0
    Box lastPictureRect; // kept while no picture is set
};

struct ContentLayout {
    Box captionBox; // the box the caption is measured in
    Box caption;
    Box picture;
    Box glyph;
};

// The width of the box the caption is measured in.
int captionBoxWidth(const LayoutInput &in);
ContentLayout layoutContent(const LayoutInput &in);

// Everything a repaint reads.
struct FaceSpec {
    int buttonStyle = 2;
    int colorScheme = 0;
    int mode = 0;
    bool value = false;
    bool enabled = true;
    QString caption;
    int captionAlign = 1;
    int captionEffects = 0;
    OleColor backColor = 0xE7EBEC;
    OleColor foreColor = 0;
    OleColor foreColorHover = 0;
    bool rightToLeft = false;
    int dropDownSymbol = 0;
    bool dropDownSeparator = false;
    QImage pictureNormal;
    QImage pictureHot;
    QImage pictureDown;
    int pictureAlign = 1;
    bool pictureShadow = false;
    bool picturePushOnHover = false;
    bool useMaskColor = true;
    OleColor maskColor = 0xE0E0E0;
    int pictureOpacity = 255;
    int pictureOpacityOnOver = 255;
    int pictureEffectOnOver = 0;
    int pictureEffectOnDown = 0;
    int disabledPictureMode = 0;
    bool showFocusRect = false;
    QFont font;
    // The colour the surface is cleared to before the painter draws: the
    // control's own background colour.
    OleColor surfaceColor = sysRef(SysBtnFace);
    // Style 13: the platform's theme draws the face. The caller turns a
    // style 13 button without a theme into style 2 before painting.
    bool themeActive = true;
    // The form runs (false while it is being designed).
    bool userMode = true;

    // Run-time state.
    int state = 0;
    bool hasFocus = false;
    bool isDefault = false;
    bool parentActive = false;
    bool mouseIsDown = false;
    bool mouseIsOver = false;
};

struct FaceResult {
    bool shapeApplied = false; // the painter asked for the window shape of its style
    bool themeShape = false;   // the theme gave the window shape: themeRegion
    QRegion themeRegion;
    int themeState = 0;        // style 13: the theme state drawn (1 normal to 5 defaulted)
    bool surfaceColorSet = false; // the painter set the surface's background colour
    OleColor surfaceColor = 0;
    ContentLayout layout;
};

// Paints the whole face of spec into image (whose size is the face size).
// lastPictureRect is the picture's place from the previous layout.
FaceResult paintFace(QImage &image, const FaceSpec &spec, const Box &lastPictureRect);

// The theme state a style 13 face takes: 1 normal, 2 hot, 3 pressed,
// 4 disabled, 5 defaulted (focused or default, neither hot nor pressed).
int themeStateFor(const FaceSpec &spec);

// Draws the theme's push button in the given theme state over the whole of
// image, through the application's style; region (when given) receives the
// button's shape within (-1, -1, W + 1, H + 2). False when no style can draw.
bool drawThemeButton(QImage &image, int themeState, QRegion *region);

// The window shape of a style at the given face size; an empty region means
// the plain rectangle of the face.
QRegion shapeRegion(int buttonStyle, int faceWidth, int faceHeight);

// The access key of a caption in lower case, or a null character.
QChar accessKeyOf(const QString &caption);

} // namespace gx
