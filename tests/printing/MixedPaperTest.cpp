// The print window over a batch printed on mixed paper types and ranges, as
// an operator drives it: every voucher is shown exactly once, the counts
// and the load check follow voucher by voucher.
#include "Form3.h"
#include "PrintMarks.h"
#include "PrintVouchers.h"
#include "Session.h"
#include "TestSupport.h"
#include "VoucherJob.h"
#include "VoucherLedger.h"
#include "VoucherSheets.h"
#include "gxbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

void insertBatch(const TempAppFolder &folder, const QString &network, const QString &batch, int first, int last)
{
    insertVoucherBatch(folder, network, batch, first, last);
}

class MixedPaper : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::unloadNow<Form3>();
        app::OpenConnection();
        app::CurrentUserName() = S("Ada");
        // The output dialog's part: the marks of exactly the job's vouchers.
        printing::setOutputHook([this](const printing::VoucherJob &job) {
            QList<qint64> numbers;
            for (const auto &batch : job.selection.vouchers.batches())
                for (const auto &run : batch.runs)
                    for (qint64 n = run.first; n <= run.last; ++n)
                        numbers << n;
            for (qint64 n : numbers)
                EXPECT_FALSE(shown.contains(n)) << "voucher " << n << " shown twice";
            shown.unite(QSet<qint64>(numbers.begin(), numbers.end()));
            captions << job.caption;
            jobs << numbers;
            printing::WriteJobMarks(*app::AppConnection(), job, app::CurrentUserName());
        });
    }
    void TearDown() override
    {
        printing::setOutputHook({});
        testing_support::unloadNow<Form3>();
        app::CurrentUserName().clear();
    }

    template <class T = QWidget>
    T *control(const char *name)
    {
        T *found = Form3::instance().findChild<T *>(S(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString text(const char *name)
    {
        if (auto *edit = Form3::instance().findChild<QLineEdit *>(S(name)))
            return edit->text();
        return control<QLabel>(name)->text();
    }

    void open(const QString &network)
    {
        testing_support::unloadNow<Form3>();
        Form3 &form = Form3::instance();
        form.setNetwork(network);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_TRUE(QTest::qWaitFor([&] { return text("Label8") != S(" Voucher To Print: "); }));
    }

    void choosePaper(const QString &paper)
    {
        auto *combo = control<QComboBox>("Combo2");
        combo->setFocus(Qt::MouseFocusReason);
        combo->setCurrentIndex(combo->findText(paper));
        ASSERT_EQ(combo->currentText(), paper);
    }

    // One job through the window; a range job when from > 0.
    void print(const QString &network, const QString &paper, qint64 from = 0, qint64 to = 0)
    {
        open(network);
        services.messages.clear();
        choosePaper(paper);
        if (from > 0) {
            control<QCheckBox>("Check2")->setChecked(true);
            control<QLineEdit>("TextF")->setText(QString::number(from));
            control<QLineEdit>("TextT")->setText(QString::number(to));
            ASSERT_EQ(text("TextF"), QString::number(from));
            ASSERT_EQ(text("TextT"), QString::number(to));
        } else {
            // As the 33/page and 52/page choices do, also after the first
            // print has disabled the box.
            control<QCheckBox>("Check1")->setChecked(true);
        }
        const int before = int(jobs.size());
        QTest::mouseClick(control<gxbutton>("gxbutton1"), Qt::LeftButton);
        ASSERT_EQ(jobs.size(), before + 1) << services.messages.texts().join(QLatin1Char('\n')).toStdString();
    }

    qint64 unprinted(const QString &network) { return ledger::unprintedCount(*folder.connect(), network); }
    qint64 printed(const QString &network) { return ledger::printedCount(*folder.connect(), network); }

    FakeServices services;
    TempAppFolder folder;
    QSet<qint64> shown;
    QStringList captions;
    QList<QList<qint64>> jobs;
};

} // namespace

TEST_F(MixedPaper, RangesOnThreePapersThenPrintAllOnFiftyTwoLeavesNothingBehind)
{
    insertBatch(folder, S("MTN"), S("M800"), 1, 800);
    print(S("MTN"), S("Plain Paper (10/page)"), 1, 10);
    print(S("MTN"), S("Plain Paper (20/page)"), 11, 30);
    print(S("MTN"), S("Customized Paper (40/page)"), 31, 70);
    print(S("MTN"), printing::kPlain52);
    // The 52/page rows (69,70,71,72) start with a printed voucher: 71 and 72
    // are on the sheets all the same.
    EXPECT_EQ(jobs.last().first(), 71);
    EXPECT_EQ(jobs.last().size(), 730);
    EXPECT_EQ(captions.last(), S("MTN Vouchers @ N100.00 - 730 units."));
    EXPECT_EQ(shown.size(), 800);
    EXPECT_EQ(unprinted(S("MTN")), 0);
    EXPECT_EQ(printed(S("MTN")), 800);
    EXPECT_FALSE(ledger::hasUnused(*folder.connect(), S("MTN")));
    // The window now says so.
    open(S("MTN"));
    EXPECT_EQ(text("Text3"), S("0"));
    EXPECT_EQ(services.messages.last().text, S("All Loaded vouchers are printed! Consider Re-printing."));
}

TEST_F(MixedPaper, ThirtyThreeThenPrintAllOnTenShowsTheFourth)
{
    insertBatch(folder, S("MTN"), S("B4"), 1, 4);
    print(S("MTN"), printing::kPlain33, 1, 3);
    EXPECT_EQ(jobs.last(), (QList<qint64>{1, 2, 3}));
    // Voucher 4 shares a LoadedPin row with a printed voucher: still counted,
    // still blocking a new load, still proposed.
    EXPECT_EQ(unprinted(S("MTN")), 1);
    EXPECT_TRUE(ledger::hasUnused(*folder.connect(), S("MTN")));
    open(S("MTN"));
    EXPECT_EQ(text("Text1"), S("3"));
    EXPECT_EQ(text("Text3"), S("1"));
    EXPECT_EQ(text("TextF"), S("4"));

    print(S("MTN"), S("Plain Paper (10/page)"));
    EXPECT_EQ(jobs.last(), (QList<qint64>{4}));
    EXPECT_EQ(unprinted(S("MTN")), 0);
    EXPECT_FALSE(ledger::hasUnused(*folder.connect(), S("MTN")));
}

TEST_F(MixedPaper, ARangeOnThirtyThreeShowsExactlyItsNumbers)
{
    insertBatch(folder, S("GLO"), S("G1"), 1, 120);
    print(S("GLO"), S("Plain Paper (10/page)"), 1, 90);
    // The rows (91,92,93) and (97,98,99) are read for 92 and 97; 91, 98 and
    // 99 print as empty slots.
    print(S("GLO"), printing::kPlain33, 92, 97);
    EXPECT_EQ(jobs.last(), (QList<qint64>{92, 93, 94, 95, 96, 97}));
    EXPECT_EQ(captions.last(), S("GLO Vouchers @ N100.00 - 6 units."));
    print(S("GLO"), printing::kPlain52);
    EXPECT_EQ(jobs.last().first(), 91);
    EXPECT_EQ(jobs.last().size(), 24);
    EXPECT_EQ(shown.size(), 120);
}

TEST_F(MixedPaper, CountsFollowPrintingOutOfNumberOrder)
{
    insertBatch(folder, S("AIRTEL"), S("A850"), 1, 850);
    print(S("AIRTEL"), S("Plain Paper (20/page)"), 101, 850);
    print(S("AIRTEL"), printing::kPlain33, 10, 99);
    EXPECT_EQ(printed(S("AIRTEL")), 840);
    EXPECT_EQ(unprinted(S("AIRTEL")), 10);
    open(S("AIRTEL"));
    EXPECT_EQ(text("Text2"), S("850"));
    EXPECT_EQ(text("Text1"), S("850"));
    EXPECT_EQ(text("Text3"), S("10"));
    // Past the highest printed number the window proposes the lowest left.
    EXPECT_EQ(text("TextF"), S("1"));

    // A batch loaded as a range counts its own vouchers.
    insertBatch(folder, S("ETISALAT"), S("E1"), 5, 696);
    EXPECT_EQ(unprinted(S("ETISALAT")), 692);
    print(S("ETISALAT"), S("Plain Paper (10/page)"), 5, 8);
    open(S("ETISALAT"));
    EXPECT_EQ(text("Text3"), S("688"));
    EXPECT_EQ(text("TextF"), S("9"));
}

TEST_F(MixedPaper, VouchersLeftBetweenRangesPrintedOutOfOrderPrintWithPrintAll)
{
    // 2-3 and 5-6 printed leave 1 and 4: on 10/page PRINT ALL is ticked by
    // hand, on 52/page the paper's choice ticks it.
    const struct {
        const char *network;
        QString paper;
    } cases[] = {{"MTN", S("Plain Paper (10/page)")}, {"GLO", printing::kPlain52}};
    for (const auto &c : cases) {
        const QString network = S(c.network);
        SCOPED_TRACE(c.paper.toStdString());
        insertBatch(folder, network, S("S1") + network, 1, 6);
        print(network, S("Plain Paper (10/page)"), 2, 3);
        print(network, S("Plain Paper (10/page)"), 5, 6);
        shown.clear();
        EXPECT_EQ(unprinted(network), 2);

        open(network);
        EXPECT_EQ(text("Text3"), S("2"));
        auto *all = control<QCheckBox>("Check1");
        EXPECT_TRUE(all->isEnabled());
        services.messages.clear();
        choosePaper(c.paper);
        if (!all->isChecked())
            QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(6, all->height() / 2));
        ASSERT_TRUE(all->isChecked());
        const int before = int(jobs.size());
        QTest::mouseClick(control<gxbutton>("gxbutton1"), Qt::LeftButton);
        ASSERT_EQ(jobs.size(), before + 1) << services.messages.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(jobs.last(), (QList<qint64>{1, 4}));
        EXPECT_EQ(unprinted(network), 0);
        EXPECT_EQ(printed(network), 6);
        EXPECT_FALSE(ledger::hasUnused(*folder.connect(), network));
    }
}

