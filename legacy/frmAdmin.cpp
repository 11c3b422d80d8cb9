/*
 * Runs the administrators' window. Frame1 signs an administrator in and hands the account to the
 * menu window; Frame2 and then Frame3 confirm the current password and set a new one. The sign-in
 * boxes hold their own placeholder text, which the change, focus and Enter handlers keep in step,
 * and every check treats that text as empty. Refused sign-ins are counted in one State shared by
 * every instance, and the third refusal ends the process.
 */
#include "frmAdmin.h"
#include "ui_frmAdmin.h"

#include "AccountText.h"
#include "AdminAccounts.h"
#include "LegacyConnection.h"
#include "LegacyPictures.h"
#include "Services.h"
#include "WindowHelpers.h"
#include "frmmenu.h"

#include <QKeyEvent>

namespace {

// The placeholders are real text inside the boxes, so every check must compare against them.
const QString kUserPlaceholder = QStringLiteral("Enter Username...");
const QString kPasswordPlaceholder = QStringLiteral("Enter Password...");
const QColor kLightYellow(255, 255, 192);
const QColor kButtonShadow(160, 160, 160);

void setColours(QLineEdit *box, const QColor &text)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, kLightYellow);
    palette.setColor(QPalette::Text, text);
    box->setPalette(palette);
}

// Masked with a symbol font and the given mask character, or shown plainly.
void maskBox(QLineEdit *box, QChar mask)
{
    // A null character shows the text plainly; any other character masks it.
    if (mask.isNull()) {
        box->setStyleSheet(QString());
        box->setEchoMode(QLineEdit::Normal);
    } else {
        // The style-sheet property takes the mask character's Unicode value as a number.
        box->setStyleSheet(QStringLiteral("lineedit-password-character: %1;").arg(mask.unicode()));
        box->setEchoMode(QLineEdit::Password);
    }
}

void setFamily(QLineEdit *box, const QString &family)
{
    QFont font = box->font();
    font.setFamily(family);
    box->setFont(font);
}

} // namespace

frmAdmin::State &frmAdmin::state()
{
    // This is a function-local static, so the count of attempts survives closing and reopening the
    // window.
    static State variables;
    return variables;
}

frmAdmin::frmAdmin()
    : ui(std::make_unique<Ui::frmAdmin>())
{
    ui->setupUi(this);
    setFixedSize(size());
    setAutoFillBackground(true);
    QPalette window = palette();
    window.setColor(QPalette::Window, Qt::white);
    setPalette(window);
    // The pictures are drawn at run time; the shield and the padlock are drawn to fit the widths
    // of their labels.
    ui->Picture1->setPixmap(legacy::pictures::shield(ui->Picture1->width()));
    ui->Image3->setPixmap(legacy::pictures::padlock(ui->Image3->width()));
    ui->Command1->setPixmap(legacy::pictures::keyArrow(40));
    ui->cmdclose->setPixmap(legacy::pictures::door(36));
    // The frames are opaque: the one on top hides what lies below it.
    for (QWidget *frame : {static_cast<QWidget *>(ui->Frame1), static_cast<QWidget *>(ui->Frame2),
                           static_cast<QWidget *>(ui->Frame3)})
        frame->setAutoFillBackground(true);

    // The sign-in boxes start in the placeholder grey. The four password-change boxes are black
    // and always masked with '*'.
    setColours(ui->Text1, kButtonShadow);
    setColours(ui->Text2, kButtonShadow);
    for (QLineEdit *box : {ui->Text3, ui->Text4, ui->Text5, ui->Text6}) {
        setColours(box, Qt::black);
        maskBox(box, QLatin1Char('*'));
    }

    connect(ui->Text1, &QLineEdit::textChanged, this, &frmAdmin::Text1_Change);
    connect(ui->Text2, &QLineEdit::textChanged, this, &frmAdmin::Text2_Change);
    win::onGotFocus(ui->Text1, [this] { Text1_GotFocus(); });
    win::onGotFocus(ui->Text2, [this] { Text2_GotFocus(); });
    win::onLostFocus(ui->Text1, [this] { Text1_LostFocus(); });
    win::onLostFocus(ui->Text2, [this] { Text2_LostFocus(); });
    ui->Text1->installEventFilter(this);
    ui->Text2->installEventFilter(this);
    connect(ui->Command1, &legacy::ImageControl::Click, this, &frmAdmin::Command1_Click);
    connect(ui->cmdclose, &legacy::ImageControl::Click, this, [] { unload(); });
    // gxbutton1 and gxbutton2 run the two password-change steps: first confirming the current
    // password, then changing it.
    connect(ui->gxbutton1, &gxbutton::Click, this, &frmAdmin::ConfirmCurrentPassword);
    connect(ui->gxbutton2, &gxbutton::Click, this, &frmAdmin::ChangeAdminPassword);
}

frmAdmin::~frmAdmin() = default;

// Escape, or closing from the title bar, goes through unload, just as the close picture does.
void frmAdmin::reject()
{
    unload();
}

