// The lock screen that the menu window's "Lock System" shows over the
// blackened menu window: it asks for the signed-in administrator's password
// and warns about intrusion. It owns an alarm timer that plays a sound.
#pragma once

#include "WindowInstance.h"

#include <QColor>
#include <QDialog>

#include <memory>

class QTimer;

namespace Ui {
class frmlock;
}

class frmlock : public QDialog, public win::DefaultInstance<frmlock> {
    Q_OBJECT
public:
    frmlock();
    ~frmlock() override;

    // Enter in the password box: an empty box only warns; the signed-in
    // administrator's password unlocks; any other text is an intrusion.
    void Text1_Enter();
    // One tick of the alarm timer Timer2: plays the alarm sound.
    void Timer2_Timer();
    // Gives Shape1 the border colour of a random entry (0 to 8) of the
    // 16-colour palette. Nothing calls it.
    void RandomBorderColour();
    QColor borderColour() const { return m_border; }

    // The 16-colour palette entry n (0 to 15).
    static QColor QBColor(int n);

public slots:
    // The lock cannot be cancelled.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool passwordUnlocks(const QString &password) const;
    void Unlock();
    void setBorderColour(const QColor &colour);

    std::unique_ptr<Ui::frmlock> ui;
    QTimer *m_timer2 = nullptr;
    QPixmap m_picture;
    QColor m_border;
    bool m_unlocking = false;
};