// Two batches of one network whose references differ only in a letter
// outside A to Z ("É1" and "é1"): the database keeps them apart, and PRINT
// ALL shows and marks every unprinted voucher of both, each once; the
// window's counts and the sheets agree.
TEST_F(MixedPaper, PrintAllTakesEveryBatchTheDatabaseTellsApart)
{
    const QString upper = QString::fromUtf16(u"\u00c91");
    const QString lower = QString::fromUtf16(u"\u00e91");
    insertBatch(folder, S("MTN"), upper, 1, 4);
    insertBatch(folder, S("MTN"), lower, 1, 4);
    open(S("MTN"));
    EXPECT_EQ(text("Text3").toStdString(), "8");

    QStringList pins;
    qint64 vouchers = 0;
    printing::setOutputHook([&](const printing::VoucherJob &job) {
        vouchers += job.selection.vouchers.count();
        const auto sheet = ledger::readSheetRows(*app::AppConnection(), job.selection, 0, int(job.selection.rows.size()));
        for (const auto &row : sheet.rows)
            for (int c = 0; c < sheet.columns.size(); ++c)
                if (sheet.columns.at(c).startsWith(S("RPin"), Qt::CaseInsensitive)
                    && row.at(c).toString().startsWith(S("PIN-")))
                    pins << row.at(c).toString();
        captions << job.caption;
        jobs << QList<qint64>();
        printing::WriteJobMarks(*app::AppConnection(), job, app::CurrentUserName());
    });
    print(S("MTN"), S("Plain Paper (10/page)"));
    EXPECT_EQ(vouchers, 8);
    EXPECT_EQ(captions.last().toStdString(), "MTN Vouchers @ N100.00 - 8 units.");
    QStringList expected;
    for (const QString &batch : {upper, lower})
        for (int n = 1; n <= 4; ++n)
            expected << QStringLiteral("PIN-%1-%2").arg(batch).arg(n);
    pins.sort();
    expected.sort();
    EXPECT_EQ(pins.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(unprinted(S("MTN")), 0);
    EXPECT_EQ(printed(S("MTN")), 8);
    EXPECT_FALSE(ledger::hasUnused(*folder.connect(), S("MTN")));
    open(S("MTN"));
    EXPECT_EQ(text("Text3").toStdString(), "0");
}
