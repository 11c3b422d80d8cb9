// What the stock windows read of the vouchers: the networks, denominations
// and batches that hold vouchers of a print state, a batch's or a
// denomination's first voucher, and counts. A voucher's print state is that
// of its own slot: every test reads every slot of LoadedPin (which holds
// each voucher once) and passes over slots that hold no voucher (number 0).
#pragma once

#include "Database.h"

#include <QString>
#include <QVector>

namespace ledger {

// A network and denomination.
struct Denomination {
    QString network;
    QString denomination;
};
// Each network and denomination with a voucher of the print state, once,
// in no particular order. Throws db::DbError.
QVector<Denomination> denominationsWithStatus(db::Connection &connection, const QString &status);

// A batch of a network.
struct BatchOf {
    QString network;
    QString batch;
};
// The batches with a voucher of the print state (of one network when one
// is named), by network and then batch. Throws db::DbError.
QVector<BatchOf> batchesWithStatus(db::Connection &connection, const QString &status, const QString &network = {});
// True when the batch holds a voucher of the print state and denomination.
// Throws db::DbError.
bool batchHoldsDenomination(db::Connection &connection, const QString &network, const QString &batch,
                            const QString &status, const QString &denomination);

// One voucher as the stock windows show it.
struct VoucherInfo {
    bool found = false;
    qint64 row = 0;    // the LoadedPin row holding it
    qint64 number = 0; // its voucher number
    QString denomination, loadDate, loadTime, loader, printedBy, reprintedBy;
};
// The batch's voucher of the print state with the lowest number. Throws
// db::DbError.
VoucherInfo firstOfBatch(db::Connection &connection, const QString &network, const QString &batch,
                         const QString &status);
// The network's first voucher of the denomination and print state in row
// order. Throws db::DbError.
VoucherInfo firstOfDenomination(db::Connection &connection, const QString &network, const QString &denomination,
                                const QString &status);

// The vouchers of a network and denomination: of the print state, printed,
// and in every state. Throws db::DbError.
struct DenominationCounts {
    qint64 ofStatus = 0;
    qint64 printed = 0;
    qint64 total = 0;
};
DenominationCounts denominationCounts(db::Connection &connection, const QString &network,
                                      const QString &denomination, const QString &status);

// Every batch with its printed and unprinted vouchers, by network and then
// batch. Throws db::DbError.
struct BatchCounts {
    QString network;
    QString batch;
    qint64 printed = 0;
    qint64 unused = 0;
};
QVector<BatchCounts> batchCounts(db::Connection &connection);

} // namespace ledger
