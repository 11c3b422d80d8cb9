// Showing or hiding a window's pictures and labels at once.
#pragma once

class QWidget;

namespace legacy {

// Sets Visible of every picture box, label and image control of the window
// (the plain labels of its layout, wherever they sit in it) to vis; text
// boxes, buttons, toolbars, lines, animations and timers are left alone.
void SetControlsVisible(QWidget *frm, bool vis);

} // namespace legacy
