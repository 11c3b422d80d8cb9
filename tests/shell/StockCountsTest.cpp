/*
 * Loads voucher rows into LoadedPin and checks the stock counts the main window shows. Each row
 * holds two vouchers, each with its own print state. The unprinted count takes Unused vouchers of
 * Latest rows only, while the printed count takes Printed vouchers of Latest and Older rows alike.
 * The counts also follow direct SQL writes to the table, and they ignore the supplement tables and
 * other networks.
 */
#include "ShellFixture.h"
#include "StockCounts.h"
#include "VoucherLedger.h"

namespace {

// One voucher row as the loading window writes it: two vouchers per row.
struct Batch {
    const char *network;
    const char *lstatus;
    int from;        // first voucher number
    int to;          // last voucher number
    int printedFrom; // vouchers printedFrom..printedTo are "Printed"
    int printedTo;
};

// Writes the batch in one transaction, with voucher n in counta/pstatus and n+1 in
// counta1/pstatus1; for 1..7 the rows are (1,2), (3,4), (5,6) and (7,0).
void load(const testing_support::TempAppFolder &folder, const Batch &batch)
{
    auto connection = folder.connect();
    db::Transaction transaction(*connection);
    for (int n = batch.from; n <= batch.to; n += 2) {
        // An odd last voucher leaves the second slot 0, and that slot is given the first voucher's
        // status.
        const int second = n + 1 <= batch.to ? n + 1 : 0;
        auto status = [&](int v) {
            return v >= batch.printedFrom && v <= batch.printedTo ? QStringLiteral("Printed") : QStringLiteral("Unused");
        };
        connection->execute(QStringLiteral("INSERT INTO LoadedPin (tnetwork, lstatus, counta, pstatus, counta1, pstatus1)"
                                           " VALUES (?, ?, ?, ?, ?, ?)"),
                            {QString::fromLatin1(batch.network), QString::fromLatin1(batch.lstatus), n, status(n), second,
                             status(second == 0 ? n : second)});
    }
    // The tally is recounted inside the same transaction, before the commit.
    ledger::recountTally(*connection);
    transaction.commit();
}

} // namespace

class StockCounts : public ShellTest {};

TEST_F(StockCounts, VouchersAreCountedOneByOne)
{
    // Worked case: 120 of 200 printed in a Latest batch plus 150 printed in an Older batch gives
    // 80 unprinted and 120 + 150 = 270 printed. For 1..7 with 1..3 printed, the slots give 3
    // printed and 4 unused, and the empty slot 0 counts nowhere even though its status is Unused.
    const struct {
        const char *what;
        std::vector<Batch> batches;
        int unprinted;
        int printed;
    } cases[] = {
        {"empty", {}, 0, 0},
        {"first load of 200", {{"MTN", "Latest", 1, 200, 0, 0}}, 200, 0},
        {"range load 51 to 100", {{"MTN", "Latest", 51, 100, 0, 0}}, 50, 0},
        {"120 of 200 printed and an older printed batch of 150",
         {{"MTN", "Latest", 1, 200, 1, 120}, {"MTN", "Older", 1, 150, 1, 150}}, 80, 270},
        {"only 101 to 200 printed", {{"MTN", "Latest", 1, 200, 101, 200}}, 100, 100},
        {"two older printed batches both count",
         {{"MTN", "Older", 1, 150, 1, 150}, {"MTN", "Older", 1, 100, 1, 100}}, 0, 250},
        {"older unused counts nowhere", {{"MTN", "Older", 1, 90, 0, 0}}, 0, 0},
        {"each voucher counts by its own slot", {{"MTN", "Latest", 1, 7, 1, 3}}, 4, 3},
        {"other networks do not count", {{"GLO", "Latest", 1, 50, 1, 10}}, 0, 0},
    };
    // Each case starts from an empty table, so batches from earlier cases never add in.
    for (const auto &c : cases) {
        folder.exec(QStringLiteral("DELETE FROM LoadedPin"));
        for (const Batch &batch : c.batches)
            load(folder, batch);
        EXPECT_EQ(stock_counts::GetUnVouchers(QStringLiteral("MTN"), QStringLiteral("Unused")), c.unprinted) << c.what;
        EXPECT_EQ(stock_counts::GetVouchers(QStringLiteral("MTN"), QStringLiteral("Printed")), c.printed) << c.what;
    }
    EXPECT_TRUE(services.messages.shown.isEmpty());
}

