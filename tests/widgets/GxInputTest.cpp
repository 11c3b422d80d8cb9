// The input rules, driven without a window: sequences of presses, releases,
// keys and notices, and the events, states and values they give.
#include "GxInput.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <vector>

using namespace gx;

namespace {

// Stands in for the widget that owns a ButtonInput. Each notice the input sends back becomes a log
// entry or a counter, so a test can compare a whole sequence with one list. Calls that return bool
// give back alive, which lets a test report the button gone.
class Recorder : public InputHost {
public:
    // Only counted; PressStatesAndFocus compares the count before and after gotFocus rather than
    // an exact number.
    void repaint() override { ++repaints; }
    // Logs through raised, then tells the input whether the button still exists;
    // StopsWhenAHandlerDestroysTheButton uses a false return to end a sequence.
    bool raise(const ButtonEvent &e) override
    {
        raised(e);
        return alive;
    }
    // Turns an event into a name. Mouse events append the button number and key events the key
    // code, so MouseUp2 is the right button and KeyDown13 is Enter, as the expected lists spell
    // them.
    void raised(const ButtonEvent &e)
    {
        switch (e.kind) {
        case ButtonEvent::Click: log << QStringLiteral("Click"); break;
        case ButtonEvent::DblClick: log << QStringLiteral("DblClick"); break;
        case ButtonEvent::MouseEnter:
            // MouseEnter is counted every time but logged only when keepEnter is set. Every move
            // over the face raises one, so leaving it out keeps the other expected lists short.
            ++enters;
            if (keepEnter)
                log << QStringLiteral("MouseEnter");
            break;
        case ButtonEvent::MouseLeave: log << QStringLiteral("MouseLeave"); break;
        case ButtonEvent::MouseDown: log << QStringLiteral("MouseDown%1").arg(e.button); break;
        case ButtonEvent::MouseUp: log << QStringLiteral("MouseUp%1").arg(e.button); break;
        case ButtonEvent::KeyDown: log << QStringLiteral("KeyDown%1").arg(e.key); break;
        case ButtonEvent::KeyUp: log << QStringLiteral("KeyUp%1").arg(e.key); break;
        case ButtonEvent::KeyPress: log << QStringLiteral("KeyPress%1").arg(e.key); break;
        }
    }
    // Logged so a test can check where option peers are released relative to Click.
    bool releaseOptionPeers() override
    {
        log << QStringLiteral("ReleasePeers");
        return alive;
    }
    // forward true logs Focus+ and false logs Focus-; the arrow-key case expects Left and Up to go
    // backward and Right and Down forward.
    bool moveFocus(bool forward) override
    {
        log << (forward ? QStringLiteral("Focus+") : QStringLiteral("Focus-"));
        return alive;
    }
    // Counted; HoverLeaveAndSpaceHeldOutside expects one build when the face turns hot, not one
    // per move.
    void buildTip() override { ++tips; }
    // Records where and how the menu was asked for. The return, chosen by menuLeavesPointerOver,
    // tells the input whether the pointer is still over the face.
    MenuOutcome showMenu(int x, int y, int flags) override
    {
        log << QStringLiteral("Menu(%1,%2,%3)").arg(x).arg(y).arg(flags);
        return menuLeavesPointerOver ? PointerOver : PointerElsewhere;
    }

    QStringList log;
    int repaints = 0;
    int enters = 0;
    int tips = 0;
    bool keepEnter = false;
    bool menuLeavesPointerOver = false;
    // Starts true; Closing clears it after the first Click so later calls return false.
    bool alive = true;
};

// Each case builds a fresh Fixture, so no press, focus or value carries from one case to the next.
struct Fixture {
    Recorder host;
    ButtonInput in{host};
    Fixture()
    {
        // An 80 x 24 face; the release-point cases and the menu positions rely on these bounds.
        in.faceWidth = 80;
        in.faceHeight = 24;
        // Set so lostFocus over the button goes hot, as in an active window.
        in.parentActive = true;
    }
};

using Steps = std::function<void(ButtonInput &)>;

// Moves in, then presses and releases at one point. The edge cases show that the release point
// alone decides whether Click is raised.
void leftClick(ButtonInput &b, float x = 10, float y = 10)
{
    b.mouseMove(true);
    b.mouseDown(LeftButton, 0, x, y);
    b.mouseUp(LeftButton, 0, x, y);
}

} // namespace

