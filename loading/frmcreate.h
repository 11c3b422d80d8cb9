// The loading window: loads a network's PIN text file into the three voucher
// tables, all of it or a range of voucher numbers.
#pragma once

#include "PinLoadWindow.h"
#include "WindowInstance.h"

#include <memory>

namespace Ui {
class frmcreate;
}

class frmcreate : public PinLoadWindow, public win::DefaultInstance<frmcreate> {
    Q_OBJECT
public:
    // The window variables, kept from one loading of the window to the next.
    static LoadVariables &variables();
    // Shows the window modally over owner and returns when it closes; when
    // "&Refresh" has left it open modeless, brings it to the front instead.
    static void openModal(QWidget *owner);

    ~frmcreate() override;

protected:
    void showAgain() override;

private:
    friend class win::DefaultInstance<frmcreate>;
    frmcreate();

    std::unique_ptr<Ui::frmcreate> ui;
};
