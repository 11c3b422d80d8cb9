// The rules of the print window and its print job: how the window reads and
// writes numbers in its boxes, the quantity rules of the paper types, the
// table each paper type prints from and the proposal of the next range.
#pragma once

#include "Database.h"
#include "VoucherLedger.h"

#include <QString>

#include <functional>
#include <optional>

namespace printing {

// The paper types the rules single out.
inline const QString kPlain33 = QStringLiteral("Plain Paper (33/page)");
inline const QString kPlain52 = QStringLiteral("Plain Paper (52/page)");

// "Print" when a job prints every unprinted voucher (PRINT ALL), "RPrint"
// when it prints a range of voucher numbers (PRINT RANGE).
inline const QString kModeAll = QStringLiteral("Print");
inline const QString kModeRange = QStringLiteral("RPrint");

// A box read as a number: the number the text begins with, blanks ignored
// (sign, digits, a decimal point and an exponent), 0 when the text begins
// with no number.
double boxNumber(const QString &text);

// A number as the window writes it into a box: plain decimal text, a
// leading minus when negative, no fraction when whole.
QString numberText(double value);

// The text of a range box as a whole voucher number: digits with an optional
// sign and surrounding blanks, at most 18 digits. Empty for anything else
// ("20 or 1=1", "5'", "2.5", an empty box, a number too long to count).
std::optional<qint64> wholeNumber(const QString &text);

// The refusal of a range box that holds no whole number.
inline const QString kNotAWholeNumber = QStringLiteral("Invalid input! Enter a whole voucher number.");

// The network as headings show it: "ETISALAT" reads "9MOBILE".
QString shownNetwork(const QString &code);

// The report caption of a job: <code> Vouchers @ N100.00 - <quantity> units.
QString reportCaption(const QString &network, const QString &quantity);

// What the quantity rules found wrong with a range, and the focus the
// refusal leaves.
struct QuantityVerdict {
    bool accepted = true;
    QString message; // the exclamation message when refused
};

// When the units of two apply to a range.
enum class PairsRule {
    WhileShortOfMeasure, // only while the quantity is short of the measure
    Always,              // whatever the measure
};

// The quantity rules of a range job, in the order they are checked: a From
// above the To, the 52/page units of four, the units of two on every paper
// type but 33/page and 52/page, the 33/page units of three. measure is what
// the quantity is held against: the vouchers left in the latest batch for a
// print, the batch's highest printed number for a re-print. A quantity that
// is not a multiple of four or three is accepted when it is at least the
// measure (or the measure is 1 or less), so that the end of a batch can go
// out; the units of two follow pairs.
QuantityVerdict checkQuantity(const QString &paperType, qint64 from, qint64 to, double measure,
                              PairsRule pairs = PairsRule::WhileShortOfMeasure);

// The table a paper type prints from: 33/page from LoadedPin_Suppl, 52/page
// from LoadedPin_Suppl_2, every other type from LoadedPin.
ledger::Table voucherTable(const QString &paperType);

// The From box's proposal after a count: the number after the highest
// printed one, or, when that lies past the highest number while vouchers
// are left, the lowest unprinted number.
// lowestUnused is asked only in that case.
double proposedFrom(double highestPrinted, double highest, qint64 left,
                    const std::function<QVariant()> &lowestUnused);

// Whether PRINT ALL can be ticked after a count: while nothing of the batch
// is printed (highestPrinted 0 or less), and whenever an unprinted voucher
// lies below the highest printed number. Vouchers left between ranges
// printed out of number order may be too few for the quantity rules, or
// have printed vouchers on both sides; PRINT ALL is then the way to print
// them. lowestUnused (the lowest unprinted number, null when none) is asked
// only when something is printed.
bool printAllOffered(double highestPrinted, const std::function<QVariant()> &lowestUnused);

// What the print window says when the latest batch has nothing left.
inline const QString kAllPrinted = QStringLiteral("All Loaded vouchers are printed! Consider Re-printing.");

// The print window's choices when Print is clicked.
struct PrintChoices {
    QString paperType;
    bool layoutChosen = false; // a paper layout option is set
    bool all = false;          // PRINT ALL is ticked
    bool range = false;        // PRINT RANGE is ticked
    QString fromText;          // the range boxes as they read
    QString toText;
    double left = 0;           // vouchers left in the latest batch
};

// What Print does with the choices: the refusal, or the job's scope.
struct PrintVerdict {
    enum class Refusal {
        None,
        PaperType,      // "Select Paper type."
        Layout,         // "Select Paper Layout."
        NoQuantity,     // neither PRINT ALL nor PRINT RANGE
        From,           // the From box: no whole number
        To,             // the To box: no whole number, or the quantity rules
        AllPrinted,     // nothing left to print
        PrintedInRange, // the range holds a printed voucher
    };
    Refusal refusal = Refusal::None;
    QString message;
    // An accepted PRINT RANGE job's numbers; none for PRINT ALL, whose scope
    // is every unprinted voucher of the network.
    std::optional<ledger::NumberRange> scope;
    bool accepted() const { return refusal == Refusal::None; }
};

// Checks the choices in the window's order. PRINT ALL reads neither range
// box. A range must be two whole numbers, pass the quantity rules against
// left and hold no printed voucher; printedInRange is asked for that last
// check only and may throw db::DbError.
PrintVerdict checkPrintChoices(const PrintChoices &choices,
                               const std::function<bool(qint64 from, qint64 to)> &printedInRange);

} // namespace printing
