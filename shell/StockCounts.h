// The main window's stock counts: unprinted and printed vouchers of each
// network, counted voucher by voucher (the tally of the voucher ledger).
#pragma once

#include <QString>

#include <array>

namespace stock_counts {

// Unprinted count of a network: its unprinted vouchers in the latest batch.
// With psta other than "Unused" it is 0. Opens the connection anew; a
// failing statement counts as 0.
int GetUnVouchers(const QString &netwk, const QString &psta);

// Printed count of a network: its vouchers of status psta in the latest and
// the older batches. Opens the connection anew; failures count as 0.
int GetVouchers(const QString &netwk, const QString &psta);

// The six networks in the order of the recount, as stored in tnetwork.
inline const std::array<QString, 6> kNetworks = {
    QStringLiteral("MTN"), QStringLiteral("AIRTEL"),   QStringLiteral("ETISALAT"),
    QStringLiteral("GLO"), QStringLiteral("VISAFONE"), QStringLiteral("STARCOMMS"),
};

struct Counts {
    std::array<int, 6> unprinted{}; // by kNetworks
    std::array<int, 6> printed{};
};

// One recount of the twelve values, in the main window's order (for each
// network the unprinted count, then the printed count).
Counts recount();

} // namespace stock_counts
