// The self-updater: "&Process" runs a progress bar for ten seconds, then
// installs the update file of the program's folder as the new program.
// Nothing in the program opens it.
#pragma once

#include "WindowInstance.h"

#include <QDialog>

#include <memory>

class QTimer;

namespace Ui {
class Updater;
}

class Updater : public QDialog, public win::DefaultInstance<Updater> {
    Q_OBJECT
public:
    Updater();
    ~Updater() override;

    // "&Process": starts a run.
    void Process();
    // One tick of Timer1: the bar moves one step; at 100 the update is
    // installed and the window is ready for another run.
    void Timer1_Timer();

private:
    std::unique_ptr<Ui::Updater> ui;
    QTimer *m_timer1 = nullptr;
    float m_progress = 0.0f;
};
