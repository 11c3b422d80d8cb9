/*
 * Serves a query result held in memory as a row source, read in place or kept as its own copy, and
 * turns a report or database failure into its text.
 */
#include "RowSource.h"

#include "ReportDesign.h"

#include <algorithm>

namespace report {

RowSource::~RowSource() = default;

ResultRows::ResultRows(const db::Connection::Result &result) : m_result(result) {}

ResultRows::ResultRows(db::Connection::Result &&result)
    : m_owned(std::make_shared<const db::Connection::Result>(std::move(result))), m_result(*m_owned)
{
}

QStringList ResultRows::columns() const
{
    return m_result.columns;
}

int ResultRows::rowCount() const
{
    return int(m_result.rows.size());
}

QVector<QVariantList> ResultRows::rows(int first, int count) const
{
    const int from = std::clamp(first, 0, rowCount());
    // Both ends are clamped into 0..rowCount(): with 10 rows, rows(8, 5) returns rows 8 and 9, and
    // a negative count returns none.
    const int to = std::clamp(first + std::max(0, count), from, rowCount());
    return m_result.rows.mid(from, to - from);
}

QString describeFailure(const std::exception &e)
{
    if (const auto *report = dynamic_cast<const ReportError *>(&e))
        return report->description();
    if (const auto *database = dynamic_cast<const db::DbError *>(&e))
        return database->description();
    return QString::fromUtf8(e.what());
}

} // namespace report
