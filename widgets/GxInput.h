// The input rules of the button: how mouse, keys, access key, focus and the
// window's notices move it between its visual states, change its Value and
// raise its events. Kept apart from the widget so that tests can drive it
// with plain calls.
#pragma once

#include <QString>

namespace gx {

enum ButtonStateValue { StateNormal = 0, StateHot = 1, StatePressed = 2 };

// Mouse buttons and shift flags as the events carry them.
enum MouseButtonCode { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
enum ShiftCode { ShiftKey = 1, CtrlKey = 2, AltKey = 4 };

// Key codes the rules look at.
enum KeyCodeValue {
    KeyEnter = 13,
    KeyEscape = 27,
    KeySpace = 32,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
};

struct ButtonEvent {
    enum Kind { Click, DblClick, MouseEnter, MouseLeave, MouseDown, MouseUp, KeyDown, KeyUp, KeyPress };
    Kind kind;
    int button = 0; // MouseDown/MouseUp
    int shift = 0;  // mouse and key events
    float x = 0;
    float y = 0;
    int key = 0; // KeyDown/KeyUp key code, KeyPress character code
};

// What the rules need from the widget that hosts them. The calls that run
// the window's own code (events, focus changes, peers' notices, the menu)
// return false when the button was destroyed meanwhile; the rules then
// stop at once and touch nothing more.
class InputHost {
public:
    virtual ~InputHost() = default;
    // Repaints the face now.
    virtual void repaint() = 0;
    virtual bool raise(const ButtonEvent &event) = 0;
    // Clears Value of the other option buttons of the same container.
    virtual bool releaseOptionPeers() = 0;
    // Moves the keyboard focus to the next (or previous) control of the tab order.
    virtual bool moveFocus(bool forward) = 0;
    // Lets the window's pending events run (the access key does so before
    // its Click).
    virtual bool yieldToPendingEvents() { return true; }
    // The button just turned hot: build the tooltip anew.
    virtual void buildTip() {}
    // Shows the hand pointer (HandPointer is on).
    virtual void showHandCursor() {}
    enum MenuOutcome { PointerOver, PointerElsewhere, ButtonGone };
    // Shows the attached menu at (x, y) of the face with the given placement
    // flags; returns when it has closed, telling where the pointer is then.
    virtual MenuOutcome showMenu(int x, int y, int flags)
    {
        (void)x;
        (void)y;
        (void)flags;
        return PointerElsewhere;
    }
};

class ButtonInput {
public:
    explicit ButtonInput(InputHost &host) : m_host(host) {}

    // Input, as delivered to an enabled button. A disabled button ignores
    // all of it.
    void mouseDown(int button, int shift, float x, float y);
    // over: the pointer is over the button's own window.
    void mouseMove(bool over);
    void mouseUp(int button, int shift, float x, float y);
    // The second press of a double-click. pressHandled says that the press
    // itself has already gone through mouseDown.
    void dblClick(bool pressHandled);
    void keyDown(int keyCode, int shift);
    void keyUp(int keyCode, int shift);
    void keyPress(int keyAscii);
    void accessKeyPress(int keyAscii);

    // Focus and the notices of the window.
    void gotFocus();
    void lostFocus();
    void mouseLeft();
    void parentActivated(bool active);

    // The Value and Mode properties.
    void setValue(bool value);
    void setMode(int mode);
    bool value() const { return m_value; }
    int mode() const { return m_mode; }
    // Stores a value without the property's side effects (reading stored values).
    void loadValue(bool value) { m_value = value; }
    void loadMode(int mode) { m_mode = mode; }

    // The popup menu: attach, detach and its placement.
    void attachMenu(int align, int flags);
    void detachMenu();
    int menuAlign() const { return m_menuAlign; }
    int menuFlags() const { return m_menuFlags; }

    // Sets the state and repaints when it changed.
    void changeState(int state);
    // Repaints; a checked button of the styles other than 0 and 6 looks
    // pressed and keeps that state.
    void repaint();

    // Read by the rules; the widget keeps them current.
    bool enabled = true;
    bool handPointer = false;
    int buttonStyle = 2;
    float faceWidth = 0;  // the surface's width and height, for the inside test
    float faceHeight = 0;

    // Run-time state, read by the painters.
    int state = StateNormal;
    bool mouseIsDown = false;
    bool mouseIsOver = false;
    bool hasFocus = false;
    bool isDefault = false;
    bool parentActive = false;
    bool spaceIsDown = false;
    bool menuAttached = false;
    bool menuOpen = false;
    bool menuPending = false;
    int lastButton = 0;
    int lastShift = 0;
    float lastX = 0;
    float lastY = 0;

private:
    // Each returns false when the button is gone.
    bool raise(ButtonEvent::Kind kind);
    bool selectOption();
    bool openAttachedMenu();
    bool pressed(int button, int shift, float x, float y);
    bool checkable() const { return m_mode == 1; }
    bool option() const { return m_mode == 2; }

    InputHost &m_host;
    int m_mode = 0;
    bool m_value = false;
    int m_menuAlign = 0;
    int m_menuFlags = 0;
};

} // namespace gx
