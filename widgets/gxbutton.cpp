/*
 * A QWidget push button that paints its whole face into an off-screen image (m_face) and copies
 * that image in paintEvent. Mouse, key, focus and window-activation events are turned into plain
 * integer codes and handed to m_input, which is built with this widget as its host. m_input calls
 * back into raise, showMenu, buildTip, releaseOptionPeers, moveFocus and yieldToPendingEvents.
 * Property setters store a field; unless m_loading is set, they then request a repaint through
 * m_input and emit PropertyChanged with the property's key. readProperties fills fields while
 * loading, and finishLoading (on Polish or first show) ends loading, applies the shape and paints
 * once.
 */
#include "gxbutton.h"

#include "Services.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>
#include <QToolTip>
#include <QUrl>

using namespace gx;

namespace {

// Pixel size below which the button does not shrink (220 twips).
constexpr int MinimumSide = 15;

// A theme can be drawn where the application has a style to draw it with.
bool applicationStyleDraws()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr && QApplication::style() != nullptr;
}

// Shared by every button and replaceable through setThemeProbe; each button asks it only once and
// caches the answer in themeActive.
gxbutton::ThemeProbe themeProbe = &applicationStyleDraws;

// Buttons other than left, right and middle report 0.
int mouseButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return LeftButton;
    case Qt::RightButton: return RightButton;
    case Qt::MiddleButton: return MiddleButton;
    default: return 0;
    }
}

// Combines bit flags, so Shift+Ctrl gives ShiftKey|CtrlKey; Meta is not reported.
int shiftCode(Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ShiftKey;
    if (modifiers & Qt::ControlModifier)
        shift |= CtrlKey;
    if (modifiers & Qt::AltModifier)
        shift |= AltKey;
    return shift;
}

// The key code a key event reports (letters and digits by their upper-case
// character, the others by the platform-neutral codes of the key events).
int keyCode(int key)
{
    // Qt's values for Key_A..Key_Z and Key_0..Key_9 already equal the code points of the
    // upper-case letter or the digit, so they pass through unchanged.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    // Function keys are numbered from 112, so F1 gives 112, F5 gives 116 and F24 gives 135.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return gx::KeyEnter;
    case Qt::Key_Escape: return gx::KeyEscape;
    case Qt::Key_Space: return gx::KeySpace;
    case Qt::Key_Left: return gx::KeyLeft;
    case Qt::Key_Up: return gx::KeyUp;
    case Qt::Key_Right: return gx::KeyRight;
    case Qt::Key_Down: return gx::KeyDown;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // Any key not listed reports 0.
    default: return 0;
    }
}

} // namespace

// Colours start from resolved system references, so a new button follows the desktop's button
// face, button text and tip colours.
gxbutton::gxbutton(QWidget *parent)
    : QWidget(parent)
    , m_input(*this)
    , m_backColor(resolveOleColor(sysRef(SysBtnFace)))
    , m_foreColor(resolveOleColor(sysRef(SysBtnText)))
    , m_foreColorHover(resolveOleColor(sysRef(SysBtnText)))
    , m_tooltipBackColor(resolveOleColor(sysRef(SysInfoBk)))
{
    // Both Tab and click give focus, which keyboard activation and the focus rectangle need.
    setFocusPolicy(Qt::StrongFocus);
    // Mouse moves arrive without a button held, and these drive hover state and the tip timer.
    setMouseTracking(true);
    // The tip shows when the pointer has rested on the button, also in an
    // inactive window.
    m_tipWakeUp.setSingleShot(true);
    connect(&m_tipWakeUp, &QTimer::timeout, this, [this] { showTip(QCursor::pos()); });
    // paintEvent covers every pixel with m_face, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(MinimumSide, MinimumSide);
    // m_input keeps its own copy of the style; every place that changes m_buttonStyle also updates
    // this copy.
    m_input.buttonStyle = m_buttonStyle;
    // Registers the Alt shortcut for the access key of the initial caption.
    applyMnemonic();
}

gxbutton::~gxbutton() = default;

// ---------------------------------------------------------------------------
// Properties

void gxbutton::notify(const char *key)
{
    // The key string is converted from Latin-1; listeners get the same text that the setter passed
    // in.
    emit PropertyChanged(QString::fromLatin1(key));
}

// Outside loading, a new back colour switches the scheme to 3 unless the style is 4, whose scheme
// is left as it was.
void gxbutton::setBackColorValue(OleColor color)
{
    m_backColor = color;
    if (m_loading)
        return;
    if (m_buttonStyle != 4)
        m_colorScheme = 3;
    repaintFace();
    notify("BackColor");
}

// The scheme is recomputed from the new style and the old scheme, and applyPalette may then
// overwrite the colours and focus flag. While loading, only the two style copies change.
void gxbutton::setButtonStyle(int style)
{
    m_buttonStyle = style;
    m_input.buttonStyle = style;
    if (m_loading)
        return;
    m_colorScheme = defaultSchemeForStyle(style, m_colorScheme);
    applyPalette();
    applyShapeRegion();
    repaintFace();
    notify("ButtonStyle");
}

// applyMnemonic runs even while loading, so the registered access key always matches the caption.
void gxbutton::setCaption(const QString &caption)
{
    m_caption = caption;
    applyMnemonic();
    if (m_loading)
        return;
    repaintFace();
    notify("Caption");
}

