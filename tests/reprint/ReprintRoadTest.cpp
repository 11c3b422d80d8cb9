// The whole road of a re-print from the main window: the re-print item
// opens the window, a batch is re-printed all and as a range through the
// real output dialog and preview, the PDF export holds exactly the PINs of
// the job, the operator is recorded as re-printer of exactly those vouchers,
// and the main window recounts when the window closes.
#include "ReprintFixture.h"

#include "Form2.h"
#include "Fonts.h"
#include "FrmOut.h"
#include "ReportPreview.h"
#include "Session.h"
#include "VoucherSheetsFixture.h"
#include "gxbutton.h"

#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace reprint_fixture;
using namespace testing_support;
using sheets_fixture::loadBatch;
using sheets_fixture::pdfText;
using sheets_fixture::pinOf;

namespace {

// Runs action once a modal window of type T is up (queued before the call
// that opens it).
template <class T>
void whenModal(std::function<void(T *)> action)
{
    QTimer::singleShot(0, [action] {
        T *window = nullptr;
        if (!QTest::qWaitFor([&] { return (window = qobject_cast<T *>(QApplication::activeModalWidget())); },
                               testing_support::kPatience)) {
            ADD_FAILURE() << "no modal window of the expected kind";
            return;
        }
        action(window);
    });
}

class ReprintRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::loadFonts();
        sheets_fixture::writeLogos(folder);
        testing_support::unloadNow<RPrint>();
        app::CurrentUserName() = S("Bola");
        app::CurrentUserDesig() = S("User");
    }
    void TearDown() override
    {
        report::setSaveFileNameHook(nullptr);
        testing_support::unloadNow<RPrint>();
        testing_support::unloadNow<Form2>();
        app::CurrentUserName().clear();
        app::CurrentUserDesig().clear();
    }

    // Inside the re-print window: re-prints with the output dialog's
    // preview and exports the sheets to pdf from the preview.
    void reprintThroughPreview(const QString &pdf)
    {
        report::setSaveFileNameHook([pdf](QWidget *, const QString &) { return pdf; });
        whenModal<printing::FrmOut>([](printing::FrmOut *dialog) {
            EXPECT_EQ(dialog->findChild<QLabel *>(S("Label1"))->text(), S("reprint"));
            QTest::mouseClick(dialog->findChild<QRadioButton *>(S("Option1")), Qt::LeftButton);
            whenModal<report::PreviewDialog>([](report::PreviewDialog *preview) {
                preview->exportSheets();
                EXPECT_EQ(preview->outcome(), report::OutputResult::Exported);
                preview->reject();
            });
            QTest::mouseClick(dialog->findChild<gxbutton *>(S("gxbutton1")), Qt::LeftButton);
        });
        clickPrint();
    }

    // Which vouchers 1..last of a batch the PDF shows.
    QList<qint64> pinsIn(const QString &pdf, const QString &batch, int last)
    {
        const QString text = pdfText(pdf);
        QList<qint64> shown;
        for (int n = 1; n <= last; ++n)
            if (text.contains(pinOf(batch, n)))
                shown << n;
        return shown;
    }

    FakeServices services;
    TempAppFolder folder;
};

} // namespace

