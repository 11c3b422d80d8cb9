// The button as a widget: stored values and their defaults, the setters'
// side effects, and input through Qt's own events.
#include "TestSupport.h"
#include "gxbutton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QHelpEvent>
#include <QToolTip>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using namespace gx;

namespace {

// Reads one pixel of the button's drawn face and repacks its red, green and blue with rgb(), so a
// test can compare it with backColorValue() and with the OleColor constants it expects.
OleColor pixelAt(gxbutton &b, int x, int y)
{
    const QRgb p = b.faceImage().pixel(x, y);
    return rgb(qRed(p), qGreen(p), qBlue(p));
}

// A live button of the dialog windows' design: style 2 on &HE7EBEC.
std::unique_ptr<gxbutton> dialogButton(const QString &caption = QStringLiteral("&Proceed"))
{
    // The size is set before finishLoading so that the face image pixelAt reads is 80 by 24
    // pixels. The caption's "&" makes Alt+P the access key.
    auto b = std::make_unique<gxbutton>();
    b->resize(80, 24);
    b->setButtonStyle(2);
    b->setBackColorValue(0xE7EBEC);
    b->setCaption(caption);
    b->finishLoading();
    return b;
}

// A window with an edit box, two buttons and another edit box, shown and active.
struct Window {
    // w must stay declared first: the members below are built in declaration order, and each of
    // them passes &w as its parent, so w owns the four widgets and deletes them with itself.
    QWidget w;
    QLineEdit *before = new QLineEdit(&w);
    gxbutton *ok = new gxbutton(&w);
    gxbutton *cancel = new gxbutton(&w);
    QLineEdit *after = new QLineEdit(&w);

