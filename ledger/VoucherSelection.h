// The vouchers of a job and the rows of a voucher table that show them on
// the sheets, each once.
#pragma once

#include "Database.h"
#include "VoucherSet.h"

#include <QString>
#include <QVector>

#include <optional>

namespace ledger {

// A row of a voucher table that a job's sheets show, with the slots whose
// voucher belongs to the job (bit k for slot k); the other slots print empty.
struct SheetRow {
    qint64 rowid = 0;
    quint8 shown = 0;
};

// The vouchers of a job and the rows of one table that show them, in print
// order (batch by batch, by voucher number).
struct Selection {
    Table table = Table::LoadedPin;
    VoucherSet vouchers;
    QVector<SheetRow> rows;
};

// Numbers from..to, both included; no range means every number.
struct NumberRange {
    qint64 from = 0;
    qint64 to = 0;
};

// The unprinted vouchers of the network (every batch), or those numbered
// within range, as the rows of table show them: each batch once, each row
// and each voucher once. Throws db::DbError.
Selection selectUnused(db::Connection &connection, Table table, const QString &network,
                       std::optional<NumberRange> range = std::nullopt);
// The printed vouchers of one batch of the network, or those numbered within
// range. Throws db::DbError.
Selection selectPrinted(db::Connection &connection, Table table, const QString &network, const QString &batch,
                        std::optional<NumberRange> range = std::nullopt);

} // namespace ledger
