/*
 * Runs the staff dialog that adds operator accounts and resets their passwords. The constructor
 * masks both password boxes, ties the check box to unmasking them and the two buttons to
 * RegisterStaff and unload; closing by the title bar or Escape is ignored, so unload is the only
 * way out. RegisterStaff checks the typed values in a fixed order, stopping with a message and
 * focus on the first failure, then looks the name up in tblusers. An unknown name becomes a new
 * row; a known one, after confirmation, gets only its password replaced.
 */
#include "frmcopy1.h"
#include "ui_frmcopy1.h"

#include "AccountText.h"
#include "AppDb.h"
#include "Operators.h"
#include "Pictures.h"
#include "Services.h"
#include "Session.h"

#include <QCloseEvent>

namespace {

// Masked: a symbol font with "e" as the password character; shown: Tahoma.
void applyMask(QLineEdit *box, bool masked, qreal pointSize)
{
    QFont font(masked ? QStringLiteral("Webdings") : QStringLiteral("Tahoma"));
    font.setPointSizeF(pointSize);
    box->setFont(font);
    box->setStyleSheet(masked ? QStringLiteral("lineedit-password-character: 101;") : QString());
    box->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

} // namespace

frmcopy1::frmcopy1()
    : ui(std::make_unique<Ui::frmcopy1>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    ui->Picture1->setPixmap(shell::pictures::userIcon(ui->Picture1->width()));
    // Both boxes start masked at 6.75 pt; once the check box has been toggled they mask at 7 pt
    // and show at 9 pt.
    applyMask(ui->t4, true, 6.75);
    applyMask(ui->t5, true, 6.75);
    connect(ui->Check1, &QCheckBox::toggled, this, &frmcopy1::Check1_Click);
    connect(ui->gxbutton1, &gxbutton::Click, this, &frmcopy1::RegisterStaff);
    connect(ui->gxbutton2, &gxbutton::Click, this, [] { unload(); });
    ui->t4->setFocus();
}

frmcopy1::~frmcopy1() = default;

QLineEdit *frmcopy1::Text1() const
{
    return ui->Text1;
}

void frmcopy1::closeEvent(QCloseEvent *event)
{
    // Ignored so the title bar cannot close the dialog; only the second button's unload does.
    event->ignore();
}

void frmcopy1::Check1_Click(bool checked)
{
    applyMask(ui->t4, !checked, checked ? 9 : 7);
    applyMask(ui->t5, !checked, checked ? 9 : 7);
}

void frmcopy1::RegisterStaff()
{
    // The frame's caption doubles as the title of the validation messages.
    const QString entry = ui->Frame1->title();
    const QString name = ui->Text1->text();
    const QString password = ui->t4->text();
    if (name.isEmpty()) {
        svc::MsgBox(QStringLiteral("Enter Username."), svc::Icon::Exclamation, svc::Buttons::Ok, entry);
        // A disabled box, as in a password change, cannot take focus, so focus is left where it
        // is.
        if (ui->Text1->isEnabled())
            ui->Text1->setFocus();
        return;
    }
    if (password.isEmpty()) {
        svc::MsgBox(QStringLiteral("Enter Staff's Password."), svc::Icon::Exclamation, svc::Buttons::Ok, entry);
        ui->t4->setFocus();
        return;
    }
    // With the limit of 6, "abc12" (5 characters) is refused and selected for retyping.
    if (!operators::passwordLongEnough(password)) {
        svc::MsgBox(QStringLiteral("Password length too short. Minimum of 6 characters is allowed."),
                    svc::Icon::Exclamation, svc::Buttons::Ok, entry);
        ui->t4->selectAll();
        ui->t4->setFocus();
        return;
    }
    if (ui->t5->text().isEmpty()) {
        svc::MsgBox(QStringLiteral("Confirm Staff's Password."), svc::Icon::Exclamation, svc::Buttons::Ok, entry);
        ui->t5->setFocus();
        return;
    }
    // The comparison ignores case: "Secret1" confirmed as "secret1" passes, and the password
    // stored is the first box's text exactly as typed.
    if (!operators::passwordsMatch(password, ui->t5->text())) {
        svc::MsgBox(QStringLiteral("Character mis-match! Access Key does not match."), svc::Icon::Exclamation,
                    svc::Buttons::Ok, entry);
        ui->t5->selectAll();
        ui->t5->setFocus();
        return;
    }

    // Sign-in refuses a quote in either text: an account holding one could
    // never sign in, so it is neither made nor given such a password.
    if (!accounts::userNameAndPasswordAllowed(name, password)) {
        svc::MsgBox(accounts::singleQuoteRefusal(), svc::Icon::Critical, svc::Buttons::Ok, windowTitle());
        return;
    }

    // A connection that cannot be opened has shown its own message.
    if (!app::OpenConnection())
        return;
    const QString reservedMessage =
        QStringLiteral("You are not allowed to use username: ") + name.toUpper() + QStringLiteral(" it's a reserved name.");
    try {
        const db::ConnectionPtr connection = app::AppConnection();
        db::Recordset existing;
        existing.open(QStringLiteral("select username,pasword from tblusers where username=?"), connection, {name});
        // An empty result means no account of that name exists, which leads into the new-account
        // path.
        if (existing.bof()) {
            // The full list applies here, so a new account cannot take a name like ADMIN that the
            // short list leaves open.
            if (operators::isReservedName(name, operators::ReservedList::Full)) {
                svc::MsgBox(reservedMessage, svc::Icon::Critical, svc::Buttons::Ok, QStringLiteral("Pelno Software"));
                return;
            }
            // The designation, the row count and the insert belong together.
            bool inserted = false;
            {
                db::Transaction transaction(*connection);
                const int admins = int(connection
                                           ->scalar(QStringLiteral("select count(*) from tblusers where desig=?"),
                                                    {QStringLiteral("Admin")})
                                           .toLongLong());
                const QString desig = operators::newAccountDesignation(app::CurrentUserName(), admins);
                const int rows =
                    int(connection->scalar(QStringLiteral("select count(*) from tblusers")).toLongLong());
                // With the limit of 4, three existing rows allow the insert and four refuse it;
                // the built-in row is why the message speaks of three new users.
                if (operators::canAddAccount(rows)) {
                    connection->execute(
                        QStringLiteral("INSERT INTO tblusers (username,pasword,desig) values(?,?,?)"),
                        {name, password, desig});
                    transaction.commit();
                    inserted = true;
                }
            }
            // Reached when the row limit was hit; the transaction left its block without a commit.
            if (!inserted) {
                svc::MsgBox(QStringLiteral("Application only allows maximum of THREE NEW USERS.\r\n\r\n"
                                           "Delete one User to register another."),
                            svc::Icon::Critical, svc::Buttons::Ok, windowTitle());
                return;
            }
            svc::MsgBox(QStringLiteral("Staff ") + name + QStringLiteral(" registered successfully."),
                        svc::Icon::Information, svc::Buttons::Ok, windowTitle());
            return;
        }
        if (svc::MsgBox(QStringLiteral("Username already registered. Do you want to update details for staff ")
                            + name.toUpper() + QStringLiteral(" ?"),
                        svc::Icon::Question, svc::Buttons::YesNo, entry)
            != svc::Answer::Yes)
            return;
        // Only the short list applies to existing accounts, so a stored name such as ADMIN can
        // still have its password changed.
        if (operators::isReservedName(name, operators::ReservedList::Short)) {
            svc::MsgBox(reservedMessage, svc::Icon::Critical, svc::Buttons::Ok, QStringLiteral("Pelno Software"));
            return;
        }
        // Only the password changes; the account keeps its designation.
        connection->execute(QStringLiteral("UPDATE tblusers SET pasword=? where username=?"), {password, name});
        svc::MsgBox(QStringLiteral("User's details updated."), svc::Icon::Information, svc::Buttons::Ok, entry);
    } catch (const db::DbError &error) {
        // A failing lookup, count, insert or update ends here, showing the database's own text.
        svc::MsgBox(error.description(), svc::Icon::Critical, svc::Buttons::Ok, windowTitle());
    }
}