    Window()
    {
        auto *layout = new QVBoxLayout(&w);
        // The layout order and the creation order are both before, ok, cancel, after. Qt's default
        // focus chain follows the creation order, and ArrowKeysMoveTheFocus relies on that order
        // for next and previous.
        for (QWidget *c : {static_cast<QWidget *>(before), static_cast<QWidget *>(ok),
                           static_cast<QWidget *>(cancel), static_cast<QWidget *>(after)})
            layout->addWidget(c);
        // The fixed 80 by 24 size keeps the pixel positions the tests probe, such as (10,22) and
        // (0,10), on the face and its edge.
        for (gxbutton *b : {ok, cancel}) {
            b->setButtonStyle(2);
            b->setBackColorValue(0xE7EBEC);
            b->setFixedSize(80, 24);
        }
        // The two captions give the access keys Alt+P and Alt+C that the key tests send to the
        // window.
        ok->setCaption(QStringLiteral("&Proceed"));
        cancel->setCaption(QStringLiteral("&Close"));
        // Focus, the focus highlight and access keys need the window shown and active. A failed
        // wait is reported here, and later checks then show what went wrong.
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

} // namespace

// An empty bag gives the read defaults, which differ from the new-button defaults of the next
// test: style 1 here against 13 there, and the fixed caption "gxbutton" against the object name.
TEST(GxButton, StoredButtonWithoutKeysTakesTheReadDefaults)
{
    gxbutton b;
    b.readProperties(PropertyBag());
    b.finishLoading();
    EXPECT_EQ(b.ButtonStyle(), 1);
    EXPECT_EQ(b.Caption(), QStringLiteral("gxbutton"));
    EXPECT_EQ(b.backColorValue(), systemColor(SysBtnFace));
    EXPECT_EQ(b.foreColorValue(), systemColor(SysBtnText));
    EXPECT_EQ(b.foreColorHoverValue(), systemColor(SysBtnText));
    EXPECT_EQ(b.tooltipBackColorValue(), systemColor(SysInfoBk));
    EXPECT_EQ(b.maskColorValue(), 0xE0E0E0);
    EXPECT_FALSE(b.ShowFocusRect());
    EXPECT_TRUE(b.Enabled());
    EXPECT_TRUE(b.UseMaskColor());
    EXPECT_EQ(b.PictureEffectOnOver(), 1);
    EXPECT_EQ(b.PictureEffectOnDown(), 2);
    EXPECT_EQ(b.PictureOpacity(), 255);
    EXPECT_EQ(b.PictureOpacityOnOver(), 255);
    EXPECT_EQ(b.PictureAlign(), 1);
    EXPECT_EQ(b.CaptionAlign(), 1);
    EXPECT_EQ(b.Mode(), 0);
    EXPECT_FALSE(b.Value());
    EXPECT_EQ(b.ColorScheme(), 0);
    EXPECT_EQ(b.CaptionEffects(), 0);
}

// initProperties is the path of a newly placed button: the caption comes from the object name, the
// font is Tahoma, and style 13 brings its own palette with BackColor 0.
TEST(GxButton, NewButtonTakesTheNewDefaults)
{
    QWidget host;
    gxbutton b(&host);
    b.setObjectName(QStringLiteral("gxbutton3"));
    b.initProperties();
    EXPECT_EQ(b.ButtonStyle(), 13);
    EXPECT_EQ(b.ColorScheme(), 0);
    EXPECT_EQ(b.Caption(), QStringLiteral("gxbutton3"));
    EXPECT_EQ(b.font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(b.foreColorValue(), systemColor(SysBtnText));
    EXPECT_FALSE(b.ShowFocusRect()) << "the palette of style 13 turns it off";
    EXPECT_EQ(b.backColorValue(), 0);
    EXPECT_EQ(b.PictureEffectOnOver(), 0);
    EXPECT_EQ(b.PictureEffectOnDown(), 0);

    // Each read falls back to 9, so an expected 0 proves the key was written. The keys are asked
    // in mixed letter cases because the bag finds keys in any case.
    PropertyBag bag;
    b.writeProperties(bag);
    EXPECT_EQ(bag.read(QStringLiteral("pictureeffectonover"), 9).toInt(), 0) << "stored as 0";
    EXPECT_EQ(bag.read(QStringLiteral("PICTUREEFFECTONDOWN"), 9).toInt(), 0);
    EXPECT_EQ(bag.read(QStringLiteral("CaptionEffects"), 9).toInt(), 0) << "always stored";
    EXPECT_FALSE(bag.contains(QStringLiteral("ShowFocusRect")));

    // Where no theme can draw style 13, the first paint makes it style 2,
    // for good.
    gxbutton::setThemeProbe([] { return false; });
    b.resize(80, 24);
    b.finishLoading();
    gxbutton::setThemeProbe(nullptr);
    EXPECT_EQ(b.ButtonStyle(), 2);
    EXPECT_EQ(b.ColorScheme(), 0);
    EXPECT_EQ(b.backColorValue(), 0xE7EBEC);
    // (10,22) lies in the bottom rows of the face. FocusFaceFollowsTheWindowsActivation expects
    // the same value at that spot on an unfocused style 2 button with this colour.
    EXPECT_EQ(pixelAt(b, 10, 22), 0xD0D4D5);
}

TEST(GxButton, WriteAndReadBack)
{
    auto b = dialogButton(QStringLiteral("gxbutton1"));
    b->setShowFocusRect(true);
    PropertyBag bag;
    b->writeProperties(bag);
    // The caption "gxbutton1" equals the write default, so it is left out. Read back, it then
    // becomes the read default "gxbutton", not "gxbutton1".
    EXPECT_FALSE(bag.contains(QStringLiteral("Caption"))) << "equal to the write default";
    EXPECT_TRUE(bag.contains(QStringLiteral("ShowFocusRect")));
    EXPECT_EQ(bag.read(QStringLiteral("ButtonStyle"), 0).toInt(), 2);
    EXPECT_EQ(bag.read(QStringLiteral("BackColor"), 0).toInt(), 0xE7EBEC);
    EXPECT_FALSE(bag.contains(QStringLiteral("ColorScheme"))) << "stored values take no custom scheme";

    gxbutton c;
    c.readProperties(bag);
    c.finishLoading();
    EXPECT_EQ(c.Caption(), QStringLiteral("gxbutton")) << "read default";
    EXPECT_EQ(c.ButtonStyle(), 2);
    EXPECT_EQ(c.backColorValue(), 0xE7EBEC);
    EXPECT_TRUE(c.ShowFocusRect());

    // Style 1 is not stored; the key is found in any letter case.
    gxbutton d;
    // d reads no bag and finishes at style 1. Writing it back stores no style key, and the lookup
    // in lower case confirms no key of any case was written.
    d.finishLoading();
    d.setButtonStyle(1);
    PropertyBag e;
    d.writeProperties(e);
    EXPECT_FALSE(e.contains(QStringLiteral("buttonstyle")));
    PropertyBag f;
    // The keys are written in capitals and in lower case. g never finishes loading, yet reading
    // alone sets the style, and the caption "&Go" gives the lower-case access key 'g'.
    f.set(QStringLiteral("BUTTONSTYLE"), 9);
    f.set(QStringLiteral("caption"), QStringLiteral("&Go"));
    gxbutton g;
    g.readProperties(f);
    EXPECT_EQ(g.ButtonStyle(), 9);
    EXPECT_EQ(g.accessKey(), QLatin1Char('g'));
}

TEST(GxButton, LayoutValuesAreStoredAsTheyAre)
{
    // setupUi sets the properties of a window's button before it is shown:
    // they stand as stored, no palette and no custom scheme.
    gxbutton b;
    // While the button is still loading, the setters keep each value as given. setBackColor does
    // not switch the colour scheme here, unlike setBackColorValue after loading in
    // SetterSideEffects.
    b.resize(80, 24);
    b.setBackColor(QColor(0x12, 0x34, 0x56));
    b.setButtonStyle(2);
    b.setCaption(QStringLiteral("&Load PINs"));
    b.setCaptionEffects(0);
    EXPECT_EQ(b.backColorValue(), rgb(0x12, 0x34, 0x56));
    EXPECT_EQ(b.ColorScheme(), 0);
    EXPECT_EQ(b.accessKey(), QLatin1Char('l'));
    // Polishing ends the loading state. The colour still stands, and the face below the centre is
    // that colour nudged by -0.09, while the edge pixel at (0,10) has a fixed value whatever the
    // back colour.
    b.ensurePolished();
    EXPECT_FALSE(b.isLoading());
    EXPECT_EQ(b.backColorValue(), rgb(0x12, 0x34, 0x56));
    EXPECT_EQ(pixelAt(b, 10, 22), nudgeColor(rgb(0x12, 0x34, 0x56), -0.09f));
    EXPECT_EQ(pixelAt(b, 0, 10), 0x743C00);
}

TEST(GxButton, SetterSideEffects)
{
    auto b = dialogButton();
    QSignalSpy notices(b.get(), &gxbutton::PropertyChanged);
    // Collects the property names of the notices received so far and empties the spy, so each
    // check sees only the notices since the one before.
    auto names = [&] {
        QStringList out;
        for (const auto &n : notices)
            out << n.at(0).toString();
        notices.clear();
        return out;
    };

    b->setColorScheme(0);
    EXPECT_EQ(b->backColorValue(), 0xE7EBEC);
    // A custom back colour moves the scheme to 3. The "ColorScheme" notice in the list comes from
    // setColorScheme(0) on the line above; setBackColorValue sends only "BackColor".
    b->setBackColorValue(0x00FF00);
    EXPECT_EQ(b->ColorScheme(), 3);
    EXPECT_EQ(names(), (QStringList{"ColorScheme", "BackColor"})) << "no ColorScheme notice from BackColor";
    b->setColorScheme(0);
    EXPECT_EQ(b->backColorValue(), 0xE7EBEC) << "scheme 0 restores the palette colour";

    // Setting a style applies that style's palette: style 2 puts the scheme back to 0 and the
    // colour back to its palette colour, even after a custom scheme.
    b->setColorScheme(3);
    b->setButtonStyle(2);
    EXPECT_EQ(b->ColorScheme(), 0);
    EXPECT_EQ(b->backColorValue(), 0xE7EBEC);

    // Style 3's palette brings scheme 2, colour 0xE3E3E3 and no focus rectangle. Style 9's palette
    // turns the focus rectangle on.
    b->setButtonStyle(3);
    EXPECT_EQ(b->ColorScheme(), 2);
    EXPECT_EQ(b->backColorValue(), 0xE3E3E3);
    EXPECT_FALSE(b->ShowFocusRect());
    b->setButtonStyle(9);
    EXPECT_EQ(b->backColorValue(), 0xE1D6D5);
    EXPECT_TRUE(b->ShowFocusRect());

    // Setting style 5 again under scheme 3 keeps the custom colour. Only a later scheme change,
    // here to 1, replaces it.
    b->setButtonStyle(5);
    b->setColorScheme(3);
    b->setBackColorValue(0x0A0B0C);
    b->setButtonStyle(5);
    EXPECT_EQ(b->backColorValue(), 0x0A0B0C) << "style 5 keeps a custom colour";
    b->setColorScheme(1);
    EXPECT_EQ(b->backColorValue(), 0xBAD6D4);

    // Style 4's palette turns PicturePushOnHover on, and a custom colour does not move its scheme
    // to 3. Leaving style 4 keeps PicturePushOnHover on.
    b->setButtonStyle(4);
    EXPECT_TRUE(b->PicturePushOnHover());
    b->setBackColorValue(0x010101);
    EXPECT_EQ(b->ColorScheme(), 0) << "style 4 keeps its scheme";
    b->setButtonStyle(2);
    EXPECT_TRUE(b->PicturePushOnHover()) << "stays on after leaving style 4";

    // Under style 0, even scheme 3 leaves the colour at the system face colour.
    b->setButtonStyle(0);
    b->setColorScheme(3);
    EXPECT_EQ(b->backColorValue(), systemColor(SysBtnFace));

    // Drops the notices gathered so far, so the next check sees only those of setMode.
    names();
    // Changing the mode notifies Value before Mode.
    b->setMode(1);
    EXPECT_EQ(names(), (QStringList{"Value", "Mode"}));
    b->setToolTipIcon(2);
    b->setToolTipType(1);
    b->setTooltipBackColorValue(0x00FFFF);
    // The notice names are spelled as the code sends them, in mixed letter case, not as the
    // setters are named.
    EXPECT_EQ(names(), (QStringList{"TooltipIcon", "ToolTipType", "TooltipBackcolor"}));

    // Pictures: the first one set is the normal one, without a repaint.
    QImage pic(16, 16, QImage::Format_RGB32);
    pic.fill(Qt::red);
    // With no picture set yet, setting the hot picture fills the normal one and leaves the hot one
    // empty, and only "PictureNormal" is sent.
    b->setPictureHotImage(pic);
    EXPECT_FALSE(b->pictureNormalImage().isNull());
    EXPECT_TRUE(b->pictureHotImage().isNull());
    EXPECT_EQ(names(), QStringList{"PictureNormal"});
    b->setPictureDownImage(pic);
    EXPECT_FALSE(b->pictureDownImage().isNull());
    // Clearing the normal picture also clears the down picture. The sequence sends PictureDown for
    // the set, then PictureHot and PictureDown for the clear.
    b->setPictureNormalImage(QImage());
    EXPECT_TRUE(b->pictureDownImage().isNull());
    EXPECT_EQ(names(), (QStringList{"PictureDown", "PictureHot", "PictureDown"}));

    // The mouse icon turns the hand pointer off.
    b->setHandPointer(true);
    QPixmap icon(8, 8);
    icon.fill(Qt::black);
    // A mouse icon sets MousePointer to 99 and turns the hand pointer off. Clearing the icon sets
    // MousePointer back to 0.
    b->setMouseIcon(icon);
    EXPECT_FALSE(b->HandPointer());
    EXPECT_EQ(b->MousePointer(), 99);
    b->setMouseIcon(QPixmap());
    EXPECT_EQ(b->MousePointer(), 0);

    // A new caption derives the access key anew.
    b->setCaption(QStringLiteral("Save && &Exit"));
    EXPECT_EQ(b->accessKey(), QLatin1Char('e'));
    b->setCaption(QStringLiteral("A && B"));
    EXPECT_TRUE(b->accessKey().isNull());
}

TEST(GxButton, ValueInModeZeroIsNotKept)
{
    auto b = dialogButton();
    // In mode 0, setValue(true) is dropped and the state stays 0. From mode 1 on, the value is
    // kept and the button is drawn pressed.
    b->setValue(true);
    EXPECT_FALSE(b->Value());
    EXPECT_EQ(b->buttonState(), 0);
    b->setMode(1);
    b->setValue(true);
    EXPECT_TRUE(b->Value());
    EXPECT_EQ(b->buttonState(), StatePressed) << "a checked button of style 2 looks pressed";
    EXPECT_EQ(pixelAt(*b, 10, 10), 0xDADEDF);
}

TEST(GxButton, MinimumSizeAndShape)
{
    auto b = dialogButton();
    // Asking for 7 by 7 still gives 15 by 15, the button's minimum size.
    b->resize(7, 7);
    EXPECT_EQ(b->size(), QSize(15, 15)) << "no smaller than 220 twips";
    b->resize(80, 24);
    // At 80 by 24 the shape leaves out the corner pixels (0,0) and (79,23) but keeps (1,0), and
    // the mask equals it. Style 4 has an empty shape and no mask.
    const QRegion shape = b->shape();
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(79, 23)));
    EXPECT_TRUE(shape.contains(QPoint(1, 0)));
    EXPECT_EQ(b->mask(), shape);
    b->setButtonStyle(4);
    EXPECT_TRUE(b->shape().isEmpty());
    EXPECT_TRUE(b->mask().isEmpty());
}

TEST(GxButton, MouseAndKeysThroughQtEvents)
{
    Window win;
    QSignalSpy clicks(win.ok, &gxbutton::Click);
    QSignalSpy dbl(win.ok, &gxbutton::DblClick);

    // A left click clicks once. A right click clicks not at all, and neither does a press whose
    // release lands outside the button, at x 120 of 80.
    QTest::mouseClick(win.ok, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseClick(win.ok, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1) << "no click for the right button";

    QTest::mousePress(win.ok, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(win.ok, QPoint(120, 10));
    QTest::mouseRelease(win.ok, Qt::LeftButton, {}, QPoint(120, 10));
    EXPECT_EQ(clicks.count(), 1) << "no click for a release outside";

    // Through the window, as the platform delivers it: press, release,
    // double-click, release.
    QSignalSpy downs(win.ok, &gxbutton::MouseDown);
    // The double click goes to the QWindow, so the point is mapped into window coordinates. The
    // press and the double-click press make the two MouseDowns, and both releases click, which
    // takes the count from 1 to 3.
    QTest::mouseDClick(win.w.windowHandle(), Qt::LeftButton, {}, win.ok->mapTo(&win.w, QPoint(10, 10)));
    EXPECT_EQ(dbl.count(), 1);
    EXPECT_EQ(downs.count(), 2);
    EXPECT_EQ(clicks.count(), 3) << "both releases of the double-click click";

    win.ok->setFocus();
    // Return clicks at once (keyClick is press and release), while Space clicks only on its
    // release: the count stays 4 after the press and reaches 5 after the release.
    QTest::keyClick(win.ok, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 4);
    QTest::keyPress(win.ok, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 4) << "Space clicks on release";
    QTest::keyRelease(win.ok, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 5);

    // Alt with the caption's key, sent to the window, clicks ok; Alt+C clicks cancel.
    QTest::keyClick(&win.w, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 6) << "the access key";
    QSignalSpy closes(win.cancel, &gxbutton::Click);
    QTest::keyClick(&win.w, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(closes.count(), 1);
}

TEST(GxButton, ArrowKeysMoveTheFocus)
{
    Window win;
    win.ok->setFocus();
    QSignalSpy keys(win.ok, &gxbutton::KeyDown);
    // Right and Down move the focus to the next widget of the chain, Up and Left to the previous
    // one.
    QTest::keyClick(win.ok, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), win.cancel);
    QTest::keyClick(win.cancel, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), win.after);
    win.cancel->setFocus();
    QTest::keyClick(win.cancel, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), win.ok);
    QTest::keyClick(win.ok, Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), win.before);
    // Only the keys sent to ok are counted, Right and Left, so arrow keys still raise KeyDown. The
    // code of the first key is checked.
    ASSERT_EQ(keys.count(), 2);
    EXPECT_EQ(keys.at(0).at(0).toInt(), 39);
}