TEST(GxInput, WhichSequencesRaiseClick)
{
    // Edge cases against the 80 x 24 face: releases at x 0, at y 0 and at x 80 raise no Click,
    // while 79.5, 23.5 does.
    struct Case {
        const char *name;
        Steps steps;
        QStringList expected;
    } cases[] = {
        {"left release inside", [](ButtonInput &b) { leftClick(b); },
         {"MouseDown1", "Click", "MouseUp1"}},
        {"left release outside",
         [](ButtonInput &b) {
             // Pressed inside, then the release lands at x 90, past the 80-wide face. Only the raw
             // press and release are logged.
             b.mouseDown(LeftButton, 0, 10, 10);
             b.mouseMove(false);
             b.mouseUp(LeftButton, 0, 90, 10);
         },
         {"MouseDown1", "MouseUp1"}},
        {"out and back in, released inside",
         [](ButtonInput &b) {
             // Leaving and coming back before the release still clicks, because the release point
             // is inside.
             b.mouseDown(LeftButton, 0, 10, 10);
             b.mouseMove(false);
             b.mouseMove(true);
             b.mouseUp(LeftButton, 0, 10, 10);
         },
         {"MouseDown1", "Click", "MouseUp1"}},
        {"release on the left edge line", [](ButtonInput &b) { leftClick(b, 0, 10); }, {"MouseDown1", "MouseUp1"}},
        {"release on the top edge line", [](ButtonInput &b) { leftClick(b, 10, 0); }, {"MouseDown1", "MouseUp1"}},
        {"release at the right edge", [](ButtonInput &b) { leftClick(b, 80, 10); }, {"MouseDown1", "MouseUp1"}},
        {"release just inside the corner", [](ButtonInput &b) { leftClick(b, 79.5f, 23.5f); },
         {"MouseDown1", "Click", "MouseUp1"}},
        {"right click",
         [](ButtonInput &b) {
             // No MouseDown2 is expected; only the right button's release is raised, and it never
             // clicks.
             b.mouseDown(RightButton, 0, 10, 10);
             b.mouseUp(RightButton, 0, 10, 10);
         },
         {"MouseUp2"}},
        {"Enter", [](ButtonInput &b) { b.keyDown(KeyEnter, 0); }, {"Click", "KeyDown13"}},
        {"Enter held (auto-repeat)",
         [](ButtonInput &b) {
             // Enter clicks on each key-down, before KeyDown is raised, so auto-repeat gives one
             // Click per repeat.
             b.keyDown(KeyEnter, 0);
             b.keyDown(KeyEnter, 0);
             b.keyDown(KeyEnter, 0);
         },
         {"Click", "KeyDown13", "Click", "KeyDown13", "Click", "KeyDown13"}},
        {"Space pressed and released",
         [](ButtonInput &b) {
             // Space clicks on key-up, after KeyDown and before KeyUp.
             b.keyDown(KeySpace, 0);
             b.keyUp(KeySpace, 0);
         },
         {"KeyDown32", "Click", "KeyUp32"}},
        {"Space cancelled by another key",
         [](ButtonInput &b) {
             // Any other key pressed while Space is down cancels the pending click.
             b.keyDown(KeySpace, 0);
             b.keyDown('A', 0);
             b.keyUp(KeySpace, 0);
         },
         {"KeyDown32", "KeyDown65", "KeyUp32"}},
        {"Alt+Space", [](ButtonInput &b) {
             // With Alt held, the key-down raises nothing and the key-up raises only KeyUp.
             b.keyDown(KeySpace, AltKey);
             b.keyUp(KeySpace, AltKey);
         },
         {"KeyUp32"}},
        {"Space while the left button is held",
         [](ButtonInput &b) {
             // With the left button held, Space raises only its key events and never clicks.
             b.mouseMove(true);
             b.mouseDown(LeftButton, 0, 10, 10);
             b.keyDown(KeySpace, 0);
             b.keyUp(KeySpace, 0);
         },
         {"MouseDown1", "KeyDown32", "KeyUp32"}},
        {"other key-ups raise nothing", [](ButtonInput &b) { b.keyUp('A', 0); }, {}},
        {"access key", [](ButtonInput &b) { b.accessKeyPress('s'); }, {"Click"}},
        {"Enter as access key of a command button", [](ButtonInput &b) { b.accessKeyPress(KeyEnter); }, {"Click"}},
        {"double-click (press reported before the double-click)",
         [](ButtonInput &b) {
             // The host may report the second press and then the double-click, or the double-click
             // alone. Both shapes must log the same MouseDown1, DblClick, Click, MouseUp1.
             leftClick(b);
             b.mouseDown(LeftButton, 0, 10, 10);
             b.dblClick(true);
             b.mouseUp(LeftButton, 0, 10, 10);
         },
         {"MouseDown1", "Click", "MouseUp1", "MouseDown1", "DblClick", "Click", "MouseUp1"}},
        {"double-click (double-click in place of the press)",
         [](ButtonInput &b) {
             leftClick(b);
             // With no press reported, the input raises MouseDown1 itself, as the expected list
             // shows.
             b.dblClick(false);
             b.mouseUp(LeftButton, 0, 10, 10);
         },
         {"MouseDown1", "Click", "MouseUp1", "MouseDown1", "DblClick", "Click", "MouseUp1"}},
        {"right double-click",
         [](ButtonInput &b) {
             // A right double-click gives only a second MouseUp2, with no DblClick or Click.
             b.mouseDown(RightButton, 0, 10, 10);
             b.mouseUp(RightButton, 0, 10, 10);
             b.dblClick(false);
             b.mouseUp(RightButton, 0, 10, 10);
         },
         {"MouseUp2", "MouseUp2"}},
        {"arrow keys",
         [](ButtonInput &b) {
             // Arrow keys move focus before raising KeyDown.
             b.keyDown(KeyLeft, 0);
             b.keyDown(KeyUp, 0);
             b.keyDown(KeyRight, 0);
             b.keyDown(KeyDown, 0);
         },
         {"Focus-", "KeyDown37", "Focus-", "KeyDown38", "Focus+", "KeyDown39", "Focus+", "KeyDown40"}},
    };
    for (const Case &c : cases) {
        Fixture f;
        c.steps(f.in);
        // The case name goes into the failure message so the broken row can be found.
        EXPECT_EQ(f.host.log, c.expected) << c.name;
    }
}

