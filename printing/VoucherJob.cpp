// First version: holds the job and hands it to the test hook; the output
// dialog and the sheets come with the report layer.
#include "VoucherJob.h"

namespace printing {

class PreparedReport {
public:
    VoucherJob job;
};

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

std::unique_ptr<PreparedReport> PrepareJob(const VoucherJob &job, QString *)
{
    auto report = std::make_unique<PreparedReport>();
    report->job = job;
    return report;
}

void ShowOutput(std::unique_ptr<PreparedReport> report, QWidget *)
{
    if (g_hook && report)
        g_hook(report->job);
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
