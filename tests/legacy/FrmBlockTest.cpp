// Taking the print and export commands away from the report window shown
// now, and the small window that does it.
#include "FrmBlock.h"
#include "Module4.h"
#include "ReportDesign.h"
#include "ReportPreview.h"
#include "TestSupport.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Turns a UTF-8 literal into a QString, so the tests can write names and expected texts as plain C
// strings.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// A report window as the preview lays out its commands: actions on a
// toolbar, named.
struct ReportWindow : QDialog {
    // The dialog takes the report window's object name, and each command becomes a toolbar action
    // whose text and object name are both the command string.
    explicit ReportWindow(const QStringList &commands)
    {
        setObjectName(legacy::kReportWindowName);
        bar = new QToolBar(this);
        for (const QString &name : commands)
            bar->addAction(name)->setObjectName(name);
    }
    // Reads the object names of the actions still on the toolbar, in toolbar order, so a test can
    // compare the whole list after each removal.
    QStringList remaining() const
    {
        QStringList names;
        for (const QAction *a : bar->actions())
            names << a->objectName();
        return names;
    }
    QToolBar *bar;
};

TEST(Module4, RemovesTheFirstMatchOfEachWordOnly)
{
    const QString print = legacy::kPrintCommand;
    const QString exportName = legacy::kExportCommand;
    // The padded print name comes before the exact one, so removing the first match takes the
    // padded entry and leaves the exact name and the lower-case copy in place.
    ReportWindow report({print.toLower(), print + S(" "), print, S("actionZoomIn"), exportName});
    legacy::RemovePrintButton(&report);
    // Trailing blanks do not count, letter case does; only the first goes.
    EXPECT_EQ(report.remaining(), (QStringList{print.toLower(), print, S("actionZoomIn"), exportName}));
    legacy::RemoveExportButton(&report);
    EXPECT_EQ(report.remaining(), (QStringList{print.toLower(), print, S("actionZoomIn")}));
    // A second export removal finds nothing to match, so the three entries left by the first one
    // stay.
    legacy::RemoveExportButton(&report);
    EXPECT_EQ(report.remaining().size(), 3);

    // A button anywhere below the window counts as well.
    QDialog other;
    // The button is a grandchild of the dialog, one widget below its direct child.
    auto *inner = new QWidget(&other);
    (new QPushButton(inner))->setObjectName(print);
    EXPECT_TRUE(legacy::RemoveCommand(&other, print));
    EXPECT_EQ(other.findChildren<QPushButton *>().size(), 0);
    // With a null window there is nothing to search, and the call returns false.
    EXPECT_FALSE(legacy::RemoveCommand(nullptr, print));
}