// Setters that only store the value, then repaint and report it when not loading.
#define GX_PLAIN_SETTER(Setter, Type, member, key) \
    void gxbutton::Setter(Type value)              \
    {                                              \
        member = value;                            \
        if (m_loading)                             \
            return;                                \
        repaintFace();                             \
        notify(key);                               \
    }

GX_PLAIN_SETTER(setCaptionAlign, int, m_captionAlign, "CaptionAlign")
GX_PLAIN_SETTER(setDropDownSymbol, int, m_dropDownSymbol, "DropDownSymbol")
GX_PLAIN_SETTER(setDropDownSeparator, bool, m_dropDownSeparator, "DropDownSeparator")
GX_PLAIN_SETTER(setDisabledPictureMode, int, m_disabledPictureMode, "DisabledPictureMode")
GX_PLAIN_SETTER(setForeColorHoverValue, OleColor, m_foreColorHover, "ForeColorHover")
GX_PLAIN_SETTER(setMaskColorValue, OleColor, m_maskColor, "MaskColor")
GX_PLAIN_SETTER(setPictureShadow, bool, m_pictureShadow, "PictureShadow")
GX_PLAIN_SETTER(setPictureEffectOnOver, int, m_pictureEffectOnOver, "PictureEffectOnOver")
GX_PLAIN_SETTER(setPictureEffectOnDown, int, m_pictureEffectOnDown, "PictureEffectOnDown")
GX_PLAIN_SETTER(setPicturePushOnHover, bool, m_picturePushOnHover, "PicturePushOnHover")
GX_PLAIN_SETTER(setCaptionEffects, int, m_captionEffects, "CaptionEffects")
GX_PLAIN_SETTER(setTooltipTitle, const QString &, m_tooltipTitle, "TooltipTitle")
GX_PLAIN_SETTER(setToolTip_, const QString &, m_toolTip, "ToolTip")
GX_PLAIN_SETTER(setTooltipBackColorValue, OleColor, m_tooltipBackColor, "TooltipBackcolor")
GX_PLAIN_SETTER(setToolTipIcon, int, m_toolTipIcon, "TooltipIcon")
GX_PLAIN_SETTER(setToolTipType, int, m_toolTipType, "ToolTipType")

#undef GX_PLAIN_SETTER

void gxbutton::setPictureOpacity(int opacity)
{
    // Only the low byte is kept: 300 becomes 44, and -1 becomes 255.
    m_pictureOpacity = opacity & 0xFF;
    if (m_loading)
        return;
    repaintFace();
    notify("PictureOpacity");
}

void gxbutton::setPictureOpacityOnOver(int opacity)
{
    m_pictureOpacityOnOver = opacity & 0xFF;
    if (m_loading)
        return;
    repaintFace();
    notify("PictureOpacityOnOver");
}

// The EnabledChange branch of changeEvent syncs m_input and repaints; this setter only adds the
// notification.
void gxbutton::setButtonEnabled(bool enabled)
{
    setEnabled(enabled);
    if (!m_loading)
        notify("Enabled");
}

void gxbutton::setForeColorValue(OleColor color)
{
    m_foreColor = color;
    if (m_loading)
        return;
    repaintFace();
    notify("ForeColor");
}

// Turning the hand on resets m_mousePointer to 0, and applyCursor shows the hand whenever
// m_handPointer is set.
void gxbutton::setHandPointer(bool on)
{
    m_handPointer = on;
    m_input.handPointer = on;
    if (on)
        m_mousePointer = 0;
    applyCursor();
    if (m_loading)
        return;
    repaintFace();
    notify("HandPointer");
}

// While loading, the mode goes in through loadMode with no notification. Otherwise both Value and
// Mode are reported, Value first.
void gxbutton::setMode(int mode)
{
    if (m_loading) {
        m_input.loadMode(mode);
        return;
    }
    m_input.setMode(mode);
    notify("Value");
    notify("Mode");
}

// A non-null icon sets the pointer to 99, the value applyCursor uses for the custom icon, and
// turns the hand pointer off, reporting that too. A null icon resets the pointer to 0.
void gxbutton::setMouseIcon(const QPixmap &icon)
{
    m_mouseIcon = icon;
    if (icon.isNull()) {
        m_mousePointer = 0;
    } else {
        if (m_handPointer) {
            m_handPointer = false;
            m_input.handPointer = false;
            if (!m_loading)
                notify("HandPointer");
        }
        m_mousePointer = 99;
    }
    applyCursor();
    if (!m_loading)
        notify("MouseIcon");
}

void gxbutton::setMousePointer(int pointer)
{
    m_mousePointer = pointer;
    applyCursor();
    if (!m_loading)
        notify("MousePointer");
}

// Setting a non-null normal picture only repaints. Clearing it also clears the hot and down
// pictures, recomputes the shape, and reports those two.
void gxbutton::setPictureNormalImage(const QImage &picture)
{
    m_pictureNormal = picture;
    if (m_loading)
        return;
    if (!picture.isNull()) {
        repaintFace();
        notify("PictureNormal");
        return;
    }
    applyShapeRegion();
    repaintFace();
    m_pictureHot = QImage();
    m_pictureDown = QImage();
    notify("PictureHot");
    notify("PictureDown");
}

