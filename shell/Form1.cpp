/*
 * The sign-in window draws its pictures, turns a left-button release on the sign-in or close
 * controls into a sign-in or the end of the program, and checks the typed name and password
 * against tblusers. A successful check stores the operator's name and designation in the session
 * values and unloads the window, which ends the modal run that showOver started. With closeEvent
 * ignored and reject empty, the close button and Escape do nothing.
 */
#include "Form1.h"
#include "ui_Form1.h"

#include "AccountText.h"
#include "AppDb.h"
#include "Pictures.h"
#include "Services.h"
#include "Session.h"
#include "WindowHelpers.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <QWindow>

Form1::Form1()
    : ui(std::make_unique<Ui::Form1>())
{
    ui->setupUi(this);
    // Customized title hints keep the title bar without its system buttons, and the fixed size
    // stops resizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    ui->Image16->setPixmap(shell::pictures::banner(ui->Image16->width(), ui->Image16->height(),
                                                   QStringLiteral("Pelno Cardmill")));
    ui->Image3->setPixmap(shell::pictures::keyIcon(ui->Image3->width()));
    ui->Command1->setPixmap(shell::pictures::signInIcon(ui->Command1->width()));
    ui->cmdclose->setPixmap(shell::pictures::closeIcon(ui->cmdclose->width()));

    // The sign-in picture, its label, the close picture and its label act as buttons through this
    // window's event filter.
    for (QWidget *control : {static_cast<QWidget *>(ui->Command1), static_cast<QWidget *>(ui->Label2),
                             static_cast<QWidget *>(ui->cmdclose), static_cast<QWidget *>(ui->Label8)})
        control->installEventFilter(this);
    // Enter in the password box signs in, as the sign-in picture does.
    connect(ui->TPass, &QLineEdit::returnPressed, this, &Form1::Command1_Click);
    ui->TUser->setFocus();
}

Form1::~Form1() = default;

void Form1::showOver(QWidget *owner)
{
    Form1 &window = instance();
    // Owned by the main window: it stays above it and has no taskbar entry of
    // its own.
    if (owner) {
        // Creating both native windows first makes windowHandle() return a handle to set the
        // transient parent on.
        window.winId();
        owner->winId();
        window.windowHandle()->setTransientParent(owner->windowHandle());
    }
    win::runModal(&window, owner);
}

void Form1::showEvent(QShowEvent *event)
{
    // Before the window appears, so that the desktop reads the request.
    if (!event->spontaneous())
        win::keepOffTaskbar(this);
    QDialog::showEvent(event);
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        auto *control = static_cast<QWidget *>(watched);
        // As with a push button, only a release inside the control counts, so dragging off it
        // cancels the click.
        if (control->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            if (watched == ui->Command1 || watched == ui->Label2)
                Command1_Click();
            else
                endProgram();
            // The click is consumed here and the control sees no release.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Ignoring the close request keeps the window open until a sign-in or the end of the program.
    event->ignore();
}

void Form1::endProgram()
{
    svc::process().endNow(0);
}

void Form1::Command1_Click()
{
    const QString caption = windowTitle();
    const QString user = ui->TUser->text();
    const QString password = ui->TPass->text();
    // The user name is checked before the password, so an empty name is reported first.
    if (user.isEmpty()) {
        svc::MsgBox(QStringLiteral("Enter username."), svc::Icon::Exclamation, svc::Buttons::Ok, caption);
        ui->TUser->setFocus();
        return;
    }
    if (password.isEmpty()) {
        svc::MsgBox(QStringLiteral("Enter password."), svc::Icon::Exclamation, svc::Buttons::Ok, caption);
        ui->TPass->setFocus();
        return;
    }

    QString name;
    QString desig;
    try {
        app::OpenConnection();
        db::Recordset &recordset = app::AppRecordset();
        // The shared recordset is closed before it is reopened for this query.
        if (recordset.isOpen())
            recordset.close();
        // A quote in either box never reaches the database: the sign-in ends
        // in its error path, as it always has for such text.
        if (!accounts::userNameAndPasswordAllowed(user, password))
            throw db::DbError(accounts::singleQuoteRefusal());
        recordset.open(QStringLiteral("SELECT * FROM tblusers WHERE username=? and pasword=?"), app::AppConnection(),
                       {user, password});
        // bof on a fresh result means no row matched both values.
        if (recordset.bof()) {
            svc::MsgBox(QStringLiteral("Authentication failed! Username or Password is incorrect."),
                        svc::Icon::Critical, svc::Buttons::Ok, caption);
            ui->TPass->selectAll();
            ui->TPass->setFocus();
            return;
        }
        name = recordset.text(QStringLiteral("username"));
        desig = recordset.text(QStringLiteral("desig"));
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical, svc::Buttons::Ok, caption);
        return;
    }
    // These are set only after the row was read, so a failed or refused sign-in leaves them
    // unchanged.
    app::CurrentUserName() = name;
    app::CurrentUserDesig() = desig;
    unload();
}
