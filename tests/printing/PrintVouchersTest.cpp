// The rules of the print job without a window: box numbers, the quantity
// rules, the voucher statements, the printed-range check and the counts.
#include "PrintVouchers.h"
#include "TestSupport.h"
#include "VoucherJob.h"
#include "VoucherLedger.h"
#include "VoucherNumbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace testing_support;

namespace print_fixture {

// Stores vouchers first..last of a batch as a load does.
void insertBatch(const TempAppFolder &folder, const QString &network, const QString &batch, int first, int last,
                 const QString &lstatus)
{
    // The load status is handed on unchanged; the fixture below tags one MTN batch "Older" and one
    // "Latest", and the figure and printed-range tests depend on which batch carries "Latest".
    testing_support::insertVoucherBatch(folder, network, batch, first, last, lstatus);
}

// Marks the vouchers of the batch numbered at most upTo printed, slot by
// slot in all three tables, as the output dialog does.
void markPrinted(const TempAppFolder &folder, const QString &batch, int upTo)
{
    // The three tables hold 2, 3 and 4 vouchers per row, so every slot column of every table is
    // updated and all paper types then see the same vouchers as printed.
    const struct {
        const char *table;
        int perRow;
    } tables[] = {{"LoadedPin", 2}, {"LoadedPin_Suppl", 3}, {"LoadedPin_Suppl_2", 4}};
    for (const auto &t : tables) {
        for (int slot = 0; slot < t.perRow; ++slot) {
            // Slot 0 uses the bare columns (counta, pstatus) and slot k adds its number, so a
            // LoadedPin row is marked through counta/pstatus and counta1/pstatus1.
            const QString s = slot == 0 ? QString() : QString::number(slot);
            // A printedby column is written only for slots 0 and 1; slots 2 and 3 get their
            // pstatus alone.
            const QString printer = slot < 2 ? QStringLiteral(", printedby%1='op'").arg(s) : QString();
            // Batch and upTo are bound as parameters, and the countaN>0 condition leaves slots
            // holding no voucher untouched; for B7 with upTo 4, LoadedPin rows (1,2) and (3,4) are
            // marked in both slots and (5,6) not at all.
            folder.exec(QStringLiteral("UPDATE %1 SET pstatus%2='Printed'%3 WHERE indexrt=? AND counta%2<=?"
                                       " AND counta%2>0")
                            .arg(QLatin1String(t.table), s, printer),
                        {batch, upTo});
        }
    }
}

// A fingerprint of every voucher table, to show that nothing changed.
QString snapshot(const TempAppFolder &folder)
{
    QString all;
    auto connection = folder.connect();
    for (const QString &table :
         {QStringLiteral("LoadedPin"), QStringLiteral("LoadedPin_Suppl"), QStringLiteral("LoadedPin_Suppl_2")}) {
        // Ordering by rowid fixes the row order, so two snapshots of unchanged tables give equal
        // strings.
        const auto result = connection->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        for (const auto &row : result.rows)
            for (const auto &value : row)
                all += value.toString() + QLatin1Char('|');
        // The newline closes each table, so a row that moves from one table to the next still
        // changes the fingerprint.
        all += QLatin1Char('\n');
    }
    return all;
}

} // namespace print_fixture

using namespace print_fixture;
using namespace printing;

