// The start-up screen: counts to 100 in steps of 100 ms, checks the vital
// files at 65 and hands over to the main window and the sign-in at 100.
#pragma once

#include "WindowInstance.h"

#include <QString>
#include <QWidget>

#include <memory>

class QTimer;

namespace Ui {
class splashh;
}

namespace startup {

// The status text a count brings, or a null text when the count changes
// nothing (65 and 100 act otherwise).
QString statusTextFor(int count);

enum class VitalCheck {
    Authenticate, // everything present: the count goes on
    Setup,        // "fc.avi" or "tools" missing: the first-time set-up opens
    Nothing,      // only the database missing: nothing happens
};
VitalCheck checkVitalFiles(bool database, bool animation, bool tools);

} // namespace startup

class splashh : public QWidget, public win::DefaultInstance<splashh> {
    Q_OBJECT

public:
    splashh();
    ~splashh() override;

    // Loads the screen: centred, kept on top and shown.
    static void load();
    // The first-time set-up switches the count on again.
    static void resumeCount();

    void Timer4_Timer();
    QTimer *Timer4 = nullptr;
    int count() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void CheckVitalFiles();
    void handOver();

    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QTimer *Timer3 = nullptr;
    int m_fade = 255;
    std::unique_ptr<Ui::splashh> ui;
};
