/*
 * Turns a voucher job into a prepared report and shows it. PrepareJob picks and fills the design,
 * reopens the report connection, binds a paged row source over the job's selection and checks the
 * design against those rows. ShowOutput then hands the job to a test hook when one is set, or else
 * opens the output dialog modally.
 */
#include "VoucherJob.h"

#include "AppDb.h"
#include "FrmOut.h"
#include "PreparedReport.h"
#include "PrintMarks.h"
#include "ReportConnection.h"
#include "ReportRenderer.h"
#include "VoucherReports.h"
#include "VoucherSheets.h"
#include "WindowHelpers.h"

namespace printing {

namespace {
// Empty unless setOutputHook set one; ShowOutput tests it on every call.
std::function<void(const VoucherJob &)> g_hook;
}

QStringList paperTypes()
{
    return {
        QStringLiteral("Plain Paper (10/page)"),   QStringLiteral("Plain Paper (20/page)"),
        QStringLiteral("Plain Paper (33/page)"),   QStringLiteral("Plain Paper (40/page)"),
        QStringLiteral("Plain Paper (52/page)"),   QStringLiteral("Customized Paper (10/page)"),
        QStringLiteral("Customized Paper (20/page)"), QStringLiteral("Customized Paper (40/page)"),
    };
}

SheetRows::SheetRows(db::ConnectionPtr connection, std::shared_ptr<const ledger::Selection> selection)
    : m_connection(std::move(connection)), m_selection(std::move(selection))
{
    // Columns are read once here, so a table that cannot be read throws from the constructor,
    // inside PrepareJob's try.
    m_columns = ledger::sheetColumns(*m_connection, m_selection->table);
}

QStringList SheetRows::columns() const
{
    return m_columns;
}

int SheetRows::rowCount() const
{
    // The count comes from the selection held in memory, without a query.
    return int(m_selection->rows.size());
}

QVector<QVariantList> SheetRows::rows(int first, int count) const
{
    return ledger::readSheetRows(*m_connection, *m_selection, first, count).rows;
}

std::unique_ptr<PreparedReport> PrepareJob(const VoucherJob &job, QString *error)
{
    QString why;
    // Range mode is chosen only by the exact text "RPrint"; any other mode uses the all-vouchers
    // design.
    auto design = PrepareVoucherReport(job.paperType, job.printMode == QLatin1String("RPrint"), job.companyName,
                                       job.companyLocation, &why);
    if (!design) {
        if (error)
            *error = why;
        return nullptr;
    }
    FillNetworkTexts(*design, job.network, job.reprint);
    ReportConnection::reopenForJob();
    design->caption = job.caption;
    auto report = std::make_unique<PreparedReport>();
    try {
        db::ConnectionPtr connection = app::AppConnection();
        // When the shared application connection is closed, a separate one is opened on the same
        // database, and the row source keeps it alive.
        if (!connection->isOpen()) {
            connection = std::make_shared<db::Connection>();
            connection->open(app::databasePath(), app::databasePassword());
        }
        // The sheets read their rows a page at a time from the job's rows.
        report->rows = std::make_unique<SheetRows>(connection, std::make_shared<const ledger::Selection>(job.selection));
    } catch (const db::DbError &e) {
        if (error)
            *error = e.description();
        return nullptr;
    }
    // The design must find its fields in the job's rows.
    try {
        // The renderer is built only to see whether it throws; it is discarded at once.
        const report::Renderer check(*design, *report->rows);
    } catch (const report::ReportError &e) {
        if (error)
            *error = e.description();
        return nullptr;
    }
    report->job = job;
    report->design = std::move(design);
    return report;
}

void ShowOutput(std::unique_ptr<PreparedReport> report, QWidget *owner)
{
    if (!report)
        return;
    if (g_hook) {
        g_hook(report->job);
        return;
    }
    FrmOut dialog(std::move(report), owner);
    win::runModal(&dialog, owner);
}

void setOutputHook(std::function<void(const VoucherJob &)> hook)
{
    g_hook = std::move(hook);
}

} // namespace printing

// Defined here, where PreparedReport is complete, as the header's specialization requires.
void std::default_delete<printing::PreparedReport>::operator()(printing::PreparedReport *report) const
{
    delete report;
}
