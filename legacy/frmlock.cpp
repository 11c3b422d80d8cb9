/*
 * Implements the lock screen: a fixed dialog drawing a background picture on black, with a
 * password box whose Enter key is caught by eventFilter. Text1_Enter checks the password against
 * the menu window's signed-in administrator, and on a match Unlock sets m_unlocking so that
 * closeEvent lets the window go. Escape, the close button and any other text all leave the lock in
 * place. Timer2 plays an alarm sound each tick.
 */
#include "frmlock.h"
#include "ui_frmlock.h"

#include "AdminAccounts.h"
#include "AppDb.h"
#include "LegacyConnection.h"
#include "LegacyLinks.h"
#include "Services.h"
#include "Sound.h"
#include "frmmenu.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>

#include <cmath>

frmlock::frmlock()
    : ui(std::make_unique<Ui::frmlock>())
{
    ui->setupUi(this);
    // No close button in the title bar; reject() is empty as well, so Escape does nothing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    m_picture = QPixmap(app::appPath(QStringLiteral("tools/verusk-lckbg.jpg")));
    // The password shows as "x" in a symbol font.
    ui->Text1->setStyleSheet(QStringLiteral("lineedit-password-character: 120;"));
    // The filter catches Enter in the box before the dialog can treat it as a default-button
    // press.
    ui->Text1->installEventFilter(this);
    setBorderColour(QColor(0x80, 0x80, 0x80));

    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    // At 100 ms a tick; Unlock stops it.
    m_timer2->setInterval(100);
    connect(m_timer2, &QTimer::timeout, this, &frmlock::Timer2_Timer);
    ui->Text1->setFocus();
}

frmlock::~frmlock() = default;

void frmlock::closeEvent(QCloseEvent *event)
{
    // Only the right password takes the lock away.
    if (!m_unlocking)
        event->ignore();
}

bool frmlock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Text1_Enter();
            // Returning true consumes the key, so the dialog never sees Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Black shows wherever the picture does not reach, or everywhere when the file failed to load
    // and the pixmap is null.
    painter.fillRect(rect(), Qt::black);
    if (!m_picture.isNull())
        painter.drawPixmap(0, 0, m_picture);
}

bool frmlock::passwordUnlocks(const QString &password) const
{
    const frmmenu &menu = frmmenu::instance();
    // With nobody signed in no password can match, so the database is not asked.
    if (menu.uname().isEmpty())
        return false;
    // Only the Accepted outcome unlocks; every other outcome counts as an intrusion.
    return admin::checkSignIn(legacy::openedConnection(), menu.designation(), menu.uname(), password).outcome
           == admin::SignInCheck::Outcome::Accepted;
}

void frmlock::Text1_Enter()
{
    const QString password = ui->Text1->text();
    try {
        if (password.isEmpty()) {
            svc::MsgBox(QStringLiteral("No Password supplied! Supply UNLOCKING Password."), svc::Icon::Exclamation);
            ui->Text1->setFocus();
            return;
        }
        if (passwordUnlocks(password)) {
            Unlock();
            return;
        }
        svc::MsgBox(QStringLiteral("UNAUTHORISED INTRUSION ATTEMPT!\r\n\r\nKeep Off, Security Alerted."),
                    svc::Icon::Critical, svc::Buttons::Ok, QStringLiteral("System Locked"));
        // Selecting the refused text lets the next attempt replace it.
        ui->Text1->selectAll();
        ui->Text1->setFocus();
    } catch (const db::DbError &error) {
        // The connection is reopened after a database error, and the box keeps its text for
        // another try.
        app::OpenConnection();
        svc::MsgBox(error.description(), svc::Icon::Critical);
    }
}

void frmlock::Unlock()
{
    // The link to the main window may be unset, or may return no window; either way the unlock
    // goes on.
    if (legacy::otherWindows().mainWindow) {
        if (QWidget *main = legacy::otherWindows().mainWindow()) {
            QPalette palette = main->palette();
            palette.setColor(QPalette::Window, Qt::white);
            main->setPalette(palette);
        }
    }
    m_timer2->stop();
    // Must come before unload, or closeEvent would ignore the close.
    m_unlocking = true;
    unload();
}

void frmlock::Timer2_Timer()
{
    QString error;
    if (!legacy::playSound(app::appPath(QStringLiteral("tools/ringin.wav")), &error)) {
        // Reported once: the alarm stops instead of stacking a message
        // every tenth of a second.
        m_timer2->stop();
        svc::MsgBox(error, svc::Icon::Critical);
    }
}

QColor frmlock::QBColor(int n)
{
    static const QColor palette[16] = {
        QColor(0, 0, 0),       QColor(0, 0, 128),     QColor(0, 128, 0),     QColor(0, 128, 128),
        QColor(128, 0, 0),     QColor(128, 0, 128),   QColor(128, 128, 0),   QColor(192, 192, 192),
        QColor(128, 128, 128), QColor(0, 0, 255),     QColor(0, 255, 0),     QColor(0, 255, 255),
        QColor(255, 0, 0),     QColor(255, 0, 255),   QColor(255, 255, 0),   QColor(255, 255, 255),
    };
    // Out-of-range values are clamped: -3 gives entry 0, 20 gives entry 15.
    return palette[std::clamp(n, 0, 15)];
}

void frmlock::RandomBorderColour()
{
    const float draw = float(QRandomGenerator::global()->generateDouble());
    // The draw lies in 0 to 1, so the entry is 0 to 8. For example, 0.3 × 8 = 2.4 rounds to 2, and
    // 0.99 gives 7.92, which rounds to 8.
    setBorderColour(QBColor(int(std::nearbyint(draw * 8.0f))));
}

void frmlock::setBorderColour(const QColor &colour)
{
    m_border = colour;
    // The selector #Shape1 keeps the border off any child widgets; name() gives the colour as
    // #rrggbb.
    ui->Shape1->setStyleSheet(QStringLiteral("#Shape1 { border: 2px solid %1; }").arg(colour.name()));
}