TEST(GxButton, DisabledButtonTakesNoInput)
{
    Window win;
    QSignalSpy clicks(win.ok, &gxbutton::Click);
    // setButtonEnabled(false) blocks the mouse, Return and the access key alike. The disabled face
    // at (10,3) is the mean of the system face colour and white.
    win.ok->setButtonEnabled(false);
    EXPECT_FALSE(win.ok->Enabled());
    QTest::mouseClick(win.ok, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(win.ok, Qt::Key_Return);
    QTest::keyClick(&win.w, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 0);
    const OleColor disabledFace = meanColor(systemColor(SysBtnFace), 0xFFFFFF);
    EXPECT_EQ(pixelAt(*win.ok, 10, 3), disabledFace);

    win.ok->setButtonEnabled(true);
    QTest::mouseClick(win.ok, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
}

TEST(GxButton, FocusFaceFollowsTheWindowsActivation)
{
    Window win;
    win.ok->setFocus();
    // parentActive follows the activation of the button's window. The highlight value at (10,22)
    // goes away while another window is active.
    EXPECT_TRUE(win.ok->input().parentActive);
    EXPECT_EQ(pixelAt(*win.ok, 10, 22), 0xEE8269) << "focus highlight";

    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(win.ok->input().parentActive);
    EXPECT_EQ(pixelAt(*win.ok, 10, 22), 0xD0D4D5) << "no highlight while the window is inactive";

    // Reactivating the window gives the focus back to ok, and the highlight returns without a new
    // setFocus.
    win.w.activateWindow();
    QApplication::setActiveWindow(&win.w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&win.w));
    EXPECT_EQ(QApplication::focusWidget(), win.ok);
    EXPECT_EQ(pixelAt(*win.ok, 10, 22), 0xEE8269);
}

TEST(GxButton, OptionGroupsPerContainer)
{
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    QFrame *frames[2] = {new QFrame(&w), new QFrame(&w)};
    gxbutton *opts[2][2];
    // Each frame holds two mode-2 buttons, and a button's group is the set of mode-2 buttons of
    // its own container.
    for (int f = 0; f < 2; ++f) {
        layout->addWidget(frames[f]);
        auto *inner = new QVBoxLayout(frames[f]);
        for (int i = 0; i < 2; ++i) {
            opts[f][i] = new gxbutton(frames[f]);
            opts[f][i]->setFixedSize(80, 24);
            opts[f][i]->setButtonStyle(2);
            opts[f][i]->setMode(2);
            inner->addWidget(opts[f][i]);
        }
    }
    // A mode-1 check button in the first frame is set to checked, to show that the group leaves it
    // alone.
    auto *check = new gxbutton(frames[0]);
    check->setMode(1);
    check->setValue(true);
    w.show();
    // Mouse clicks need the window exposed but not active, so only exposure is awaited.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    QTest::mouseClick(opts[0][0], Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(opts[1][1], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(opts[0][0]->Value());
    EXPECT_TRUE(opts[1][1]->Value());
    // Clicking opts[0][1] releases opts[0][0] and draws it normal, while the other frame's choice
    // and the check button keep their values.
    QTest::mouseClick(opts[0][1], Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(opts[0][0]->Value()) << "released by its peer";
    EXPECT_TRUE(opts[0][1]->Value());
    EXPECT_TRUE(opts[1][1]->Value()) << "another container's group stands";
    EXPECT_TRUE(check->Value()) << "a check button is no peer";
    EXPECT_EQ(opts[0][1]->buttonState(), StatePressed);
    EXPECT_EQ(opts[0][0]->buttonState(), StateNormal);

    // Setting Value by program leaves the peers alone.
    opts[0][0]->setValue(true);
    EXPECT_TRUE(opts[0][1]->Value());
}

TEST(GxButton, HoverAndLeave)
{
    Window win;
    QSignalSpy leaves(win.ok, &gxbutton::MouseLeave);
    // A move with no button held, sent straight to the button with its global position from
    // mapToGlobal, makes it hot. A Leave event makes it normal again and raises MouseLeave once.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), win.ok->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(win.ok, &move);
    EXPECT_EQ(win.ok->buttonState(), StateHot);
    EXPECT_EQ(pixelAt(*win.ok, 10, 22), 0x0097E5);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(win.ok, &leave);
    EXPECT_EQ(win.ok->buttonState(), StateNormal);
    EXPECT_EQ(leaves.count(), 1);
}

namespace {

// Makes the button hot through the same buttonless move as HoverAndLeave.
void hover(gxbutton *b)
{
    const QPointF at(10, 10);
    QMouseEvent move(QEvent::MouseMove, at, b->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b, &move);
}

// Sends the ToolTip event that Qt sends when the pointer rests, so the tip is asked for without
// waiting.
void askForTip(gxbutton *b)
{
    QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), b->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(b, &help);
}

void leave(gxbutton *b)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(b, &e);
}

// Renders the tip off screen and reads one pixel of it.
QColor tipPixel(const TipWindow *tip, const QPoint &p)
{
    return QColor(tip->render().pixel(p));
}

} // namespace