// Shows only Frame2. Frame3, for the new password, appears once ConfirmCurrentPassword accepts the
// current one.
void frmAdmin::setPasswordChangeMode()
{
    ui->Label1->setText(QStringLiteral("Administrators' Option"));
    ui->Label5->setText(QStringLiteral("Change Admin. Password"));
    ui->Frame1->hide();
    ui->Frame3->hide();
    ui->Frame2->show();
}

bool frmAdmin::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == ui->Text1 || watched == ui->Text2) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter in a sign-in box submits the sign-in. Returning true stops the key from also
        // reaching the dialog's default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Command1_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAdmin::Text1_Change()
{
    // Clearing the placeholder on focus fires this handler and turns the text black; putting the
    // placeholder back turns it grey.
    const bool placeholder = ui->Text1->text() == kUserPlaceholder;
    setColours(ui->Text1, placeholder ? kButtonShadow : QColor(Qt::black));
    if (placeholder)
        maskBox(ui->Text1, QChar());
}

void frmAdmin::Text2_Change()
{
    // The placeholder shows plainly in the normal font; anything typed is masked with a
    // symbol-font character.
    if (ui->Text2->text() == kPasswordPlaceholder) {
        setColours(ui->Text2, kButtonShadow);
        setFamily(ui->Text2, QStringLiteral("Tahoma"));
        maskBox(ui->Text2, QChar());
    } else {
        setFamily(ui->Text2, QStringLiteral("Webdings"));
        maskBox(ui->Text2, QLatin1Char('u'));
        setColours(ui->Text2, Qt::black);
    }
}

void frmAdmin::Text1_GotFocus()
{
    if (ui->Text1->text() == kUserPlaceholder)
        ui->Text1->clear();
}

void frmAdmin::Text2_GotFocus()
{
    // A typed password is selected instead, so typing replaces it.
    if (ui->Text2->text() == kPasswordPlaceholder)
        ui->Text2->clear();
    else
        ui->Text2->selectAll();
}

void frmAdmin::Text1_LostFocus()
{
    // An emptied box gets its placeholder back, and the change handler then turns it grey again.
    if (ui->Text1->text().isEmpty())
        ui->Text1->setText(kUserPlaceholder);
}

void frmAdmin::Text2_LostFocus()
{
    if (ui->Text2->text().isEmpty())
        ui->Text2->setText(kPasswordPlaceholder);
}

void frmAdmin::Command1_Click()
{
    QString designation;
    if (ui->Option1->isChecked())
        designation = ui->Option1->text();
    else if (ui->Option2->isChecked())
        designation = ui->Option2->text();
    // If neither option is checked, the designation stays empty.
    if (designation.isEmpty()) {
        svc::MsgBox(QStringLiteral("Select Log in Priority to Login."), svc::Icon::Information);
        return;
    }
    const QString user = ui->Text1->text();
    const QString password = ui->Text2->text();
    // A box that still holds its placeholder counts as empty.
    if (user.isEmpty() || user == kUserPlaceholder) {
        svc::MsgBox(QStringLiteral("Supply Username matching with the selected priority."), svc::Icon::Information);
        ui->Text1->setFocus();
        return;
    }
    if (password.isEmpty() || password == kPasswordPlaceholder) {
        svc::MsgBox(QStringLiteral("Supply Password matching with the selected priority."), svc::Icon::Information);
        ui->Text2->setFocus();
        return;
    }

    admin::Account account;
    qint64 trackId = 0;
    try {
        // A quote in either box never reaches the database: the sign-in ends
        // in its error path, as the main sign-in does.
        if (!accounts::userNameAndPasswordAllowed(user, password))
            throw db::DbError(accounts::singleQuoteRefusal());
        const db::ConnectionPtr &connection = legacy::openedConnection();
        const admin::SignInCheck check = admin::checkSignIn(connection, designation, user, password);
        // A designation that no account holds is reported without counting an attempt; only a
        // refused password counts.
        switch (check.outcome) {
        case admin::SignInCheck::Outcome::NoAccount:
            signInError(QStringLiteral("No account holds the designation \"%1\".").arg(designation));
            return;
        case admin::SignInCheck::Outcome::Refused: refuseSignIn(); return;
        case admin::SignInCheck::Outcome::Accepted: break;
        }
        account = check.account;
        // The session is logged before the menu window shows it.
        trackId = admin::logSignIn(connection, user, designation, svc::clock().now());
    } catch (const db::DbError &error) {
        signInError(error.description());
        return;
    }

    // A successful sign-in clears the count of refusals.
    state().LoginAttempts = 0;
    frmmenu &menu = frmmenu::instance();
    // The menu gets the name as the surname in upper case, a comma and the other names. It also
    // gets the typed user name and password, which ConfirmCurrentPassword and ChangeAdminPassword
    // later use.
    menu.signIn({account.surname.toUpper() + QStringLiteral(", ") + account.othernames, account.designation, user,
                 password, trackId});
    // The window is unloaded before the menu window is shown and brought to the front.
    unload();
    menu.show();
    menu.raise();
    menu.activateWindow();
}

