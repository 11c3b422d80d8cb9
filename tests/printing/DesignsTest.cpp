// The eight voucher designs: their page fill on A4, lookups by name, the
// choice of design, the customized-paper hiding, the network texts and
// logos, fresh instances per job, and what a PDF of the sheets holds.
#include "AppDb.h"
#include "Fonts.h"
#include "PagePlan.h"
#include "PreparedReport.h"
#include "ReportConnection.h"
#include "ReportRenderer.h"
#include "TestSupport.h"
#include "VoucherReports.h"
#include "VoucherSheetsFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testing_support;
using namespace sheets_fixture;
using printing::loadVoucherDesign;

namespace {

// Turns the tests' UTF-8 literals into QString. Every name and expected text below goes through
// it.
QString q(const char *text)
{
    return QString::fromUtf8(text);
}

// Loads the application fonts before each test, ahead of any design load or rendering.
class Designs : public ::testing::Test {
protected:
    void SetUp() override { app::loadFonts(); }
};

// Collects the names of all controls whose visible flag is off, so designs can be compared by
// their hidden sets in any order.
QSet<QString> hiddenControls(const report::Design &design)
{
    QSet<QString> hidden;
    for (const auto &c : design.controls)
        if (!c.visible)
            hidden.insert(c.name);
    return hidden;
}

// Prepares a job and, when nothing comes back, adds the error text to the failed expectation. The
// result is returned either way.
std::unique_ptr<printing::PreparedReport> prepare(const printing::VoucherJob &job)
{
    QString error;
    auto report = printing::PrepareJob(job, &error);
    EXPECT_TRUE(report) << error.toStdString();
    return report;
}

} // namespace