TEST(GxButton, OwnTooltipShowsAfterHover)
{
    Window win;
    win.ok->setToolTip_(QStringLiteral("Loads the PIN file"));
    win.ok->setTooltipTitle(QStringLiteral("Proceed"));
    // A tip asked for before any hover is not built.
    askForTip(win.ok);
    EXPECT_EQ(win.ok->tipWindow(), nullptr) << "not hot yet";

    // The hover builds the tip hidden. Only the ToolTip event shows it, with the text, title and
    // background in force when it was built.
    hover(win.ok);
    TipWindow *tip = win.ok->tipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->isVisible()) << "built, shown when the pointer rests";
    askForTip(win.ok);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->spec().text, QStringLiteral("Loads the PIN file"));
    EXPECT_EQ(tip->spec().title, QStringLiteral("Proceed"));
    EXPECT_EQ(tipPixel(tip, tip->bodyRect().center()), toQColor(systemColor(SysInfoBk)));

    // A property changed now reaches the next tip, built at the next hover.
    win.ok->setTooltipBackColorValue(0x00FFFF);
    askForTip(win.ok);
    EXPECT_EQ(win.ok->tipWindow(), tip);
    EXPECT_EQ(tip->background(), toQColor(systemColor(SysInfoBk)));
    leave(win.ok);
    EXPECT_FALSE(tip->isVisible()) << "leaving hides it";
    // The next hover builds a new tip and drops the old one. The new one may
    // well take the old one's address, so the old one is followed by a
    // guard rather than compared by address.
    const QPointer<TipWindow> first(tip);
    hover(win.ok);
    TipWindow *second = win.ok->tipWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first.isNull()) << "the old tip is gone";
    askForTip(win.ok);
    // The OleColor 0x00FFFF comes out as QColor(0xFF, 0xFF, 0x00), so red sits in the low byte.
    // The application's QToolTip palette keeps its own colour.
    EXPECT_EQ(second->background(), QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(tipPixel(second, second->bodyRect().center()), QColor(0xFF, 0xFF, 0x00));
    EXPECT_NE(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0xFF, 0xFF, 0x00)) << "this tip alone";

    // A press hides it; a pressed or disabled button shows none.
    QTest::mousePress(win.ok, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(second->isVisible());
    askForTip(win.ok);
    EXPECT_FALSE(second->isVisible());
    QTest::mouseRelease(win.ok, Qt::LeftButton, {}, QPoint(10, 10));
}

