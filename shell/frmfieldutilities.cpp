/*
 * Edits the company name and location held in the institution table. The constructor limits the
 * location box to the characters locationAccepts allows, then Form_Load fills both boxes from the
 * table's row before focus goes to the name box. SaveCompanySettings refuses an empty name or a
 * quote in either box and writes both boxes with one UPDATE. Every database failure shows its
 * message under the product title. The title bar and Escape cannot close the window; only the
 * second button's unload does.
 */
#include "frmfieldutilities.h"
#include "ui_frmfieldutilities.h"

#include "AppDb.h"
#include "Pictures.h"
#include "Services.h"
#include "WindowHelpers.h"

#include <QCloseEvent>

namespace company {

bool locationAccepts(QChar c)
{
    const char16_t u = c.unicode();
    // Characters are compared as UTF-16 code units, so accented letters and digits fall outside
    // the ranges and are refused.
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == ' ' || u == '.' || u == 8;
}

} // namespace company

frmfieldutilities::frmfieldutilities()
    : ui(std::make_unique<Ui::frmfieldutilities>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    ui->Picture1->setPixmap(shell::pictures::companyIcon(ui->Picture1->width()));
    // The location takes letters, blanks and full stops, typed, pasted or
    // dropped.
    win::restrictInput(ui->Text1, company::locationAccepts);
    connect(ui->gxbutton1, &gxbutton::Click, this, &frmfieldutilities::SaveCompanySettings);
    connect(ui->gxbutton2, &gxbutton::Click, this, [] { unload(); });
    Form_Load();
    ui->Text7->setFocus();
}

frmfieldutilities::~frmfieldutilities() = default;

void frmfieldutilities::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void frmfieldutilities::Form_Load()
{
    // A failed connection leaves both boxes empty.
    if (!app::OpenConnection())
        return;
    try {
        db::Recordset row;
        row.open(QStringLiteral("select cname,clocation from institution"), app::AppConnection());
        // A table without a row leaves both boxes empty.
        if (!row.bof()) {
            ui->Text7->setText(row.text(QStringLiteral("cname")));
            ui->Text1->setText(row.text(QStringLiteral("clocation")));
        }
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical, svc::Buttons::Ok, svc::kProductTitle);
    }
}

void frmfieldutilities::SaveCompanySettings()
{
    // The frame's caption titles the validation and success messages; database errors use the
    // product title.
    const QString details = ui->Frame3->title();
    try {
        app::OpenConnection();
        if (ui->Text7->text().isEmpty()) {
            svc::MsgBox(QStringLiteral("Enter the name of Company to be added."), svc::Icon::Exclamation,
                        svc::Buttons::Ok, details);
            ui->Text7->setFocus();
            return;
        }
        // A quote in either box is refused as it always has been: the save
        // ends in its error path and the stored row keeps its values.
        if (ui->Text7->text().contains(QLatin1Char('\'')) || ui->Text1->text().contains(QLatin1Char('\'')))
            throw db::DbError(
                QStringLiteral("Syntax error: a company name or location may not contain a single quote (')."));
        // With no WHERE clause the statement rewrites every row of institution, and on an empty
        // table it stores nothing.
        app::AppConnection()->execute(QStringLiteral("UPDATE institution SET Cname=?,CLocation=?"),
                                      {ui->Text7->text(), ui->Text1->text()});
        svc::MsgBox(QStringLiteral("Updated Successfully."), svc::Icon::Information, svc::Buttons::Ok, details);
    } catch (const db::DbError &error) {
        svc::MsgBox(error.description(), svc::Icon::Critical, svc::Buttons::Ok, svc::kProductTitle);
    }
}
