// The main window's stock counts: unprinted and printed vouchers of each
// network, derived from voucher numbers in LoadedPin (never by counting rows).
#pragma once

#include <QString>

#include <array>

namespace stock_counts {

// Unprinted count of a network: the highest voucher number among its
// "Latest" rows minus the highest among those of them that are "Printed".
// With psta other than "Unused" the first term is 0. Opens the connection
// anew; a failing statement or a missing maximum counts as 0.
int GetUnVouchers(const QString &netwk, const QString &psta);

// Printed count of a network: the highest voucher number among its "Latest"
// rows of status psta plus the highest among its "Older" rows of that
// status. Opens the connection anew; failures count as 0.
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