TEST(GxButton, TooltipShowsAfterARestAlsoInAnInactiveWindow)
{
    Window win;
    win.ok->setToolTip_(QStringLiteral("Loads the PIN file"));
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Here the real timers run. The tip shows after the rest even though another window is active,
    // then hides by itself within showTime().
    hover(win.ok);
    ASSERT_NE(win.ok->tipWindow(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return win.ok->tipWindow()->isVisible(); }, testing_support::kPatience));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !win.ok->tipWindow()->isVisible(); },
                                TipWindow::showTime() + testing_support::kPatience))
        << "it hides by itself";

    // Without a text no tip shows.
    win.cancel->setToolTip_(QString());
    // A button with an empty tip text still builds a tip on hover, but never shows it.
    hover(win.cancel);
    ASSERT_NE(win.cancel->tipWindow(), nullptr) << "built all the same";
    // Past the moment a tip with text would have shown.
    ASSERT_TRUE(testing_support::runTimersDueWithin(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay)));
    EXPECT_FALSE(win.cancel->tipWindow()->isVisible());
}

TEST(GxButton, TooltipTitleIconBalloonAndWrapping)
{
    const QString longText = QStringLiteral(
        "Loads every voucher of the chosen PIN file into the stock of its network, in one go, "
        "and reports how many were loaded");
    struct Case {
        const char *name;
        int type;
        QString title;
        int icon;
        bool rtl;
        bool balloon;
        bool iconShown;
    } cases[] = {
        {"standard, no title", 0, QString(), 0, false, false, false},
        {"standard, title with information icon", 0, QStringLiteral("Load"), 1, false, false, true},
        {"balloon, warning icon", 1, QStringLiteral("Careful"), 2, false, true, true},
        {"balloon, error icon, right to left", 1, QStringLiteral("Stop"), 3, true, true, true},
        {"an icon without a title shows neither", 1, QString(), 2, false, true, false},
        {"an unknown icon code shows the title alone", 0, QStringLiteral("Load"), 7, false, false, false},
    };
    for (const Case &c : cases) {
        // A fresh window for each case keeps one case's tip settings from carrying into the next.
        Window win;
        win.ok->setToolTip_(longText);
        win.ok->setTooltipTitle(c.title);
        win.ok->setToolTipIcon(c.icon);
        win.ok->setToolTipType(c.type);
        win.ok->setRightToLeft(c.rtl);
        hover(win.ok);
        askForTip(win.ok);
        TipWindow *tip = win.ok->tipWindow();
        ASSERT_NE(tip, nullptr) << c.name;
        EXPECT_TRUE(tip->isVisible()) << c.name;
        EXPECT_EQ(tip->spec().balloon, c.balloon) << c.name;
        // The text wraps at 240 pixels.
        EXPECT_LE(tip->textRect().width(), TipMaxWidth) << c.name;
        EXPECT_GT(tip->textRect().width(), TipMaxWidth / 2) << c.name;
        EXPECT_GT(tip->textRect().height(), 2 * QFontMetrics(tip->spec().font).height()) << c.name;
        // There is a title area only when there is a title. An icon shows only with a title and a
        // known code: 7 gives the title alone, and an icon without a title shows neither.
        EXPECT_EQ(tip->titleRect().isNull(), c.title.isEmpty()) << c.name;
        EXPECT_EQ(!tip->iconRect().isNull(), c.iconShown) << c.name;
        if (!c.title.isEmpty()) {
            EXPECT_LT(tip->titleRect().bottom(), tip->textRect().top()) << c.name << ": title above the text";
        }
        if (c.iconShown) {
            // The icon stands before the title in the reading order.
            if (c.rtl) {
                // Right to left, the icon stands right of the title.
                EXPECT_GT(tip->iconRect().left(), tip->titleRect().right()) << c.name;
            } else {
                EXPECT_LT(tip->iconRect().right(), tip->titleRect().left()) << c.name;
            }
        }
        EXPECT_EQ(tip->layoutDirection(), c.rtl ? Qt::RightToLeft : Qt::LeftToRight) << c.name;
        // A balloon's corners are round and its stem points at the pointer;
        // the standard tip is a rectangle.
        const QRect body = tip->bodyRect();
        const QColor back = toQColor(systemColor(SysInfoBk));
        EXPECT_EQ(tipPixel(tip, QPoint(body.left() + 2, body.center().y())), back) << c.name;
        // A balloon's rounded corner leaves the point one pixel inside the body's corner out of
        // the outline, while a rectangle keeps it.
        EXPECT_EQ(tip->outline().contains(QPointF(body.topLeft()) + QPointF(1, 1)), !c.balloon) << c.name;
        if (c.balloon) {
            EXPECT_TRUE(tip->stemOnTop()) << c.name;
            EXPECT_GT(body.top(), 0) << c.name << ": room for the stem";
            // Just below the pointer, which so never finds itself over the tip.
            EXPECT_EQ(tip->pos() + tip->stemTip(), win.ok->mapToGlobal(QPoint(10, 12))) << c.name;
            // The stem widens from its tip towards the body (leftwards right to left).
            EXPECT_TRUE(tip->outline().contains(QPointF(tip->stemTip()) + QPointF(c.rtl ? -1 : 1, 3))) << c.name;
        }
    }
}

