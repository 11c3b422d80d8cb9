#include "GxInput.h"

namespace gx {

void ButtonInput::raise(ButtonEvent::Kind kind)
{
    ButtonEvent e;
    e.kind = kind;
    m_host.raise(e);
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
    if (m_mode != 0 && buttonStyle != 0 && buttonStyle != 6 && m_value)
        state = StatePressed;
    m_host.repaint();
}

void ButtonInput::selectOption()
{
    m_host.releaseOptionPeers();
    m_value = true;
}

void ButtonInput::mouseDown(int button, int shift, float x, float y)
{
    if (!enabled)
        return;
    lastButton = button;
    lastShift = shift;
    lastX = x;
    lastY = y;
    if (handPointer)
        m_host.showHandCursor();
    if (button != LeftButton && !menuOpen)
        return;
    hasFocus = true;
    mouseIsDown = true;
    if (!spaceIsDown)
        changeState(StatePressed);
    if (!menuAttached) {
        ButtonEvent e{ButtonEvent::MouseDown, button, shift, x, y, 0};
        m_host.raise(e);
    } else if (!menuOpen) {
        openAttachedMenu();
    }
}

void ButtonInput::mouseMove(bool over)
{
    if (!enabled)
        return;
    if (handPointer)
        m_host.showHandCursor();
    if (over) {
        mouseIsOver = true;
        raise(ButtonEvent::MouseEnter);
    } else {
        mouseIsOver = false;
    }
    if (spaceIsDown)
        return;
    if (over && !mouseIsDown) {
        if (state != StateHot) {
            state = StateHot;
            repaint();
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
            if (checkable()) {
                m_value = !m_value;
                repaint();
            } else if (option()) {
                selectOption();
            }
            state = StateNormal;
            repaint();
            raise(ButtonEvent::Click);
        }
    }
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
    if (!pressHandled)
        mouseDown(lastButton, lastShift, lastX, lastY);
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
        raise(ButtonEvent::Click);
        break;
    case KeySpace:
        if (shift == AltKey)
            return;
        if (!mouseIsDown) {
            spaceIsDown = true;
            if (checkable())
                m_value = !m_value;
            else if (option())
                selectOption();
            changeState(StatePressed);
        } else {
            changeState(mouseIsOver ? StatePressed : StateNormal);
        }
        break;
    case KeyLeft:
    case KeyUp:
        m_host.moveFocus(false);
        break;
    case KeyRight:
    case KeyDown:
        m_host.moveFocus(true);
        break;
    default:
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
        if (!mouseIsDown && spaceIsDown)
            raise(ButtonEvent::Click);
    }
    ButtonEvent e{ButtonEvent::KeyUp, 0, shift, 0, 0, keyCode};
    m_host.raise(e);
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
        selectOption();
        repaint();
    }
    // Raised at once: letting queued window events run first would let a
    // handler re-enter, or the window close, before the click arrives.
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

void ButtonInput::openAttachedMenu()
{
    menuPending = true;
    const int w = int(faceWidth);
    const int h = int(faceHeight);
    int x = 0;
    int y = 0;
    switch (m_menuAlign) {
    case 0: y = h; break;
    case 1: m_menuFlags = 32; break;
    case 2: m_menuFlags |= 8; break;
    case 3: x = w; break;
    case 4: m_menuFlags = 40; break;
    case 5: y = h; m_menuFlags |= 8; break;
    case 6: x = w; m_menuFlags = 32; break;
    case 7: x = w; y = h; break;
    default:
        menuPending = false;
        return;
    }
    const bool over = m_host.showMenu(x, y, m_menuFlags);
    if (over) {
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
}

} // namespace gx