// Every input on a disabled button must raise nothing, keep value false and leave the face normal,
// in each of modes 0, 1 and 2.
TEST(GxInput, DisabledButtonTakesNoInput)
{
    const Steps inputs[] = {
        [](ButtonInput &b) { leftClick(b); },
        [](ButtonInput &b) { b.keyDown(KeyEnter, 0); },
        [](ButtonInput &b) { b.keyDown(KeySpace, 0); b.keyUp(KeySpace, 0); },
        [](ButtonInput &b) { b.accessKeyPress('s'); },
        [](ButtonInput &b) { b.keyDown(KeyRight, 0); },
        [](ButtonInput &b) { b.dblClick(false); },
    };
    for (int mode : {0, 1, 2}) {
        for (const Steps &steps : inputs) {
            Fixture f;
            // enabled is cleared after loadMode, so the mode is already set when input arrives.
            f.in.loadMode(mode);
            f.in.enabled = false;
            steps(f.in);
            // On failure, the unexpected log is printed as one line.
            EXPECT_TRUE(f.host.log.isEmpty()) << f.host.log.join(QLatin1Char(' ')).toStdString();
            EXPECT_FALSE(f.in.value());
            EXPECT_EQ(f.in.state, StateNormal);
        }
    }
}

// Modes 0, 1 and 2 act as command, check and option, and mode 7 is expected to act as command. A
// command never keeps value true, a check inverts, and an option only sets.
TEST(GxInput, ValueInTheThreeModes)
{
    struct Case {
        const char *name;
        int mode;
        bool initial;
        Steps steps;
        bool value;
        int clicks;
    } cases[] = {
        {"command click", 0, false, [](ButtonInput &b) { leftClick(b); }, false, 1},
        {"check click", 1, false, [](ButtonInput &b) { leftClick(b); }, true, 1},
        {"check click on a checked button", 1, true, [](ButtonInput &b) { leftClick(b); }, false, 1},
        {"check double-click", 1, false,
         [](ButtonInput &b) {
             // The first click checks and the double-click's Click unchecks again, giving two
             // Clicks and false.
             leftClick(b);
             b.mouseDown(LeftButton, 0, 10, 10);
             b.dblClick(true);
             b.mouseUp(LeftButton, 0, 10, 10);
         },
         false, 2},
        {"check release outside", 1, false,
         [](ButtonInput &b) {
             b.mouseDown(LeftButton, 0, 10, 10);
             // x -3 lies left of the face, so the release neither clicks nor inverts.
             b.mouseUp(LeftButton, 0, -3, 10);
         },
         false, 0},
        {"check Space inverts at key-down", 1, false, [](ButtonInput &b) { b.keyDown(KeySpace, 0); }, true, 0},
        {"check Space auto-repeat inverts again", 1, false,
         [](ButtonInput &b) {
             // A check inverts on every Space key-down, repeats included, and the key-up raises
             // Click without inverting. The trace is true, then false, with one Click.
             b.keyDown(KeySpace, 0);
             b.keyDown(KeySpace, 0);
             b.keyUp(KeySpace, 0);
         },
         false, 1},
        {"check cancelled Space stays inverted", 1, false,
         [](ButtonInput &b) {
             // Another key stops the Click but not the inversion already made at key-down.
             b.keyDown(KeySpace, 0);
             b.keyDown('X', 0);
             b.keyUp(KeySpace, 0);
         },
         true, 0},
        {"check Enter inverts nothing", 1, false, [](ButtonInput &b) { b.keyDown(KeyEnter, 0); }, false, 1},
        {"check access key", 1, false, [](ButtonInput &b) { b.accessKeyPress('c'); }, true, 1},
        {"check Enter as access key", 1, false, [](ButtonInput &b) { b.accessKeyPress(KeyEnter); }, false, 0},
        {"check Escape as access key", 1, false, [](ButtonInput &b) { b.accessKeyPress(KeyEscape); }, false, 0},
        {"option click", 2, false, [](ButtonInput &b) { leftClick(b); }, true, 1},
        {"option click on a set option", 2, true, [](ButtonInput &b) { leftClick(b); }, true, 1},
        {"option Space", 2, false, [](ButtonInput &b) { b.keyDown(KeySpace, 0); b.keyUp(KeySpace, 0); }, true, 1},
        {"option access key", 2, false, [](ButtonInput &b) { b.accessKeyPress('o'); }, true, 1},
        {"option Escape as access key", 2, false, [](ButtonInput &b) { b.accessKeyPress(KeyEscape); }, false, 0},
        {"mode 7 behaves as command", 7, false, [](ButtonInput &b) { leftClick(b); }, false, 1},
    };
    // In check mode Enter and Escape as access keys click nothing, and in option mode Escape does
    // the same. A letter clicks in every mode.
    for (const Case &c : cases) {
        Fixture f;
        f.in.loadMode(c.mode);
        // loadValue sets the starting value before any input.
        f.in.loadValue(c.initial);
        c.steps(f.in);
        EXPECT_EQ(f.in.value(), c.value) << c.name;
        EXPECT_EQ(f.host.log.count(QStringLiteral("Click")), c.clicks) << c.name;
        const bool releases = f.host.log.contains(QStringLiteral("ReleasePeers"));
        // ReleasePeers must appear exactly when an option ends set after at least one Click. An
        // option clicked while already set still releases its peers.
        EXPECT_EQ(releases, c.mode == 2 && c.value && c.clicks > 0) << c.name;
    }
}