void frmAdmin::refuseSignIn()
{
    // The count starts at 0. The first two refusals show 1 and 2 and give a warning. The third
    // finds 2, shows 3 and ends the process with code 0.
    if (state().LoginAttempts >= 2) {
        ui->Label3->setText(QStringLiteral("3"));
        svc::MsgBox(QStringLiteral("Maximum Log in trial reached! Application exits."), svc::Icon::Critical,
                    svc::Buttons::Ok, QStringLiteral("Application Closed"));
        svc::process().endNow(0);
        return;
    }
    ++state().LoginAttempts;
    ui->Label3->setText(QString::number(state().LoginAttempts));
    svc::MsgBox(QStringLiteral("Invalid password supplied for selected priority."), svc::Icon::Exclamation,
                svc::Buttons::Ok, QStringLiteral("False Log in"));
    ui->Text2->selectAll();
    ui->Text2->setFocus();
}

// Database and lookup errors are reported here and leave the count of refusals unchanged.
void frmAdmin::signInError(const QString &description)
{
    svc::MsgBox(description, svc::Icon::Critical, svc::Buttons::Ok, windowTitle());
    ui->Text2->selectAll();
    ui->Text2->setFocus();
}

void frmAdmin::ConfirmCurrentPassword()
{
    const QString caption = windowTitle();
    if (ui->Text3->text().isEmpty()) {
        svc::MsgBox(QStringLiteral("Supply your Current Password."), svc::Icon::Exclamation, svc::Buttons::Ok, caption);
        ui->Text3->setFocus();
        return;
    }
    if (ui->Text4->text().isEmpty()) {
        svc::MsgBox(QStringLiteral("Retype your Current Password."), svc::Icon::Exclamation, svc::Buttons::Ok, caption);
        ui->Text4->setFocus();
        return;
    }
    // The two entries must match each other before either is compared with the signed-in password.
    if (ui->Text3->text() != ui->Text4->text()) {
        svc::MsgBox(QStringLiteral("Password does not match! Try again."), svc::Icon::Exclamation, svc::Buttons::Ok,
                    caption);
        ui->Text3->setFocus();
        return;
    }
    // The menu holds the password given at sign-in, or the one set by the last change.
    if (ui->Text3->text() != frmmenu::instance().pword()) {
        svc::MsgBox(QStringLiteral("Invalid Operation! Password does not match with previous."), svc::Icon::Critical,
                    svc::Buttons::Ok, caption);
        return;
    }
    svc::MsgBox(QStringLiteral("Now Supply your new Password."), svc::Icon::Information, svc::Buttons::Ok, caption);
    // Frame3 opens only after the current password has been confirmed.
    ui->Frame3->show();
    ui->Frame2->hide();
}

void frmAdmin::ChangeAdminPassword()
{
    const QString caption = windowTitle();
    // Text6 holds the new password and Text5 holds its retyping.
    const QString password = ui->Text6->text();
    if (password.isEmpty()) {
        svc::MsgBox(QStringLiteral("Supply your New Password."), svc::Icon::Exclamation, svc::Buttons::Ok, caption);
        ui->Text6->setFocus();
        return;
    }
    if (ui->Text5->text().isEmpty()) {
        svc::MsgBox(QStringLiteral("Retype your New Password."), svc::Icon::Exclamation, svc::Buttons::Ok, caption);
        ui->Text5->setFocus();
        return;
    }
    if (password != ui->Text5->text()) {
        svc::MsgBox(QStringLiteral("Password does not match! Try again."), svc::Icon::Exclamation, svc::Buttons::Ok,
                    caption);
        ui->Text5->selectAll();
        ui->Text5->setFocus();
        return;
    }
    // Sign-in refuses a quote: a password holding one could never be used.
    if (accounts::holdsSingleQuote(password)) {
        svc::MsgBox(accounts::singleQuoteRefusal(), svc::Icon::Critical, svc::Buttons::Ok, caption);
        return;
    }
    frmmenu &menu = frmmenu::instance();
    try {
        // The account is found by the menu's designation, user name and current password. False
        // means that none matched and the password was not changed.
        if (!admin::changePassword(legacy::openedConnection(), menu.designation(), menu.uname(), menu.pword(),
                                   password)) {
            svc::MsgBox(QStringLiteral("No administrator's account matches the signed-in user name and password. "
                                       "The password was not changed."),
                        svc::Icon::Critical, svc::Buttons::Ok, caption);
            return;
        }
    } catch (const db::DbError &error) {
        // A database error leaves the menu's password as it was.
        svc::MsgBox(error.description(), svc::Icon::Critical, svc::Buttons::Ok, caption);
        return;
    }
    // The next change, and the lock screen, compare against the new one.
    menu.setPword(password);
    svc::MsgBox(ui->Label4->text() + QStringLiteral(" Password changed successfully."), svc::Icon::Information,
                svc::Buttons::Ok, caption);
}
