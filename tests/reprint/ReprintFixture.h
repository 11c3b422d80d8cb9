// Fixtures of the re-print tests: batches loaded and partly printed, the
// re-print window opened and driven as the operator drives it, and what the
// voucher tables hold afterwards.
#pragma once

#include "RPrint.h"
#include "TestSupport.h"
#include "VoucherJob.h"
#include "VoucherLedger.h"
#include "VoucherNumbers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace reprint_fixture {

QString S(const char *text);

// Marks vouchers of a batch printed by "Ada", as the output dialog does.
void markPrinted(const testing_support::TempAppFolder &folder, const QString &network, const QString &batch,
                 const QVector<qint64> &numbers);
// Numbers first..last.
QVector<qint64> numbers(qint64 first, qint64 last);
// Makes a batch's rows "Older", as the next load of its network does.
void makeOlder(const testing_support::TempAppFolder &folder, const QString &batch);
// The vouchers of a set as "batch:n".
using testing_support::voucherList;
// The numbers of a batch whose re-printer is user, from LoadedPin.
QList<qint64> reprintedBy(const testing_support::TempAppFolder &folder, const QString &batch, const QString &user);
// Every column of the three voucher tables but the re-printer columns, to
// show that nothing else changed.
QString snapshotBesidesReprinter(const testing_support::TempAppFolder &folder);

// The controls of the window's current instance, found by name.
template <class T = QWidget>
T *control(const char *name)
{
    T *found = RPrint::instance().findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}
QLineEdit *box(const char *name);
QCheckBox *tick(const char *name);
// The text of a box or label.
QString text(const char *name);
// Ticks a check box by clicking it, unless it is ticked already.
void ensureTicked(const char *name);
// Chooses a paper type as the operator does: enters the box, picks the item.
void choosePaper(const QString &paper);
// Presses an arrow ("Up" or "Down") of a spinner.
void clickArrow(const char *spinner, const char *arrow);
void clickPrint();
// Enters the batch box and picks a batch from its list.
void pickBatch(const QString &batch);
// Replaces a range box's text as typed.
void typeInto(const char *name, const QString &typed);

// The window tests' fixture: a fresh database, the services replaced and the
// output dialog replaced by a recorder of the jobs handed to it.
class ReprintWindow : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh window on the network's vouchers, shown as the main window
    // shows it, once its activation has run; messages of the activation kept
    // unless cleared. A window that its activation unloads is gone by then
    // (RPrint::isLoaded() tells).
    void reopen(const QString &network = S("MTN"), bool clearMessages = true);

    testing_support::FakeServices services;
    testing_support::TempAppFolder folder;
    QList<printing::VoucherJob> jobs;
    std::function<void(const printing::VoucherJob &)> onOutput;
};

} // namespace reprint_fixture