TEST(GxInput, OptionPeersAreReleasedBeforeClick)
{
    Fixture f;
    f.in.loadMode(2);
    leftClick(f.in);
    // Peers are released between the press and Click, and MouseUp comes last.
    EXPECT_EQ(f.host.log, (QStringList{"MouseDown1", "ReleasePeers", "Click", "MouseUp1"}));
}

TEST(GxInput, HoverLeaveAndSpaceHeldOutside)
{
    Fixture f;
    f.host.keepEnter = true;
    f.in.mouseMove(true);
    f.in.mouseMove(true);
    EXPECT_EQ(f.in.state, StateHot);
    // Two moves over the face give two MouseEnter events but only one tooltip build.
    EXPECT_EQ(f.host.enters, 2) << "MouseEnter comes on every move";
    EXPECT_EQ(f.host.tips, 1) << "the tooltip is built when the button turns hot";
    f.in.mouseLeft();
    EXPECT_EQ(f.in.state, StateNormal);
    EXPECT_EQ(f.host.log.count(QStringLiteral("MouseLeave")), 1);

    // Space held: leaving keeps the face pressed and raises no MouseLeave;
    // the release elsewhere still clicks.
    Fixture g;
    g.in.mouseMove(true);
    g.in.keyDown(KeySpace, 0);
    // Space down over the face presses it.
    EXPECT_EQ(g.in.state, StatePressed);
    g.in.mouseMove(false);
    g.in.mouseLeft();
    EXPECT_EQ(g.in.state, StatePressed);
    EXPECT_FALSE(g.host.log.contains(QStringLiteral("MouseLeave")));
    g.in.keyUp(KeySpace, 0);
    // The pointer has moved away, so after the key-up the face goes normal rather than hot.
    EXPECT_EQ(g.in.state, StateNormal);
    EXPECT_EQ(g.host.log.count(QStringLiteral("Click")), 1);

    // Space released over the button leaves it hot.
    Fixture h;
    h.in.mouseMove(true);
    h.in.keyDown(KeySpace, 0);
    h.in.keyUp(KeySpace, 0);
    // Unlike g, the pointer never left, so the face returns to hot.
    EXPECT_EQ(h.in.state, StateHot);
}

