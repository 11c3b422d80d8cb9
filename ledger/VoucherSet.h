// The words and sets the ledger speaks in: the status words, the three
// voucher tables, and vouchers of batches as runs of consecutive numbers.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace ledger {

inline const QString kUnused = QStringLiteral("Unused");
inline const QString kPrinted = QStringLiteral("Printed");
inline const QString kLatest = QStringLiteral("Latest");
inline const QString kOlder = QStringLiteral("Older");
// The printer and re-printer of a voucher that nobody printed yet.
inline const QString kNil = QStringLiteral("Nil");

// The three voucher tables.
enum class Table { LoadedPin, Suppl, Suppl2 };
inline constexpr Table kTables[] = {Table::LoadedPin, Table::Suppl, Table::Suppl2};
QString tableName(Table table);
int slotsOf(Table table); // vouchers per row: 2, 3 or 4
// The table of a name in any letter case (LoadedPin for an unknown name).
Table tableNamed(const QString &name);

// Whether two texts of the voucher tables (network names, batch
// references, statuses) are one, as the database compares its text
// columns: letters A to Z without regard to case, every other character
// as it is ("B1" and "b1" are one batch, "É1" and "é1" are two).
bool sameText(const QString &a, const QString &b);
// Whether texts holds one that sameText takes for text.
bool holdsText(const QStringList &texts, const QString &text);

// Consecutive voucher numbers first..last.
struct Run {
    qint64 first = 0;
    qint64 last = 0;
    qint64 size() const { return last - first + 1; }
    bool operator==(const Run &o) const { return first == o.first && last == o.last; }
};

// Vouchers of one batch as sorted, disjoint runs.
struct BatchVouchers {
    QString network;
    QString batch;
    QVector<Run> runs;
    qint64 count() const;
    bool contains(qint64 number) const;
};

// Vouchers of one or more batches, batch by batch in the order they print.
class VoucherSet {
public:
    // Adds numbers of a batch (any order, repeats ignored); a batch that
    // sameText takes for one already in the set adds to its entry.
    void add(const QString &network, const QString &batch, QVector<qint64> numbers);
    const QVector<BatchVouchers> &batches() const { return m_batches; }
    qint64 count() const;
    bool isEmpty() const { return count() == 0; }
    // The batch's entry, or nullptr; networks and batch references compare
    // as the database compares them (sameText).
    const BatchVouchers *find(const QString &network, const QString &batch) const;
    bool contains(const QString &network, const QString &batch, qint64 number) const;

private:
    QVector<BatchVouchers> m_batches;
};

} // namespace ledger
