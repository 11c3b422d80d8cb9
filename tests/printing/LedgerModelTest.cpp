// The voucher ledger against a model: random sequences of first-print and
// re-print jobs on mixed paper types, with flushes of printed stock between
// them, each checked voucher by voucher against the truth read from all
// three tables.
#include "LoadJob.h"
#include "LoadWriter.h"
#include "PinFileReader.h"
#include "PrintMarks.h"
#include "PrintVouchers.h"
#include "TestSupport.h"
#include "VoucherJob.h"
#include "VoucherLedger.h"
#include "VoucherSheets.h"

#include <QFile>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <random>

using namespace testing_support;

namespace {

const QString kMtn = QStringLiteral("MTN");

// Writes an MTN PIN file of count records, PINs numbered from first.
QString writePinFile(const TempAppFolder &folder, int count, int first = 1, const QString &name = QStringLiteral("pins.txt"))
{
    const QString path = folder.file(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int i = first; i < first + count; ++i)
        file.write(QByteArray::number(1000000 + i).rightJustified(16, '0')
                   + QByteArray::number(5000000 + i).rightJustified(17, '0') + QByteArray("100").rightJustified(9, '0')
                   + "ZZ\r\n");
    return path;
}

loading::PassResult loadFile(const TempAppFolder &folder, const QString &path, const QString &batch)
{
    auto connection = folder.connect();
    loading::PinFileReader reader;
    QString error;
    EXPECT_TRUE(reader.open(path, &error)) << error.toStdString();
    loading::PassRequest request;
    request.network = kMtn;
    request.batch = batch;
    request.loader = QStringLiteral("Loader");
    request.started = QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9));
    return loading::runLoadPass(*connection, reader, request);
}

// The status of every voucher of the network in each table, read slot by
// slot: table -> number -> status.
QMap<QString, QMap<qint64, QString>> truth(const TempAppFolder &folder)
{
    QMap<QString, QMap<qint64, QString>> out;
    auto connection = folder.connect();
    for (ledger::Table table : ledger::kTables) {
        const int width = ledger::slotsOf(table);
        const auto rows = connection->query(QStringLiteral("SELECT * FROM %1 WHERE tnetwork=?").arg(ledger::tableName(table)),
                                            {kMtn});
        for (const auto &row : rows.rows) {
            for (int slot = 0; slot < width; ++slot) {
                const QString s = ledger::slotSuffix(slot);
                const qint64 number = row.at(rows.columns.indexOf(QStringLiteral("counta") + s)).toLongLong();
                if (number <= 0)
                    continue;
                EXPECT_FALSE(out[ledger::tableName(table)].contains(number)) << "voucher twice in a table";
                out[ledger::tableName(table)][number] = row.at(rows.columns.indexOf(QStringLiteral("pstatus") + s)).toString();
            }
        }
    }
    return out;
}

// The vouchers a job's sheets show, read from the rows the sheets print.
QList<qint64> shownOnSheets(const TempAppFolder &folder, const printing::VoucherJob &job)
{
    auto connection = folder.connect();
    const auto rows = ledger::readSheetRows(*connection, job.selection, 0, int(job.selection.rows.size()));
    const int width = ledger::slotsOf(job.selection.table);
    QList<qint64> shown;
    for (const auto &row : rows.rows) {
        for (int slot = 0; slot < width; ++slot) {
            const QString s = ledger::slotSuffix(slot);
            const qint64 number = row.at(rows.columns.indexOf(QStringLiteral("counta") + s)).toLongLong();
            const QString pin = row.at(rows.columns.indexOf(QStringLiteral("RPin") + s)).toString().trimmed();
            if (number > 0 && !pin.isEmpty())
                shown << number;
        }
    }
    return shown;
}

QList<qint64> numbersOf(const ledger::VoucherSet &vouchers)
{
    QList<qint64> out;
    for (const auto &batch : vouchers.batches())
        for (const auto &run : batch.runs)
            for (qint64 n = run.first; n <= run.last; ++n)
                out << n;
    return out;
}

printing::VoucherJob makeJob(const TempAppFolder &folder, const QString &paper, std::optional<ledger::NumberRange> range)
{
    printing::VoucherJob job;
    job.paperType = paper;
    job.network = kMtn;
    job.printMode = range ? printing::kModeRange : printing::kModeAll;
    if (range) {
        job.from = range->from;
        job.to = range->to;
    }
    job.selection = ledger::selectUnused(*folder.connect(), printing::voucherTable(paper), kMtn, range);
    return job;
}