// While loading, the value is stored as given. Otherwise, when there is no normal picture yet, the
// picture becomes the normal one and the method returns without a repaint.
void gxbutton::setPictureHotImage(const QImage &picture)
{
    if (m_loading) {
        m_pictureHot = picture;
        return;
    }
    // The first picture set is the normal one.
    if (m_pictureNormal.isNull()) {
        m_pictureNormal = picture;
        notify("PictureNormal");
        return;
    }
    m_pictureHot = picture;
    repaintFace();
    notify("PictureHot");
}

// Same rule as the hot picture: with no normal picture yet, the picture goes to the normal slot
// instead.
void gxbutton::setPictureDownImage(const QImage &picture)
{
    if (m_loading) {
        m_pictureDown = picture;
        return;
    }
    if (m_pictureNormal.isNull()) {
        m_pictureNormal = picture;
        notify("PictureNormal");
        return;
    }
    m_pictureDown = picture;
    repaintFace();
    notify("PictureDown");
}

// Alignment changes the face only when a normal picture exists, so the repaint is skipped
// otherwise.
void gxbutton::setPictureAlign(int align)
{
    m_pictureAlign = align;
    if (m_loading)
        return;
    if (!m_pictureNormal.isNull())
        repaintFace();
    notify("PictureAlign");
}

void gxbutton::setUseMaskColor(bool on)
{
    m_useMaskColor = on;
    if (m_loading)
        return;
    if (!m_pictureNormal.isNull())
        repaintFace();
    notify("UseMaskColor");
}

void gxbutton::setRightToLeft(bool on)
{
    m_rightToLeft = on;
    // The tip's direction follows the caption's; buildTip reads m_tipRightToLeft.
    m_tipRightToLeft = on;
    if (m_loading)
        return;
    repaintFace();
    notify("RightToLeft");
}

// No repaint here; the new flag shows at the next render.
void gxbutton::setShowFocusRect(bool on)
{
    m_showFocusRect = on;
    if (!m_loading)
        notify("ShowFocusRect");
}

// The mode is read before the change. Value is reported only in modes 1 and 2, and in any other
// mode the change is silent.
void gxbutton::setValue(bool value)
{
    if (m_loading) {
        m_input.loadValue(value);
        return;
    }
    const int mode = m_input.mode();
    m_input.setValue(value);
    if (mode == 1 || mode == 2)
        notify("Value");
}

void gxbutton::setColorScheme(int scheme)
{
    m_colorScheme = scheme;
    if (m_loading)
        return;
    applyPalette();
    repaintFace();
    notify("ColorScheme");
}

// The four current fields are packed and passed with the style and scheme, and all four are
// written back. A scheme may therefore replace colours or flags that were set earlier.
void gxbutton::applyPalette()
{
    const Palette now{m_backColor, m_foreColor, m_showFocusRect, m_picturePushOnHover};
    const Palette p = applyStylePalette(m_buttonStyle, m_colorScheme, now);
    m_backColor = p.backColor;
    m_foreColor = p.foreColor;
    m_showFocusRect = p.showFocusRect;
    m_picturePushOnHover = p.picturePushOnHover;
}

// The previous shortcut is released before a new one is grabbed, so at most one is registered; an
// id of 0 means none. The key is upper-cased, so an access key of 'o' grabs Alt+O.
void gxbutton::applyMnemonic()
{
    if (m_shortcutId != 0)
        releaseShortcut(m_shortcutId);
    m_shortcutId = 0;
    m_accessKey = accessKeyOf(m_caption);
    if (!m_accessKey.isNull())
        m_shortcutId = grabShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(m_accessKey.toUpper().unicode()))));
}

// The hand pointer wins over everything else. The table covers values 0 to 15: for example, 11
// gives WaitCursor. Value 99 uses the icon only when one is set; 0, 99 without an icon, and any
// out-of-range value unset the cursor.
void gxbutton::applyCursor()
{
    if (m_handPointer) {
        setCursor(Qt::PointingHandCursor);
        return;
    }
    static const Qt::CursorShape shapes[] = {
        Qt::ArrowCursor, Qt::ArrowCursor, Qt::CrossCursor, Qt::IBeamCursor, Qt::ArrowCursor,
        Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor,
        Qt::UpArrowCursor, Qt::WaitCursor, Qt::ForbiddenCursor, Qt::BusyCursor, Qt::WhatsThisCursor,
        Qt::SizeAllCursor,
    };
    if (m_mousePointer == 99 && !m_mouseIcon.isNull())
        setCursor(QCursor(m_mouseIcon));
    else if (m_mousePointer > 0 && m_mousePointer < int(std::size(shapes)))
        setCursor(shapes[m_mousePointer]);
    else
        unsetCursor();
}

// Changes only the look in m_input; it is not stored by writeProperties and not reported.
void gxbutton::setDisplayAsDefault(bool on)
{
    m_input.isDefault = on;
    repaintFace();
}

// A null menu is ignored and leaves any earlier menu in place. align and flags go to m_input, and
// showMenu later positions and opens the stored menu.
void gxbutton::SetPopupMenu(QMenu *menu, int align, int flags, QAction *defaultItem)
{
    if (!menu)
        return;
    m_menu = menu;
    m_defaultMenuItem = defaultItem;
    m_input.attachMenu(align, flags);
}

// Later showMenu calls find no menu and report PointerElsewhere.
void gxbutton::UnsetPopupMenu()
{
    m_menu = nullptr;
    m_defaultMenuItem = nullptr;
    m_input.detachMenu();
}

