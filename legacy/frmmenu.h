// The second menu window. No path of the program shows it; the loading
// windows load it, hidden, to centre themselves on its client area, and from
// then on its clock ticks unseen until the program ends.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QTimer;

namespace Ui {
class frmmenu;
}

class frmmenu : public QWidget {
    Q_OBJECT
public:
    // The window's variables; they outlive the window.
    struct State {
        bool LoggedOut = false;
    };

    // The default instance, loaded (hidden) on first touch.
    static frmmenu &instance();
    static bool isLoaded();
    // Discards the instance at once (tests).
    static void dropInstance();
    static State &state();

    ~frmmenu() override;

    // The client area's width and height in twips (15 twips a pixel).
    int ScaleWidth() const;
    int ScaleHeight() const;

private:
    frmmenu();
    void Form_Load();
    void Timer1_Timer();

    std::unique_ptr<Ui::frmmenu> ui;
    QTimer *m_timer1 = nullptr;
    static QPointer<frmmenu> s_instance;
};
