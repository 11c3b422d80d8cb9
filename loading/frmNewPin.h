// The 17-digit MTN loading window: as the loading window, with 44-character
// MTN records and GLO denominations at a fixed place, writing LoadedPin only.
// Its menu item is hidden, so nothing opens it at run time.
#pragma once

#include "PinLoadWindow.h"
#include "WindowInstance.h"

#include <memory>

namespace Ui {
class frmNewPin;
}

class frmNewPin : public PinLoadWindow, public win::DefaultInstance<frmNewPin> {
    Q_OBJECT
public:
    // The window variables, kept from one loading of the window to the next.
    static LoadVariables &variables();
    // Shows the window modally over owner and returns when it closes; when
    // "&Refresh" has left it open modeless, brings it to the front instead.
    static void openModal(QWidget *owner);

    ~frmNewPin() override;

    // The window's key filter for digit boxes: every typed key but the
    // digits 0 to 9 and Backspace (8) becomes no key (0). Nothing calls it.
    static int DigitsOnlyKeyPress(int KeyAscii);

protected:
    void showAgain() override;

private:
    friend class win::DefaultInstance<frmNewPin>;
    frmNewPin();

    // Procedures that the window carries and nothing calls; they do nothing.
    void Reserved(const QString &argument);
    void Reserved2();
    void Reserved3();

    std::unique_ptr<Ui::frmNewPin> ui;
};