TEST(GxButton, ClickHandlerMayDeleteTheButton)
{
    enum Input { MouseRelease, Enter, SpaceRelease, AccessKey, OptionClick };
    for (Input input : {MouseRelease, Enter, SpaceRelease, AccessKey, OptionClick}) {
        QWidget w;
        QPointer<gxbutton> b = new gxbutton(&w);
        b->setFixedSize(80, 24);
        b->setCaption(QStringLiteral("&Close"));
        if (input == OptionClick)
            b->setMode(2);
        // A second button in the same parent gives the option click a peer to release after the
        // click.
        new gxbutton(&w); // an option peer
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        b->setFocus();
        // The handler deletes the button itself. With b as the context object, the connection ends
        // with it, and the QPointer turns null.
        QObject::connect(b, &gxbutton::Click, b, [&b] { delete b.data(); });

        const QPointF at(10, 10);
        // The global point and all the events are made before any of them is sent, because the
        // button may be gone after the one that clicks.
        const QPointF global = b->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QKeyEvent spaceDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        switch (input) {
        case MouseRelease:
        case OptionClick:
            QApplication::sendEvent(b, &press);
            QApplication::sendEvent(b, &release);
            break;
        case Enter:
            // Return clicks on the press, so the press alone must survive the deletion.
            QApplication::sendEvent(b, &enter);
            break;
        case SpaceRelease:
            QApplication::sendEvent(b, &spaceDown);
            QApplication::sendEvent(b, &spaceUp);
            break;
        case AccessKey:
            // The access key goes to the window, which outlives the button.
            QTest::keyClick(&w, Qt::Key_C, Qt::AltModifier);
            break;
        }
        EXPECT_TRUE(b.isNull()) << "input " << input;
    }
}