TEST(GxInput, PressStatesAndFocus)
{
    Fixture f;
    f.in.mouseMove(true);
    // Pressing takes focus as well as pressing the face.
    f.in.mouseDown(LeftButton, 0, 5, 5);
    EXPECT_EQ(f.in.state, StatePressed);
    EXPECT_TRUE(f.in.hasFocus);
    // While the button is held, moving off shows normal and moving back shows pressed again.
    f.in.mouseMove(false);
    EXPECT_EQ(f.in.state, StateNormal);
    f.in.mouseMove(true);
    EXPECT_EQ(f.in.state, StatePressed);
    f.in.mouseUp(LeftButton, 0, 5, 5);
    // The release ends normal even with the pointer over the face.
    EXPECT_EQ(f.in.state, StateNormal);

    // Lost focus over the button in an active window: hot; else normal.
    f.in.mouseMove(true);
    f.in.lostFocus();
    EXPECT_EQ(f.in.state, StateHot);
    f.in.parentActive = false;
    f.in.lostFocus();
    EXPECT_EQ(f.in.state, StateNormal);

    // Focus gained shows at once.
    const int before = f.host.repaints;
    f.in.gotFocus();
    EXPECT_TRUE(f.in.hasFocus);
    EXPECT_GT(f.host.repaints, before);
}

// Deactivation drops the press, Space and focus together and records the parent as inactive.
TEST(GxInput, WindowActivationResetsTheFace)
{
    Fixture f;
    f.in.mouseMove(true);
    f.in.mouseDown(LeftButton, 0, 5, 5);
    f.in.keyDown(KeySpace, 0);
    f.in.parentActivated(false);
    EXPECT_EQ(f.in.state, StateNormal);
    EXPECT_FALSE(f.in.mouseIsDown);
    EXPECT_FALSE(f.in.spaceIsDown);
    EXPECT_FALSE(f.in.hasFocus);
    EXPECT_FALSE(f.in.parentActive);
    // An inactive window still shows hover as hot.
    f.in.mouseMove(true);
    EXPECT_EQ(f.in.state, StateHot);
    f.in.parentActivated(true);
    EXPECT_TRUE(f.in.parentActive);
    // Reactivation puts the face back to normal even with the pointer over it.
    EXPECT_EQ(f.in.state, StateNormal);
}

TEST(GxInput, CheckedButtonLooksPressedExceptStyles0And6)
{
    // Styles 0 and 6 keep a normal face when checked, while 2, 3 and 9 show it pressed; only these
    // five styles are tried.
    for (int style : {0, 2, 3, 6, 9}) {
        Fixture f;
        f.in.buttonStyle = style;
        f.in.setMode(1);
        f.in.setValue(true);
        // The state is read right after setValue, so setMode and setValue must update the face at
        // once.
        EXPECT_EQ(f.in.state, style == 0 || style == 6 ? StateNormal : StatePressed) << style;
        f.in.setValue(false);
        EXPECT_EQ(f.in.state, StateNormal) << style;
    }
    // In command mode Value is not kept.
    Fixture g;
    g.in.setValue(true);
    EXPECT_FALSE(g.in.value());
    // Mode 0 returns the face to normal.
    Fixture h;
    h.in.setMode(2);
    h.in.setValue(true);
    h.in.setMode(0);
    EXPECT_EQ(h.in.state, StateNormal);
}

