/*
 * The user list reads tblusers, leaving out one user name, into a tree whose hidden column 0 holds
 * each row's id. A click copies the chosen id into Label2 and its user name, upper-cased, into
 * Label1. DeleteUser removes the user with the id in Label2, sets the reopen flag and unloads the
 * window. The caller then reads takeReopenRequest to open a fresh list with the rows read again.
 * The window closes only by its second button, since closeEvent is ignored and reject is empty.
 */
#include "FrmUser.h"
#include "ui_FrmUser.h"

#include "AppDb.h"
#include "Pictures.h"
#include "Services.h"

#include <QCloseEvent>
#include <QHeaderView>

namespace {
// The fields a list item shows, in order; a field without a value makes no
// cell, so the ones after it move left.
const char *const kFields[] = {"surname", "othernames", "username", "pasword", "desig",
                               "state_of_duty", "mobile no", "sex", "status"};
// Columns from this index on stay hidden, so only columns 1 to 3 are visible.
constexpr int kShownColumns = 4;
// Integer division gives 169 pixels per column.
constexpr int kColumnWidth = 2540 / 15;
} // namespace

FrmUser::State &FrmUser::state()
{
    static State s;
    return s;
}

FrmUser::FrmUser()
    : ui(std::make_unique<Ui::FrmUser>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    ui->Image2->setPixmap(shell::pictures::userIcon(ui->Image2->width()));

    QTreeWidget *lv = ui->lv;
    // One column for the id plus one per field, ten in all.
    lv->setColumnCount(1 + int(std::size(kFields)));
    lv->setHeaderLabels({QString(), QStringLiteral("Username"), QStringLiteral("Password"),
                         QStringLiteral("Designation")});
    lv->header()->setStretchLastSection(false);
    lv->setColumnHidden(0, true);
    for (int column = 1; column < lv->columnCount(); ++column) {
        lv->setColumnWidth(column, kColumnWidth);
        lv->setColumnHidden(column, column >= kShownColumns);
    }

    connect(lv, &QTreeWidget::itemClicked, this, [this] { lv_Click(); });
    connect(ui->gxbutton1, &gxbutton::Click, this, &FrmUser::DeleteUser);
    connect(ui->gxbutton2, &gxbutton::Click, this, [] { unload(); });

    // Without an open connection the list stays empty.
    if (app::OpenConnection())
        user(QStringLiteral("select * from tblusers where username<>?"), {QStringLiteral("Ve-Rusk")});
    lv->setFocus();
}

FrmUser::~FrmUser() = default;

void FrmUser::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

bool FrmUser::takeReopenRequest()
{
    // The flag is read and cleared, so it is true for one call only.
    const bool reopen = state().reopen;
    state().reopen = false;
    return reopen;
}

void FrmUser::user(const QString &statement, const QVariantList &values)
{
    // The list is cleared first, so a statement that fails leaves it empty.
    ui->lv->clear();
    db::Recordset rows;
    try {
        rows.open(statement, app::AppConnection(), values);
    } catch (const db::DbError &) {
        return; // nothing to list
    }
    const QPixmap picture = shell::pictures::userIcon(16);
    for (; !rows.eof(); rows.moveNext()) {
        auto *item = new QTreeWidgetItem(ui->lv);
        item->setText(0, rows.text(QStringLiteral("id")));
        int column = 1;
        for (const char *field : kFields) {
            const QString name = QString::fromLatin1(field);
            // Example: with othernames null, username lands in column 2 instead of 3.
            if (rows.isNull(name))
                continue;
            item->setText(column, rows.text(name));
            if (name == QLatin1String("username"))
                item->setIcon(column, picture);
            ++column;
        }
    }
}

void FrmUser::lv_Click()
{
    QTreeWidgetItem *item = ui->lv->currentItem();
    // An empty list ignores the click without a message.
    if (ui->lv->topLevelItemCount() == 0)
        return;
    try {
        if (!item)
            throw db::DbError(QStringLiteral("No user is selected."));
        // Label2 keeps the id as text for DeleteUser.
        ui->Label2->setText(item->text(0));
        db::Recordset row;
        // A non-numeric id reads as 0 after toLongLong.
        row.open(QStringLiteral("select * from tblusers where id=?"), app::AppConnection(),
                 {ui->Label2->text().toLongLong()});
        // Label1 supplies the name shown in the delete confirmation.
        ui->Label1->setText(row.text(QStringLiteral("username")).toUpper());
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical, svc::Buttons::Ok, svc::kProductTitle);
    }
}

void FrmUser::DeleteUser()
{
    const QString id = ui->Label2->text();
    // Label2 stays empty until a row has been clicked.
    if (id.isEmpty()) {
        svc::MsgBox(QStringLiteral(" No user selected! Select user to delete."), svc::Icon::Exclamation,
                    svc::Buttons::Ok, QStringLiteral("Delete User"));
        ui->lv->setFocus();
        return;
    }
    // The refusal counts listed rows, so the last listed user can't be deleted.
    if (ui->lv->topLevelItemCount() <= 1) {
        svc::MsgBox(QStringLiteral("Application cannot delete user! Atleast on user must be available."),
                    svc::Icon::Information, svc::Buttons::Ok, svc::kProductTitle);
        return;
    }
    if (svc::MsgBox(QStringLiteral("Are you sure you want to delete user: ") + ui->Label1->text()
                        + QStringLiteral(" from the system?"),
                    svc::Icon::Question, svc::Buttons::YesNo, QStringLiteral("Deletge User"))
        != svc::Answer::Yes)
        return;
    if (!app::OpenConnection())
        return;
    try {
        app::AppConnection()->execute(QStringLiteral("DELETE FROM tblusers where id=?"), {id.toLongLong()});
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical, svc::Buttons::Ok, svc::kProductTitle);
        return;
    }
    svc::MsgBox(QStringLiteral("User successfully deleted."), svc::Icon::Information, svc::Buttons::Ok,
                svc::kProductTitle);
    // The reopen flag is set before unloading, so the caller's loop opens a new list that no
    // longer holds the deleted row.
    state().reopen = true;
    unload();
}
