/*
 * Judges the records of the PIN text files one at a time. parsePinRecord cleans a record, reads
 * MTN records at fixed character positions chosen by length, and splits the other networks'
 * records at commas. It then hands the PIN, serial and denomination to accept, which checks their
 * characters and groups the PIN with groupPin. The text helpers count positions from 1 and treat
 * only the space as padding, so cleanRecord drops tabs before any position is taken. Nothing is
 * kept between calls but the constant network codes.
 */
#include "PinRecords.h"

#include <array>

namespace loading {

namespace {

const QString kMtn = QStringLiteral("MTN");
const QString kAirtel = QStringLiteral("AIRTEL");
const QString kEtisalat = QStringLiteral("ETISALAT");
const QString kGlo = QStringLiteral("GLO");
const QString kStarcomms = QStringLiteral("STARCOMMS");
const QString kVisafone = QStringLiteral("VISAFONE");
const QString kNineMobile = QStringLiteral("9MOBILE");

// Only spaces count as blank here: an empty PIN is blank too, and a tab or any other character
// makes it not blank.
bool pinIsEmpty(const QString &pin)
{
    for (const QChar c : pin)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

// Characters 0x20 to 0x7E only: a PIN or serial with any other character
// (a control code, a byte of another encoding) is not one the printer can
// print as the seller received it.
bool printableAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// A denomination is a whole number above zero, written in digits only.
bool positiveWholeNumber(const QString &text)
{
    // Every character must be a digit, and at least one must differ from 0: "050" passes, while
    // "000", the empty text and "-5" fail.
    bool nonZero = false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        nonZero = nonZero || c != QLatin1Char('0');
    }
    return nonZero;
}

// The record's values, or nothing when one of them is not fit to store.
std::optional<PinRecord> accept(const QString &code, const QString &pin, const QString &serial, const QString &denom)
{
    // The PIN is checked before groupPin adds its dashes.
    if (!printableAscii(pin) || !printableAscii(serial) || !positiveWholeNumber(denom))
        return std::nullopt;
    return PinRecord{groupPin(code, pin), serial, denom};
}

std::optional<PinRecord> parseMtn(Variant variant, const QString &line)
{
    const int length = int(line.size());
    QString serial, pin, amount;
    // Mtn17 takes any line of 44 characters or more with the 44-character layout. The other window
    // takes only lengths 43, 44 and 45, each with its own positions.
    if (variant == Variant::Mtn17) {
        if (length < 44)
            return std::nullopt;
        serial = mid(line, 1, 16);
        pin = mid(line, 17, 17);
        amount = mid(line, 34, 9);
    } else if (length == 43) {
        serial = mid(line, 1, 16);
        pin = mid(line, 17, 16);
        amount = mid(line, 33, 9);
    } else if (length == 44) {
        serial = mid(line, 1, 16);
        pin = mid(line, 17, 17);
        amount = mid(line, 34, 9);
    } else if (length == 45) {
        serial = mid(line, 1, 17);
        pin = mid(line, 18, 17);
        amount = mid(line, 35, 9);
    } else {
        return std::nullopt;
    }
    // The amount goes to a number and back, so " 0500" becomes "500", and an amount with no
    // leading digits becomes "0", which accept rejects.
    return accept(kMtn, pin, serial, QString::number(leadingNumber(amount)));
}

// GLO field 6 in the loading window: the text between its first "=" and the
// next one (or the field's end), without double quotes; a field without "="
// is taken whole.
QString gloDenomination(const QString &field)
{
    // Example: DENOM="200" gives 200, and a=150=b gives 150.
    const int eq = int(field.indexOf(QLatin1Char('=')));
    if (eq < 0)
        return field;
    const int next = int(field.indexOf(QLatin1Char('='), eq + 1));
    QString value = next < 0 ? field.mid(eq + 1) : field.mid(eq + 1, next - eq - 1);
    value.remove(QLatin1Char('"'));
    return value;
}

} // namespace

const QStringList &networkCodes()
{
    // Built once, on the first call, and shared by every caller.
    static const QStringList codes{kAirtel, kEtisalat, kGlo, kMtn, kStarcomms, kVisafone};
    return codes;
}

QString networkCaption(const QString &code)
{
    return code == kEtisalat ? kNineMobile : code;
}

QString networkCode(const QString &caption)
{
    return caption == kNineMobile ? kEtisalat : caption;
}

bool readsItems(const QString &code)
{
    return code == kMtn;
}

QString cleanRecord(const QString &raw)
{
    QString text = raw;
    // Tabs are removed anywhere in the record, not only at its ends, before the spaces are
    // trimmed.
    text.remove(QLatin1Char('\t'));
    return trimSpaces(text);
}

QString trimSpaces(const QString &text)
{
    int begin = 0;
    int end = int(text.size());
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QString mid(const QString &text, int start, int length)
{
    // Out-of-range requests give empty text instead of failing: mid("ABCDE", 4, 5) gives "DE",
    // while mid("ABCDE", 6, 1) and any start of 0 give nothing.
    if (start < 1 || length <= 0 || start > text.size())
        return QString();
    return text.mid(start - 1, length);
}

qint64 leadingNumber(const QString &text)
{
    constexpr qint64 kCeiling = Q_INT64_C(999999999999999); // 15 digits
    int i = 0;
    const int n = int(text.size());
    auto skipBlanks = [&] {
        while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
            ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Once the value reaches kCeiling / 10, any further digit sets it to kCeiling, so the
        // result and its negation stay well inside qint64. Example: " 1 2x" gives 12.
        value = value >= kCeiling / 10 ? kCeiling : value * 10 + (c.unicode() - '0');
    }
    return negative ? -value : value;
}

QString groupPin(const QString &code, const QString &pin)
{
    // AIRTEL, and any code not named below, keeps 4-4-4-4.
    std::array<int, 4> groups{4, 4, 4, 4};
    if (code == kMtn)
        groups = {4, 4, 4, 5};
    else if (code == kEtisalat || code == kStarcomms)
        groups = {4, 4, 4, 3};
    else if (code == kGlo)
        groups = {3, 4, 4, 4};
    else if (code == kVisafone)
        groups = {4, 4, 4, 2};
    QString result;
    int position = 0;
    for (int g = 0; g < 4; ++g) {
        if (g > 0)
            result += QLatin1Char('-');
        // Example: the MTN PIN 12345678901234567 becomes 1234-5678-9012-34567.
        result += pin.mid(position, groups[g]);
        position += groups[g];
    }
    return result;
}

std::optional<PinRecord> parsePinRecord(Variant variant, const QString &code, Pass pass, const QString &raw)
{
    const QString line = cleanRecord(raw);
    if (code == kMtn)
        return parseMtn(variant, line);

    // An empty line has no field; a line without a comma is one field.
    const QStringList fields = line.isEmpty() ? QStringList() : line.split(QLatin1Char(','));
    // Only STARCOMMS in LOAD ALL is judged by its first field (at least 7 characters) and may have
    // a blank PIN. Every other record needs at least 30 characters in the cleaned line.
    const bool starcommsAll = code == kStarcomms && pass == Pass::All;
    if (starcommsAll) {
        // The empty-line test comes first because an empty line has no field 0 to measure.
        if (line.isEmpty() || fields.at(0).size() < 7)
            return std::nullopt;
    } else if (line.size() < 30) {
        return std::nullopt;
    }

    if (code == kGlo) {
        if (fields.size() < 6)
            return std::nullopt;
        // The GLO PIN is characters 8-17 of field 4 followed by characters 6-10 of field 3. The
        // serial is characters 8-22 of field 5.
        const QString pin = mid(fields.at(3), 8, 10) + mid(fields.at(2), 6, 5);
        if (pinIsEmpty(pin))
            return std::nullopt;
        const QString denom = variant == Variant::Mtn17 ? mid(fields.at(5), 10, 3) : gloDenomination(fields.at(5));
        return accept(code, pin, mid(fields.at(4), 8, 15), denom);
    }

    // A code that no rule covers gives no record.
    if (code != kAirtel && code != kEtisalat && code != kStarcomms && code != kVisafone)
        return std::nullopt;
    if (fields.size() < 3)
        return std::nullopt;
    const QString &pin = fields.at(0);
    if (!starcommsAll && pinIsEmpty(pin))
        return std::nullopt;
    // The PIN and serial are the first two fields as they stand. The denomination is characters
    // 5-7 of field 3 for AIRTEL, and characters 8-10 for the others.
    const QString denom = code == kAirtel ? mid(fields.at(2), 5, 3) : mid(fields.at(2), 8, 3);
    return accept(code, pin, fields.at(1), denom);
}

} // namespace loading
