// The names of the voucher tables' columns, made here and nowhere else.
//
// A voucher row holds row-wide columns (tnetwork, indexrt, lstatus, the
// printer columns) and two, three or four slots of voucher columns. The
// first slot's columns carry the bare name (counta, pstatus, RPin); the
// others add the slot's number: counta1, counta2, counta3.
#pragma once

#include <QString>

namespace ledger {

// The suffix of a slot's columns: "" for the first, then "1", "2", "3".
inline QString slotSuffix(int slot)
{
    return slot == 0 ? QString() : QString::number(slot);
}

// The column of a slot: column("counta", 2) is "counta2".
inline QString column(const char *name, int slot)
{
    return QLatin1String(name) + slotSuffix(slot);
}

// The columns that hold a voucher of a slot, in the order a load writes
// them.
inline constexpr const char *kVoucherColumns[] = {"indexno", "RPin", "serial", "ldate", "ltime",
                                                 "denom",   "loadby", "counta", "pstatus"};

// The printer columns: only the first two slots have one of their own.
// LoadedPin also keeps a re-printer column for each of its two slots.
inline constexpr int kSlotsWithPrinter = 2;

} // namespace ledger
