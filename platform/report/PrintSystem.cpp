#include "PrintSystem.h"

#include <QPrinter>

#include <cups/cups.h>

namespace report {

namespace {

// Printers on this system are queues of the CUPS server. Qt's print engine
// submits the painted job through libcups when its painter ends, on the
// same thread, and does not look at the answer; libcups keeps the answer to
// the last request of each thread, which is that submission's.
class CupsPrintSystem : public PrintSystem {
public:
    QString refusal(const QPrinter &printer) override
    {
        // Sheets written to a file reach no queue.
        if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
            return {};
        // Without a printer name the engine drops the job without a request.
        if (printer.printerName().isEmpty())
            return QStringLiteral("No printer was chosen.");
        const ipp_status_t answer = cupsLastError();
        // Every status below the redirections is a success.
        if (answer < IPP_STATUS_REDIRECTION_OTHER_SITE)
            return {};
        QString reason = QString::fromUtf8(cupsLastErrorString());
        const QString status = QString::fromLatin1(ippErrorString(answer));
        if (reason.isEmpty())
            reason = status;
        else if (!reason.contains(status))
            reason += QStringLiteral(" (%1)").arg(status);
        return QStringLiteral("The printer '%1' did not accept the job: %2").arg(printer.printerName(), reason);
    }
};

CupsPrintSystem g_real;
PrintSystem *g_current = nullptr;

} // namespace

PrintSystem &printSystem()
{
    return g_current ? *g_current : g_real;
}

void setPrintSystem(PrintSystem *system)
{
    g_current = system;
}

} // namespace report