// ---------------------------------------------------------------------------
// Stored values

void gxbutton::initProperties()
{
    // Fixed starting values for a new button: style 13, and the object name as caption (or
    // "gxbutton1" when it is empty).
    m_showFocusRect = true;
    setEnabled(true);
    m_buttonStyle = 13;
    m_input.buttonStyle = 13;
    m_caption = objectName().isEmpty() ? QStringLiteral("gxbutton1") : objectName();
    applyMnemonic();
    m_pictureOpacity = 255;
    m_pictureOpacityOnOver = 255;
    m_pictureAlign = 1;
    m_captionAlign = 1;
    m_useMaskColor = true;
    m_maskColor = 0xE0E0E0;
    // Colours are zeroed here; the scheme chosen for style 13 and applyPalette then decide the
    // actual colours.
    m_backColor = 0;
    m_foreColor = 0;
    m_foreColorHover = 0;
    m_tooltipBackColor = 0;
    m_pictureEffectOnOver = 0;
    m_pictureEffectOnDown = 0;
    m_colorScheme = 0;
    m_colorScheme = defaultSchemeForStyle(m_buttonStyle, m_colorScheme);
    applyPalette();
    QFont tahoma = font();
    tahoma.setFamily(QStringLiteral("Tahoma"));
    setFont(tahoma);
    if (!m_loading)
        repaintFace();
}

// Every key has a default that applies when the bag lacks it. Fields are assigned directly with no
// notifications, and the derived state (enabled, shortcut, cursor) is applied at the end.
void gxbutton::readProperties(const PropertyBag &bag)
{
    const OleColor face = resolveOleColor(sysRef(SysBtnFace));
    const OleColor text = resolveOleColor(sysRef(SysBtnText));
    // Small readers that convert the stored QVariant to the needed type.
    auto num = [&](const char *key, int def) { return bag.read(QString::fromLatin1(key), def).toInt(); };
    auto flag = [&](const char *key, bool def) { return bag.read(QString::fromLatin1(key), def).toBool(); };
    auto str = [&](const char *key, const QString &def) { return bag.read(QString::fromLatin1(key), def).toString(); };
    auto pic = [&](const char *key) { return bag.read(QString::fromLatin1(key), QImage()).value<QImage>(); };

    m_buttonStyle = num("ButtonStyle", 1);
    m_input.buttonStyle = m_buttonStyle;
    m_showFocusRect = flag("ShowFocusRect", false);
    const QVariant storedFont = bag.read(QStringLiteral("Font"), QVariant());
    // A bag without a font resets the widget to a default QFont instead of keeping the current
    // one.
    setFont(storedFont.isValid() ? storedFont.value<QFont>() : QFont());
    // Defaults to the button face colour resolved now, as in the constructor.
    m_backColor = num("BackColor", face);
    const bool enabled = flag("Enabled", true);
    m_caption = str("Caption", QStringLiteral("gxbutton"));
    // The value is loaded before the mode; both go through the loading entry points of m_input.
    m_input.loadValue(flag("Value", false));
    m_mousePointer = num("MousePointer", 0);
    m_handPointer = flag("HandPointer", false);
    m_input.handPointer = m_handPointer;
    m_mouseIcon = QPixmap::fromImage(pic("MouseIcon"));
    m_pictureNormal = pic("PictureNormal");
    m_pictureHot = pic("PictureHot");
    m_pictureDown = pic("PictureDown");
    m_pictureShadow = flag("PictureShadow", false);
    m_pictureOpacity = num("PictureOpacity", 255) & 0xFF;
    m_pictureOpacityOnOver = num("PictureOpacityOnOver", 255) & 0xFF;
    m_disabledPictureMode = num("DisabledPictureMode", 0);
    m_picturePushOnHover = flag("PicturePushOnHover", false);
    m_pictureEffectOnOver = num("PictureEffectOnOver", 1);
    m_pictureEffectOnDown = num("PictureEffectOnDown", 2);
    m_maskColor = num("MaskColor", 0xE0E0E0);
    m_useMaskColor = flag("UseMaskColor", true);
    m_captionEffects = num("CaptionEffects", 0);
    m_input.loadMode(num("Mode", 0));
    m_pictureAlign = num("PictureAlign", 1);
    m_captionAlign = num("CaptionAlign", 1);
    m_foreColor = num("ForeColor", text);
    m_foreColorHover = num("ForeColorHover", text);
    m_dropDownSeparator = flag("DropDownSeparator", false);
    m_tooltipTitle = str("TooltipTitle", QString());
    m_toolTip = str("ToolTip", QString());
    m_toolTipIcon = num("TooltipIcon", 0);
    m_toolTipType = num("TooltipType", 0);
    m_tooltipBackColor = num("TooltipBackColor", resolveOleColor(sysRef(SysInfoBk)));
    m_rightToLeft = flag("RightToLeft", false);
    m_tipRightToLeft = m_rightToLeft;
    m_dropDownSymbol = num("DropDownSymbol", 0);
    m_colorScheme = num("ColorScheme", 0);

    // Enabled is applied after all fields are read; the resulting EnabledChange syncs m_input.
    setEnabled(enabled);
    applyMnemonic();
    applyCursor();
    // While loading, shape and first paint are left to finishLoading.
    if (!m_loading) {
        applyShapeRegion();
        repaintFace();
    }
}