TEST_F(ReprintRoad, FromTheMainWindowToTheSheetsAndTheReprinter)
{
    // Two printed batches of AIRTEL; A2, the newer, printed partly on
    // mixed ranges.
    loadBatch(folder, S("AIRTEL"), S("OLD1"), 1, 20);
    markPrinted(folder, S("AIRTEL"), S("OLD1"), numbers(1, 20));
    makeOlder(folder, S("OLD1"));
    loadBatch(folder, S("AIRTEL"), S("A2"), 1, 30);
    markPrinted(folder, S("AIRTEL"), S("A2"), numbers(1, 8) + numbers(13, 16));
    const QString before = snapshotBesidesReprinter(folder);

    Form2 &main = Form2::instance();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QTest::qWait(0);

    const QString all = folder.file(S("all.pdf"));
    const QString range = folder.file(S("range.pdf"));
    const QString older = folder.file(S("older.pdf"));
    whenModal<RPrint>([&](RPrint *form) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return text("Combo1") == S("A2"); }));
        EXPECT_EQ(text("Label9"), S("AIRTEL"));
        EXPECT_EQ(text("Label12"), S("12/12/2026"));

        choosePaper(S("Plain Paper (52/page)"));
        ensureTicked("Check1");
        reprintThroughPreview(all);

        choosePaper(S("Customized Paper (10/page)"));
        ensureTicked("Check2");
        box("TextF")->setText(S("5"));
        box("TextT")->setText(S("14"));
        reprintThroughPreview(range);

        pickBatch(S("OLD1"));
        choosePaper(S("Plain Paper (33/page)"));
        reprintThroughPreview(older);

        // Stock changes while the window is open; its closing recounts.
        loadBatch(folder, S("GLO"), S("G1"), 1, 8);
        QTest::mouseClick(form->findChild<gxbutton *>(S("gxbutton2")), Qt::LeftButton);
    });
    main.findChild<QAction *>(S("air1"))->trigger();
    EXPECT_EQ(main.findChild<QLabel *>(S("Label12"))->text(), S("8"));

    EXPECT_EQ(pinsIn(all, S("A2"), 30), QList<qint64>({1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16}));
    EXPECT_EQ(pinsIn(range, S("A2"), 30), QList<qint64>({5, 6, 7, 8, 13, 14}));
    EXPECT_EQ(pinsIn(older, S("OLD1"), 20), numbers(1, 20).toList());
    EXPECT_TRUE(pinsIn(older, S("A2"), 30).isEmpty());

    EXPECT_EQ(reprintedBy(folder, S("A2"), S("Bola")), QList<qint64>({1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16}));
    EXPECT_EQ(reprintedBy(folder, S("OLD1"), S("Bola")), numbers(1, 20).toList());
    // Nothing but the re-printer changed, and only on printed vouchers.
    folder.exec(S("DELETE FROM LoadedPin WHERE indexrt='G1'"));
    folder.exec(S("DELETE FROM LoadedPin_Suppl WHERE indexrt='G1'"));
    folder.exec(S("DELETE FROM LoadedPin_Suppl_2 WHERE indexrt='G1'"));
    EXPECT_EQ(snapshotBesidesReprinter(folder), before);
    EXPECT_EQ(folder.scalar(S("SELECT count(*) FROM LoadedPin WHERE (RPrintedby='Bola' AND pstatus<>'Printed')"
                              " OR (RPrintedby1='Bola' AND pstatus1<>'Printed')"))
                  .toInt(),
              0);
    EXPECT_TRUE(services.messages.shown.isEmpty()) << services.messages.texts().join(S("\n")).toStdString();
}

TEST_F(ReprintRoad, EachReprintItemOpensTheWindowOnItsNetwork)
{
    Form2 &main = Form2::instance();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QTest::qWait(0);
    const struct {
        const char *item;
        const char *code;
    } items[] = {{"air1", "AIRTEL"}, {"eti1", "ETISALAT"}, {"glo1", "GLO"},
                 {"mtn1", "MTN"},    {"star1", "STARCOMMS"}, {"v1", "VISAFONE"}};
    for (const auto &item : items) {
        loadBatch(folder, S(item.code), S(item.code) + S("-1"), 1, 4);
        markPrinted(folder, S(item.code), S(item.code) + S("-1"), numbers(1, 2));
        QString shown;
        whenModal<RPrint>([&](RPrint *form) {
            (void)QTest::qWaitFor([&] { return !text("Combo1").isEmpty(); });
            shown = text("Label9") + QLatin1Char('/') + text("Combo1");
            form->unload();
        });
        main.findChild<QAction *>(S(item.item))->trigger();
        EXPECT_EQ(shown, S(item.code) + S("/") + S(item.code) + S("-1"));
    }
    // A network with nothing printed: the message, and the window closes.
    folder.exec(S("UPDATE LoadedPin SET pstatus='Unused', pstatus1='Unused' WHERE tnetwork='GLO'"));
    main.findChild<QAction *>(S("glo1"))->trigger();
    ASSERT_EQ(services.messages.shown.size(), 1);
    EXPECT_EQ(services.messages.last().text, S("No previously printed GLO PINs available for re-printing!"));
}
