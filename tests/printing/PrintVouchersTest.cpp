// The rules of the print job without a window: box numbers, the quantity
// rules, the voucher statements, the printed-range check and the counts.
#include "PrintVouchers.h"
#include "TestSupport.h"
#include "VoucherJob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace testing_support;

namespace print_fixture {

// Stores vouchers first..last of a batch as a load does: two to a LoadedPin
// row, three to a LoadedPin_Suppl row, four to a LoadedPin_Suppl_2 row, the
// free slots of the last rows blank with number 0.
void insertBatch(const TempAppFolder &folder, const QString &network, const QString &batch, int first, int last,
                 const QString &lstatus)
{
    auto connection = folder.connect();
    db::Transaction tx(*connection);
    const struct {
        QString table;
        int perRow;
    } tables[] = {{QStringLiteral("LoadedPin"), 2},
                  {QStringLiteral("LoadedPin_Suppl"), 3},
                  {QStringLiteral("LoadedPin_Suppl_2"), 4}};
    for (const auto &t : tables) {
        for (int start = first; start <= last; start += t.perRow) {
            QStringList columns = {QStringLiteral("tnetwork"), QStringLiteral("indexrt"), QStringLiteral("lstatus"),
                                   QStringLiteral("printedby"), QStringLiteral("RPrintedby")};
            db::Params values = {network, batch, lstatus, QStringLiteral("Nil"), QStringLiteral("Nil")};
            for (int slot = 0; slot < t.perRow; ++slot) {
                const QString suffix = slot == 0 ? QString() : QString::number(slot);
                const int n = start + slot;
                if (n <= last) {
                    columns << QStringLiteral("indexno") + suffix << QStringLiteral("RPin") + suffix
                            << QStringLiteral("serial") + suffix << QStringLiteral("denom") + suffix
                            << QStringLiteral("counta") + suffix << QStringLiteral("pstatus") + suffix;
                    values << QStringLiteral("%1-%2").arg(batch).arg(n) << QStringLiteral("PIN-%1").arg(n)
                           << QStringLiteral("S%1").arg(n) << QStringLiteral("100") << n << QStringLiteral("Unused");
                } else {
                    columns << QStringLiteral("RPin") + suffix << QStringLiteral("serial") + suffix
                            << QStringLiteral("counta") + suffix;
                    values << QStringLiteral(" ") << QStringLiteral(" ") << 0;
                }
            }
            QStringList marks;
            for (int i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            connection->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(t.table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                                values);
        }
    }
    tx.commit();
}

// Marks the first two slots of the batch's rows whose first number is at
// most upTo printed, in all three tables, as the output dialog does.
void markPrinted(const TempAppFolder &folder, const QString &batch, int upTo)
{
    for (const QString &table :
         {QStringLiteral("LoadedPin"), QStringLiteral("LoadedPin_Suppl"), QStringLiteral("LoadedPin_Suppl_2")}) {
        folder.exec(QStringLiteral("UPDATE %1 SET pstatus='Printed', printedby='op' WHERE indexrt=? AND counta<=?")
                        .arg(table),
                    {batch, upTo});
        folder.exec(QStringLiteral("UPDATE %1 SET pstatus1='Printed', printedby1='op'"
                                   " WHERE indexrt=? AND counta1<=? AND counta1>0")
                        .arg(table),
                    {batch, upTo});
    }
}

// A fingerprint of every voucher table, to show that nothing changed.
QString snapshot(const TempAppFolder &folder)
{
    QString all;
    auto connection = folder.connect();
    for (const QString &table :
         {QStringLiteral("LoadedPin"), QStringLiteral("LoadedPin_Suppl"), QStringLiteral("LoadedPin_Suppl_2")}) {
        const auto result = connection->query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        for (const auto &row : result.rows)
            for (const auto &value : row)
                all += value.toString() + QLatin1Char('|');
        all += QLatin1Char('\n');
    }
    return all;
}

// The first voucher numbers of the rows of a result, in order.
QList<qint64> firstNumbers(const db::Connection::Result &result)
{
    const int column = result.columns.indexOf(QStringLiteral("counta"));
    QList<qint64> numbers;
    for (const auto &row : result.rows)
        numbers << row.value(column).toLongLong();
    return numbers;
}

} // namespace print_fixture

using namespace print_fixture;
using namespace printing;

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
    EXPECT_DOUBLE_EQ(boxNumber(QStringLiteral("123456789012345678901234567890")), 1.2345678901234568e29);
}