// Each value is passed together with its default; for most keys this is the same default
// readProperties uses.
void gxbutton::writeProperties(PropertyBag &bag) const
{
    const OleColor face = resolveOleColor(sysRef(SysBtnFace));
    const OleColor text = resolveOleColor(sysRef(SysBtnText));
    auto put = [&](const char *key, const QVariant &value, const QVariant &def) {
        bag.write(QString::fromLatin1(key), value, def);
    };
    auto putPic = [&](const char *key, const QImage &image) {
        // A null image is written as an invalid QVariant rather than an empty image.
        bag.write(QString::fromLatin1(key), image.isNull() ? QVariant() : QVariant(image), QVariant());
    };
    put("ButtonStyle", m_buttonStyle, 1);
    put("ShowFocusRect", m_showFocusRect, false);
    put("Enabled", Enabled(), true);
    // The font is written only when it was set on this widget, not when it is inherited from the
    // parent.
    if (testAttribute(Qt::WA_SetFont))
        put("Font", font(), QVariant());
    put("BackColor", m_backColor, face);
    put("Caption", m_caption, QStringLiteral("gxbutton1"));
    put("ForeColor", m_foreColor, text);
    put("ForeColorHover", m_foreColorHover, text);
    put("Mode", m_input.mode(), 0);
    put("Value", m_input.value(), false);
    put("MousePointer", m_mousePointer, 0);
    put("HandPointer", m_handPointer, false);
    putPic("MouseIcon", m_mouseIcon.toImage());
    putPic("PictureNormal", m_pictureNormal);
    putPic("PictureHot", m_pictureHot);
    putPic("PictureDown", m_pictureDown);
    put("PictureAlign", m_pictureAlign, 1);
    put("PictureEffectOnOver", m_pictureEffectOnOver, 1);
    put("PictureEffectOnDown", m_pictureEffectOnDown, 2);
    put("PicturePushOnHover", m_picturePushOnHover, false);
    put("PictureShadow", m_pictureShadow, false);
    // Opacities go out as uchar, since the setters keep them within 0..255.
    put("PictureOpacity", QVariant::fromValue<uchar>(uchar(m_pictureOpacity)), 255);
    put("PictureOpacityOnOver", QVariant::fromValue<uchar>(uchar(m_pictureOpacityOnOver)), 255);
    put("DisabledPictureMode", m_disabledPictureMode, 0);
    // Its default is an empty text, which no number equals: always stored.
    put("CaptionEffects", m_captionEffects, QString());
    put("UseMaskColor", m_useMaskColor, true);
    put("MaskColor", m_maskColor, 0xE0E0E0);
    put("CaptionAlign", m_captionAlign, 1);
    put("ToolTip", m_toolTip, QString());
    put("ToolTipType", m_toolTipType, 0);
    put("ToolTipIcon", m_toolTipIcon, 0);
    put("TooltipTitle", m_tooltipTitle, QString());
    put("TooltipBackColor", m_tooltipBackColor, resolveOleColor(sysRef(SysInfoBk)));
    put("RightToLeft", m_rightToLeft, false);
    put("DropDownSymbol", m_dropDownSymbol, 0);
    put("DropDownSeparator", m_dropDownSeparator, false);
    put("ColorScheme", m_colorScheme, 0);
}

// Runs once, on the first of Polish or show. It copies the enabled state to m_input, then builds
// the shape and the face.
void gxbutton::finishLoading()
{
    if (!m_loading)
        return;
    m_loading = false;
    m_input.enabled = isEnabled();
    applyShapeRegion();
    repaintFace();
}

// ---------------------------------------------------------------------------
// Painting

void gxbutton::repaintFace()
{
    m_input.repaint();
}

// Nothing is drawn while loading. Otherwise the face image is rebuilt first and then a paint is
// scheduled to copy it.
void gxbutton::repaint()
{
    if (m_loading)
        return;
    renderFace();
    update();
}

// The probe runs only on the first call for this button, and later calls return the cached answer.
bool gxbutton::themeActive()
{
    if (!m_themeKnown) {
        m_themeFound = themeProbe();
        m_themeKnown = true;
    }
    return m_themeFound;
}

// A null probe restores the default. Buttons that have already cached an answer keep it.
void gxbutton::setThemeProbe(ThemeProbe probe)
{
    themeProbe = probe ? probe : &applicationStyleDraws;
}