// Each case gives a design's report width and band height in twips, its bands per sheet (rows) and
// its vouchers per band (perRow). A planned record fills one band, so rows*3 records must give
// exactly three full pages.
TEST_F(Designs, EachDesignFillsAnA4SheetWithItsVouchers)
{
    const struct {
        const char *name;
        int width, height, rows, perRow;
    } cases[] = {
        {"DUser", 10218, 2745, 5, 2},     {"DUser2", 10218, 2745, 5, 2},   {"DUserRpt", 9975, 1495, 10, 2},
        {"DUserRpt2", 9936, 1455, 10, 2}, {"DUser40", 10335, 740, 20, 2},  {"DUser40R", 10350, 740, 20, 2},
        {"DUser50", 11595, 1425, 11, 3},  {"DUser50R", 11910, 1215, 13, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto design = loadVoucherDesign(q(c.name));
        EXPECT_EQ(design->name, q(c.name));
        EXPECT_EQ(design->reportWidth, c.width);
        EXPECT_EQ(design->sectionHeight, c.height);
        // For example, DUser has 5 bands a sheet, so 15 records give pages of 5, 5 and 5.
        const auto plan = report::PagePlan::compute(c.rows * 3, *design, report::a4Twips());
        ASSERT_EQ(plan.pageCount(), 3);
        // A full first sheet carries rows*perRow vouchers, for example 20 on DUserRpt's 10 bands
        // of 2.
        EXPECT_EQ(plan.bandsOn(0) * c.perRow, c.rows * c.perRow);
        EXPECT_EQ(plan.bandsOn(2), c.rows);
        // Every band lies between the margins and none overlaps the next.
        const auto bands = plan.page(0).bands;
        // The first band starts right at the top margin. The last band's bottom edge stays above
        // the bottom margin.
        EXPECT_EQ(bands.first().top, design->margins.top());
        EXPECT_LE(bands.last().top + c.height, report::a4Twips().height() - design->margins.bottom());
    }
}

// Records beyond a full sheet start a new one. DUser holds 5 bands a sheet, so 11 records give 5,
// 5 and 1. DUser50R holds 13, so 13 records fit on a single sheet.
TEST_F(Designs, ElevenRecordsOnDUserGiveSheetsOfFiveFiveAndOne)
{
    const struct {
        const char *name;
        int records;
        QVector<int> pages;
    } cases[] = {
        {"DUser", 11, {5, 5, 1}},
        {"DUser50", 12, {11, 1}},
        {"DUser50R", 13, {13}},
        {"DUser40", 41, {20, 20, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto design = loadVoucherDesign(q(c.name));
        const auto plan = report::PagePlan::compute(c.records, *design, report::a4Twips());
        QVector<int> sizes;
        // Gathers the band count of each page in order, so the whole split, page count included,
        // is compared at once.
        for (int i = 0; i < plan.pageCount(); ++i)
            sizes << plan.bandsOn(i);
        EXPECT_EQ(sizes, c.pages);
    }
}

// Control lookup ignores letter case. Each key, spelled as the jobs spell it, must find a control
// in its design whatever case the design stores.
TEST_F(Designs, EveryKeyTheJobsUseFindsItsControlWhateverTheLetterCase)
{
    const struct {
        const char *design;
        QStringList keys;
    } cases[] = {
        {"DUser", {q("label1"), q("label7"), q("label4"), q("label5"), q("label18"), q("label19"), q("label17"),
                   q("Image3"), q("Image7"), q("label6"), q("label20")}},
        {"DUser2", {q("label1"), q("label7"), q("label4"), q("label5"), q("label18"), q("label19")}},
        {"DUserRpt", {q("label1"), q("labela"), q("label5Ser"), q("label5ser"), q("Image1"), q("Image5"),
                      q("label6"), q("label8")}},
        {"DUserRpt2", {q("label1"), q("labela"), q("label5Ser"), q("label5ser"), q("Image1"), q("Image5")}},
        {"DUser40", {q("label1"), q("labela"), q("Image1"), q("Image5")}},
        {"DUser40R", {q("label1"), q("labela"), q("Image1"), q("Image5")}},
        {"DUser50", {q("label1"), q("labela"), q("labelb"), q("label4"), q("label18"), q("label17"),
                     q("label5Ser"), q("Image1"), q("Image2"), q("Image5")}},
        {"DUser50R", {q("label1"), q("labela"), q("labelb"), q("labelc"), q("Image1"), q("Image2"), q("Image3"),
                      q("Image5")}},
    };
    for (const auto &c : cases) {
        auto design = loadVoucherDesign(q(c.design));
        for (const QString &key : c.keys)
            EXPECT_NE(design->control(key), nullptr) << c.design << " " << key.toStdString();
        // Only the DUserRpt designs and DUser50 have a label5Ser control in any case. For the
        // others the lookup must come back null.
        EXPECT_EQ(design->control(q("label5Ser")) != nullptr,
                  QString::fromLatin1(c.design).startsWith(q("DUserRpt")) || q(c.design) == q("DUser50"));
        // control() gives null for an unknown name, while item() throws ReportError.
        EXPECT_THROW(design->item(q("NoSuchControl")), report::ReportError);
    }
    // A case-blind lookup returns the control under the spelling its design stores: Label5ser in
    // DUserRpt2, Label5Ser in DUserRpt.
    EXPECT_EQ(loadVoucherDesign(q("DUserRpt2"))->control(q("label5Ser"))->name, q("Label5ser"));
    EXPECT_EQ(loadVoucherDesign(q("DUserRpt"))->control(q("label5ser"))->name, q("Label5Ser"));
}

// The paper text picks the design family, and the range flag picks between its whole-batch and
// range members. The 33/page and 52/page papers use one design for both modes.
TEST_F(Designs, PaperTypeAndModeChooseTheDesign)
{
    const struct {
        const char *paper;
        const char *all;
        const char *range;
    } cases[] = {
        {"Plain Paper (10/page)", "DUser", "DUser2"},
        {"Plain Paper (20/page)", "DUserRpt", "DUserRpt2"},
        {"Plain Paper (33/page)", "DUser50", "DUser50"},
        {"Plain Paper (40/page)", "DUser40", "DUser40R"},
        {"Plain Paper (52/page)", "DUser50R", "DUser50R"},
        {"Customized Paper (10/page)", "DUser", "DUser2"},
        {"Customized Paper (20/page)", "DUserRpt", "DUserRpt2"},
        {"Customized Paper (40/page)", "DUser40", "DUser40R"},
    };
    for (const auto &c : cases) {
        for (const bool range : {false, true}) {
            QString error;
            // The company and location arguments play no part in which design is chosen.
            auto design = printing::PrepareVoucherReport(q(c.paper), range, q("Acme"), q("Lagos"), &error);
            ASSERT_TRUE(design) << c.paper;
            EXPECT_EQ(design->name, q(range ? c.range : c.all)) << c.paper;
        }
    }
    QString error;
    // The paper text is matched with its letter case. A lower-case variant selects no design,
    // returns null and leaves an error text.
    EXPECT_EQ(printing::PrepareVoucherReport(q("plain paper (10/page)"), false, q("A"), q("B"), &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(Designs, CompanyLineGoesIntoEveryCompanyLabel)
{
    const struct {
        const char *paper;
        QStringList labels;
    } cases[] = {
        {"Plain Paper (10/page)", {q("Label1"), q("Label7")}},
        {"Plain Paper (33/page)", {q("Label1"), q("Labela"), q("Labelb")}},
        {"Plain Paper (52/page)", {q("Label1"), q("Labela"), q("Labelb"), q("Labelc")}},
        {"Customized Paper (40/page)", {q("Label1"), q("Labela")}},
    };
    for (const auto &c : cases) {
        QString error;
        // A company name with an apostrophe must come through unchanged, joined to the location by
        // a comma and a space.
        auto design = printing::PrepareVoucherReport(q(c.paper), false, q("Acme O'Neil"), q("Lagos"), &error);
        for (const QString &label : c.labels)
            EXPECT_EQ(design->item(label).caption, q("Acme O'Neil, Lagos")) << c.paper;
    }
    // companyLine keeps the comma and space even when one part or both are empty. For example, an
    // empty company and Lagos give ", Lagos".
    EXPECT_EQ(printing::companyLine(QString(), q("Lagos")), q(", Lagos"));
    EXPECT_EQ(printing::companyLine(q("Acme"), QString()), q("Acme, "));
    EXPECT_EQ(printing::companyLine(QString(), QString()), q(", "));
}

// Customized paper hides the printed decorations on top of what the design hides itself, in both
// modes. Each result is compared with a freshly loaded copy of the same design, so the design's
// own hidden controls never count as extra.
TEST_F(Designs, CustomizedPaperHidesExactlyTheDecorations)
{
    const struct {
        const char *paper;
        QStringList extraHidden; // beyond what the design hides itself
    } cases[] = {
        {"Customized Paper (10/page)",
         {q("Label4"), q("Label5"), q("Label18"), q("Label19"), q("Image3"), q("Image7"), q("Label6"), q("Label20")}},
        {"Customized Paper (20/page)", {q("Image1"), q("Image5"), q("Label6"), q("Label8")}},
        {"Customized Paper (40/page)", {q("Image1"), q("Image5")}},
    };
    for (const auto &c : cases) {
        for (const bool range : {false, true}) {
            SCOPED_TRACE(std::string(c.paper) + (range ? " range" : " all"));
            QString error;
            auto design = printing::PrepareVoucherReport(q(c.paper), range, q("A"), q("B"), &error);
            ASSERT_TRUE(design);
            // Loads the untouched design under the chosen name to get the hidden set it starts
            // with.
            const auto pristine = loadVoucherDesign(design->name);
            QSet<QString> expected = hiddenControls(*pristine);
            for (const QString &name : c.extraHidden)
                expected.insert(name);
            EXPECT_EQ(hiddenControls(*design), expected);
        }
    }
    // On plain paper nothing is hidden beyond the design's own.
    QString error;
    auto plain = printing::PrepareVoucherReport(q("Plain Paper (10/page)"), false, q("A"), q("B"), &error);
    // Plain paper hides exactly what DUser hides by itself, which is six controls.
    EXPECT_EQ(hiddenControls(*plain), hiddenControls(*loadVoucherDesign(q("DUser"))));
    EXPECT_EQ(hiddenControls(*plain).size(), 6);
}

// Each network code writes its dial line into Label4 and Label18 of DUser and its care lines into
// Label5 and Label19. VISAFONE's Label5 text differs between a first print and a reprint, while
// its Label19 text stays the same.
TEST_F(Designs, NetworkTextsGoToTheDialCareAndSerialLabels)
{
    TempAppFolder folder;
    // Logo files are written into the temporary app folder so the network fill has pictures to
    // load.
    writeLogos(folder);
    const struct {
        const char *network;
        bool reprint;
        const char *dial;
        const char *care5;
        const char *care19;
    } cases[] = {
        {"MTN", false, "Dial *555*(Recharge PIN)# Send", "Customer care lines: 180 or 181",
         "Customer care lines: 180 or 181"},
        {"AIRTEL", false, "Dial *126*(Recharge PIN)# Send", "Customer care line: 111", "Customer care line: 111"},
        {"ETISALAT", false, "Dial *222*(Recharge PIN)# Send", "Customer care line: 200", "Customer care line: 200"},
        {"GLO", false, "Dial *123*(Recharge PIN)# Send", "Customer care line: 121", "Customer care line: 121"},
        {"VISAFONE", false, "Dial *888* OR *889*(14 digit PIN) Send", "Customer care line: 333 or 07025000000",
         "Customer care lines: 333 or 07025000000"},
        {"VISAFONE", true, "Dial *888* OR *889*(14 digit PIN) Send", "Customer care lines: 333/07025000000",
         "Customer care lines: 333 or 07025000000"},
        {"STARCOMMS", false, "Dial *999* OR *333*(Recharge PIN) Send", "Customer care line: 07028000123",
         "Customer care line: 07028000123"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.network) + (c.reprint ? " reprint" : ""));
        auto duser = loadVoucherDesign(q("DUser"));
        printing::FillNetworkTexts(*duser, q(c.network), c.reprint);
        EXPECT_EQ(duser->item(q("Label4")).caption, q(c.dial));
        EXPECT_EQ(duser->item(q("Label18")).caption, q(c.dial));
        EXPECT_EQ(duser->item(q("Label5")).caption, q(c.care5));
        EXPECT_EQ(duser->item(q("Label19")).caption, q(c.care19));
        EXPECT_EQ(duser->item(q("Label17")).caption, q("PIN:")); // column 2's PIN caption stays
        // After a fill for a stored network, every image control from Image2 to Image9 of DUser
        // must hold a picture.
        for (int i = 2; i <= 9; ++i)
            EXPECT_FALSE(duser->item(QStringLiteral("Image%1").arg(i)).picture.isNull());

        // In DUser50 the dial line also goes to Label17, and the serial captions are fixed texts
        // whatever the network.
        auto d50 = loadVoucherDesign(q("DUser50"));
        printing::FillNetworkTexts(*d50, q(c.network), c.reprint);
        EXPECT_EQ(d50->item(q("Label4")).caption, q(c.dial));
        EXPECT_EQ(d50->item(q("Label17")).caption, q(c.dial));
        EXPECT_EQ(d50->item(q("Label5Ser")).caption, q("Serial No.:"));
        // The leading space in " Serial" is part of the expected caption.
        EXPECT_EQ(d50->item(q("Label2")).caption, q(" Serial"));
        EXPECT_EQ(d50->item(q("LabelSer")).caption, q("Serial"));

        auto rpt2 = loadVoucherDesign(q("DUserRpt2"));
        printing::FillNetworkTexts(*rpt2, q(c.network), c.reprint);
        // DUserRpt2 spells its serial label with a lower-case "ser". It still gets the fixed
        // caption and both logos.
        EXPECT_EQ(rpt2->item(q("Label5ser")).caption, q("Serial No.:"));
        EXPECT_EQ(rpt2->item(q("Label2")).caption, q("Serial No."));
        EXPECT_FALSE(rpt2->item(q("Image1")).picture.isNull());
        EXPECT_FALSE(rpt2->item(q("Image5")).picture.isNull());
    }
    // Codes that are not stored codes write nothing and load no logo.
    for (const char *code : {"9MOBILE", "Mtn", ""}) {
        auto duser = loadVoucherDesign(q("DUser"));
        // "Mtn" shows that network codes are matched with their letter case, unlike control names.
        printing::FillNetworkTexts(*duser, q(code), false);
        EXPECT_TRUE(duser->item(q("Label4")).caption.isEmpty()) << code;
        EXPECT_TRUE(duser->item(q("Image3")).picture.isNull()) << code;
    }
}

// Each prepared job starts from its own copy of the design, so one job's hidden decorations,
// network texts and logos never carry into the next.
TEST_F(Designs, EveryJobGetsAFreshDesign)
{
    FakeServices services;
    TempAppFolder folder;
    writeLogos(folder);
    // Batches for two networks are loaded into one folder, so jobs of both networks can be
    // prepared from it.
    loadBatch(folder, q("MTN"), q("B1"), 1, 6);
    loadBatch(folder, q("VISAFONE"), q("V1"), 1, 6);

    // A customized job hides the decorations of its design ...
    auto custom = prepare(makeJob(folder, q("Customized Paper (10/page)"), q("MTN")));
    EXPECT_FALSE(custom->design->item(q("Image3")).visible);
    // ... which a later plain job on the same design shows again.
    auto plain = prepare(makeJob(folder, q("Plain Paper (10/page)"), q("MTN")));
    EXPECT_TRUE(plain->design->item(q("Image3")).visible);
    EXPECT_TRUE(plain->design->item(q("Label4")).visible);

    // The third dial line of a 33/page sheet is the job's own network's.
    auto mtn = prepare(makeJob(folder, q("Plain Paper (33/page)"), q("MTN")));
    auto visafone = prepare(makeJob(folder, q("Plain Paper (33/page)"), q("VISAFONE")));
    EXPECT_EQ(visafone->design->item(q("Label17")).caption, q("Dial *888* OR *889*(14 digit PIN) Send"));
    EXPECT_EQ(mtn->design->item(q("Label17")).caption, q("Dial *555*(Recharge PIN)# Send"));

    // An earlier job's logo never reaches a job whose logo is missing; the
    // job is prepared all the same.
    QFile::remove(folder.file(q("tools/visafoneS.jpg")));
    auto noLogo = prepare(makeJob(folder, q("Plain Paper (20/page)"), q("VISAFONE")));
    ASSERT_TRUE(noLogo);
    EXPECT_TRUE(noLogo->design->item(q("Image1")).picture.isNull());
    EXPECT_TRUE(noLogo->design->item(q("Image5")).picture.isNull());
    // The missing logo also brings no message through the fake services.
    EXPECT_TRUE(services.messages.shown.isEmpty());
}

// PrepareJob refuses a job before producing anything. Rows without the slot the chosen paper needs
// give an error naming the missing IndexNo2 field, and an unknown paper type gives an error naming
// that type.
TEST_F(Designs, RowsOfAnotherTableAreRefusedBeforeAnythingIsShown)
{
    TempAppFolder folder;
    loadBatch(folder, q("MTN"), q("B1"), 1, 4);
    auto job = makeJob(folder, q("Plain Paper (10/page)"), q("MTN"));
    job.paperType = q("Plain Paper (33/page)"); // wants LoadedPin_Suppl's third slot
    QString error;
    EXPECT_EQ(printing::PrepareJob(job, &error), nullptr);
    EXPECT_TRUE(error.contains(q("IndexNo2"))) << error.toStdString();
    job.paperType = q("No Paper");
    EXPECT_EQ(printing::PrepareJob(job, &error), nullptr);
    EXPECT_TRUE(error.contains(q("No Paper")));
}

// The report connection from pelno is one object for the whole process, so the open count is read
// at the start and compared relative to it.
TEST_F(Designs, JobSetsTheCaptionAndReopensTheReportConnection)
{
    TempAppFolder folder;
    loadBatch(folder, q("MTN"), q("B1"), 1, 4);
    auto &pelno = printing::ReportConnection::pelno();
    const int opened = pelno.openCount();
    auto job = makeJob(folder, q("Plain Paper (40/page)"), q("MTN"));
    job.caption = q("MTN Vouchers @ N100.00 - 4 units.");
    auto first = prepare(job);
    EXPECT_EQ(first->design->caption, job.caption);
    auto second = prepare(job);
    // Made once per run, opened again for every job, never a second
    // database connection.
    // (The text is set at the run's first job: when an earlier test of this
    // process made it, it names that test's folder.)
    const bool reachable = QFile::exists(pelno.connectionString());
    EXPECT_EQ(pelno.initializeCount(), 1);
    EXPECT_EQ(pelno.openCount(), opened + (reachable ? 2 : 0));
    EXPECT_EQ(pelno.state(), reachable ? printing::ReportConnection::Open : printing::ReportConnection::Closed);
}

// Preparing a job still succeeds when the report connection cannot open, and the connection stays
// Closed.
TEST_F(Designs, ReportConnectionThatCannotOpenDoesNotStopTheJob)
{
    TempAppFolder folder;
    loadBatch(folder, q("MTN"), q("B1"), 1, 2);
    auto job = makeJob(folder, q("Plain Paper (10/page)"), q("MTN"));
    // The print job's own connection is open, as the print window leaves it.
    ASSERT_TRUE(app::OpenConnection());
    // The connection text names the first run's database; without it the
    // connection stays closed and the job goes on.
    auto &pelno = printing::ReportConnection::pelno();
    // Moving the named database file aside keeps the connection from opening without deleting
    // anything. Only non-fatal checks run before the rename back, so it is reached even when one
    // of them fails.
    const QString kept = folder.file(q("kept.kemb"));
    const bool named = QFile::exists(pelno.connectionString());
    if (named)
        QFile::rename(pelno.connectionString(), kept);
    EXPECT_TRUE(prepare(job));
    EXPECT_EQ(pelno.state(), printing::ReportConnection::Closed);
    if (named)
        QFile::rename(kept, pelno.connectionString());
}

// Every paper type prints the seven B7 vouchers into a PDF whose text is then searched. The dial
// and care flags say whether the MTN lines appear on that paper type at all.
TEST_F(Designs, PdfHoldsEveryVoucherWithItsNetworkTexts)
{
    FakeServices services;
    TempAppFolder folder;
    writeLogos(folder);
    // Seven vouchers, each with the value text 200. Every paper holds more than seven, so some
    // slots stay empty.
    loadBatch(folder, q("MTN"), q("B7"), 1, 7, q("200"));
    const struct {
        const char *paper;
        bool dial, care;
        int vouchers; // shown: every filled slot
    } cases[] = {
        {"Plain Paper (10/page)", true, true, 7},      {"Plain Paper (20/page)", false, false, 7},
        {"Plain Paper (33/page)", true, false, 7},     {"Plain Paper (40/page)", false, false, 7},
        {"Plain Paper (52/page)", false, false, 7},    {"Customized Paper (10/page)", false, false, 7},
        {"Customized Paper (20/page)", false, false, 7}, {"Customized Paper (40/page)", false, false, 7},
    };
    // When CARDMILL_KEEP_SHEETS names a folder, each PDF is also copied there under its paper
    // name, with slashes turned into dashes.
    const QString keep = qEnvironmentVariable("CARDMILL_KEEP_SHEETS");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.paper);
        auto report = prepare(makeJob(folder, q(c.paper), q("MTN")));
        ASSERT_TRUE(report);
        const QString pdf = folder.file(report->design->name + q(".pdf"));
        const auto status = report::exportPdf(*report->design, *report->rows, pdf);
        ASSERT_TRUE(status.ok) << status.error.toStdString();
        if (!keep.isEmpty())
            QFile::copy(pdf, keep + QLatin1Char('/') + QString::fromLatin1(c.paper).replace(QLatin1Char('/'), QLatin1Char('-')) + q(".pdf"));
        const QString text = pdfText(pdf);
        ASSERT_FALSE(text.isEmpty());
        for (int n = 1; n <= c.vouchers; ++n) {
            EXPECT_TRUE(text.contains(pinOf(q("B7"), n))) << "PIN " << n;
            EXPECT_TRUE(text.contains(serialOf(q("B7"), n))) << "serial " << n;
            EXPECT_TRUE(text.contains(QStringLiteral("B7-%1").arg(n))) << "reference " << n;
        }
        // At least one "200" per voucher, hence GE: other text on the sheet may contain it too.
        EXPECT_GE(text.count(q("200")), c.vouchers);
        // The company line on every voucher, and on no empty column.
        EXPECT_EQ(text.count(q("Pelno Ventures, Ikeja")), c.vouchers);
        EXPECT_EQ(text.contains(q("Dial *555*(Recharge PIN)# Send")), c.dial);
        EXPECT_EQ(text.contains(q("Customer care lines: 180 or 181")), c.care);
        // No slot may print a null value as text, in any letter case.
        EXPECT_FALSE(text.contains(q("NULL"), Qt::CaseInsensitive));
    }
}

// With one voucher on a 10/page sheet, each caption and the dial line must appear exactly once, so
// the nine empty slots print none of the design's fixed texts.
TEST_F(Designs, ASlotWithoutAVoucherPrintsNothingOfTheDesign)
{
    TempAppFolder folder;
    loadBatch(folder, q("GLO"), q("G1"), 1, 1);
    auto report = prepare(makeJob(folder, q("Plain Paper (10/page)"), q("GLO")));
    const QString pdf = folder.file(q("one.pdf"));
    ASSERT_TRUE(report::exportPdf(*report->design, *report->rows, pdf).ok);
    const QString text = pdfText(pdf);
    EXPECT_EQ(text.count(q("Ref. No:")), 1);
    EXPECT_EQ(text.count(q("PIN:")), 1);
    EXPECT_EQ(text.count(q("Serial No.")), 1);
    EXPECT_EQ(text.count(q("Date:")), 1);
    EXPECT_EQ(text.count(q("Dial *123*(Recharge PIN)# Send")), 1);
    // The reference prefix G1- appears once, for the single voucher.
    EXPECT_EQ(text.count(q("G1-")), 1);
    EXPECT_FALSE(text.contains(q("NULL"), Qt::CaseInsensitive));
}

// Slot columns must be bound to counta, counta1, counta2 and so on, in order. Every text box must
// sit in the column that its field's trailing digit names.
TEST_F(Designs, EveryBoundFieldLiesInTheVoucherColumnOfItsSlot)
{
    for (const char *name : {"DUser", "DUser2", "DUserRpt", "DUserRpt2", "DUser40", "DUser40R", "DUser50", "DUser50R"}) {
        SCOPED_TRACE(name);
        const auto design = loadVoucherDesign(q(name));
        ASSERT_GE(design->slotColumns.size(), 2u);
        for (size_t i = 0; i < design->slotColumns.size(); ++i)
            EXPECT_EQ(design->slotColumns[i].field, i == 0 ? q("counta") : q("counta%1").arg(i));
        for (const auto &c : design->controls) {
            if (c.kind != report::ControlKind::TextBox)
                continue;
            // The slot a field shows: its trailing digit, none for the first.
            const int wanted = c.field.back().isDigit() ? c.field.back().digitValue() : 0;
            int column = -1;
            // The column is the last one whose left edge is at or before the box's left edge. It
            // stays -1 if the box starts left of every column.
            for (size_t i = 0; i < design->slotColumns.size(); ++i)
                if (c.rect.left() >= design->slotColumns[i].left)
                    column = int(i);
            EXPECT_EQ(column, wanted) << c.name.toStdString() << " " << c.field.toStdString();
            // And it ends before the next column starts.
            if (size_t(wanted + 1) < design->slotColumns.size()) {
                // A box may reach up to 60 twips into the next column.
                EXPECT_LE(c.rect.left() + c.rect.width(), design->slotColumns[size_t(wanted + 1)].left + 60)
                    << c.name.toStdString();
            }
        }
    }
}

// Paints the first sheet of a 52/page range job and checks each slot for ink. Only slots holding a
// voucher of the job may show anything, logos and signs included.
TEST_F(Designs, EmptiedColumnsOfFiftyTwoPerPageShowNoSignAndNoLogo)
{
    // Vouchers 1-5 on 52/page: the rows (1,2,3,4) and (5). A range job of
    // 3-5 leaves the first two columns of the first row and the last three
    // of the second without a voucher of the job.
    FakeServices services;
    TempAppFolder folder;
    writeLogos(folder);
    loadBatch(folder, q("MTN"), q("B1"), 1, 5);
    auto report = prepare(makeJob(folder, q("Plain Paper (52/page)"), q("MTN"), 3, 5));
    ASSERT_TRUE(report);
    const report::Renderer renderer(*report->design, *report->rows);
    // Plans the pages and takes the first page's rows, which must be the two bands described
    // above.
    const auto plan = renderer.plan(report::a4Twips());
    const auto rows = renderer.pageRows(plan, 0);
    ASSERT_EQ(rows.size(), 2);
    // The sheet painted at 144 dots an inch.
    const double scale = 144.0 / report::kTwipsPerInch;
    QImage sheet(int(report::a4Twips().width() * scale), int(report::a4Twips().height() * scale),
                 QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        // The painter scales twips to pixels and is closed at the end of the block, before any
        // pixel is read.
        QPainter painter(&sheet);
        painter.scale(scale, scale);
        renderer.paintPage(painter, plan, 0, rows);
    }
    const auto &columns = report->design->slotColumns;
    const int left = report->design->margins.left();
    // Counts the non-white pixels of one slot, clipped to the image. Horizontally it runs from its
    // column's left edge, offset by the left margin, to the next column's edge, or to the report
    // width for the last column. Vertically it spans the band's height from the band's top.
    auto inked = [&](int band, size_t column) {
        const int x0 = int((left + columns[column].left) * scale);
        const int x1 = column + 1 < columns.size() ? int((left + columns[column + 1].left) * scale)
                                                 : int((left + report->design->reportWidth) * scale);
        const int y0 = int(plan.bandTop(band) * scale);
        const int y1 = int((plan.bandTop(band) + report->design->sectionHeight) * scale);
        int count = 0;
        for (int y = y0; y < std::min(y1, sheet.height()); ++y)
            for (int x = x0; x < std::min(x1, sheet.width()); ++x)
                if (sheet.pixel(x, y) != qRgb(255, 255, 255))
                    ++count;
        return count;
    };
    // Band 0 holds vouchers 3 and 4 in columns 2 and 3, and band 1 holds voucher 5 in column 0.
    const bool expected[2][4] = {{false, false, true, true}, {true, false, false, false}};
    for (int band = 0; band < 2; ++band)
        for (size_t column = 0; column < 4; ++column) {
            SCOPED_TRACE("band " + std::to_string(band) + " column " + std::to_string(column));
            // A filled slot must have more than 500 inked pixels and an empty one none at all, so
            // not even a logo or a caption may show there.
            if (expected[band][column])
                EXPECT_GT(inked(band, column), 500);
            else
                EXPECT_EQ(inked(band, column), 0);
        }
}
