// The busy window: plays the file-copy animation for five seconds, centred
// on the menu window, then closes and shows the menu window. Nothing in the
// program loads it.
#pragma once

#include "WindowInstance.h"

#include <QDialog>

#include <memory>

class QTimer;

namespace Ui {
class frmcopy;
}

class frmcopy : public QDialog, public win::DefaultInstance<frmcopy> {
    Q_OBJECT
public:
    frmcopy();
    ~frmcopy() override;

    // Loads the window: places it, starts the animation and its timer and
    // shows it. When the animation cannot be played the error is reported
    // and the window closes again.
    static void load();

    // Timer1 (5 s): stops the animation and closes the window.
    void Timer1_Timer();

protected:
    // Whenever the window closes, the menu window is shown.
    void closeEvent(QCloseEvent *event) override;

private:
    bool Form_Load();
    // The window goes: the menu window is shown.
    void Unloading();

    std::unique_ptr<Ui::frmcopy> ui;
    QTimer *m_timer1 = nullptr;
};