// m_inRender turns away nested calls while a render is in progress.
void gxbutton::renderFace()
{
    if (m_inRender)
        return;
    m_inRender = true;
    // Where no theme can draw style 13 it becomes style 2 with the first
    // scheme, for good.
    if (m_buttonStyle == 13 && !themeActive()) {
        m_buttonStyle = 2;
        m_input.buttonStyle = 2;
        m_colorScheme = 0;
        applyPalette();
    }
    // m_input gets the size even when it is empty, for its hit tests.
    const int w = width();
    const int h = height();
    m_input.faceWidth = float(w);
    m_input.faceHeight = float(h);
    // With a zero width or height, m_face keeps its previous image and the layout is not updated.
    if (w > 0 && h > 0) {
        m_face = QImage(w, h, QImage::Format_RGB32);
        // Logical DPI over 0.0254 metres per inch: 96 dpi gives 3780 dots per metre.
        const int dpm = qRound(logicalDpiX() / 0.0254);
        m_face.setDotsPerMeterX(dpm);
        m_face.setDotsPerMeterY(dpm);
        FaceSpec spec;
        spec.buttonStyle = m_buttonStyle;
        spec.colorScheme = m_colorScheme;
        spec.mode = m_input.mode();
        spec.value = m_input.value();
        spec.enabled = isEnabled();
        spec.caption = m_caption;
        spec.captionAlign = m_captionAlign;
        spec.captionEffects = m_captionEffects;
        spec.backColor = m_backColor;
        spec.foreColor = m_foreColor;
        spec.foreColorHover = m_foreColorHover;
        spec.rightToLeft = m_rightToLeft;
        spec.dropDownSymbol = m_dropDownSymbol;
        spec.dropDownSeparator = m_dropDownSeparator;
        spec.pictureNormal = m_pictureNormal;
        spec.pictureHot = m_pictureHot;
        spec.pictureDown = m_pictureDown;
        spec.pictureAlign = m_pictureAlign;
        spec.pictureShadow = m_pictureShadow;
        spec.picturePushOnHover = m_picturePushOnHover;
        spec.useMaskColor = m_useMaskColor;
        spec.maskColor = m_maskColor;
        spec.pictureOpacity = m_pictureOpacity;
        spec.pictureOpacityOnOver = m_pictureOpacityOnOver;
        spec.pictureEffectOnOver = m_pictureEffectOnOver;
        spec.pictureEffectOnDown = m_pictureEffectOnDown;
        spec.disabledPictureMode = m_disabledPictureMode;
        spec.showFocusRect = m_showFocusRect;
        spec.font = font();
        spec.surfaceColor = m_surfaceBackColor;
        spec.themeActive = true;
        spec.state = m_input.state;
        spec.hasFocus = m_input.hasFocus;
        spec.isDefault = m_input.isDefault;
        spec.parentActive = m_input.parentActive;
        spec.mouseIsDown = m_input.mouseIsDown;
        spec.mouseIsOver = m_input.mouseIsOver;
        // The previous picture layout is passed in, and the returned layout is kept for the next
        // render.
        const FaceResult result = paintFace(m_face, spec, m_layout.picture);
        m_layout = result.layout;
        // The surface colour changes only when paintFace reports one; otherwise the last value is
        // kept.
        if (result.surfaceColorSet)
            m_surfaceBackColor = result.surfaceColor;
        if (result.shapeApplied)
            applyShapeRegion();
        if (result.themeShape)
            setShape(result.themeRegion);
    }
    m_inRender = false;
}

void gxbutton::applyShapeRegion()
{
    setShape(shapeRegion(m_buttonStyle, width(), height()));
}

// The mask is replaced only when the region differs, and cleared only when one is set.
void gxbutton::setShape(const QRegion &region)
{
    // The whole face is no shape of its own: the plain widget rectangle.
    if (region.isEmpty() || region == QRegion(rect())) {
        if (!m_shape.isEmpty()) {
            m_shape = QRegion();
            clearMask();
        }
        return;
    }
    if (region != m_shape) {
        m_shape = region;
        setMask(region);
    }
}

// The face is rendered on demand when its size is stale. While loading, whatever m_face holds is
// returned, which may be a null image.
QImage gxbutton::faceImage()
{
    if (!m_loading && m_face.size() != size())
        renderFace();
    return m_face;
}

void gxbutton::paintEvent(QPaintEvent *)
{
    // A stale size or a pending load forces a render. The loading flag is cleared for that render
    // and restored afterwards, so loading still ends only through finishLoading.
    if (m_face.size() != size() || m_loading) {
        const bool wasLoading = m_loading;
        m_loading = false;
        renderFace();
        m_loading = wasLoading;
    }
    QPainter p(this);
    p.drawImage(0, 0, m_face);
}

void gxbutton::resizeEvent(QResizeEvent *)
{
    if (m_loading)
        return;
    applyShapeRegion();
    repaintFace();
}

// Fixed preferred size of 75 by 25 pixels.
QSize gxbutton::sizeHint() const
{
    return QSize(75, 25);
}

QSize gxbutton::minimumSizeHint() const
{
    return QSize(MinimumSide, MinimumSide);
}

// ---------------------------------------------------------------------------
// Events