// Checks the whole state against the model: present holds the vouchers that
// no flush removed, printed those of them that the jobs so far had to print.
void checkState(const TempAppFolder &folder, const QSet<qint64> &present, const QSet<qint64> &printed,
                const std::string &where)
{
    SCOPED_TRACE(where);
    const auto t = truth(folder);
    // The three tables agree voucher by voucher, and hold every voucher.
    for (const QString &table : t.keys()) {
        ASSERT_EQ(t[table].size(), present.size()) << table.toStdString();
        for (auto it = t[table].cbegin(); it != t[table].cend(); ++it) {
            ASSERT_TRUE(present.contains(it.key())) << table.toStdString() << " holds flushed voucher " << it.key();
            const QString expected = printed.contains(it.key()) ? QStringLiteral("Printed") : QStringLiteral("Unused");
            ASSERT_EQ(it.value().toStdString(), expected.toStdString())
                << table.toStdString() << " voucher " << it.key();
        }
    }
    auto connection = folder.connect();
    const qint64 left = present.size() - printed.size();
    EXPECT_EQ(ledger::unprintedCount(*connection, kMtn), left);
    EXPECT_EQ(ledger::printedCount(*connection, kMtn), printed.size());
    EXPECT_EQ(ledger::latestFigures(*connection, kMtn).unused, left);
    EXPECT_EQ(ledger::hasUnused(*connection, kMtn), left > 0);
    EXPECT_EQ(loading::hasUnprintedStock(*connection, kMtn), left > 0);
}

// A range that starts low more often than not, so that the rows whose
// first slot a flush emptied are read by ranges reaching below a row's
// width.
ledger::NumberRange randomRange(std::mt19937 &random, int total)
{
    const qint64 from = random() % 2 == 0 ? 1 + qint64(random() % 4) : 1 + qint64(random() % total);
    const qint64 to = std::min<qint64>(total, from + qint64(random() % 12));
    return {from, to};
}

} // namespace