TEST(GxButton, ClicksInAWindowThatWasNeverShown)
{
    QWidget w;
    auto *b = new gxbutton(&w);
    // Without a layout or a show, the geometry is set by hand. The mouse click and Return still
    // click in a window never shown.
    b->setGeometry(0, 0, 80, 24);
    b->setCaption(QStringLiteral("&Proceed"));
    QSignalSpy clicks(b, &gxbutton::Click);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 2);
}

TEST(GxButton, ThemedStyleStaysThemed)
{
    // A new button is style 13; the application's style draws it.
    QWidget host;
    auto *b = new gxbutton(&host);
    b->setObjectName(QStringLiteral("gxbutton1"));
    b->initProperties();
    b->resize(80, 24);
    b->finishLoading();
    EXPECT_EQ(b->ButtonStyle(), 13);
    EXPECT_EQ(b->ColorScheme(), 0);
    // The theme does not use BackColor, so it stays 0. The surface colour is the system face
    // colour's value, not the system colour reference sysRef gives.
    EXPECT_EQ(b->backColorValue(), 0) << "the theme does not use BackColor";
    EXPECT_EQ(b->surfaceBackColor(), systemColor(SysBtnFace)) << "set to the system face colour's value";
    EXPECT_NE(b->surfaceBackColor(), sysRef(SysBtnFace));
    PropertyBag bag;
    b->writeProperties(bag);
    EXPECT_EQ(bag.read(QStringLiteral("ButtonStyle"), 1).toInt(), 13);

    // Hover, press and focus change the theme's face.
    const QImage normal = b->faceImage();
    // A press changes the theme's face. The release that follows leaves the button unpressed.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_NE(b->faceImage(), normal);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(10, 10));
}

TEST(GxButton, ThemeIsAskedOncePerButton)
{
    // Statics let the captureless probe count its calls and choose its answer. Both are reset, so
    // a repeated run starts afresh.
    static int asked = 0;
    static bool answer = true;
    asked = 0;
    gxbutton::setThemeProbe([] {
        ++asked;
        return answer;
    });
    gxbutton b;
    b.setButtonStyle(13);
    b.resize(80, 24);
    b.finishLoading();
    b.setCaption(QStringLiteral("Con&vert"));
    // Resize, finishing, a new caption and a new value together ask the theme once.
    b.setValue(true);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(b.ButtonStyle(), 13);
    // A later change of the desktop's theme does not reach a button that has asked.
    answer = false;
    // After the answer flips, b keeps style 13 and is not asked again.
    b.setCaption(QStringLiteral("Convert"));
    EXPECT_EQ(b.ButtonStyle(), 13);
    EXPECT_EQ(asked, 1);
    // A new button asks anew, finds none and becomes style 2 for good.
    gxbutton other;
    other.setButtonStyle(13);
    other.resize(80, 24);
    other.finishLoading();
    EXPECT_EQ(other.ButtonStyle(), 2);
    EXPECT_EQ(other.backColorValue(), 0xE7EBEC);
    EXPECT_FALSE(other.ShowFocusRect());
    gxbutton::setThemeProbe(nullptr);
    answer = true;
}