TEST_F(StockCounts, CountsFollowEveryWriteOfTheTable)
{
    // 1..40 with 1..10 printed leaves 30 unused.
    load(folder, {"AIRTEL", "Latest", 1, 40, 1, 10});
    EXPECT_EQ(stock_counts::GetUnVouchers(QStringLiteral("AIRTEL"), QStringLiteral("Unused")), 30);
    // A slot in neither print state, or an empty slot, counts nowhere.
    folder.exec(QStringLiteral("INSERT INTO LoadedPin (tnetwork, lstatus, counta, pstatus, counta1, pstatus1)"
                               " VALUES ('AIRTEL', 'Latest', 71, 'Reserved', 0, NULL)"));
    EXPECT_EQ(stock_counts::GetUnVouchers(QStringLiteral("AIRTEL"), QStringLiteral("Unused")), 30);
    // Marks, a new load's "Older" marking and deletes move the counts.
    folder.exec(QStringLiteral("UPDATE LoadedPin SET pstatus1='Printed' WHERE counta BETWEEN 11 AND 20"));
    EXPECT_EQ(stock_counts::GetUnVouchers(QStringLiteral("AIRTEL"), QStringLiteral("Unused")), 25);
    EXPECT_EQ(stock_counts::GetVouchers(QStringLiteral("AIRTEL"), QStringLiteral("Printed")), 15);
    // Rows up to counta 19 hold vouchers 1..20 and become Older; their 5 unused vouchers (11, 13,
    // ..., 19) leave the unprinted count, giving 20, while printed stays at 15.
    folder.exec(QStringLiteral("UPDATE LoadedPin SET lstatus='Older' WHERE counta <= 20"));
    EXPECT_EQ(stock_counts::GetUnVouchers(QStringLiteral("AIRTEL"), QStringLiteral("Unused")), 20);
    EXPECT_EQ(stock_counts::GetVouchers(QStringLiteral("AIRTEL"), QStringLiteral("Printed")), 15);
    // Deleting vouchers 1..10, all of them printed, leaves 5 printed.
    folder.exec(QStringLiteral("DELETE FROM LoadedPin WHERE counta <= 10"));
    EXPECT_EQ(stock_counts::GetVouchers(QStringLiteral("AIRTEL"), QStringLiteral("Printed")), 5);
    // Only "Unused" asks for the unprinted count.
    EXPECT_EQ(stock_counts::GetUnVouchers(QStringLiteral("AIRTEL"), QStringLiteral("Printed")), 0);
    // The status must be exactly "Unused"; any other case gives 0.
    EXPECT_EQ(stock_counts::GetUnVouchers(QStringLiteral("AIRTEL"), QStringLiteral("unused")), 0);
}

// Rows in either supplement table count nowhere, whether printed or unused.
TEST_F(StockCounts, SupplementTablesNeverCount)
{
    folder.exec(QStringLiteral("INSERT INTO LoadedPin_Suppl (tnetwork, lstatus, counta, pstatus, counta1, counta2)"
                               " VALUES ('GLO', 'Latest', 1, 'Unused', 2, 3)"));
    folder.exec(QStringLiteral("INSERT INTO LoadedPin_Suppl_2 (tnetwork, lstatus, counta, pstatus, counta1)"
                               " VALUES ('GLO', 'Latest', 5, 'Printed', 6)"));
    EXPECT_EQ(stock_counts::GetUnVouchers(QStringLiteral("GLO"), QStringLiteral("Unused")), 0);
    EXPECT_EQ(stock_counts::GetVouchers(QStringLiteral("GLO"), QStringLiteral("Printed")), 0);
}

TEST_F(StockCounts, PanelShowsEachNetworkInItsColumns)
{
    // Expected per network: MTN 6 unused and 4 printed, GLO 38 and 2, and VISAFONE all 50 printed
    // in an Older batch.
    load(folder, {"MTN", "Latest", 1, 10, 1, 4});
    load(folder, {"AIRTEL", "Latest", 1, 20, 0, 0});
    load(folder, {"ETISALAT", "Latest", 1, 30, 1, 30});
    load(folder, {"GLO", "Latest", 1, 40, 1, 2});
    load(folder, {"VISAFONE", "Older", 1, 50, 1, 50});
    load(folder, {"STARCOMMS", "Latest", 1, 60, 1, 6});
    Form2 &main = Form2::instance();
    // Activating the main window fills the label pairs.
    main.Form_Activate();
    const struct {
        const char *unprinted;
        const char *printed;
        const char *u;
        const char *p;
    } columns[] = {
        {"Label2", "Label25", "6", "4"},   {"Label10", "Label17", "20", "0"}, {"Label8", "Label19", "0", "30"},
        {"Label12", "Label15", "38", "2"}, {"Label6", "Label21", "0", "50"},  {"Label4", "Label23", "54", "6"},
    };
    for (const auto &c : columns) {
        EXPECT_EQ(text(&main, c.unprinted), QString::fromLatin1(c.u)) << c.unprinted;
        EXPECT_EQ(text(&main, c.printed), QString::fromLatin1(c.p)) << c.printed;
    }
    // The 9MOBILE column counts the stored code ETISALAT.
    EXPECT_EQ(text(&main, "Label9"), QStringLiteral("9MOBILE"));
    // The counts sit in the frame titled UNPRINTED VOUCHERS.
    EXPECT_EQ(child<QWidget>(&main, "frmprinted")->property("title").toString(), QStringLiteral("UNPRINTED VOUCHERS"));
}
