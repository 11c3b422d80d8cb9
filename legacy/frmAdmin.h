// The administrators' window of the menu window: a sign-in by designation
// ("Administrator I" or "Administrator II") with an attempt limit, which
// logs the session in usertrack and fills the menu window's labels, and a
// two-step change of the signed-in administrator's password.
#pragma once

#include "WindowInstance.h"

#include <QDialog>

#include <memory>

namespace Ui {
class frmAdmin;
}

class frmAdmin : public QDialog, public win::DefaultInstance<frmAdmin> {
    Q_OBJECT
public:
    // The window's variables; they outlive the window.
    struct State {
        qint16 LoginAttempts = 0; // refused passwords since the last sign-in
    };
    static State &state();

    frmAdmin();
    ~frmAdmin() override;

    // What the menu window's "Change Password" sets before showing the
    // window: the headings and the current-password step alone.
    void setPasswordChangeMode();

    // "Log in" (and Enter in either sign-in box).
    void Command1_Click();
    // gxbutton1: the current password, typed twice, against the sign-in's.
    void ConfirmCurrentPassword();
    // gxbutton2: stores the new password, typed twice.
    void ChangeAdminPassword();

public slots:
    // Escape and the title bar's close unload the window, as "Close" does.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Text1_Change();
    void Text2_Change();
    void Text1_GotFocus();
    void Text2_GotFocus();
    void Text1_LostFocus();
    void Text2_LostFocus();
    void refuseSignIn();
    void signInError(const QString &description);

    std::unique_ptr<Ui::frmAdmin> ui;
};