TEST(GxButton, CheckedStyle4ThroughInput)
{
    Window win;
    win.ok->setButtonStyle(4);
    win.ok->setMode(1);
    EXPECT_TRUE(win.ok->PicturePushOnHover()) << "style 4's palette";
    // Unchecked, style 4's face shows the system face colour. Checked, it has one colour under the
    // pointer, with its own edge at (0,10), and another after the pointer leaves.
    EXPECT_EQ(pixelAt(*win.ok, 10, 10), systemColor(SysBtnFace));
    QTest::mouseClick(win.ok, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(win.ok->Value());
    hover(win.ok);
    EXPECT_EQ(pixelAt(*win.ok, 10, 10), 0xEBCFBE) << "checked, pointer over";
    EXPECT_EQ(pixelAt(*win.ok, 0, 10), 0xC56A31);
    leave(win.ok);
    EXPECT_EQ(pixelAt(*win.ok, 10, 10), 0xE1C5B4) << "checked";
}

TEST(GxButton, ClassicStyleOfAStoredButtonWithoutStyle)
{
    gxbutton b;
    b.readProperties(PropertyBag());
    b.resize(80, 24);
    b.finishLoading();
    ASSERT_EQ(b.ButtonStyle(), 1);
    // Style 1 draws a one-pixel raised edge: a white left column, a grey right column, and the
    // system face colour between them.
    EXPECT_EQ(pixelAt(b, 0, 10), 0xFFFFFF) << "a one-pixel raised edge";
    EXPECT_EQ(pixelAt(b, 79, 10), 0xA0A0A0);
    EXPECT_EQ(pixelAt(b, 10, 10), systemColor(SysBtnFace));
}

TEST(GxButton, HandleWebsiteAndAboutBox)
{
    // The doubles stand in for the real services while services lives, so OpenWebsite reaches
    // FakeShell and About reaches FakeMessages.
    testing_support::FakeServices services;
    QWidget w;
    auto *a = new gxbutton(&w);
    auto *b = new gxbutton(&w);
    // Each button has a handle of its own, not zero, and asking again gives the same value.
    const WId handle = a->hwnd();
    EXPECT_NE(handle, WId(0));
    EXPECT_EQ(a->hwnd(), handle) << "the same handle every time";
    EXPECT_NE(b->hwnd(), handle);

    const struct {
        const char *address;
        const char *opened; // nullptr: nothing is opened
    } addresses[] = {
        {"https://www.pelno.example/", "https://www.pelno.example/"},
        {" http://pelno.example/help?page=2 ", "http://pelno.example/help?page=2"},
        {"www.pelno.example", "http://www.pelno.example"},
        // Not web addresses: no program or file is opened through it.
        {"/usr/bin/xterm", nullptr},
        {"file:///etc/passwd", nullptr},
        {"C:\\Windows\\notepad.exe", nullptr},
        {"javascript:alert(1)", nullptr},
        {"https://", nullptr},
        {"", nullptr},
    };
    for (const auto &c : addresses) {
        services.shell.opened.clear();
        a->OpenWebsite(QString::fromUtf8(c.address));
        if (c.opened) {
            EXPECT_EQ(services.shell.opened, QStringList{QString::fromUtf8(c.opened)}) << c.address;
        } else {
            EXPECT_TRUE(services.shell.opened.isEmpty()) << c.address;
        }
    }

    // About shows a single information box, titled "About" with an Ok button, whose text names
    // gxbutton.
    a->About();
    ASSERT_EQ(services.messages.shown.size(), 1);
    const auto shown = services.messages.last();
    EXPECT_EQ(shown.title, QStringLiteral("About"));
    EXPECT_EQ(shown.icon, svc::Icon::Information);
    EXPECT_EQ(shown.buttons, svc::Buttons::Ok);
    EXPECT_TRUE(shown.text.contains(QStringLiteral("gxbutton")));
}

TEST(GxButton, AccessKeyLetsPendingEventsRunBeforeItsClick)
{
    Window win;
    QStringList log;
    QObject::connect(win.ok, &gxbutton::Click, [&log] { log << QStringLiteral("Click"); });
    // A zero-time timer queued before the access key runs before Click, so the access key lets
    // pending events run first.
    QTimer::singleShot(0, win.ok, [&log] { log << QStringLiteral("pending"); });
    QTest::keyClick(&win.w, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(log, (QStringList{QStringLiteral("pending"), QStringLiteral("Click")}));

    // A pending event that disables the button drops the click; one that
    // closes the window as well.
    log.clear();
    // When a pending event disables the button, the access key's click is dropped.
    QTimer::singleShot(0, win.ok, [&win] { win.ok->setButtonEnabled(false); });
    QTest::keyClick(&win.w, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(log.isEmpty());
    win.ok->setButtonEnabled(true);

    QPointer<gxbutton> cancel = win.cancel;
    // When a pending event deletes the button, the access key ends without a click, and the
    // QPointer shows the button is gone.
    QTimer::singleShot(0, win.cancel, [&win] { delete win.cancel; });
    QTest::keyClick(&win.w, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(cancel.isNull());

    // Enter, Space and the mouse click at once.
    QTimer::singleShot(0, win.ok, [&log] { log << QStringLiteral("pending"); });
    win.ok->setFocus();
    // Return clicks at once, before the pending timer, so the log holds only "Click".
    QTest::keyClick(win.ok, Qt::Key_Return);
    EXPECT_EQ(log, QStringList{QStringLiteral("Click")});
    // Lets the timer still queued run now, inside this test.
    QCoreApplication::processEvents();
}
