#include "VoucherJob.h"

#include "AppDb.h"
#include "FrmOut.h"
#include "PreparedReport.h"
#include "PrintMarks.h"
#include "ReportConnection.h"
#include "ReportRenderer.h"
#include "VoucherReports.h"
#include "WindowHelpers.h"

#include <QHash>

#include <algorithm>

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

db::Connection::Result readSheetRows(db::Connection &connection, const ledger::Selection &selection, int first,
                                     int count)
{
    db::Connection::Result result;
    const int end = std::min<int>(selection.rows.size(), first + std::max(0, count));
    const int slotCount = ledger::slotsOf(selection.table);
    // Where each slot's columns stand, found once per read.
    struct SlotColumns {
        QVector<int> blank; // indexno, ldate, ltime, denom, loadby, pstatus
        QVector<int> space; // RPin, serial
        int number = -1;    // counta
    };
    QVector<SlotColumns> slotColumns;
    // The statement's bound values are limited: rows are read in chunks.
    constexpr int kChunk = 400;
    for (int chunk = first; chunk < end; chunk += kChunk) {
        const int n = std::min(kChunk, end - chunk);
        QString marks;
        db::Params ids;
        for (int i = 0; i < n; ++i) {
            marks += i ? QStringLiteral(",?") : QStringLiteral("?");
            ids << selection.rows.at(chunk + i).rowid;
        }
        db::Connection::Result part = connection.query(
            QStringLiteral("SELECT rowid AS sheet_row, * FROM %1 WHERE rowid IN (%2)")
                .arg(ledger::tableName(selection.table), marks),
            ids);
        if (result.columns.isEmpty()) {
            result.columns = part.columns;
            auto column = [&](const QString &name) {
                for (int c = 0; c < part.columns.size(); ++c)
                    if (part.columns.at(c).compare(name, Qt::CaseInsensitive) == 0)
                        return c;
                return -1;
            };
            for (int slot = 0; slot < slotCount; ++slot) {
                const QString s = ledger::slotSuffix(slot);
                SlotColumns c;
                for (const char *field : {"indexno", "ldate", "ltime", "denom", "loadby", "pstatus"})
                    if (const int i = column(QLatin1String(field) + s); i >= 0)
                        c.blank << i;
                for (const char *field : {"RPin", "serial"})
                    if (const int i = column(QLatin1String(field) + s); i >= 0)
                        c.space << i;
                c.number = column(QStringLiteral("counta") + s);
                slotColumns << c;
            }
        }
        QHash<qint64, int> byId;
        byId.reserve(part.rows.size());
        for (int r = 0; r < part.rows.size(); ++r)
            byId.insert(part.rows.at(r).at(0).toLongLong(), r);
        for (int i = 0; i < n; ++i) {
            const ledger::SheetRow &wanted = selection.rows.at(chunk + i);
            const auto found = byId.constFind(wanted.rowid);
            if (found == byId.constEnd())
                throw db::DbError(QStringLiteral("A voucher row of the job is no longer in %1.")
                                      .arg(ledger::tableName(selection.table)));
            QVariantList row = std::move(part.rows[*found]);
            for (int slot = 0; slot < slotCount; ++slot) {
                if (wanted.shown & (1u << slot))
                    continue;
                const SlotColumns &c = slotColumns.at(slot);
                for (int column : c.blank)
                    row[column] = QVariant();
                for (int column : c.space)
                    row[column] = QStringLiteral(" ");
                if (c.number >= 0)
                    row[c.number] = qint64(0);
            }
            result.rows.push_back(std::move(row));
        }
    }
    return result;
}

SheetRows::SheetRows(db::ConnectionPtr connection, std::shared_ptr<const ledger::Selection> selection)
    : m_connection(std::move(connection)), m_selection(std::move(selection))
{
    m_columns = m_connection
                    ->query(QStringLiteral("SELECT rowid AS sheet_row, * FROM %1 LIMIT 0")
                                .arg(ledger::tableName(m_selection->table)))
                    .columns;
}

QStringList SheetRows::columns() const
{
    return m_columns;
}

int SheetRows::rowCount() const
{
    return int(m_selection->rows.size());
}

QVector<QVariantList> SheetRows::rows(int first, int count) const
{
    return readSheetRows(*m_connection, *m_selection, first, count).rows;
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
    auto report = std::make_unique<PreparedReport>();
    try {
        db::ConnectionPtr connection = app::AppConnection();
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

void std::default_delete<printing::PreparedReport>::operator()(printing::PreparedReport *report) const
{
    delete report;
}
