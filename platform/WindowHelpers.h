// Window behaviour that the program's windows share: the activation event
// that runs when a window is first shown and when a modal window it opened
// has closed, the got-focus event, and the character filters of text boxes.
#pragma once

#include <QChar>

#include <functional>

class QDialog;
class QLineEdit;
class QWidget;

namespace win {

// Registers the activation handler of a window. It runs (queued, once the
// window is on screen) when the window is first shown and each time it is
// shown again after being hidden, and after every modal window opened over
// it with runModal() has closed. Not after a message box, nor when the
// operator switches from another program.
void onActivate(QWidget *window, std::function<void()> handler);

// Runs the activation handler of window now, if it has one and is visible.
void activate(QWidget *window);

// Shows dialog modally (dialog->exec()) and, when it has closed, runs the
// activation handler of owner. Returns exec()'s result.
int runModal(QDialog *dialog, QWidget *owner);

// Registers a got-focus handler: runs when the control gains the focus by
// Tab, Backtab, mouse, shortcut or the program, not when the focus returns
// from a popup, a message box or another program.
void onGotFocus(QWidget *control, std::function<void()> handler);

// Keeps a window out of the desktop's taskbar and window lists. Call it
// before the window is shown (a show event handler runs early enough): the
// desktop reads the request when the window appears. Does nothing on
// platforms without such a request. isKeptOffTaskbar() tells whether it was
// asked for.
void keepOffTaskbar(QWidget *window);
bool isKeptOffTaskbar(const QWidget *window);

// Keeps box to the characters that allowed accepts: a typed character that
// it refuses is dropped (keys that type no character, Backspace among them,
// pass), and pasted or dropped text that holds a refused character is
// refused whole, so the box keeps its text. Text that the program writes with
// setText() is not filtered.
void restrictInput(QLineEdit *box, std::function<bool(QChar)> allowed);

// The digits 0 to 9, the characters of a digit-only box.
bool isDigitChar(QChar c);

// Registers a lost-focus handler: runs when the focus moves from the control
// to another control (Tab, Backtab, mouse, shortcut or the program), not
// when a popup, a message box or another program takes it for a while.
void onLostFocus(QWidget *control, std::function<void()> handler);

} // namespace win
