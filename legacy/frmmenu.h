// The second menu window, the hub of a signed-in administrator: a toolbar
// with drop-down menus, a clock, the date, the administrator's name and
// designation, log-out, screen lock and shut-down, recorded in usertrack.
// No path of the program shows it; the loading windows load it, hidden, to
// centre themselves on its client area, and from then on its clock ticks
// unseen until the program ends.
#pragma once

#include "WindowInstance.h"

#include <QPixmap>
#include <QWidget>

#include <memory>

class QAction;
class QTimer;
class QToolBar;

namespace Ui {
class frmmenu;
}

class frmmenu : public QWidget, public win::DefaultInstance<frmmenu> {
    Q_OBJECT
public:
    // The window's variables; they outlive the window.
    struct State {
        bool LoggedOut = false;
    };

    // What the administrators' sign-in writes into the window.
    struct SignIn {
        QString name;        // Label3: surname in capitals, ", ", other names
        QString designation; // Label4
        QString username;    // uname, as typed
        QString password;    // pword, as typed
        qint64 trackId = 0;  // Label8: the usertrack row of this sign-in
    };

    static State &state();

    ~frmmenu() override;

    // The client area's width and height in twips (15 twips a pixel).
    int ScaleWidth() const;
    int ScaleHeight() const;
    // Where a window of the given outer size stands when it centres itself
    // on an area of this window's client size whose top left corner is the
    // screen's, as the windows that read ScaleWidth and ScaleHeight do.
    QPoint centredPosition(const QSize &outer) const;

    // Fills the sign-in labels and enables toolbar buttons 3 and 5, and the
    // lock (9) when the session has a user name.
    void signIn(const SignIn &session);
    // Whether an administrator is signed in (uname holds a user name).
    bool signedIn() const;
    QString uname() const;
    QString pword() const;
    void setPword(const QString &password);
    QString designation() const;
    // The usertrack row of the current sign-in; 0 when there is none.
    qint64 trackId() const;

    // Toolbar button by position, counted from 1 (even positions are
    // separators).
    QAction *button(int index) const;
    void setButtonEnabled(int index, bool enabled);

    // A toolbar button clicked: 9 locks (only while an administrator is
    // signed in), 11 tells about notifications, 13 shows the about box; the
    // others do nothing.
    void mnu_ButtonClick(int index);
    // A drop-down item clicked, known by its tag (exact, case-sensitive).
    void mnu_ButtonMenuClick(const QString &tag);

    // The background picture drawn under the controls (empty: none).
    QPixmap backgroundPicture() const { return m_picture; }
    QColor backgroundColour() const { return m_backColour; }

protected:
    // The shut-down: runs only when this window is asked to close.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class win::DefaultInstance<frmmenu>;
    frmmenu();
    void Form_Load();
    void Timer1_Timer();
    void buildToolbar();
    void buildFileMenu();
    void LogOut(bool lockAdministration);
    void ChangePassword();
    void LockSystem();

    std::unique_ptr<Ui::frmmenu> ui;
    QToolBar *m_mnu = nullptr;
    QList<QAction *> m_buttons; // by position - 1
    QTimer *m_timer1 = nullptr;
    QColor m_backColour = Qt::white;
    QPixmap m_picture;
};
