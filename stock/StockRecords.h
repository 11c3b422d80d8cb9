// What the flushing window and the batch reference list read of the voucher
// stock. A voucher's print state is that of its own slot: every test below
// reads every slot of LoadedPin (which holds each voucher once) and passes
// over slots that hold no voucher (number 0).
#pragma once

#include "Database.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace stock {

// The flushing window's mode word ("Loaded" or "Printed") and the print
// state it works on ("Unused" or "Printed").
QString statusOfMode(const QString &mode);

// A network and denomination that hold vouchers of a print state.
struct NetworkEntry {
    QString network;
    QString denomination;
    bool operator==(const NetworkEntry &o) const
    {
        return network == o.network && denomination == o.denomination;
    }
};

// Each network and denomination with a voucher of the print state, once,
// by network and then by denomination. Throws db::DbError.
QVector<NetworkEntry> flushNetworks(db::Connection &connection, const QString &status);

// The batch references with a voucher of the print state, by network and
// then by batch; of one network and denomination when entry is given.
// Throws db::DbError.
QStringList flushBatches(db::Connection &connection, const QString &status, const NetworkEntry *entry = nullptr);

// What the flushing window shows of a network and denomination.
struct FlushStatistics {
    bool found = false; // a voucher of the print state exists
    QString loaded;     // load date, " - ", load time of the first such voucher
    QString loadedBy;   // its loader
    QString printedBy;  // its printer
    qint64 ofStatus = 0; // vouchers of the print state
    qint64 printed = 0;  // printed vouchers
    qint64 total = 0;    // vouchers in every print state
};
// Throws db::DbError.
FlushStatistics flushStatistics(db::Connection &connection, const QString &status, const NetworkEntry &entry);

// One line of the batch reference list: a batch and a print state, as its
// first voucher of that state has them.
struct BatchLine {
    qint64 id = 0; // the LoadedPin row holding that voucher
    QString batch;
    QString network;
    QString denomination;
    QString loadDate;
    QString loadTime;
    QString status;    // "Unused" or "Printed"
    QString printedBy; // the voucher's printer
    QString reprintedBy; // its re-printer; "Nil" or empty when never re-printed
};

// Every batch once for each print state its vouchers are in, by network,
// then batch, then state. Throws db::DbError.
QVector<BatchLine> batchLines(db::Connection &connection);

} // namespace stock