TEST(Module4, TheReportPreviewLosesItsPrintAndExportCommands)
{
    testing_support::FakeServices services;
    // A one-section design with one textbox bound to the Code column, fed one row, is enough for
    // the preview to build its toolbar.
    auto design = report::Design::fromJson(QByteArrayLiteral(R"({
      "name": "Sheet", "reportWidth": 6000,
      "margins": {"left": 100, "top": 200, "right": 100, "bottom": 300},
      "font": {"family": "Arial", "size": 10},
      "section": {"name": "Section1", "height": 1000, "controls": [
        {"kind": "textbox", "name": "txtCode", "rect": [0, 0, 3000, 300], "field": "Code"}]}})"));
    db::Connection::Result rows;
    rows.columns = {S("Code")};
    rows.rows.append({S("C-1")});
    report::ResultRows source(rows);
    report::PreviewDialog preview(*design, source);
    preview.show();
    // Showing the preview makes it the current report window, which the removal calls below work
    // on.
    ASSERT_EQ(legacy::CurrentReportWindow(), &preview);
    // Reads the tool buttons' object names again on each call, so checks made after a removal see
    // the toolbar as it is at that moment.
    auto commands = [&] {
        QStringList names;
        for (const QToolButton *b : preview.findChildren<QToolButton *>())
            names << b->objectName();
        return names;
    };
    ASSERT_TRUE(commands().contains(legacy::kPrintCommand));
    ASSERT_TRUE(commands().contains(legacy::kExportCommand));
    legacy::RemovePrintButton(&preview);
    legacy::RemoveExportButton(&preview);
    EXPECT_FALSE(commands().contains(legacy::kPrintCommand));
    EXPECT_FALSE(commands().contains(legacy::kExportCommand));
    // The close button is still there, so only the two named commands were taken away.
    EXPECT_TRUE(commands().contains(S("CloseButton")));
    // Their keys went with them: Ctrl+P asks for no printer, Ctrl+E for no
    // file.
    int asked = 0;
    // Both hooks count any request for a printer or a file name and then decline it, so a shortcut
    // that still worked would raise the count without printing or saving.
    report::setPrintDialogHook([&](QPrinter &, QWidget *) {
        ++asked;
        return false;
    });
    report::setSaveFileNameHook([&](QWidget *, const QString &) {
        ++asked;
        return QString();
    });
    QTest::keyClick(&preview, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(&preview, Qt::Key_E, Qt::ControlModifier);
    // The hooks are cleared before the checks, so a failing expectation cannot leave them set for
    // later tests.
    report::setPrintDialogHook(nullptr);
    report::setSaveFileNameHook(nullptr);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(preview.isVisible());
}

TEST(Module4, CutAtNull)
{
    struct Case {
        QString text;
        QString cut;
    };
    // Everything after a null character is dropped. A leading null gives an empty string, and a
    // null QString stays empty.
    const Case cases[] = {
        {S("Button"), S("Button")},
        {QString(S("Prn")) + QChar(u'\0') + S("xyz"), S("Prn")},
        {QString(QChar(u'\0')) + S("abc"), QString()},
        {QString(), QString()},
    };
    for (Case c : cases)
        EXPECT_EQ(legacy::CutAtNull(c.text), c.cut);
}

TEST(Module4, CurrentReportWindowIsAShownReport)
{
    // No report window exists yet. A report window that has been created but not shown is not
    // counted either.
    EXPECT_EQ(legacy::CurrentReportWindow(), nullptr);
    ReportWindow report({});
    EXPECT_EQ(legacy::CurrentReportWindow(), nullptr);
    report.show();
    EXPECT_EQ(legacy::CurrentReportWindow(), &report);
}

class FrmBlockWindow : public ::testing::Test {
protected:
    // Unloads FrmBlock after each test, so the next test's load starts from a new window with its
    // timers in their first state.
    ~FrmBlockWindow() override { testing_support::unloadNow<FrmBlock>(); }
};

TEST_F(FrmBlockWindow, SecondTickTakesThePrintAndExportCommandsAway)
{
    ReportWindow report({legacy::kPrintCommand, S("actionZoomIn"), legacy::kExportCommand});
    report.show();
    FrmBlock::load();
    FrmBlock &block = FrmBlock::instance();
    // Loading starts Timer1 at 100 ms and leaves Timer2 stopped.
    QTimer *timer = block.findChild<QTimer *>(S("Timer1"));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_FALSE(block.findChild<QTimer *>(S("Timer2"))->isActive());
    // The first tick removes nothing, and all three commands remain. The second tick takes print
    // and export away and stops Timer1.
    block.Timer1_Timer();
    EXPECT_EQ(report.remaining().size(), 3);
    block.Timer1_Timer();
    EXPECT_EQ(report.remaining(), QStringList{S("actionZoomIn")});
    EXPECT_FALSE(timer->isActive());
}

TEST_F(FrmBlockWindow, WithoutAReportNothingHappens)
{
    FrmBlock::load();
    // With no report window shown, Timer1 stops by itself within 2000 ms.
    ASSERT_TRUE(QTest::qWaitFor([] { return !FrmBlock::instance().findChild<QTimer *>(S("Timer1"))->isActive(); },
                                2000));
    // With no report to close, this call only unloads the block window.
    FrmBlock::instance().CloseWithReport();
    EXPECT_FALSE(FrmBlock::isLoaded());
}

TEST_F(FrmBlockWindow, KeyPressClosesItWithTheReport)
{
    ReportWindow report({});
    report.show();
    FrmBlock::load();
    // Any key, here A, closes the block window together with the report behind it.
    QTest::keyClick(&FrmBlock::instance(), Qt::Key_A);
    EXPECT_FALSE(FrmBlock::isLoaded());
    EXPECT_FALSE(report.isVisible());
}

} // namespace
