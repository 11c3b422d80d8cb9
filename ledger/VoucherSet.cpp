/*
 * Names the three voucher tables and their slot counts, compares texts the way the database
 * compares its text columns, and keeps a batch's vouchers as sorted, disjoint runs of consecutive
 * numbers. VoucherSet::add turns any list of numbers into runs with toRuns and, when sameText
 * finds the batch already in the set, folds them into its entry with mergeRuns; otherwise the
 * batch is appended, so batches keep the order they were first added in. Counts sum the run sizes,
 * and lookups find the batch by sameText and then binary-search its runs, which relies on the runs
 * staying sorted and disjoint.
 */
#include "VoucherSet.h"

#include <algorithm>

namespace ledger {

namespace {

qint64 runTotal(const QVector<Run> &runs)
{
    qint64 total = 0;
    for (const Run &run : runs)
        total += run.size();
    return total;
}

QVector<Run> toRuns(QVector<qint64> numbers)
{
    // Sorting and dropping repeats first lets one pass extend the last run a number at a time: 5,
    // 3, 4, 4, 9 gives the runs 3..5 and 9..9.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QVector<Run> runs;
    for (qint64 n : std::as_const(numbers)) {
        if (!runs.isEmpty() && runs.last().last + 1 == n)
            runs.last().last = n;
        else
            runs.append({n, n});
    }
    return runs;
}

QVector<Run> mergeRuns(QVector<Run> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.first < b.first; });
    QVector<Run> merged;
    for (const Run &run : std::as_const(runs)) {
        // A run that overlaps the last merged one, or starts right after it, joins it: 3..5 and
        // 6..8 become 3..8, so runs that touch never stay apart.
        if (!merged.isEmpty() && run.first <= merged.last().last + 1)
            merged.last().last = std::max(merged.last().last, run.last);
        else
            merged.append(run);
    }
    return merged;
}

} // namespace

QString tableName(Table table)
{
    switch (table) {
    case Table::LoadedPin: return QStringLiteral("LoadedPin");
    case Table::Suppl: return QStringLiteral("LoadedPin_Suppl");
    case Table::Suppl2: return QStringLiteral("LoadedPin_Suppl_2");
    }
    return QStringLiteral("LoadedPin");
}

int slotsOf(Table table)
{
    switch (table) {
    case Table::LoadedPin: return 2;
    case Table::Suppl: return 3;
    case Table::Suppl2: return 4;
    }
    return 2;
}

Table tableNamed(const QString &name)
{
    for (Table table : kTables)
        if (tableName(table).compare(name, Qt::CaseInsensitive) == 0)
            return table;
    return Table::LoadedPin;
}

bool sameText(const QString &a, const QString &b)
{
    // Only the letters A to Z fold; any other character must match exactly.
    const auto fold = [](QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c; };
    return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin(), [&](QChar x, QChar y) {
               return fold(x) == fold(y);
           });
}

bool holdsText(const QStringList &texts, const QString &text)
{
    return std::any_of(texts.cbegin(), texts.cend(), [&](const QString &t) { return sameText(t, text); });
}

qint64 BatchVouchers::count() const
{
    return runTotal(runs);
}

bool BatchVouchers::contains(qint64 number) const
{
    // upper_bound finds the first run that starts after number, so the run before it is the only
    // one that can hold it. With runs 3..5 and 9..9, 7 lands on 9..9, steps back to 3..5 and fails
    // 7 <= 5; 2 has no earlier run and is not held.
    auto it = std::upper_bound(runs.cbegin(), runs.cend(), number,
                               [](qint64 n, const Run &run) { return n < run.first; });
    if (it == runs.cbegin())
        return false;
    --it;
    return number <= it->last;
}

void VoucherSet::add(const QString &network, const QString &batch, QVector<qint64> numbers)
{
    const QVector<Run> runs = toRuns(std::move(numbers));
    if (runs.isEmpty())
        return;
    for (BatchVouchers &entry : m_batches) {
        // The entry keeps the spelling of network and batch that it was first added with.
        if (sameText(entry.network, network) && sameText(entry.batch, batch)) {
            entry.runs = mergeRuns(entry.runs + runs);
            return;
        }
    }
    m_batches.append({network, batch, runs});
}

qint64 VoucherSet::count() const
{
    qint64 total = 0;
    for (const BatchVouchers &batch : m_batches)
        total += batch.count();
    return total;
}

const BatchVouchers *VoucherSet::find(const QString &network, const QString &batch) const
{
    for (const BatchVouchers &entry : m_batches)
        if (sameText(entry.network, network) && sameText(entry.batch, batch))
            return &entry;
    return nullptr;
}

bool VoucherSet::contains(const QString &network, const QString &batch, qint64 number) const
{
    const BatchVouchers *entry = find(network, batch);
    return entry && entry->contains(number);
}

} // namespace ledger