TEST(LedgerModel, RandomFirstPrintsReprintsAndFlushesOnMixedPaperNeverShowAVoucherTwice)
{
    const QStringList papers = printing::paperTypes();
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        TempAppFolder folder;
        const int total = 40 + int(random() % 21);
        const QString batch = QStringLiteral("B%1").arg(seed);
        ASSERT_EQ(loadFile(folder, writePinFile(folder, total), batch).stored, total);

        // The model's own record, kept from what each job had to do and never
        // from what the ledger selected: a voucher is unprinted, printed, or
        // gone (flushed).
        QSet<qint64> present;
        for (qint64 n = 1; n <= total; ++n)
            present.insert(n);
        QSet<qint64> printed;
        for (int step = 0; step < 16; ++step) {
            const QString paper = papers.at(int(random() % papers.size()));
            const unsigned kind = random() % 8;
            if (kind == 0) {
                // A flush of the batch's printed stock empties their slots.
                auto connection = folder.connect();
                EXPECT_EQ(ledger::flush(*connection, ledger::kPrinted, ledger::FlushScope::batchOf(kMtn, batch)),
                          printed.size());
                present -= printed;
                printed.clear();
                checkState(folder, present, printed, "step " + std::to_string(step) + " printed flush");
                continue;
            }
            if (kind == 1) {
                // A re-print of a range shows exactly its printed vouchers.
                const ledger::NumberRange range = randomRange(random, total);
                printing::VoucherJob job;
                job.selection =
                    ledger::selectPrinted(*folder.connect(), printing::voucherTable(paper), kMtn, batch, range);
                QList<qint64> expected;
                for (qint64 n = range.from; n <= range.to; ++n)
                    if (printed.contains(n))
                        expected << n;
                EXPECT_EQ(shownOnSheets(folder, job), expected)
                    << "re-print " << range.from << "-" << range.to << " on " << paper.toStdString();
                continue;
            }
            std::optional<ledger::NumberRange> range;
            if (kind % 4 != 0) {
                range = randomRange(random, total);
                const qint64 left = present.size() - printed.size();
                // Only what the print window lets through.
                if (!printing::checkQuantity(paper, range->from, range->to, double(left)).accepted)
                    continue;
                bool printedWithin = false;
                for (qint64 n = range->from; n <= range->to; ++n)
                    printedWithin = printedWithin || printed.contains(n);
                EXPECT_EQ(ledger::printedInRange(*folder.connect(), kMtn, range->from, range->to), printedWithin)
                    << range->from << "-" << range->to;
                if (printedWithin)
                    continue;
            }
            // What the job must show, from the model alone: the network holds
            // this one batch, so PRINT ALL shows every voucher of it neither
            // printed nor flushed, and a range those numbered From..To; each
            // once, in number order.
            QList<qint64> expected;
            for (qint64 n = 1; n <= total; ++n)
                if (present.contains(n) && !printed.contains(n) && (!range || (n >= range->from && n <= range->to)))
                    expected << n;
            const printing::VoucherJob job = makeJob(folder, paper, range);
            const QList<qint64> shown = shownOnSheets(folder, job);
            const std::string what = (range ? "range " + std::to_string(range->from) + "-" + std::to_string(range->to)
                                            : std::string("PRINT ALL"))
                                     + " on " + paper.toStdString();
            EXPECT_EQ(shown, expected) << what;
            EXPECT_EQ(numbersOf(job.selection.vouchers), expected) << what << ": the vouchers the job marks";
            for (qint64 n : shown) {
                ASSERT_FALSE(printed.contains(n)) << "voucher " << n << " shown twice on " << paper.toStdString();
                ASSERT_TRUE(present.contains(n)) << "flushed voucher " << n << " shown";
                if (range) {
                    EXPECT_GE(n, range->from);
                    EXPECT_LE(n, range->to);
                }
            }
            if (!job.selection.vouchers.isEmpty())
                printing::WriteJobMarks(*folder.connect(), job, QStringLiteral("op"));
            // The ledger must now hold what the model says was printed.
            for (qint64 n : expected)
                printed.insert(n);
            checkState(folder, present, printed, "step " + std::to_string(step) + " " + what);
        }

        // A closing PRINT ALL on any paper shows every voucher left.
        const QString paper = papers.at(int(random() % papers.size()));
        const printing::VoucherJob last = makeJob(folder, paper, std::nullopt);
        const QList<qint64> shown = shownOnSheets(folder, last);
        EXPECT_EQ(shown.size(), present.size() - printed.size()) << paper.toStdString();
        for (qint64 n : shown)
            ASSERT_FALSE(printed.contains(n));
        const QSet<qint64> unprinted = present - printed;
        QList<qint64> left = QList<qint64>(unprinted.begin(), unprinted.end());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(shown, left) << "closing PRINT ALL on " << paper.toStdString();
        if (!last.selection.vouchers.isEmpty())
            printing::WriteJobMarks(*folder.connect(), last, QStringLiteral("op"));
        for (qint64 n : left)
            printed.insert(n);
        checkState(folder, present, printed, "closing PRINT ALL on " + paper.toStdString());
        EXPECT_EQ(printed, present);

        // A flush of the loaded stock after it leaves nothing to print, and
        // a re-print from 1 still shows each printed voucher once.
        EXPECT_EQ(ledger::flush(*folder.connect(), ledger::kUnused, ledger::FlushScope::batchOf(kMtn, batch)), 0);
        printing::VoucherJob reprint;
        reprint.selection = ledger::selectPrinted(*folder.connect(), printing::voucherTable(paper), kMtn, batch,
                                                  ledger::NumberRange{1, total});
        QList<qint64> all = QList<qint64>(printed.begin(), printed.end());
        std::sort(all.begin(), all.end());
        EXPECT_EQ(shownOnSheets(folder, reprint), all);
    }
}

namespace {

// The network's latest batch as the print window reads it.
class BatchView {
public:
    virtual ~BatchView() = default;
    virtual ledger::Figures figures() const = 0;
    virtual QVariant lowestUnused() const = 0;
    virtual bool printedInRange(qint64 from, qint64 to) const = 0;
};

// The batch as the ledger holds it.
class LedgerView : public BatchView {
public:
    explicit LedgerView(db::Connection &connection) : m_connection(connection) {}
    ledger::Figures figures() const override { return ledger::latestFigures(m_connection, kMtn); }
    QVariant lowestUnused() const override { return ledger::lowestUnused(m_connection, kMtn); }
    bool printedInRange(qint64 from, qint64 to) const override
    {
        return ledger::printedInRange(m_connection, kMtn, from, to);
    }

private:
    db::Connection &m_connection;
};

// Vouchers numbered 1..total, voucher n printed when bit n - 1 of printed is
// set: the batch as the model holds it, without a database.
class ModelView : public BatchView {
public:
    ModelView(int total, quint32 printed) : m_total(total), m_printed(printed) {}

