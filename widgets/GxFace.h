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

    QImage &image() { return m_image; }

private:
    QImage &m_image;
};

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
    bool showFocusRect = false;
    QFont font;

    // Run-time state.
    int state = 0;
    bool hasFocus = false;
    bool isDefault = false;
    bool parentActive = false;
    bool mouseIsDown = false;
    bool mouseIsOver = false;
};

struct FaceResult {
    bool shapeApplied = false; // the painter asked for the window shape
    ContentLayout layout;
};

// Paints the whole face of spec into image (whose size is the face size).
// lastPictureRect is the picture's place from the previous layout.
FaceResult paintFace(QImage &image, const FaceSpec &spec, const Box &lastPictureRect);

// The window shape of a style at the given face size; an empty region means
// the plain rectangle of the face.
QRegion shapeRegion(int buttonStyle, int faceWidth, int faceHeight);

// The access key of a caption in lower case, or a null character.
QChar accessKeyOf(const QString &caption);

} // namespace gx
