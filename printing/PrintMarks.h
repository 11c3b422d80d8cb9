// The printed marks: after a job's sheets were shown, its vouchers are
// marked "Printed" with the operator's name; a re-print records the
// re-printer instead.
#pragma once

#include "Database.h"
#include "VoucherJob.h"

#include <QString>
#include <QVector>

namespace printing {

// One voucher, identified across the three voucher tables.
struct VoucherId {
    QString network; // tnetwork
    QString batch;   // indexrt
    qint64 number;   // counta, counta1 ... of its slot
    bool operator==(const VoucherId &o) const
    {
        return number == o.number && network == o.network && batch == o.batch;
    }
};

// The number of voucher slots in a row of a voucher table (2, 3 or 4).
int slotsPerRow(const QString &table);

// The vouchers that a job's rows put on its sheets: every filled slot of
// every row (an empty slot holds blanks in its PIN and serial and 0 as its
// number).
QVector<VoucherId> shownVouchers(const VoucherJob &job);

// A first print never puts a voucher on its sheets that is already printed.
// A row of one voucher table holds other neighbours than a row of another
// (LoadedPin pairs 3 with 4, LoadedPin_Suppl groups 1, 2 and 3), and the
// print selections test a row's first slot only, so a row picked for a
// sheet can hold a voucher that a job on another paper type printed; shown
// again, that PIN would be sold twice. Such slots become empty slots (the
// sheet prints their captions with blank fields), and a row left without a
// voucher is dropped. A voucher counts as printed by its slot status in
// LoadedPin, which holds every voucher once. Re-print jobs are left as they
// are. Throws db::DbError.
void dropPrintedVouchers(db::Connection &connection, VoucherJob &job);

// Writes the job's marks in one transaction on connection:
// - a first print: in LoadedPin, LoadedPin_Suppl and LoadedPin_Suppl_2 the
//   shown vouchers whose slot has a status column of its own (pstatus,
//   pstatus1) and is "Unused" become "Printed" with user as printer;
// - a re-print: the re-printer is recorded in RPrintedby and RPrintedby1 of
//   the batch's printed LoadedPin rows of the network (for a range, the
//   rows with both numbers in it).
// Throws db::DbError after rolling everything back.
void WritePrintedMarks(db::Connection &connection, const VoucherJob &job, const QString &user);

} // namespace printing