    ledger::Figures figures() const override
    {
        ledger::Figures f;
        f.highest = qint64(m_total);
        f.lowest = qint64(1);
        for (int n = m_total; n >= 1; --n)
            if (isPrinted(n)) {
                f.highestPrinted = qint64(n);
                break;
            }
        f.printed = qPopulationCount(m_printed);
        f.unused = m_total - f.printed;
        return f;
    }
    QVariant lowestUnused() const override
    {
        for (int n = 1; n <= m_total; ++n)
            if (!isPrinted(n))
                return qint64(n);
        return {};
    }
    bool printedInRange(qint64 from, qint64 to) const override { return (m_printed & bitsOf(from, to)) != 0; }

    // The vouchers numbered from..to that the batch holds, as bits.
    quint32 bitsOf(qint64 from, qint64 to) const
    {
        quint32 bits = 0;
        for (qint64 n = std::max<qint64>(1, from); n <= std::min<qint64>(m_total, to); ++n)
            bits |= 1u << (n - 1);
        return bits;
    }
    quint32 unprinted() const { return bitsOf(1, m_total) & ~m_printed; }

private:
    bool isPrinted(int n) const { return (m_printed >> (n - 1)) & 1u; }

    int m_total;
    quint32 m_printed;
};

// The print window as its rules drive it, over one network's latest batch:
// what it proposes on activation, what its boxes make of typed numbers, and
// which jobs Print lets through.
class PrintWindowModel {
public:
    explicit PrintWindowModel(const BatchView &batch) : m_batch(batch) {}

    // A visit of the window: a fresh window starts with its design's boxes;
    // a window activated again keeps its To box.
    void activate(bool fresh)
    {
        if (fresh)
            m_to = QStringLiteral("10");
        const ledger::Figures figures = m_batch.figures();
        m_highest = figures.highest.toDouble();
        m_highestPrinted = figures.highestPrinted.isNull() ? figures.lowest.toDouble() - 1
                                                           : figures.highestPrinted.toDouble();
        m_left = figures.unused;
        const auto lowest = [&] { return m_batch.lowestUnused(); };
        m_from = printing::numberText(printing::proposedFrom(m_highestPrinted, m_highest, m_left, lowest));
        m_allOffered = printing::printAllOffered(m_highestPrinted, lowest);
        if (printing::boxNumber(m_from) > 1)
            m_to = printing::numberText(printing::boxNumber(m_from) + 1);
    }

    double highest() const { return m_highest; }
    bool allOffered() const { return m_allOffered; }

    // The choices after picking the paper (33/page and 52/page tick PRINT
    // ALL), then PRINT ALL ticked by hand, or a range typed into the boxes,
    // or PRINT RANGE ticked over the boxes as the window proposed them.
    printing::PrintChoices choices(const QString &paper, bool tickAll, std::optional<ledger::NumberRange> typed,
                                   bool tickRange = false) const
    {
        printing::PrintChoices c;
        c.paperType = paper;
        c.layoutChosen = true;
        c.all = paper == printing::kPlain33 || paper == printing::kPlain52;
        c.fromText = m_from;
        c.toText = m_to;
        c.left = double(m_left);
        if (tickAll) {
            c.all = true;
            c.range = false;
        } else if (typed) {
            // Typing ticks PRINT RANGE; the boxes clamp what they are given.
            c.all = false;
            c.range = true;
            const double from = std::max<double>(1, double(typed->from));
            double to = double(typed->to);
            if (to <= 1)
                to = from + 1;
            else if (to >= m_highest)
                to = m_highest;
            c.fromText = printing::numberText(from);
            c.toText = printing::numberText(to);
        } else if (tickRange) {
            c.all = false;
            c.range = true;
        }
        return c;
    }

