/*
 * Runs the button's input state machine. Each mouse, key, focus or window notice updates the
 * shared flags, repaints through the host and raises events through it. Any host call that runs
 * window code reports whether the button still exists, and on false the method returns at once
 * without touching another field. Mode 1 is checkable, mode 2 is option, and any other mode is
 * plain. A press with a menu attached opens the menu instead of raising MouseDown.
 */
#include "GxInput.h"

namespace gx {

bool ButtonInput::raise(ButtonEvent::Kind kind)
{
    ButtonEvent e;
    e.kind = kind;
    return m_host.raise(e);
}

void ButtonInput::changeState(int newState)
{
    if (state == newState)
        return;
    state = newState;
    repaint();
}

void ButtonInput::repaint()
{
    // This runs on every repaint. Setting StateNormal or StateHot and then repainting therefore
    // leaves a checked button in a nonzero mode pressed; only clearing m_value or setting mode 0
    // lets the face come up.
    if (m_mode != 0 && buttonStyle != 0 && buttonStyle != 6 && m_value)
        state = StatePressed;
    m_host.repaint();
}

bool ButtonInput::selectOption()
{
    // The peers are cleared first; if the host reports the button gone, Value keeps its old
    // content.
    if (!m_host.releaseOptionPeers())
        return false;
    m_value = true;
    return true;
}

void ButtonInput::mouseDown(int button, int shift, float x, float y)
{
    if (!enabled)
        return;
    pressed(button, shift, x, y);
}

bool ButtonInput::pressed(int button, int shift, float x, float y)
{
    // The press is recorded so that dblClick can replay it with the same button, shift and
    // position.
    lastButton = button;
    lastShift = shift;
    lastX = x;
    lastY = y;
    if (handPointer)
        m_host.showHandCursor();
    // For other buttons the press is only recorded, unless the menu is open; then it goes on like
    // a left press.
    if (button != LeftButton && !menuOpen)
        return true;
    hasFocus = true;
    mouseIsDown = true;
    if (!spaceIsDown)
        changeState(StatePressed);
    if (!menuAttached) {
        ButtonEvent e{ButtonEvent::MouseDown, button, shift, x, y, 0};
        return m_host.raise(e);
    }
    // A press while the menu is open opens nothing more and raises no event.
    if (!menuOpen)
        return openAttachedMenu();
    return true;
}

void ButtonInput::mouseMove(bool over)
{
    if (!enabled)
        return;
    if (handPointer)
        m_host.showHandCursor();
    if (over) {
        mouseIsOver = true;
        if (!raise(ButtonEvent::MouseEnter))
            return;
    } else {
        mouseIsOver = false;
    }
    if (spaceIsDown)
        return;
    if (over && !mouseIsDown) {
        if (state != StateHot) {
            state = StateHot;
            repaint();
            // state is read again because repaint may have made a checked button pressed. In that
            // case no tip is built, and none is built while the menu is open.
            if (state != StatePressed && !menuOpen)
                m_host.buildTip();
        }
    } else if (over) {
        changeState(StatePressed);
    } else {
        changeState(StateNormal);
    }
}

void ButtonInput::mouseUp(int button, int shift, float x, float y)
{
    if (!enabled)
        return;
    if (handPointer)
        m_host.showHandCursor();
    // With a menu attached, a release only resets the face and raises neither Click nor MouseUp.
    if (menuAttached) {
        mouseIsDown = false;
        menuOpen = false;
        state = StateNormal;
        repaint();
        return;
    }
    if (button == LeftButton) {
        mouseIsDown = false;
        // Strictly inside: a release on the left or top edge line is outside.
        if (x > 0 && y > 0 && x < faceWidth && y < faceHeight) {
            // Example: a checkable button with Value false. The release sets Value to true and
            // repaint shows it pressed; the later state = StateNormal and repaint still keep it
            // pressed.
            if (checkable()) {
                m_value = !m_value;
                repaint();
            } else if (option()) {
                if (!selectOption())
                    return;
            }
            state = StateNormal;
            repaint();
            if (!raise(ButtonEvent::Click))
                return;
        }
    }
    // MouseUp follows each surviving release without a menu, including other buttons and releases
    // outside the face.
    ButtonEvent e{ButtonEvent::MouseUp, button, shift, x, y, 0};
    m_host.raise(e);
}

void ButtonInput::dblClick(bool pressHandled)
{
    if (!enabled)
        return;
    if (handPointer)
        m_host.showHandCursor();
    if (lastButton != LeftButton)
        return;
    state = StatePressed;
    repaint();
    // If the press has not yet gone through mouseDown, it is replayed now with the recorded
    // values, and a false result stops here.
    if (!pressHandled && !pressed(lastButton, lastShift, lastX, lastY))
        return;
    if (!menuAttached)
        raise(ButtonEvent::DblClick);
    else if (!menuOpen)
        openAttachedMenu();
}

void ButtonInput::keyDown(int keyCode, int shift)
{
    if (!enabled)
        return;
    switch (keyCode) {
    case KeyEnter:
        if (!raise(ButtonEvent::Click))
            return;
        break;
    case KeySpace:
        if (shift == AltKey)
            return;
        if (!mouseIsDown) {
            spaceIsDown = true;
            if (checkable()) {
                m_value = !m_value;
            } else if (option()) {
                if (!selectOption())
                    return;
            }
            changeState(StatePressed);
        } else {
            changeState(mouseIsOver ? StatePressed : StateNormal);
        }
        break;
    case KeyLeft:
    case KeyUp:
        if (!m_host.moveFocus(false))
            return;
        break;
    case KeyRight:
    case KeyDown:
        if (!m_host.moveFocus(true))
            return;
        break;
    default:
        // Any other key cancels a press made with space, so a later keyUp no longer clicks.
        if (spaceIsDown) {
            spaceIsDown = false;
            state = StateNormal;
            repaint();
        }
        break;
    }
    ButtonEvent e{ButtonEvent::KeyDown, 0, shift, 0, 0, keyCode};
    m_host.raise(e);
}

void ButtonInput::keyUp(int keyCode, int shift)
{
    if (!enabled || keyCode != KeySpace)
        return;
    if (mouseIsOver && mouseIsDown) {
        changeState(StatePressed);
    } else {
        changeState(mouseIsOver ? StateHot : StateNormal);
        // Click comes only when space alone made the press: spaceIsDown is set and the mouse is
        // not holding the button.
        if (!mouseIsDown && spaceIsDown && !raise(ButtonEvent::Click))
            return;
    }
    ButtonEvent e{ButtonEvent::KeyUp, 0, shift, 0, 0, keyCode};
    if (!m_host.raise(e))
        return;
    // The flags are cleared only after KeyUp has returned with the button still there.
    spaceIsDown = false;
    mouseIsDown = false;
}

void ButtonInput::keyPress(int keyAscii)
{
    if (!enabled)
        return;
    ButtonEvent e{ButtonEvent::KeyPress, 0, 0, 0, 0, keyAscii};
    m_host.raise(e);
}

void ButtonInput::accessKeyPress(int keyAscii)
{
    if (!enabled)
        return;
    if (spaceIsDown) {
        spaceIsDown = false;
        mouseIsDown = false;
    }
    // For plain buttons Enter and Escape still click. Checkable and option buttons ignore them and
    // raise no Click.
    const bool enterOrEscape = keyAscii == KeyEscape || keyAscii == KeyEnter;
    if (checkable()) {
        if (enterOrEscape)
            return;
        m_value = !m_value;
        if (!m_value)
            state = StateNormal;
        repaint();
    } else if (option()) {
        if (enterOrEscape)
            return;
        if (!selectOption())
            return;
        repaint();
    }
    // Pending window events run first. One of them may close the window or
    // disable the button: then the click is dropped, as a disabled button
    // takes no input.
    if (!m_host.yieldToPendingEvents() || !enabled)
        return;
    raise(ButtonEvent::Click);
}

void ButtonInput::gotFocus()
{
    hasFocus = true;
    // The face shows the focus at once, also when it came by keyboard.
    repaint();
}

void ButtonInput::lostFocus()
{
    hasFocus = false;
    mouseIsDown = false;
    spaceIsDown = false;
    // The face stays hot only while the window is active and the pointer is still over the button.
    state = (parentActive && mouseIsOver) ? StateHot : StateNormal;
    repaint();
}

void ButtonInput::mouseLeft()
{
    mouseIsOver = false;
    if (menuAttached) {
        if (menuPending) {
            // The popup menu took the mouse: not a real leave.
            menuPending = false;
            menuOpen = true;
            return;
        }
        menuOpen = false;
    }
    if (spaceIsDown)
        return;
    changeState(StateNormal);
    raise(ButtonEvent::MouseLeave);
}

void ButtonInput::parentActivated(bool active)
{
    if (!active) {
        mouseIsDown = false;
        spaceIsDown = false;
        hasFocus = false;
    }
    parentActive = active;
    state = StateNormal;
    repaint();
}

void ButtonInput::setValue(bool v)
{
    if (checkable() || option()) {
        m_value = v;
        if (!v)
            state = StateNormal;
    } else {
        state = StateNormal;
    }
    repaint();
}

void ButtonInput::setMode(int mode)
{
    m_mode = mode;
    if (mode == 0)
        state = StateNormal;
    repaint();
}

void ButtonInput::attachMenu(int align, int flags)
{
    m_menuAlign = align;
    m_menuFlags = flags;
    menuAttached = true;
}

void ButtonInput::detachMenu()
{
    menuAttached = false;
    menuOpen = false;
}

bool ButtonInput::openAttachedMenu()
{
    // This is set before the menu shows, so that a mouseLeft caused by the menu taking the pointer
    // is not treated as a real leave.
    menuPending = true;
    const int w = int(faceWidth);
    const int h = int(faceHeight);
    int x = 0;
    int y = 0;
    // The alignment picks the face corner used as the menu's origin, and some cases change the
    // flags; those changes stay in m_menuFlags for later calls. Example: align 7 on an 80 by 24
    // face shows the menu at (80, 24) with the flags unchanged.
    switch (m_menuAlign) {
    case 0: y = h; break;
    case 1: m_menuFlags = 32; break;
    case 2: m_menuFlags |= 8; break;
    case 3: x = w; break;
    case 4: m_menuFlags = 40; break;
    case 5: y = h; m_menuFlags |= 8; break;
    case 6: x = w; m_menuFlags = 32; break;
    case 7: x = w; y = h; break;
    // An alignment outside 0 to 7 shows no menu and reports the button present.
    default:
        menuPending = false;
        return true;
    }
    const InputHost::MenuOutcome outcome = m_host.showMenu(x, y, m_menuFlags);
    if (outcome == InputHost::ButtonGone)
        return false;
    // If the pointer is still over the button, the menu counts as open, so the next press does not
    // reopen it; otherwise all press and menu state is reset.
    if (outcome == InputHost::PointerOver) {
        menuOpen = true;
    } else {
        mouseIsDown = false;
        mouseIsOver = false;
        spaceIsDown = false;
        menuOpen = false;
        menuPending = false;
        state = StateNormal;
        repaint();
    }
    return true;
}

} // namespace gx
