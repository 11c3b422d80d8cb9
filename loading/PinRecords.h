// The networks that the loading windows know and the record rules of their
// PIN text files: how one record is cleaned, taken apart into the PIN in dash
// groups, the serial number and the denomination, or rejected.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace loading {

// Which loading window reads the record: the loading window (MTN records of
// 43, 44 or 45 characters) or the 17-digit MTN window (44-character MTN
// records, GLO denomination at a fixed place).
enum class Variant { AllDigits, Mtn17 };

// LOAD ALL or LOAD RANGE; STARCOMMS judges its records differently in each.
enum class Pass { All, Range };

// The six network codes as stored in tnetwork, in option-button order.
const QStringList &networkCodes();
// The option caption of a code: "9MOBILE" for "ETISALAT", else the code.
QString networkCaption(const QString &code);
// The code of an option caption: "ETISALAT" for "9MOBILE", else the caption.
QString networkCode(const QString &caption);
// True for MTN, whose files hold comma- or line-separated items rather than
// lines of comma-separated fields.
bool readsItems(const QString &code);

// What an accepted record yields.
struct PinRecord {
    QString pin;    // in the network's dash groups
    QString serial; // as taken from the record
    QString denom;  // the denomination as text
};

// Spaces removed from both ends (tabs and other blanks stay).
QString trimSpaces(const QString &text);
// Removes every tab and then the leading and trailing spaces.
QString cleanRecord(const QString &raw);
// Characters start to start + length - 1 of text, counted from 1; only the
// characters that exist.
QString mid(const QString &text, int start, int length);
// The number with which text begins (blanks skipped, an optional sign, then
// digits; blanks among the digits ignored), 0 when it begins with none.
// Saturates far below the limits of qint64 so callers may add to it.
qint64 leadingNumber(const QString &text);
// The PIN cut into the network's four groups joined by "-": MTN 4-4-4-5,
// AIRTEL 4-4-4-4, ETISALAT and STARCOMMS 4-4-4-3, GLO 3-4-4-4, VISAFONE
// 4-4-4-2. Extra characters are dropped; a short PIN keeps all three dashes.
QString groupPin(const QString &code, const QString &pin);

// Judges one record as read from the file. Returns nothing for a record that
// breaks its network's rule, including a comma record that lacks a field its
// network takes, one whose PIN or serial holds a character outside printable
// ASCII (0x20 to 0x7E), and one whose denomination is not a whole number
// above zero written in digits.
std::optional<PinRecord> parsePinRecord(Variant variant, const QString &code, Pass pass, const QString &raw);

} // namespace loading
