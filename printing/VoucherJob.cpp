#include "VoucherJob.h"

#include "AppDb.h"
#include "FrmOut.h"
#include "PreparedReport.h"
#include "PrintMarks.h"
#include "ReportConnection.h"
#include "ReportRenderer.h"
#include "VoucherReports.h"
#include "WindowHelpers.h"

namespace printing {

namespace {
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

std::unique_ptr<PreparedReport> PrepareJob(const VoucherJob &job, QString *error)
{
    QString why;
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
    VoucherJob sheets = job;
    try {
        // A voucher printed before never goes on a first print's sheets.
        if (!sheets.reprint && !sheets.rows.rows.isEmpty()) {
            db::ConnectionPtr connection = app::AppConnection();
            if (!connection->isOpen()) {
                connection = std::make_shared<db::Connection>();
                connection->open(app::databasePath(), app::databasePassword());
            }
            dropPrintedVouchers(*connection, sheets);
        }
    } catch (const db::DbError &e) {
        if (error)
            *error = e.description();
        return nullptr;
    }
    // The design must find its fields in the job's rows.
    try {
        const report::Renderer check(*design, sheets.rows);
    } catch (const report::ReportError &e) {
        if (error)
            *error = e.description();
        return nullptr;
    }
    auto report = std::make_unique<PreparedReport>();
    report->job = std::move(sheets);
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

void std::default_delete<printing::PreparedReport>::operator()(printing::PreparedReport *report) const
{
    delete report;
}
