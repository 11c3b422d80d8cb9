// The owner-drawn push button of every dialog window: fourteen styles of
// face, colour schemes, pictures, caption effects, a tooltip of its own,
// hover tracking, and command, check and option modes.
//
// A button made by a window's layout (setupUi) takes its property values as
// stored values: until the button is first polished (shown), setting a
// property only stores it, as reading the stored design does. From then on
// every setter has its full effect (palettes, colour scheme, repaint,
// property-change notice).
//
// The face is painted into an image of the button's own and then onto the
// widget, so that it is exact to the pixel. Its system colours come from the
// fixed table of GxColor.h; the drop-down glyphs need the Marlett font,
// which app::loadFonts() loads. Style 13 is drawn by the application's
// style (the platform's theme); where no style can draw, the button becomes
// style 2 at its first paint.
#pragma once

#include "GxColor.h"
#include "GxFace.h"
#include "GxInput.h"
#include "GxPropertyBag.h"
#include "GxTip.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>

class QAction;
class QMenu;

class gxbutton : public QWidget, private gx::InputHost {
    Q_OBJECT
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int ButtonStyle READ ButtonStyle WRITE setButtonStyle)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int CaptionAlign READ CaptionAlign WRITE setCaptionAlign)
    Q_PROPERTY(int DropDownSymbol READ DropDownSymbol WRITE setDropDownSymbol)
    Q_PROPERTY(bool DropDownSeparator READ DropDownSeparator WRITE setDropDownSeparator)
    Q_PROPERTY(int DisabledPictureMode READ DisabledPictureMode WRITE setDisabledPictureMode)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setButtonEnabled)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QColor ForeColorHover READ ForeColorHover WRITE setForeColorHover)
    Q_PROPERTY(bool HandPointer READ HandPointer WRITE setHandPointer)
    Q_PROPERTY(QColor MaskColor READ MaskColor WRITE setMaskColor)
    Q_PROPERTY(int Mode READ Mode WRITE setMode)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(QPixmap PictureNormal READ PictureNormal WRITE setPictureNormal)
    Q_PROPERTY(QPixmap PictureHot READ PictureHot WRITE setPictureHot)
    Q_PROPERTY(QPixmap PictureDown READ PictureDown WRITE setPictureDown)
    Q_PROPERTY(int PictureAlign READ PictureAlign WRITE setPictureAlign)
    Q_PROPERTY(bool PictureShadow READ PictureShadow WRITE setPictureShadow)
    Q_PROPERTY(int PictureEffectOnOver READ PictureEffectOnOver WRITE setPictureEffectOnOver)
    Q_PROPERTY(int PictureEffectOnDown READ PictureEffectOnDown WRITE setPictureEffectOnDown)
    Q_PROPERTY(bool PicturePushOnHover READ PicturePushOnHover WRITE setPicturePushOnHover)
    Q_PROPERTY(int PictureOpacity READ PictureOpacity WRITE setPictureOpacity)
    Q_PROPERTY(int PictureOpacityOnOver READ PictureOpacityOnOver WRITE setPictureOpacityOnOver)
    Q_PROPERTY(bool RightToLeft READ RightToLeft WRITE setRightToLeft)
    Q_PROPERTY(int CaptionEffects READ CaptionEffects WRITE setCaptionEffects)
    Q_PROPERTY(bool ShowFocusRect READ ShowFocusRect WRITE setShowFocusRect)
    Q_PROPERTY(bool UseMaskColor READ UseMaskColor WRITE setUseMaskColor)
    Q_PROPERTY(bool Value READ Value WRITE setValue)
    Q_PROPERTY(QString TooltipTitle READ TooltipTitle WRITE setTooltipTitle)
    Q_PROPERTY(QString ToolTip READ ToolTip WRITE setToolTip_)
    Q_PROPERTY(QColor TooltipBackColor READ TooltipBackColor WRITE setTooltipBackColor)
    Q_PROPERTY(int ToolTipIcon READ ToolTipIcon WRITE setToolTipIcon)
    Q_PROPERTY(int ToolTipType READ ToolTipType WRITE setToolTipType)
    Q_PROPERTY(int ColorScheme READ ColorScheme WRITE setColorScheme)