    // Print: what the window makes of the choices, the job's scope or the
    // refusal.
    printing::PrintVerdict check(const printing::PrintChoices &c) const
    {
        return printing::checkPrintChoices(
            c, [&](qint64 from, qint64 to) { return m_batch.printedInRange(from, to); });
    }

private:
    const BatchView &m_batch;
    QString m_from = QStringLiteral("1");
    QString m_to = QStringLiteral("10");
    double m_highest = 0;
    double m_highestPrinted = 0;
    qint64 m_left = 0;
    bool m_allOffered = true;
};

// The job the window hands over for the choices, read from the ledger, or
// nothing when it refuses them or finds no voucher in their scope.
std::optional<printing::VoucherJob> printJob(db::Connection &connection, const PrintWindowModel &window,
                                             const printing::PrintChoices &c)
{
    const printing::PrintVerdict verdict = window.check(c);
    if (!verdict.accepted())
        return std::nullopt;
    printing::VoucherJob job;
    job.paperType = c.paperType;
    job.network = kMtn;
    job.printMode = verdict.scope ? printing::kModeRange : printing::kModeAll;
    job.selection = ledger::selectUnused(connection, printing::voucherTable(c.paperType), kMtn, verdict.scope);
    if (job.selection.vouchers.isEmpty())
        return std::nullopt;
    return job;
}

// Whether the model's batch of total vouchers, with those of printed out,
// can be finished on paper alone: some run of visits of the window (each
// fresh) prints every voucher left through what it lets through on that
// paper, no voucher twice. Each visit may take PRINT ALL where the paper
// ticks it or where it is offered, PRINT RANGE over the proposed boxes, or
// any range typed; a job prints the unprinted vouchers of its scope (older
// batches of the network hold none). known keeps the states decided for the
// paper.
bool finishableOn(const QString &paper, int total, quint32 printed, QHash<quint32, bool> &known)
{
    const ModelView batch(total, printed);
    const quint32 left = batch.unprinted();
    if (left == 0)
        return true;
    const auto it = known.constFind(printed);
    if (it != known.cend())
        return *it;

    PrintWindowModel window(batch);
    window.activate(true);
    // The biggest jobs are tried first, so that a batch that can be finished
    // is mostly found so at once: PRINT ALL, the proposal, then the typed
    // ranges from the longest.
    QVector<printing::PrintChoices> moves;
    moves << window.choices(paper, false, std::nullopt);
    if (window.allOffered())
        moves << window.choices(paper, true, std::nullopt);
    moves << window.choices(paper, false, std::nullopt, true);
    for (qint64 length = total; length >= 1; --length)
        for (qint64 from = 1; from + length - 1 <= total; ++from)
            moves << window.choices(paper, false, ledger::NumberRange{from, from + length - 1});

    bool finishable = false;
    QSet<quint32> tried;
    for (const printing::PrintChoices &c : std::as_const(moves)) {
        const printing::PrintVerdict verdict = window.check(c);
        if (!verdict.accepted())
            continue;
        if (verdict.scope && batch.printedInRange(verdict.scope->from, verdict.scope->to)) {
            ADD_FAILURE() << "a range over printed vouchers goes through on " << paper.toStdString();
            continue;
        }
        const quint32 job = verdict.scope ? left & batch.bitsOf(verdict.scope->from, verdict.scope->to) : left;
        if (job == 0 || tried.contains(job))
            continue;
        tried.insert(job);
        if (finishableOn(paper, total, printed | job, known)) {
            finishable = true;
            break;
        }
    }
    known.insert(printed, finishable);
    return finishable;
}

std::optional<qint64> numberOf(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

} // namespace

TEST(PrintWindowModel, OutOfOrderRangesThroughTheWindowsRulesLeaveNoVoucherStranded)
{
    const QStringList papers = printing::paperTypes();
    // One database for every run: each run loads a batch of its own and
    // makes the one before it older, as a new load does.
    TempAppFolder folder;
    const db::ConnectionPtr connection = folder.connect();
    const LedgerView ledgerView(*connection);
    PrintWindowModel window(ledgerView);
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const int total = 6 + int(random() % 9);
        {
            db::Transaction transaction(*connection);
            ledger::markOlder(*connection, kMtn);
            transaction.commit();
        }
        insertVoucherBatch(folder, kMtn, QStringLiteral("S%1").arg(seed), 1, total);
        QSet<qint64> printed;
        quint32 printedBits = 0;
        QStringList story;
        // Per paper type, the states found to be finishable on it alone.
        QHash<QString, QHash<quint32, bool>> known;
        // From every state reached, the rest of the batch can be printed on
        // each paper type on its own: the types that tick PRINT ALL
        // themselves must not hide a batch stuck on another. The model's
        // batch is the ledger's as the window reads it.
        auto everyPaperFinishes = [&] {
            const ModelView model(total, printedBits);
            const ledger::Figures expected = model.figures();
            const ledger::Figures actual = ledgerView.figures();
            ASSERT_EQ(numberOf(actual.highest), numberOf(expected.highest));
            ASSERT_EQ(numberOf(actual.lowest), numberOf(expected.lowest));
            ASSERT_EQ(numberOf(actual.highestPrinted), numberOf(expected.highestPrinted));
            ASSERT_EQ(actual.unused, expected.unused);
            ASSERT_EQ(actual.printed, expected.printed);
            ASSERT_EQ(numberOf(ledgerView.lowestUnused()), numberOf(model.lowestUnused()));
            for (const QString &paper : papers)
                ASSERT_TRUE(finishableOn(paper, total, printedBits, known[paper]))
                    << "on " << paper.toStdString() << " alone the vouchers left cannot all be printed after: "
                    << (story.isEmpty() ? QStringLiteral("nothing") : story.join(QStringLiteral("; "))).toStdString();
        };
        auto run = [&](const printing::VoucherJob &job) {
            const QList<qint64> shown = numbersOf(job.selection.vouchers);
            story << QStringLiteral("%1 %2-%3 on %4")
                         .arg(job.printMode)
                         .arg(shown.first())
                         .arg(shown.last())
                         .arg(job.paperType);
            for (qint64 n : shown) {
                ASSERT_FALSE(printed.contains(n)) << "voucher " << n << " printed twice: "
                                                  << story.join(QStringLiteral("; ")).toStdString();
                printed.insert(n);
                printedBits |= 1u << (n - 1);
            }
            printing::WriteJobMarks(*connection, job, QStringLiteral("op"));
        };

        ASSERT_NO_FATAL_FAILURE(everyPaperFinishes());
        // Short ranges out of number order, pairs mostly, as the window lets
        // them through.
        for (int step = 0; step < 6; ++step) {
            window.activate(random() % 2 == 0);
            const QString paper = papers.at(int(random() % papers.size()));
            const qint64 from = 1 + qint64(random() % total);
            const ledger::NumberRange typed{from, from + (random() % 4 == 0 ? qint64(random() % 4) : 1)};
            if (const auto job = printJob(*connection, window, window.choices(paper, false, typed))) {
                ASSERT_NO_FATAL_FAILURE(run(*job));
                ASSERT_NO_FATAL_FAILURE(everyPaperFinishes());
            }
        }

        // Then whatever the window allows, until nothing is left.
        while (printed.size() < total) {
            window.activate(true);
            struct Candidate {
                QString paper;
                bool all;
                std::optional<ledger::NumberRange> typed;
            };
            // PRINT ALL where the window offers it (ticked by hand, or by the
            // 33/page and 52/page choices), and every range on every paper,
            // each in a random order; the first job the window lets through
            // prints.
            QVector<Candidate> all;
            QVector<Candidate> ranges;
            for (const QString &paper : papers) {
                if (paper == printing::kPlain33 || paper == printing::kPlain52)
                    all.append({paper, false, std::nullopt});
                if (window.allOffered())
                    all.append({paper, true, std::nullopt});
                for (qint64 from = 1; from <= total; ++from)
                    for (qint64 to = from; to <= total; ++to)
                        ranges.append({paper, false, ledger::NumberRange{from, to}});
            }
            std::shuffle(all.begin(), all.end(), random);
            std::shuffle(ranges.begin(), ranges.end(), random);
            QVector<Candidate> candidates = random() % 2 == 0 ? all + ranges : ranges + all;
            std::optional<printing::VoucherJob> job;
            for (const Candidate &c : candidates)
                if ((job = printJob(*connection, window, window.choices(c.paper, c.all, c.typed))))
                    break;
            ASSERT_TRUE(job) << "no job prints the vouchers left after: "
                             << story.join(QStringLiteral("; ")).toStdString();
            ASSERT_NO_FATAL_FAILURE(run(*job));
            ASSERT_NO_FATAL_FAILURE(everyPaperFinishes());
        }
        EXPECT_EQ(ledger::latestFigures(*connection, kMtn).printed, total);
        EXPECT_EQ(ledger::unprintedCountOfAllLoads(*connection, kMtn), 0);
    }
}
