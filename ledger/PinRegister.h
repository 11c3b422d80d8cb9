// The PIN register: every PIN a network has stored, kept as a keyed hash
// (never the PIN itself), so that a PIN is never loaded (and sold) twice.
#pragma once

#include "Database.h"

#include <QByteArray>
#include <QString>

namespace ledger {

// Hands the register its key: the passphrase of the database whose register
// is read and written. The owner of the database hands it before the first
// load, flush or upgrade; pinKey() refuses until then.
void setRegisterKey(const QString &passphrase);

// The keyed hash (16 bytes) under which a PIN is registered: never the PIN
// itself. Blanks around the PIN and letter case do not count. Throws
// db::DbError when no key was handed over or the hash cannot be computed.
QByteArray pinKey(const QString &pin);

// True when the network has the PIN registered under its key and not
// released: stored now, or removed by a flush of printed stock.
bool pinRegistered(db::Connection &connection, const QString &network, const QByteArray &key);

} // namespace ledger
