// The loading window: loads a network's PIN text file into the three voucher
// tables, all of it or a range of voucher numbers.
#pragma once

#include "PinLoadWindow.h"

#include <QPointer>

#include <memory>

namespace Ui {
class frmcreate;
}

class frmcreate : public PinLoadWindow {
    Q_OBJECT
public:
    // The default instance, loaded on first touch.
    static frmcreate &instance();
    static bool isLoaded();
    // Discards the instance at once, pending report included (tests).
    static void dropInstance();
    // The window variables, kept from one loading of the window to the next.
    static LoadVariables &variables();
    // Shows the window modally over owner and returns when it closes; when
    // "&Refresh" has left it open modeless, brings it to the front instead.
    static void openModal(QWidget *owner);

    ~frmcreate() override;

protected:
    void detachInstance() override;
    void showAgain() override;

private:
    frmcreate();

    std::unique_ptr<Ui::frmcreate> ui;
    static QPointer<frmcreate> s_instance;
};