public:
    explicit gxbutton(QWidget *parent = nullptr);
    ~gxbutton() override;

    // Colour properties also as stored colour values (0x00BBGGRR, or a
    // system colour reference with the high bit set).
    gx::OleColor backColorValue() const { return m_backColor; }
    void setBackColorValue(gx::OleColor color);
    gx::OleColor foreColorValue() const { return m_foreColor; }
    void setForeColorValue(gx::OleColor color);
    gx::OleColor foreColorHoverValue() const { return m_foreColorHover; }
    void setForeColorHoverValue(gx::OleColor color);
    gx::OleColor maskColorValue() const { return m_maskColor; }
    void setMaskColorValue(gx::OleColor color);
    gx::OleColor tooltipBackColorValue() const { return m_tooltipBackColor; }
    void setTooltipBackColorValue(gx::OleColor color);

    QColor BackColor() const { return gx::toQColor(m_backColor); }
    void setBackColor(const QColor &color) { setBackColorValue(gx::fromQColor(color)); }
    int ButtonStyle() const { return m_buttonStyle; }
    void setButtonStyle(int style);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    int CaptionAlign() const { return m_captionAlign; }
    void setCaptionAlign(int align);
    int DropDownSymbol() const { return m_dropDownSymbol; }
    void setDropDownSymbol(int symbol);
    bool DropDownSeparator() const { return m_dropDownSeparator; }
    void setDropDownSeparator(bool on);
    int DisabledPictureMode() const { return m_disabledPictureMode; }
    void setDisabledPictureMode(int mode);
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void setButtonEnabled(bool enabled);
    QColor ForeColor() const { return gx::toQColor(m_foreColor); }
    void setForeColor(const QColor &color) { setForeColorValue(gx::fromQColor(color)); }
    QColor ForeColorHover() const { return gx::toQColor(m_foreColorHover); }
    void setForeColorHover(const QColor &color) { setForeColorHoverValue(gx::fromQColor(color)); }
    bool HandPointer() const { return m_handPointer; }
    void setHandPointer(bool on);
    QColor MaskColor() const { return gx::toQColor(m_maskColor); }
    void setMaskColor(const QColor &color) { setMaskColorValue(gx::fromQColor(color)); }
    int Mode() const { return m_input.mode(); }
    void setMode(int mode);
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QPixmap &icon);
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    QPixmap PictureNormal() const { return QPixmap::fromImage(m_pictureNormal); }
    void setPictureNormal(const QPixmap &picture) { setPictureNormalImage(picture.toImage()); }
    QPixmap PictureHot() const { return QPixmap::fromImage(m_pictureHot); }
    void setPictureHot(const QPixmap &picture) { setPictureHotImage(picture.toImage()); }
    QPixmap PictureDown() const { return QPixmap::fromImage(m_pictureDown); }
    void setPictureDown(const QPixmap &picture) { setPictureDownImage(picture.toImage()); }
    QImage pictureNormalImage() const { return m_pictureNormal; }
    QImage pictureHotImage() const { return m_pictureHot; }
    QImage pictureDownImage() const { return m_pictureDown; }
    void setPictureNormalImage(const QImage &picture);
    void setPictureHotImage(const QImage &picture);
    void setPictureDownImage(const QImage &picture);
    int PictureAlign() const { return m_pictureAlign; }
    void setPictureAlign(int align);
    bool PictureShadow() const { return m_pictureShadow; }
    void setPictureShadow(bool on);
    int PictureEffectOnOver() const { return m_pictureEffectOnOver; }
    void setPictureEffectOnOver(int effect);
    int PictureEffectOnDown() const { return m_pictureEffectOnDown; }
    void setPictureEffectOnDown(int effect);
    bool PicturePushOnHover() const { return m_picturePushOnHover; }
    void setPicturePushOnHover(bool on);
    int PictureOpacity() const { return m_pictureOpacity; }
    void setPictureOpacity(int opacity);
    int PictureOpacityOnOver() const { return m_pictureOpacityOnOver; }
    void setPictureOpacityOnOver(int opacity);
    bool RightToLeft() const { return m_rightToLeft; }
    void setRightToLeft(bool on);
    int CaptionEffects() const { return m_captionEffects; }
    void setCaptionEffects(int effects);
    bool ShowFocusRect() const { return m_showFocusRect; }
    void setShowFocusRect(bool on);
    bool UseMaskColor() const { return m_useMaskColor; }
    void setUseMaskColor(bool on);
    bool Value() const { return m_input.value(); }
    void setValue(bool value);
    QString TooltipTitle() const { return m_tooltipTitle; }
    void setTooltipTitle(const QString &title);
    QString ToolTip() const { return m_toolTip; }
    void setToolTip_(const QString &text);
    QColor TooltipBackColor() const { return gx::toQColor(m_tooltipBackColor); }
    void setTooltipBackColor(const QColor &color) { setTooltipBackColorValue(gx::fromQColor(color)); }
    int ToolTipIcon() const { return m_toolTipIcon; }
    void setToolTipIcon(int icon);
    int ToolTipType() const { return m_toolTipType; }
    void setToolTipType(int type);
    int ColorScheme() const { return m_colorScheme; }
    void setColorScheme(int scheme);

    // The values of a button first placed on a form: style 13, the palette,
    // the caption named after the button, the Tahoma font.
    void initProperties();
    // Reads stored values; a key that is not stored takes its default.
    void readProperties(const gx::PropertyBag &bag);
    // Stores the values that differ from their defaults.
    void writeProperties(gx::PropertyBag &bag) const;
    // Ends the stored-value phase at once (also done when first polished).
    void finishLoading();
    bool isLoading() const { return m_loading; }

    // The container shows this button as its default button.
    void setDisplayAsDefault(bool on);

    // Attaches a popup menu that opens on a left press; align 0-7 places it
    // around the button (0 below, left edges aligned).
    void SetPopupMenu(QMenu *menu, int align, int flags = 0, QAction *defaultItem = nullptr);
    void UnsetPopupMenu();

    // The button's window handle (the button gets a native window of its own).
    WId hwnd();
    // Opens a web address (http, https, or one beginning "www.") through
    // the desktop's handler; anything else is ignored.
    void OpenWebsite(const QString &address);
    // Shows what the control is and who made it.
    void About();

    // Whether the platform's theme can draw style 13. A button asks once
    // and keeps the answer; tests replace the question (nullptr restores it).
    using ThemeProbe = bool (*)();
    static void setThemeProbe(ThemeProbe probe);

    // The colour the face is cleared to before each paint: the system face
    // colour until a style 13 paint sets it to that colour's value then.
    gx::OleColor surfaceBackColor() const { return m_surfaceBackColor; }
    // The tooltip built when the button last turned hot, or none.
    gx::TipWindow *tipWindow() const { return m_tip; }

    // The access key taken from the caption (lower case), or a null character.
    QChar accessKey() const { return m_accessKey; }
    // The run-time state and the rules' flags.
    const gx::ButtonInput &input() const { return m_input; }
    int buttonState() const { return m_input.state; }
    // The face as last painted (painted now when the size changed).
    QImage faceImage();
    // The window shape; empty for the plain rectangle.
    QRegion shape() const { return m_shape; }
    gx::ContentLayout contentLayout() const { return m_layout; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Raised by a completed press: a left release inside, Space released,
    // Enter pressed, or the access key.
    void Click();
    void DblClick();
    // Raised on every mouse move over the button.
    void MouseEnter();
    void MouseLeave();
    void MouseDown(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void KeyDown(int keyCode, int shift);
    void KeyUp(int keyCode, int shift);
    void KeyPress(int keyAscii);
    // A stored property changed (its key, as the property bag names it).
    void PropertyChanged(const QString &name);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // gx::InputHost
    void repaint() override;
    bool raise(const gx::ButtonEvent &event) override;
    bool releaseOptionPeers() override;
    bool moveFocus(bool forward) override;
    bool yieldToPendingEvents() override;
    void buildTip() override;
    void showHandCursor() override;
    MenuOutcome showMenu(int x, int y, int flags) override;

    void repaintFace();
    void renderFace();
    void applyShapeRegion();
    void applyPalette();
    void applyMnemonic();
    void applyCursor();
    void notify(const char *key);
    void setShape(const QRegion &region);
    bool themeActive();
    void showTip(const QPoint &globalPos);
    void hideTip();

    gx::ButtonInput m_input;
    bool m_loading = true;
    bool m_inRender = false;

    gx::OleColor m_backColor;
    int m_buttonStyle = 1;
    QString m_caption = QStringLiteral("gxbutton");
    int m_captionAlign = 1;
    int m_dropDownSymbol = 0;
    bool m_dropDownSeparator = false;
    int m_disabledPictureMode = 0;
    gx::OleColor m_foreColor;
    gx::OleColor m_foreColorHover;
    bool m_handPointer = false;
    gx::OleColor m_maskColor = 0xE0E0E0;
    QPixmap m_mouseIcon;
    int m_mousePointer = 0;
    QImage m_pictureNormal;
    QImage m_pictureHot;
    QImage m_pictureDown;
    int m_pictureAlign = 1;
    bool m_pictureShadow = false;
    int m_pictureEffectOnOver = 1;
    int m_pictureEffectOnDown = 2;
    bool m_picturePushOnHover = false;
    int m_pictureOpacity = 255;
    int m_pictureOpacityOnOver = 255;
    bool m_rightToLeft = false;
    bool m_tipRightToLeft = false;
    int m_captionEffects = 0;
    bool m_showFocusRect = false;
    bool m_useMaskColor = true;
    QString m_tooltipTitle;
    QString m_toolTip;
    gx::OleColor m_tooltipBackColor;
    int m_toolTipIcon = 0;
    int m_toolTipType = 0;
    int m_colorScheme = 0;

    QChar m_accessKey;
    int m_shortcutId = 0;
    QImage m_face;
    QRegion m_shape;
    gx::ContentLayout m_layout;
    gx::OleColor m_surfaceBackColor = gx::sysRef(gx::SysBtnFace);
    bool m_themeKnown = false;
    bool m_themeFound = false;
    QPointer<gx::TipWindow> m_tip;
    QTimer m_tipWakeUp;
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_defaultMenuItem;
};