// Each row pairs an align value and flags with the showMenu call expected on a left press. The x
// and y are 0, 80 or 24, corners of the 80 x 24 face, and the logged flags can differ from those
// passed, as 2 becomes 10 at align 2. Align 8 shows no menu.
TEST(GxInput, PopupMenuPlacementAndEvents)
{
    struct Case {
        int align;
        int flags;
        QString shown;
    } cases[] = {
        {0, 2, "Menu(0,24,2)"}, {1, 2, "Menu(0,0,32)"}, {2, 2, "Menu(0,0,10)"}, {3, 0, "Menu(80,0,0)"},
        {4, 2, "Menu(0,0,40)"}, {5, 0, "Menu(0,24,8)"}, {6, 0, "Menu(80,0,32)"}, {7, 0, "Menu(80,24,0)"},
        {8, 0, QString()},
    };
    for (const Case &c : cases) {
        Fixture f;
        f.in.attachMenu(c.align, c.flags);
        // No mouseMove comes first, and with a menu attached neither the press nor the release
        // logs a mouse event, whether or not a menu opens.
        f.in.mouseDown(LeftButton, 0, 5, 5);
        const QStringList expected = c.shown.isEmpty() ? QStringList() : QStringList{c.shown};
        EXPECT_EQ(f.host.log, expected) << "align " << c.align;
        // The press still shows the face pressed; the release raises nothing.
        if (c.shown.isEmpty()) {
            // Align 8 opens no menu, yet the press still presses the face.
            EXPECT_EQ(f.in.state, StatePressed);
        }
        f.in.mouseUp(LeftButton, 0, 5, 5);
        EXPECT_EQ(f.host.log, expected) << "align " << c.align;
        EXPECT_EQ(f.in.state, StateNormal);
    }
    // The popup taking the mouse is not a leave.
    Fixture g;
    g.host.menuLeavesPointerOver = true;
    g.in.attachMenu(0, 0);
    g.in.mouseMove(true);
    // Set by hand so that mouseLeft finds a menu about to open.
    g.in.menuPending = true;
    g.in.mouseLeft();
    // The leave is taken as the menu opening: menuOpen becomes true and no MouseLeave is raised.
    EXPECT_TRUE(g.in.menuOpen);
    EXPECT_FALSE(g.host.log.contains(QStringLiteral("MouseLeave")));
}

TEST(GxInput, StopsWhenAHandlerDestroysTheButton)
{
    // The host reports the button gone after the first Click: nothing more
    // is raised.
    struct Case {
        const char *name;
        int mode;
        Steps steps;
        QStringList expected;
    } cases[] = {
        {"mouse", 0, [](ButtonInput &b) { leftClick(b); }, {"MouseDown1", "Click"}},
        {"Enter", 0, [](ButtonInput &b) { b.keyDown(KeyEnter, 0); }, {"Click"}},
        {"Space", 0, [](ButtonInput &b) { b.keyDown(KeySpace, 0); b.keyUp(KeySpace, 0); }, {"KeyDown32", "Click"}},
        {"option by mouse", 2, [](ButtonInput &b) { leftClick(b); }, {"MouseDown1", "ReleasePeers", "Click"}},
    };
    for (const Case &c : cases) {
        // From the first Click on, Closing reports the button gone, so every later raise, peer
        // release or focus move returns false.
        struct Closing : Recorder {
            bool raise(const ButtonEvent &e) override
            {
                Recorder::raise(e);
                if (e.kind == ButtonEvent::Click)
                    alive = false;
                return alive;
            }
        };
        Closing host;
        // Built without Fixture, so parentActive keeps its default and the face size is set by
        // hand.
        ButtonInput in(host);
        in.faceWidth = 80;
        in.faceHeight = 24;
        in.loadMode(c.mode);
        c.steps(in);
        // Each expected list ends at Click; MouseUp1 and KeyUp32 never come once raise returns
        // false.
        EXPECT_EQ(host.log, c.expected) << c.name;
    }
}