bool gxbutton::event(QEvent *event)
{
    switch (event->type()) {
    // Polishing ends loading even if the button is never shown.
    case QEvent::Polish:
        finishLoading();
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // The window that holds the button became active or inactive.
        if (!m_loading)
            m_input.parentActivated(event->type() == QEvent::WindowActivate);
        break;
    // Only this button's own shortcut id is handled; other shortcut events go on to QWidget.
    case QEvent::Shortcut: {
        auto *se = static_cast<QShortcutEvent *>(event);
        if (se->shortcutId() == m_shortcutId && m_shortcutId != 0) {
            m_input.accessKeyPress(m_accessKey.unicode());
            return true;
        }
        break;
    }
    case QEvent::ToolTip:
        // The button's own tooltip, once hovering has built it. A button
        // without tooltip text leaves the event to the widget's own tooltip.
        if (!m_toolTip.isEmpty()) {
            showTip(static_cast<QHelpEvent *>(event)->globalPos());
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// The wake-up timer is stopped in every case. The tip pops up only when it has been built and has
// text, and the button is enabled, no menu is open, the button is not pressed, and the tip is not
// already visible.
void gxbutton::showTip(const QPoint &globalPos)
{
    m_tipWakeUp.stop();
    if (m_tip && !m_toolTip.isEmpty() && isEnabled() && !m_input.menuOpen && m_input.state != StatePressed &&
        !m_tip->isVisible())
        m_tip->popUp(globalPos);
}

void gxbutton::hideTip()
{
    m_tipWakeUp.stop();
    if (m_tip)
        m_tip->hide();
}

void gxbutton::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
        // m_input is kept in step with the widget even during loading.
        m_input.enabled = isEnabled();
        if (!isEnabled()) {
            // A disabled button holds no press and no hover.
            m_input.mouseIsDown = false;
            m_input.spaceIsDown = false;
            m_input.mouseIsOver = false;
            m_input.state = StateNormal;
        }
        repaintFace();
        break;
    case QEvent::FontChange:
        if (!m_loading) {
            repaintFace();
            notify("Font");
        }
        break;
    case QEvent::StyleChange:
    case QEvent::ThemeChange:
        repaintFace();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void gxbutton::showEvent(QShowEvent *event)
{
    finishLoading();
    // Tells m_input that the window is active when it is, and repaints only if m_input had not yet
    // recorded that.
    if (isActiveWindow() && !m_input.parentActive) {
        m_input.parentActive = true;
        repaintFace();
    }
    QWidget::showEvent(event);
}

void gxbutton::mousePressEvent(QMouseEvent *event)
{
    // The size is refreshed first so mouseDown tests the point against the current face size.
    hideTip();
    m_input.faceWidth = float(width());
    m_input.faceHeight = float(height());
    const QPointF pos = event->position();
    m_input.mouseDown(mouseButtonCode(event->button()), shiftCode(event->modifiers()), float(pos.x()), float(pos.y()));
}

void gxbutton::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // When a mask shape is set, points inside the rectangle but outside the shape do not count as
    // over.
    const bool over = rect().contains(pos) && (m_shape.isEmpty() || m_shape.contains(pos));
    // mouseMove may raise events whose handlers delete the button, so the pointer is checked
    // before any member is touched.
    const QPointer<gxbutton> alive(this);
    m_input.mouseMove(over);
    if (!alive)
        return;
    // Moving restarts the wait; a tip already shown stays.
    if (over && m_tip && !m_tip->isVisible() && !m_toolTip.isEmpty() && m_input.state == StateHot)
        m_tipWakeUp.start(style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, this));
    else if (!over)
        m_tipWakeUp.stop();
}

void gxbutton::mouseReleaseEvent(QMouseEvent *event)
{
    // The inside test uses the size the button has now, painted or not.
    m_input.faceWidth = float(width());
    m_input.faceHeight = float(height());
    const QPointF pos = event->position();
    m_input.mouseUp(mouseButtonCode(event->button()), shiftCode(event->modifiers()), float(pos.x()), float(pos.y()));
}

// m_input decides what the double-click means.
void gxbutton::mouseDoubleClickEvent(QMouseEvent *)
{
    // The double-click comes in place of the second press.
    m_input.dblClick(false);
}

void gxbutton::keyPressEvent(QKeyEvent *event)
{
    // Any key hides the tip before the key reaches m_input.
    hideTip();
    const int code = keyCode(event->key());
    const int shift = shiftCode(event->modifiers());
    const QPointer<gxbutton> alive(this);
    m_input.keyDown(code, shift);
    if (!alive)
        return;
    const QString text = event->text();
    // Only the first character is sent, and not when Alt or Ctrl is held, so Alt+letter is left to
    // the shortcut handling.
    if (!text.isEmpty() && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
        m_input.keyPress(text.at(0).unicode());
    if (!alive)
        return;
    // Enter, Space and the arrows are kept by the button; all other keys, including those that map
    // to 0, propagate.
    switch (code) {
    case gx::KeyEnter:
    case gx::KeySpace:
    case gx::KeyLeft:
    case gx::KeyUp:
    case gx::KeyRight:
    case gx::KeyDown:
        event->accept();
        break;
    default:
        // Let the window see the other keys (Escape, shortcuts).
        event->ignore();
        break;
    }
}

void gxbutton::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeat sends releases between the repeated presses; only the
    // real release of Space counts.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        m_input.keyUp(KeySpace, shiftCode(event->modifiers()));
        event->accept();
        return;
    }
    event->ignore();
}

void gxbutton::focusInEvent(QFocusEvent *event)
{
    // Focus moves caused by a popup, such as the drop-down menu, are not passed on as gaining or
    // losing focus.
    if (event->reason() != Qt::PopupFocusReason)
        m_input.gotFocus();
    QWidget::focusInEvent(event);
}

void gxbutton::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::PopupFocusReason)
        m_input.lostFocus();
    QWidget::focusOutEvent(event);
}

void gxbutton::leaveEvent(QEvent *event)
{
    // The tip is hidden first; m_input.mouseLeft may raise MouseLeave, whose handler can delete
    // the button.
    hideTip();
    const QPointer<gxbutton> alive(this);
    m_input.mouseLeft();
    if (alive)
        QWidget::leaveEvent(event);
}

// ---------------------------------------------------------------------------
// What the input rules ask of the widget