// Spaces anywhere are skipped (" 1 2 " gives 12) and reading stops at the first character that
// cannot continue the number ("20 or 1=1" gives 20), while empty or non-numeric text gives 0.
TEST(BoxNumbers, ReadTheNumberTheTextBeginsWith)
{
    const struct {
        const char *text;
        double value;
    } cases[] = {
        {"", 0},          {"abc", 0},    {"12", 12},        {" 1 2 ", 12}, {"20 or 1=1", 20}, {"5'", 5},
        {"'", 0},         {"-5", -5},    {"2.5", 2.5},      {"1e3", 1000}, {"7abc", 7},       {"+4", 4},
        {"1e999", 1},     {".5", 0.5},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(boxNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    // A 30-digit text becomes the nearest double instead of failing.
    EXPECT_DOUBLE_EQ(boxNumber(QStringLiteral("123456789012345678901234567890")), 1.2345678901234568e29);
}

// Whole values are written with no exponent and no decimal point, so 1e20 comes out as 21 digits,
// and NaN comes out as "0".
TEST(BoxNumbers, WriteWholeNumbersAsPlainDigits)
{
    EXPECT_EQ(numberText(0), QStringLiteral("0"));
    EXPECT_EQ(numberText(22), QStringLiteral("22"));
    EXPECT_EQ(numberText(-10), QStringLiteral("-10"));
    EXPECT_EQ(numberText(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(numberText(1e20), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(numberText(std::nan("")), QStringLiteral("0"));
}

// Unlike boxNumber, only an optional sign and digits with outer spaces trimmed are taken: an inner
// space, a fraction, an exponent, any trailing text or a value beyond qint64 give nullopt.
TEST(BoxNumbers, ARangeBoxMustHoldAWholeNumber)
{
    const struct {
        const char *text;
        std::optional<qint64> value;
    } cases[] = {
        {"25", 25},
        {" 25 ", 25},
        {"-3", -3},
        {"+7", 7},
        {"123456789012345678", 123456789012345678LL},
        {"20 or 1=1", std::nullopt},
        {"5'", std::nullopt},
        {"'", std::nullopt},
        {"", std::nullopt},
        {"2.5", std::nullopt},
        {"1e3", std::nullopt},
        {"abc", std::nullopt},
        {"123456789012345678901234567890", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wholeNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

// The quantity is to - from + 1: p10 21..25 is 5 with 80 left, so it is refused and rounded up to
// 6; on 52/page 1..5 rounds up to the next multiple of four, 8, and on 33/page 1..4 rounds up to
// 6; a quantity at or above the vouchers left lifts the unit rule (p10 99..99 with 1 left passes,
// p10 95..99 with 6 left does not).
TEST(QuantityRules, RefuseOrAcceptByPaperType)
{
    const QString p10 = QStringLiteral("Plain Paper (10/page)");
    const QString p20 = QStringLiteral("Plain Paper (20/page)");
    const QString p40 = QStringLiteral("Plain Paper (40/page)");
    const QString c10 = QStringLiteral("Customized Paper (10/page)");
    const QString c20 = QStringLiteral("Customized Paper (20/page)");
    const QString c40 = QStringLiteral("Customized Paper (40/page)");
    const QString invalid = QStringLiteral("Invalid input! Increase value.");
    const auto pairs = [](int n) {
        return QStringLiteral("Vouchers can only be printed in units of (2) to avoid paper wastage! "
                              "Increase value by 1 to make %1 vouchers.")
            .arg(n);
    };
    const auto fours = [](int n) {
        return QStringLiteral("The 52 Pages option only allow vouchers to be printed in units of four (4)! "
                              "Increase value to make it %1 vouchers.")
            .arg(n);
    };
    const auto threes = [](int n) {
        return QStringLiteral("The 33 Pages option only allows vouchers to be printed in units of (3)! "
                              "Increase value to make %1 vouchers.")
            .arg(n);
    };
    const struct {
        QString paper;
        qint64 from, to;
        double left;
        QString message; // empty: accepted
    } cases[] = {
        // Units of two on every paper but 33/page and 52/page.
        {p10, 21, 25, 80, pairs(6)},
        {p20, 1, 1, 100, pairs(2)},
        {p40, 1, 9, 100, pairs(10)},
        {c10, 3, 5, 50, pairs(4)},
        {c20, 1, 3, 50, pairs(4)},
        {c40, 1, 7, 50, pairs(8)},
        {p10, 21, 22, 80, {}},
        {c40, 1, 40, 100, {}},
        // The end of a batch: an odd quantity equal to the vouchers left.
        {p10, 99, 99, 1, {}},
        {p20, 95, 99, 5, {}},
        {p10, 95, 99, 6, pairs(6)},
        // 52/page: units of four unless the quantity reaches the vouchers left.
        {kPlain52, 1, 5, 40, fours(8)},
        {kPlain52, 1, 6, 40, fours(8)},
        {kPlain52, 1, 7, 40, fours(8)},
        {kPlain52, 1, 8, 40, {}},
        {kPlain52, 1, 5, 3, {}},
        {kPlain52, 1, 7, 7, {}},
        {kPlain52, 1, 3, 1, {}},
        // 33/page: units of three, and no pairs rule.
        {kPlain33, 1, 4, 100, threes(6)},
        {kPlain33, 1, 5, 100, threes(6)},
        {kPlain33, 1, 3, 100, {}},
        {kPlain33, 1, 2, 2, {}},
        // From above To, on every paper.
        {p10, 30, 29, 100, invalid},
        {kPlain33, 5, 1, 100, invalid},
        {kPlain52, 5, 1, 100, invalid},
    };
    for (const auto &c : cases) {
        const auto verdict = checkQuantity(c.paper, c.from, c.to, c.left);
        // A verdict is accepted exactly when its message is empty.
        EXPECT_EQ(verdict.accepted, c.message.isEmpty()) << c.paper.toStdString() << ' ' << c.from << ".." << c.to;
        EXPECT_EQ(verdict.message, c.message) << c.paper.toStdString() << ' ' << c.from << ".." << c.to;
    }
}

TEST(Captions, NetworkAndQuantity)
{
    // The caption puts the network code and the quantity text around a fixed price.
    EXPECT_EQ(reportCaption(QStringLiteral("ETISALAT"), QStringLiteral("100")),
              QStringLiteral("ETISALAT Vouchers @ N100.00 - 100 units."));
    // ETISALAT is shown under another name, while GLO is shown as it stands.
    EXPECT_EQ(shownNetwork(QStringLiteral("ETISALAT")), QStringLiteral("9MOBILE"));
    EXPECT_EQ(shownNetwork(QStringLiteral("GLO")), QStringLiteral("GLO"));
}

class VoucherQueries : public ::testing::Test {
protected:
    // Both MTN batches are loaded before B7 is marked, so OLD keeps all four vouchers unused.
    void SetUp() override
    {
        // MTN: an older batch with 1..4 unused, the latest batch 1..9 with
        // 1..4 printed; AIRTEL 1..6 unused.
        insertBatch(folder, QStringLiteral("MTN"), QStringLiteral("OLD"), 1, 4, QStringLiteral("Older"));
        insertBatch(folder, QStringLiteral("MTN"), QStringLiteral("B7"), 1, 9, QStringLiteral("Latest"));
        // B7 1..4 is marked in all three tables, so the printed state is the same whichever table
        // a paper type reads.
        markPrinted(folder, QStringLiteral("B7"), 4);
        insertBatch(folder, QStringLiteral("AIRTEL"), QStringLiteral("A1"), 1, 6, QStringLiteral("Latest"));
        // The connection is opened after the data is in place and is shared by the fixture's
        // tests.
        connection = folder.connect();
    }
    TempAppFolder folder;
    db::ConnectionPtr connection;
};

// The voucher list is the same on every paper, because it is the unprinted vouchers themselves;
// only the row count changes, with the number of slots per row in each table.
TEST_F(VoucherQueries, SelectionForEachPaperTypeAndScope)
{
    const QString mtn = QStringLiteral("MTN");
    // OLD 1..4 is older but unprinted; B7 has 1..4 printed and 5..9 left.
    const QStringList all = {QStringLiteral("OLD:1"), QStringLiteral("OLD:2"), QStringLiteral("OLD:3"),
                             QStringLiteral("OLD:4"), QStringLiteral("B7:5"),  QStringLiteral("B7:6"),
                             QStringLiteral("B7:7"),  QStringLiteral("B7:8"),  QStringLiteral("B7:9")};
    const QStringList range = {QStringLiteral("B7:6"), QStringLiteral("B7:7")};
    const struct {
        QString paper;
        ledger::Table table;
        int allRows, rangeRows;
    } cases[] = {
        // OLD (1,2),(3,4); B7 (5,6),(7,8),(9): 6..7 reads (5,6) and (7,8).
        {QStringLiteral("Plain Paper (10/page)"), ledger::Table::LoadedPin, 5, 2},
        {QStringLiteral("Plain Paper (20/page)"), ledger::Table::LoadedPin, 5, 2},
        // OLD (1,2,3),(4); B7 (4,5,6),(7,8,9), its first row half printed.
        {kPlain33, ledger::Table::Suppl, 4, 2},
        {QStringLiteral("Plain Paper (40/page)"), ledger::Table::LoadedPin, 5, 2},
        // OLD (1..4); B7 (5..8),(9).
        {kPlain52, ledger::Table::Suppl2, 3, 1},
        {QStringLiteral("Customized Paper (10/page)"), ledger::Table::LoadedPin, 5, 2},
        {QStringLiteral("Customized Paper (20/page)"), ledger::Table::LoadedPin, 5, 2},
        {QStringLiteral("Customized Paper (40/page)"), ledger::Table::LoadedPin, 5, 2},
    };
    // Equal counts and membership of each case together show that every paper type is covered
    // exactly once.
    ASSERT_EQ(std::size(cases), size_t(paperTypes().size()));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.paper.toStdString());
        ASSERT_TRUE(paperTypes().contains(c.paper));
        EXPECT_EQ(voucherTable(c.paper), c.table);
        const auto everything = ledger::selectUnused(*connection, c.table, mtn);
        EXPECT_EQ(voucherList(everything.vouchers), all);
        EXPECT_EQ(everything.rows.size(), c.allRows);
        // The range keeps every row holding a voucher in 6..7, even when other slots of that row
        // are printed or fall outside the range.
        const auto some = ledger::selectUnused(*connection, c.table, mtn, ledger::NumberRange{6, 7});
        EXPECT_EQ(voucherList(some.vouchers), range);
        EXPECT_EQ(some.rows.size(), c.rangeRows);
    }
}

TEST_F(VoucherQueries, ARangeTakesExactlyTheUnprintedVouchersInIt)
{
    // 4..5: B7's 4 is printed and its 5 is not; OLD's 4 is not.
    const auto selection =
        ledger::selectUnused(*connection, ledger::Table::LoadedPin, QStringLiteral("MTN"), ledger::NumberRange{4, 5});
    EXPECT_EQ(voucherList(selection.vouchers), (QStringList{QStringLiteral("OLD:4"), QStringLiteral("B7:5")}));
    ASSERT_EQ(selection.rows.size(), 2);
    // Bit 0 of shown marks a row's first slot and bit 1 its second: in OLD's (3,4) only 4 lies in
    // 4..5, giving 0b10.
    EXPECT_EQ(selection.rows.at(0).shown, 0b10); // OLD (3,4): its second slot
    EXPECT_EQ(selection.rows.at(1).shown, 0b01); // B7 (5,6): its first slot
}

TEST_F(VoucherQueries, HostileNetworkTextMatchesNothing)
{
    // The quotes stay part of the network text, so it names no network, and every query below
    // finds nothing instead of matching every row.
    const QString hostile = QStringLiteral("MTN' OR '1'='1");
    EXPECT_TRUE(ledger::selectUnused(*connection, ledger::Table::LoadedPin, hostile).vouchers.isEmpty());
    EXPECT_TRUE(ledger::selectUnused(*connection, ledger::Table::LoadedPin, hostile, ledger::NumberRange{1, 100})
                    .vouchers.isEmpty());
    EXPECT_FALSE(ledger::printedInRange(*connection, hostile, 1, 100));
    EXPECT_FALSE(ledger::networkHasVouchers(*connection, hostile));
}

// The range is true when any voucher of from..to in the latest batch is printed; network codes are
// compared without regard to case.
TEST_F(VoucherQueries, PrintedRangeCheckFindsAnyPrintedVoucherOfTheLatestBatch)
{
    const struct {
        QString network;
        qint64 from, to;
        bool printed;
    } cases[] = {
        {QStringLiteral("MTN"), 1, 2, true},
        {QStringLiteral("MTN"), 1, 100, true},
        {QStringLiteral("MTN"), 3, 4, true},
        {QStringLiteral("MTN"), 2, 3, true},  // one voucher of each of two rows
        {QStringLiteral("MTN"), 4, 5, true},  // the second voucher of a row only
        {QStringLiteral("MTN"), 5, 9, false},
        {QStringLiteral("mtn"), 1, 2, true},  // codes compare without regard to case
        {QStringLiteral("AIRTEL"), 1, 6, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ledger::printedInRange(*connection, c.network, c.from, c.to), c.printed)
            << c.network.toStdString() << ' ' << c.from << ".." << c.to;

    // Printed vouchers of an older batch do not count.
    markPrinted(folder, QStringLiteral("OLD"), 4);
    // With B7's LoadedPin slots back to Unused and OLD fully marked, MTN 1..4 must read as not
    // printed, since OLD is not the latest batch.
    folder.exec(QStringLiteral("UPDATE LoadedPin SET pstatus='Unused', pstatus1='Unused' WHERE indexrt='B7'"));
    EXPECT_FALSE(ledger::printedInRange(*connection, QStringLiteral("MTN"), 1, 4));
}

TEST_F(VoucherQueries, FiguresOfTheLatestBatch)
{
    EXPECT_TRUE(ledger::networkHasVouchers(*connection, QStringLiteral("MTN")));
    EXPECT_FALSE(ledger::networkHasVouchers(*connection, QStringLiteral("GLO")));

    // The figures come from B7 alone: highest 9, highestPrinted 4, unused 5, with OLD's four
    // unused vouchers left out.
    const auto mtn = ledger::latestFigures(*connection, QStringLiteral("MTN"));
    EXPECT_EQ(mtn.highest.toInt(), 9);
    EXPECT_EQ(mtn.lowest.toInt(), 1);
    EXPECT_EQ(mtn.highestPrinted.toInt(), 4);
    // lowestUnused gives 5 from B7, even though OLD still holds unused 1..4.
    EXPECT_EQ(ledger::lowestUnused(*connection, QStringLiteral("MTN")).toInt(), 5);
    EXPECT_EQ(mtn.unused, 5);
    EXPECT_EQ(mtn.printed, 4);

    const auto airtel = ledger::latestFigures(*connection, QStringLiteral("AIRTEL"));
    EXPECT_TRUE(airtel.highestPrinted.isNull());
    EXPECT_EQ(airtel.highest.toInt(), 6);
    EXPECT_EQ(airtel.unused, 6);
    // A network with nothing loaded gives a null highest and zero unused.
    const auto glo = ledger::latestFigures(*connection, QStringLiteral("GLO"));
    EXPECT_TRUE(glo.highest.isNull());
    EXPECT_EQ(glo.unused, 0);
}

// The proposal is highestPrinted + 1 unless the highest printed has reached the highest while
// vouchers are still left, in which case the lowest unused voucher is taken: 72 of 72 with 1 left
// gives 71.
TEST(RangeProposal, NextAfterTheHighestPrintedOrTheLowestLeft)
{
    const struct {
        double highestPrinted, highest;
        qint64 left;
        QVariant lowestUnused;
        double from;
    } cases[] = {
        {0, 100, 100, 1, 1},        // nothing printed
        {20, 100, 80, 21, 21},      // printed in order
        {100, 100, 0, QVariant(), 101}, // all printed: the all-printed message follows
        {70, 72, 2, 71, 71},        // the last two left
        {72, 72, 1, 71, 71},        // 71 left behind a printed 72
        {100, 100, 20, 11, 11},     // printed out of order: 11..30 left
    };
    // The lowest unused value is passed as a callable, not as a value.
    for (const auto &c : cases)
        EXPECT_EQ(proposedFrom(c.highestPrinted, c.highest, c.left, [&] { return c.lowestUnused; }), c.from)
            << c.highestPrinted;
}
