/*
 * Supports the re-print window tests in two ways. Database helpers mark vouchers printed, age
 * batches, read back the re-printer of each number and snapshot the voucher tables. Widget helpers
 * find controls of the current RPrint instance by object name and drive them with mouse and key
 * events, calling activate first wherever focus matters. The ReprintWindow fixture installs an
 * output hook that records every print job. Because each lookup goes through RPrint::instance(),
 * the helpers act on whichever window reopen created last.
 */
#include "ReprintFixture.h"

#include "Session.h"
#include "gxbutton.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using testing_support::TempAppFolder;

namespace reprint_fixture {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds a one-batch VoucherSet and marks it printed on a new connection under a fixed user name,
// so the printer never matches the re-printer the tests check.
void markPrinted(const TempAppFolder &folder, const QString &network, const QString &batch,
                 const QVector<qint64> &numbers)
{
    ledger::VoucherSet set;
    set.add(network, batch, numbers);
    ledger::markPrinted(*folder.connect(), set, S("Ada"));
}

// Both ends are included: numbers(13, 16) gives 13, 14, 15, 16, and first greater than last gives
// an empty vector.
QVector<qint64> numbers(qint64 first, qint64 last)
{
    QVector<qint64> out;
    for (qint64 n = first; n <= last; ++n)
        out << n;
    return out;
}

// Only LoadedPin rows of that batch change; the other voucher tables keep their status.
void makeOlder(const TempAppFolder &folder, const QString &batch)
{
    folder.exec(S("UPDATE LoadedPin SET lstatus='Older' WHERE indexrt=?"), {batch});
}

// A LoadedPin row holds two vouchers: counta with RPrintedby, and counta1 with RPrintedby1. The
// UNION reads both halves, skips zero numbers and sorts by the single column. UNION also drops
// duplicates, so a number found in both halves is listed once.
QList<qint64> reprintedBy(const TempAppFolder &folder, const QString &batch, const QString &user)
{
    const auto result = folder.connect()->query(
        S("SELECT counta FROM LoadedPin WHERE indexrt=?1 AND RPrintedby=?2 AND counta>0 UNION "
          "SELECT counta1 FROM LoadedPin WHERE indexrt=?1 AND RPrintedby1=?2 AND counta1>0 ORDER BY 1"),
        {batch, user});
    QList<qint64> out;
    for (const auto &row : result.rows)
        out << row.at(0).toLongLong();
    return out;
}

// Walks every table in ledger::kTables in rowid order, ending each value with '|' and each row
// with a newline. Columns whose names start with RPrintedby in any letter case are skipped,
// RPrintedby1 included, so two snapshots differ only if rows or other columns changed.
QString snapshotBesidesReprinter(const TempAppFolder &folder)
{
    QString all;
    auto connection = folder.connect();
    for (ledger::Table table : ledger::kTables) {
        const auto result = connection->query(S("SELECT * FROM %1 ORDER BY rowid").arg(ledger::tableName(table)));
        for (const auto &row : result.rows) {
            for (int c = 0; c < row.size(); ++c)
                if (!result.columns.at(c).startsWith(S("RPrintedby"), Qt::CaseInsensitive))
                    all += row.at(c).toString() + QLatin1Char('|');
            all += QLatin1Char('\n');
        }
    }
    return all;
}

QLineEdit *box(const char *name)
{
    return control<QLineEdit>(name);
}

QCheckBox *tick(const char *name)
{
    return control<QCheckBox>(name);
}

// Looks for a line edit first, then a combo box, and falls back to a label through control, which
// records a failed expectation when no label has that name either.
QString text(const char *name)
{
    if (auto *edit = RPrint::instance().findChild<QLineEdit *>(QString::fromLatin1(name)))
        return edit->text();
    if (auto *combo = RPrint::instance().findChild<QComboBox *>(QString::fromLatin1(name)))
        return combo->currentText();
    return control<QLabel>(name)->text();
}

void ensureTicked(const char *name)
{
    if (!tick(name)->isChecked())
        QTest::mouseClick(tick(name), Qt::LeftButton, {}, QPoint(5, tick(name)->height() / 2));
    ASSERT_TRUE(tick(name)->isChecked()) << name;
}

// Focus handling runs only in the active window.
void activate()
{
    RPrint &form = RPrint::instance();
    // Skips the wait when the form is already the active window.
    if (QApplication::activeWindow() != &form) {
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
}

void choosePaper(const QString &paper)
{
    activate();
    auto *combo = control<QComboBox>("Combo2");
    combo->setFocus(Qt::MouseFocusReason);
    // The paper list must hold exactly eight types; an unknown paper gives findText -1, which
    // clears the choice, and the next check then fails.
    ASSERT_EQ(combo->count(), 8);
    combo->setCurrentIndex(combo->findText(paper));
    ASSERT_EQ(combo->currentText(), paper);
}

void clickArrow(const char *spinner, const char *arrow)
{
    // The arrow is the object name of a tool button inside the spinner, such as "Up" or "Down".
    QTest::mouseClick(control<QWidget>(spinner)->findChild<QToolButton *>(QString::fromLatin1(arrow)),
                      Qt::LeftButton);
}

void clickPrint()
{
    QTest::mouseClick(control<gxbutton>("gxbutton1"), Qt::LeftButton);
}

void pickBatch(const QString &batch)
{
    activate();
    auto *combo = control<QComboBox>("Combo1");
    combo->setFocus(Qt::MouseFocusReason);
    const int index = combo->findText(batch);
    // This check keeps the key loop below from running forever when the batch is not listed.
    ASSERT_GE(index, 0) << batch.toStdString();
    // Picking an item: the arrow keys move the choice one item at a time.
    while (combo->currentIndex() != index)
        QTest::keyClick(combo, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(combo->currentText(), batch);
}

void typeInto(const char *name, const QString &typed)
{
    activate();
    QLineEdit *edit = box(name);
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    // One edit, as a paste over the whole text makes it.
    edit->insert(typed);
}

// Unloads any window left over, sets the current user, and hooks printing so that each job is
// appended to jobs before onOutput, if set, sees it.
void ReprintWindow::SetUp()
{
    testing_support::unloadNow<RPrint>();
    app::CurrentUserName() = S("Bola");
    printing::setOutputHook([this](const printing::VoucherJob &job) {
        jobs.append(job);
        if (onOutput)
            onOutput(job);
    });
}

void ReprintWindow::TearDown()
{
    // The hook is cleared first, so the lambda holding this cannot run once the fixture is gone.
    printing::setOutputHook({});
    testing_support::unloadNow<RPrint>();
    app::CurrentUserName().clear();
}

void ReprintWindow::reopen(const QString &network, bool clearMessages)
{
    testing_support::unloadNow<RPrint>();
    // A QPointer because the activation may unload and delete the fresh form. The wait ends once
    // the form is unloaded or Label8 no longer shows its initial caption, the sign that activation
    // has run.
    QPointer<RPrint> form = &RPrint::instance();
    form->setNetwork(network);
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return !RPrint::isLoaded() || control<QLabel>("Label8")->text() != QLatin1String(" Voucher To Print: ");
    }));
    if (RPrint::isLoaded()) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    }
    if (clearMessages)
        services.messages.clear();
    // Jobs are always cleared; messages only when asked.
    jobs.clear();
}

} // namespace reprint_fixture