bool gxbutton::raise(const ButtonEvent &e)
{
    // A handler may delete the button (a window closing on Click).
    const QPointer<gxbutton> alive(this);
    switch (e.kind) {
    case ButtonEvent::Click: emit Click(); break;
    case ButtonEvent::DblClick: emit DblClick(); break;
    case ButtonEvent::MouseEnter: emit MouseEnter(); break;
    case ButtonEvent::MouseLeave: emit MouseLeave(); break;
    case ButtonEvent::MouseDown: emit MouseDown(e.button, e.shift, e.x, e.y); break;
    case ButtonEvent::MouseUp: emit MouseUp(e.button, e.shift, e.x, e.y); break;
    case ButtonEvent::KeyDown: emit KeyDown(e.key, e.shift); break;
    case ButtonEvent::KeyUp: emit KeyUp(e.key, e.shift); break;
    case ButtonEvent::KeyPress: emit KeyPress(e.key); break;
    }
    return !alive.isNull();
}

// Clears every other direct child of the same parent that is in mode 2. With no parent it does
// nothing and returns true.
bool gxbutton::releaseOptionPeers()
{
    const QPointer<gxbutton> alive(this);
    QWidget *container = parentWidget();
    if (!container)
        return true;
    const auto peers = container->findChildren<gxbutton *>(Qt::FindDirectChildrenOnly);
    // Each peer is held by QPointer, so a peer deleted by an earlier handler is skipped. Ownership
    // is checked again after each setValue, because its notifications may delete this button.
    for (const QPointer<gxbutton> peer : peers) {
        if (peer && peer != this && peer->Mode() == 2)
            peer->setValue(false);
        if (!alive)
            return false;
    }
    return true;
}

// Returns false if moving focus deleted the button.
bool gxbutton::moveFocus(bool forward)
{
    const QPointer<gxbutton> alive(this);
    focusNextPrevChild(forward);
    return !alive.isNull();
}

// The old tip is deleted before the new one is made. A type of 1 gives a balloon, and the font
// comes from QToolTip.
void gxbutton::buildTip()
{
    // Built anew each time the button turns hot, from the tooltip
    // properties as they are now; the tip belongs to the button.
    delete m_tip.data();
    TipSpec spec;
    spec.text = m_toolTip;
    spec.title = m_tooltipTitle;
    spec.icon = m_toolTipIcon;
    spec.balloon = m_toolTipType == 1;
    spec.rightToLeft = m_tipRightToLeft;
    spec.backColor = m_tooltipBackColor;
    spec.font = QToolTip::font();
    m_tip = new TipWindow(spec, this);
}

// Pending events, including user handlers, run here; false means the button was deleted meanwhile.
bool gxbutton::yieldToPendingEvents()
{
    const QPointer<gxbutton> alive(this);
    QCoreApplication::processEvents();
    return !alive.isNull();
}

// winId creates a native window for the widget if it has none yet.
WId gxbutton::hwnd()
{
    return winId();
}

// Trimming comes before both tests. StrictMode rejects malformed input, and an http or https
// address without a host is ignored.
void gxbutton::OpenWebsite(const QString &address)
{
    // Only web addresses: anything else (a program, a local file) would be
    // started or opened by the desktop's handler. A bare "www." address
    // is taken as http. The result is not looked at.
    const QString trimmed = address.trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        svc::shell().openMaximized(trimmed);
    else if (trimmed.startsWith(QLatin1String("www."), Qt::CaseInsensitive) && !trimmed.contains(QLatin1Char(' ')))
        svc::shell().openMaximized(QStringLiteral("http://") + trimmed);
}

// Shows a fixed information box with a single OK button and the title About.
void gxbutton::About()
{
    svc::MsgBox(QStringLiteral("gxbutton 3.2\r\n\r\n"
                               "The owner-drawn push button of the Pelno Cardmill dialog windows: fourteen "
                               "styles of face, colour schemes, pictures, caption effects, tooltips, hover "
                               "tracking, and command, check and option modes.\r\n\r\n"
                               "Made by Pelno Software, https://www.pelno.example/"),
                svc::Icon::Information, svc::Buttons::Ok, QStringLiteral("About"));
}

// Sets the hand cursor directly, without changing m_handPointer or m_mousePointer.
void gxbutton::showHandCursor()
{
    setCursor(Qt::PointingHandCursor);
}

// With no menu, returns PointerElsewhere. Flag 4 centres the menu on x, flag 8 right-aligns it to
// x, and flag 32 places it above y. For example, a 120-pixel-wide menu with flag 4 at x 50 opens
// at x -10 in button coordinates.
gx::InputHost::MenuOutcome gxbutton::showMenu(int x, int y, int flags)
{
    QMenu *menu = m_menu;
    if (!menu)
        return PointerElsewhere;
    // A null default item clears any earlier default action.
    menu->setDefaultAction(m_defaultMenuItem);
    const QSize size = menu->sizeHint();
    QPoint at(x, y);
    if (flags & 4)
        at.rx() -= size.width() / 2;
    else if (flags & 8)
        at.rx() -= size.width();
    if (flags & 32)
        at.ry() -= size.height();
    const QPointer<gxbutton> alive(this);
    // exec blocks until the menu closes, and handlers of the chosen action may delete the button.
    menu->exec(mapToGlobal(at));
    if (!alive)
        return ButtonGone;
    // Reports whether the pointer is over this button after the menu closes, which m_input uses to
    // decide the button's state.
    return QApplication::widgetAt(QCursor::pos()) == this ? PointerOver : PointerElsewhere;
}