TEST(BoxNumbers, WriteWholeNumbersAsPlainDigits)
{
    EXPECT_EQ(numberText(0), QStringLiteral("0"));
    EXPECT_EQ(numberText(22), QStringLiteral("22"));
    EXPECT_EQ(numberText(-10), QStringLiteral("-10"));
    EXPECT_EQ(numberText(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(numberText(1e20), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(numberText(std::nan("")), QStringLiteral("0"));
}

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
        EXPECT_EQ(verdict.accepted, c.message.isEmpty()) << c.paper.toStdString() << ' ' << c.from << ".." << c.to;
        EXPECT_EQ(verdict.message, c.message) << c.paper.toStdString() << ' ' << c.from << ".." << c.to;
    }
}

TEST(Captions, NetworkAndQuantity)
{
    EXPECT_EQ(reportCaption(QStringLiteral("ETISALAT"), QStringLiteral("100")),
              QStringLiteral("ETISALAT Vouchers @ N100.00 - 100 units."));
    EXPECT_EQ(shownNetwork(QStringLiteral("ETISALAT")), QStringLiteral("9MOBILE"));
    EXPECT_EQ(shownNetwork(QStringLiteral("GLO")), QStringLiteral("GLO"));
}

class VoucherQueries : public ::testing::Test {
protected:
    void SetUp() override
    {
        // MTN: an older batch with 1..4 unused, the latest batch 1..9 with
        // 1..4 printed; AIRTEL 1..6 unused.
        insertBatch(folder, QStringLiteral("MTN"), QStringLiteral("OLD"), 1, 4, QStringLiteral("Older"));
        insertBatch(folder, QStringLiteral("MTN"), QStringLiteral("B7"), 1, 9, QStringLiteral("Latest"));
        markPrinted(folder, QStringLiteral("B7"), 4);
        insertBatch(folder, QStringLiteral("AIRTEL"), QStringLiteral("A1"), 1, 6, QStringLiteral("Latest"));
        connection = folder.connect();
    }
    TempAppFolder folder;
    db::ConnectionPtr connection;
};

TEST_F(VoucherQueries, StatementForEachPaperTypeAndMode)
{
    const QString mtn = QStringLiteral("MTN");
    const QList<qint64> all2 = {1, 3, 5, 7, 9};     // OLD (1,2),(3,4) and B7 (5,6),(7,8),(9)
    const QList<qint64> range2 = {5, 7};            // 6..7: rows (5,6) and (7,8)
    const QList<qint64> all3 = {1, 4, 7};           // OLD (1,2,3),(4); B7 (7,8,9)
    const QList<qint64> range3 = {7};               // first numbers within 6..7
    const QList<qint64> all4 = {1, 5, 9};           // OLD (1..4); B7 (5..8),(9)
    const QList<qint64> range4 = {};                // no first number within 6..7
    const struct {
        QString paper;
        QString table;
        QList<qint64> all, range;
    } cases[] = {
        {QStringLiteral("Plain Paper (10/page)"), QStringLiteral("LoadedPin"), all2, range2},
        {QStringLiteral("Plain Paper (20/page)"), QStringLiteral("LoadedPin"), all2, range2},
        {kPlain33, QStringLiteral("LoadedPin_Suppl"), all3, range3},
        {QStringLiteral("Plain Paper (40/page)"), QStringLiteral("LoadedPin"), all2, range2},
        {kPlain52, QStringLiteral("LoadedPin_Suppl_2"), all4, range4},
        {QStringLiteral("Customized Paper (10/page)"), QStringLiteral("LoadedPin"), all2, range2},
        {QStringLiteral("Customized Paper (20/page)"), QStringLiteral("LoadedPin"), all2, range2},
        {QStringLiteral("Customized Paper (40/page)"), QStringLiteral("LoadedPin"), all2, range2},
    };
    ASSERT_EQ(std::size(cases), size_t(paperTypes().size()));
    for (const auto &c : cases) {
        ASSERT_TRUE(paperTypes().contains(c.paper));
        const auto all = voucherStatement(c.paper, kModeAll, mtn, 6, 7);
        EXPECT_EQ(all.table, c.table) << c.paper.toStdString();
        auto rows = connection->query(all.sql, all.params);
        // Older batches are printed too, sorted among the latest by number.
        QList<qint64> numbers = firstNumbers(rows);
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << c.paper.toStdString();
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(numbers, c.all) << c.paper.toStdString();

        const auto range = voucherStatement(c.paper, kModeRange, mtn, 6, 7);
        EXPECT_EQ(range.table, c.table);
        rows = connection->query(range.sql, range.params);
        numbers = firstNumbers(rows);
        EXPECT_EQ(numbers, c.range) << c.paper.toStdString();
    }
}

TEST_F(VoucherQueries, LoadedPinRangeTakesARowThroughEitherNumber)
{
    // 4..5: row (3,4) is printed, row (5,6) unused; row (3,4) of OLD is unused.
    const auto statement = voucherStatement(QStringLiteral("Plain Paper (10/page)"), kModeRange,
                                            QStringLiteral("MTN"), 4, 5);
    EXPECT_EQ(firstNumbers(connection->query(statement.sql, statement.params)), (QList<qint64>{3, 5}));
}

TEST_F(VoucherQueries, HostileNetworkTextMatchesNothing)
{
    const QString hostile = QStringLiteral("MTN' OR '1'='1");
    for (const QString &mode : {kModeAll, kModeRange}) {
        const auto statement = voucherStatement(QStringLiteral("Plain Paper (10/page)"), mode, hostile, 1, 100);
        EXPECT_TRUE(connection->query(statement.sql, statement.params).rows.isEmpty());
    }
    EXPECT_FALSE(rangeHasPrinted(*connection, hostile, 1, 100));
    EXPECT_FALSE(networkHasVouchers(*connection, hostile));
}

TEST_F(VoucherQueries, PrintedRangeCheckNeedsBothNumbersOfALatestRow)
{
    const struct {
        QString network;
        qint64 from, to;
        bool printed;
    } cases[] = {
        {QStringLiteral("MTN"), 1, 2, true},
        {QStringLiteral("MTN"), 1, 100, true},
        {QStringLiteral("MTN"), 3, 4, true},
        {QStringLiteral("MTN"), 2, 3, false}, // touches (1,2) and (3,4) through one number each
        {QStringLiteral("MTN"), 5, 9, false},
        {QStringLiteral("mtn"), 1, 2, true},  // codes compare without regard to case
        {QStringLiteral("AIRTEL"), 1, 6, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rangeHasPrinted(*connection, c.network, c.from, c.to), c.printed)
            << c.network.toStdString() << ' ' << c.from << ".." << c.to;

    // Printed rows of an older batch do not count.
    markPrinted(folder, QStringLiteral("OLD"), 4);
    folder.exec(QStringLiteral("UPDATE LoadedPin SET pstatus='Unused' WHERE indexrt='B7'"));
    EXPECT_FALSE(rangeHasPrinted(*connection, QStringLiteral("MTN"), 1, 4));
}

TEST_F(VoucherQueries, CountsOfTheLatestBatch)
{
    EXPECT_TRUE(networkHasVouchers(*connection, QStringLiteral("MTN")));
    EXPECT_FALSE(networkHasVouchers(*connection, QStringLiteral("GLO")));

    const auto loaded = loadedMaxima(*connection, QStringLiteral("MTN"));
    EXPECT_EQ(loaded.total.toInt(), 9);
    EXPECT_EQ(loaded.total1.toInt(), 8);
    EXPECT_EQ(loaded.mtt.toInt(), 1);
    EXPECT_EQ(largerOf(loaded.total, loaded.total1).toInt(), 9);

    const auto printed = printedMaxima(*connection, QStringLiteral("MTN"));
    EXPECT_EQ(printed.totalP.toInt(), 3);
    EXPECT_EQ(printed.totalP1.toInt(), 4);
    EXPECT_EQ(largerOf(printed.totalP, printed.totalP1).toInt(), 4);

    const auto none = printedMaxima(*connection, QStringLiteral("AIRTEL"));
    EXPECT_TRUE(none.totalP.isNull());
    EXPECT_TRUE(largerOf(none.totalP, none.totalP1).isNull());
    EXPECT_EQ(largerOf(QVariant(5), QVariant()).toInt(), 5);
}
