// A small progress window that, once loaded, takes the print and export
// commands away from the window of the report shown now; a key press (or
// its second timer) closes it together with that report window. Nothing in
// the program loads it.
#pragma once

#include "WindowInstance.h"

#include <QDialog>

#include <memory>

class QTimer;

namespace Ui {
class FrmBlock;
}

class FrmBlock : public QDialog, public win::DefaultInstance<FrmBlock> {
    Q_OBJECT
public:
    FrmBlock();
    ~FrmBlock() override;

    // Loads and shows the window; its first timer starts at once.
    static void load();

    // Each tick of Timer1: the bar goes up by half; when full, the current
    // report window's commands go and the timer stops.
    void Timer1_Timer();
    // A key press or a tick of Timer2: this window and the report window go.
    void CloseWithReport();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::FrmBlock> ui;
    QTimer *m_timer1 = nullptr;
    QTimer *m_timer2 = nullptr;
    float m_value = 0.0f;
};
