// The re-print window's rules without a window: the batch it proposes, the
// load date it shows, and the checks of a re-print in their order.
#include "LoadJob.h"
#include "LoadWriter.h"
#include "PrintVouchers.h"
#include "ReprintVouchers.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace reprint;

namespace {
// Turns a UTF-8 literal into a QString.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

TEST(ReprintBatch, KeepsTheBatchShownWhileItHasPrintedVouchersElseTheNewest)
{
    // Batches are listed oldest first: when the shown batch is empty or unknown, the last one,
    // NEW, is chosen. A known batch is kept in its stored spelling even when typed in another
    // case, and an empty list yields an empty string.
    const QStringList batches = {S("OLD"), S("Mid"), S("NEW")};
    const struct {
        QStringList printed;
        const char *current;
        const char *chosen;
    } cases[] = {
        {batches, "", "NEW"},
        {batches, "OLD", "OLD"},
        {batches, "mid", "Mid"},   // as stored, whatever the letter case
        {batches, "GONE", "NEW"},  // flushed or never printed
        {{}, "OLD", ""},
        {{S("ONLY")}, "", "ONLY"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(chooseBatch(c.printed, S(c.current)), S(c.chosen)) << c.current;
}

TEST(ReprintBatch, LoadDateReadsAsDayMonthYear)
{
    // What a load stores today, and the forms older rows may hold.
    EXPECT_EQ(shownLoadDate(ledger::loadDateText(QDate(2026, 3, 5))), S("05/03/2026"));
    EXPECT_EQ(shownLoadDate(ledger::loadDateText(QDate(2026, 12, 31))), S("31/12/2026"));
    EXPECT_EQ(shownLoadDate(S("05-03-2026")), S("05/03/2026"));
    EXPECT_EQ(shownLoadDate(S("2026-03-05")), S("05/03/2026"));
    EXPECT_EQ(shownLoadDate(S("not a date")), S("not a date"));
    EXPECT_EQ(shownLoadDate(QString()), QString());
}

TEST(ReprintChecks, RefuseInTheirOrderAndMeasureAgainstTheLastPrintedNumber)
{
    const QString p10 = S("Plain Paper (10/page)");
    const QString p33 = S("Plain Paper (33/page)");
    const QString p52 = S("Plain Paper (52/page)");
    const QString c40 = S("Customized Paper (40/page)");
    // Each case fills Choices and expects either acceptance or one message with the focus to move
    // to. Refusals run in this order: paper, batch, layout, a tick, whole numbers, from not above
    // to, then the page-unit rules. Measure is the last printed number. On 52/page, 1 to 5 of 40
    // is refused and rounded up to 8. With measure 3, the same range is accepted. Pairs hold on
    // customized paper whatever the measure: 1 to 3 is refused and rounded up to 4.
    const struct {
        const char *what;
        QString paper;
        const char *batch;
        bool layout, all, range;
        const char *from, *to;
        double measure;
        const char *message; // "" when accepted
        FocusAfter focus;
    } cases[] = {
        {"no paper, no batch", "", "", true, false, true, "1", "2", 40, "Select Paper type.", FocusAfter::PaperType},
        {"no batch", p10, "", true, false, true, "1", "2", 40, "Select Index number of card to reprint.",
         FocusAfter::Batch},
        {"no layout", p10, "B1", false, false, true, "1", "2", 40, "Select Paper Layout.", FocusAfter::None},
        {"no tick", p10, "B1", true, false, false, "1", "2", 40, "Specify quantity to Print.", FocusAfter::None},
        {"from above to", p52, "B1", true, false, true, "9", "5", 40, "Invalid input! Increase value.",
         FocusAfter::To},
        {"52/page, 5 of 40", p52, "B1", true, false, true, "1", "5", 40,
         "The 52 Pages option only allow vouchers to be printed in units of four (4)! Increase value to make it 8 "
         "vouchers.",
         FocusAfter::To},
        {"52/page, 5 when 3 printed", p52, "B1", true, false, true, "1", "5", 3, "", FocusAfter::None},
        {"pairs, 21 to 25", p10, "B1", true, false, true, "21", "25", 100,
         "Vouchers can only be printed in units of (2) to avoid paper wastage! Increase value by 1 to make 6 "
         "vouchers.",
         FocusAfter::To},
        {"pairs hold whatever was printed", c40, "B1", true, false, true, "1", "3", 3,
         "Vouchers can only be printed in units of (2) to avoid paper wastage! Increase value by 1 to make 4 "
         "vouchers.",
         FocusAfter::To},
        {"customized 21 to 22", c40, "B1", true, false, true, "21", "22", 40, "", FocusAfter::None},
        {"33/page, 4 of 100", p33, "B1", true, false, true, "1", "4", 100,
         "The 33 Pages option only allows vouchers to be printed in units of (3)! Increase value to make 6 "
         "vouchers.",
         FocusAfter::To},
        {"33/page, 4 when 4 printed", p33, "B1", true, false, true, "1", "4", 4, "", FocusAfter::None},
        {"range box not a number", p10, "B1", true, false, true, "1 or 1=1", "2", 40,
         "Invalid input! Enter a whole voucher number.", FocusAfter::From},
        {"to box empty", p10, "B1", true, false, true, "1", "", 40, "Invalid input! Enter a whole voucher number.",
         FocusAfter::To},
        {"to box a fraction", p10, "B1", true, false, true, "1", "2.5", 40,
         "Invalid input! Enter a whole voucher number.", FocusAfter::To},
        {"all ignores the range boxes", p10, "B1", true, true, false, "abc", "'", 40, "", FocusAfter::None},
    };
    for (const auto &c : cases) {
        Choices choices;
        choices.paperType = c.paper;
        choices.batch = S(c.batch);
        choices.layoutChosen = c.layout;
        choices.all = c.all;
        choices.range = c.range;
        choices.fromText = S(c.from);
        choices.toText = S(c.to);
        choices.measure = c.measure;
        // Preset to -1 so the test sees that a refusal leaves the range alone and an acceptance
        // fills it.
        ledger::NumberRange range{-1, -1};
        const auto refusal = checkChoices(choices, &range);
        // An empty expected message marks an accepted case.
        if (*c.message == 0) {
            EXPECT_FALSE(refusal) << c.what << ": " << (refusal ? refusal->message.toStdString() : "");
            // Only range cases check the parsed bounds; in the "all" case the boxes hold text that
            // is never parsed.
            if (c.range) {
                EXPECT_EQ(range.from, S(c.from).toLongLong()) << c.what;
                EXPECT_EQ(range.to, S(c.to).toLongLong()) << c.what;
            }
            continue;
        }
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->message, S(c.message)) << c.what;
        EXPECT_EQ(refusal->focus, c.focus) << c.what;
        EXPECT_EQ(range.from, -1) << c.what;
    }
}
