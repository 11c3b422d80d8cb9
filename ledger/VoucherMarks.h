// The printed and re-printer marks of a job, committed before any sheet is
// shown, printed or exported, and taken back when nothing left the program.
#pragma once

#include "Database.h"
#include "VoucherSet.h"

#include <QString>
#include <QVariant>
#include <QVector>

namespace ledger {

// What a committed set of marks changed, so that it can be taken back.
struct MarkReceipt {
    enum class Kind { None, Printed, Reprinted };
    Kind kind = Kind::None;
    VoucherSet vouchers;
    QString user;
    // Re-print: the re-printer columns of LoadedPin as they were, for runs of
    // consecutive row ids that held the same values.
    struct Previous {
        qint64 firstRow = 0;
        qint64 lastRow = 0;
        QVariant reprinter;  // RPrintedby
        QVariant reprinter1; // RPrintedby1
    };
    QVector<Previous> previous;
};

// Marks the vouchers "Printed" with user as printer, slot by slot in all
// three tables, in one transaction. Every voucher must still be unprinted:
// otherwise nothing is marked and DbError says why. The slot's printer column
// is printedby for the first slot and printedby1 for the second (the third
// and fourth slots of the wider tables have none).
MarkReceipt markPrinted(db::Connection &connection, const VoucherSet &vouchers, const QString &user);
// Records user as re-printer of the vouchers in LoadedPin (RPrintedby for a
// row's first voucher, RPrintedby1 for its second), in one transaction;
// every voucher must be printed. No status changes.
MarkReceipt markReprinted(db::Connection &connection, const VoucherSet &vouchers, const QString &user);
// Takes committed marks back in one transaction: printed vouchers return to
// unprinted with the printer columns a load leaves on an unprinted voucher
// ("Nil" for the first slot, empty for the second), and re-printer columns
// get back the values they held. Throws db::DbError (nothing changes then).
void takeBack(db::Connection &connection, const MarkReceipt &receipt);

} // namespace ledger
