#include "ShellFixture.h"
#include "StockCounts.h"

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

void load(const testing_support::TempAppFolder &folder, const Batch &batch)
{
    auto connection = folder.connect();
    db::Transaction transaction(*connection);
    for (int n = batch.from; n <= batch.to; n += 2) {
        const int second = n + 1 <= batch.to ? n + 1 : 0;
        auto status = [&](int v) {
            return v >= batch.printedFrom && v <= batch.printedTo ? QStringLiteral("Printed") : QStringLiteral("Unused");
        };
        connection->execute(QStringLiteral("INSERT INTO LoadedPin (tnetwork, lstatus, counta, pstatus, counta1, pstatus1)"
                                           " VALUES (?, ?, ?, ?, ?, ?)"),
                            {QString::fromLatin1(batch.network), QString::fromLatin1(batch.lstatus), n, status(n), second,
                             status(second == 0 ? n : second)});
    }
    transaction.commit();
}

} // namespace

class StockCounts : public ShellTest {};

TEST_F(StockCounts, CasesOfTheCountArithmetic)
{
    const struct {
        const char *what;
        std::vector<Batch> batches;
        int unprinted;
        int printed;
    } cases[] = {
        {"empty", {}, 0, 0},
        {"first load of 200", {{"MTN", "Latest", 1, 200, 0, 0}}, 200, 0},
        {"range load 51 to 100", {{"MTN", "Latest", 51, 100, 0, 0}}, 100, 0},
        {"120 of 200 printed and an older printed batch of 150",
         {{"MTN", "Latest", 1, 200, 1, 120}, {"MTN", "Older", 1, 150, 1, 150}}, 80, 270},
        {"only 101 to 200 printed", {{"MTN", "Latest", 1, 200, 101, 200}}, 0, 200},
        {"two older printed batches add the larger",
         {{"MTN", "Older", 1, 150, 1, 150}, {"MTN", "Older", 1, 100, 1, 100}}, 0, 150},
        {"older unused counts nowhere", {{"MTN", "Older", 1, 90, 0, 0}}, 0, 0},
        {"a printed row counts both its slots", {{"MTN", "Latest", 1, 7, 1, 3}}, 3, 4},
        {"other networks do not count", {{"GLO", "Latest", 1, 50, 1, 10}}, 0, 0},
    };
    for (const auto &c : cases) {
        folder.exec(QStringLiteral("DELETE FROM LoadedPin"));
        for (const Batch &batch : c.batches)
            load(folder, batch);
        EXPECT_EQ(stock_counts::GetUnVouchers(QStringLiteral("MTN"), QStringLiteral("Unused")), c.unprinted) << c.what;
        EXPECT_EQ(stock_counts::GetVouchers(QStringLiteral("MTN"), QStringLiteral("Printed")), c.printed) << c.what;
    }
    EXPECT_TRUE(services.messages.shown.isEmpty());
}

TEST_F(StockCounts, LatestMaximumTakesEveryPrintState)
{
    // The unprinted count's first term is the highest number among all
    // "Latest" rows, whatever their print state, a missing one included.
    load(folder, {"AIRTEL", "Latest", 1, 40, 1, 40});
    folder.exec(QStringLiteral("INSERT INTO LoadedPin (tnetwork, lstatus, counta, pstatus, counta1)"
                               " VALUES ('AIRTEL', 'Latest', 71, 'Reserved', 72)"));
    EXPECT_EQ(stock_counts::GetUnVouchers(QStringLiteral("AIRTEL"), QStringLiteral("Unused")), 72 - 40);
    folder.exec(QStringLiteral("INSERT INTO LoadedPin (tnetwork, lstatus, counta, pstatus, counta1)"
                               " VALUES ('AIRTEL', 'Latest', 301, NULL, 302)"));
    EXPECT_EQ(stock_counts::GetUnVouchers(QStringLiteral("AIRTEL"), QStringLiteral("Unused")), 302 - 40);
    // Any status other than "Unused" leaves only the printed term.
    EXPECT_EQ(stock_counts::GetUnVouchers(QStringLiteral("AIRTEL"), QStringLiteral("Printed")), -40);
    EXPECT_EQ(stock_counts::GetUnVouchers(QStringLiteral("AIRTEL"), QStringLiteral("unused")), -40);
}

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
    load(folder, {"MTN", "Latest", 1, 10, 1, 4});
    load(folder, {"AIRTEL", "Latest", 1, 20, 0, 0});
    load(folder, {"ETISALAT", "Latest", 1, 30, 1, 30});
    load(folder, {"GLO", "Latest", 1, 40, 1, 2});
    load(folder, {"VISAFONE", "Older", 1, 50, 1, 50});
    load(folder, {"STARCOMMS", "Latest", 1, 60, 1, 6});
    Form2 &main = Form2::instance();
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
    EXPECT_EQ(child<QWidget>(&main, "frmprinted")->property("title").toString(), QStringLiteral("UNPRINTED VOUCHERS"));
}
