/*
 * Holds the text rules of the extraction tool: the rewrite of a bulk line, comma or tab separated,
 * into work-file text; the check and split of a work-file record; the layout of each network's
 * output record; and the names and dates of archives, folders and output files. The functions
 * share no state, only the constants above them. A work-file line is first screened by
 * isRecordLine, then recordProblem splits it with splitRecordFields and tests its pin, amount
 * (wholeAmount) and network; formatRecord then lays out those fields with the amount wholeAmount
 * returned.
 */
#include "ExtractRules.h"

#include <QList>

#include <algorithm>

namespace extract {

namespace {

const QByteArray kHeaderDoubled("Batch No.,Network,Denomination,Serial No.,,PIN");
const QByteArray kHeader("Batch No.,Network,Denomination,Serial No.,PIN");
constexpr int kLongestNumber = 15;

bool isBlank(char c)
{
    // Only the space counts as a blank; tabs are removed on their own by isRecordLine and
    // recordProblem before they trim.
    return c == ' ';
}

int digitCount(qint64 n)
{
    // Any n below 10, zero and negatives included, counts as one digit; 123 takes two divisions
    // and gives 3.
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// The doubled separator of both rewrites: the first p characters, then
// `length` characters from position p (1-based) on.
QByteArray doubleSeparator(const QByteArray &line, qsizetype p, qsizetype length)
{
    QByteArray piece;
    piece.reserve(p + length);
    piece.append(line.constData(), p);
    // p is 1-based, so index p - 1 is the separator itself, and it is written twice: "1,2,3,4,xyz"
    // with p 8 and length 3 gives "1,2,3,4,,xy". The caller must keep p - 1 + length within the
    // line.
    piece.append(line.constData() + p - 1, length);
    return piece;
}

QByteArray padded(const QByteArray &digits, int width)
{
    if (digits.size() >= width)
        return digits;
    return QByteArray(width - digits.size(), '0') + digits;
}

QByteArray quoted(const QByteArray &value)
{
    return '"' + value + '"';
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

char separatorChar(Separator separator)
{
    return separator == Separator::Comma ? ',' : '\t';
}

QByteArray trimBlanks(const QByteArray &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return begin == 0 && end == text.size() ? text : text.mid(begin, end - begin);
}

QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

qsizetype fourthSeparator(const QByteArray &line, char separator)
{
    qsizetype from = 0;
    for (int hit = 1; hit <= 4; ++hit) {
        // A line with fewer than four separators gives 0; "a,b,c,d,e" gives 8, the 1-based
        // position of its fourth comma.
        const qsizetype at = line.indexOf(separator, from);
        if (at < 0)
            return 0;
        if (hit == 4)
            return at + 1;
        from = at + 1;
    }
    return 0;
}

QByteArray rewriteCsvLine(const QByteArray &line, qsizetype p, bool lastCharacterKept)
{
    // Len(L) - p characters from p: the comma at p twice, the last character
    // of the line dropped (unless it is kept).
    QByteArray piece = doubleSeparator(line, p, line.size() - p + (lastCharacterKept ? 1 : 0));
    // Every "BT" in the piece becomes a line break, and both header spellings are then removed
    // wherever they occur.
    piece.replace("BT", "\r\n");
    piece.replace(kHeaderDoubled, QByteArray());
    piece.replace(kHeader, QByteArray());
    return piece;
}

QByteArray rewriteTxtLine(const QByteArray &line, qsizetype p, qint64 lineNumber)
{
    QByteArray piece = doubleSeparator(line, p, line.size() - p + 1);
    // The single ",," pass turns ",,,," into ",,", not ",".
    piece.replace('\t', ',');
    piece.replace(",,", ",");
    const QByteArray key = piece.mid(digitCount(lineNumber) + 1, 10);
    if (!key.isEmpty())
        piece.replace(key, kWorkFileMarker);
    return piece;
}

bool isBareLineBreak(const QByteArray &piece)
{
    // True for a piece that, once spaces are trimmed, is only CR LF.
    return trimBlanks(piece) == "\r\n";
}

QString archiveName(const QString &businessName, const QDateTime &when, Separator separator)
{
    const QDate date = when.date();
    const QTime time = when.time();
    // Month, day, hour, minute and second keep no leading zero; only the year is cut to two digits
    // and padded, so a year ending in 05 reads "05".
    return businessName + QStringLiteral("_%1.%2.%3_%4.%5.%6")
                              .arg(date.month())
                              .arg(date.day())
                              .arg(twoDigits(date.year() % 100))
                              .arg(time.hour())
                              .arg(time.minute())
                              .arg(time.second())
           + (separator == Separator::Comma ? QStringLiteral(".csv") : QStringLiteral(".txt"));
}

bool holdsUnsafeNameCharacter(const QString &text)
{
    static const QString unsafe = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Refuses C0 controls, DEL, the C1 range and the characters a Windows file name may not
        // hold.
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || unsafe.contains(c))
            return true;
    }
    return false;
}

QString unsafeBusinessNameMessage()
{
    return QStringLiteral("The business name is used in file names, so it may not hold a control character or any of "
                          "\\ / : * ? \" < > |.");
}

QString formatName(Format format)
{
    switch (format) {
    case Format::Mtn: return QStringLiteral("MTN");
    case Format::Airtel: return QStringLiteral("AIRTEL");
    case Format::Glo: return QStringLiteral("GLO");
    case Format::NineMobile: return QStringLiteral("9MOBILE");
    }
    return QString();
}

int pinLength(Format format)
{
    switch (format) {
    case Format::Mtn: return 17;
    case Format::Airtel: return 16;
    case Format::Glo:
    case Format::NineMobile: return 15;
    }
    return 0;
}

namespace {
constexpr Format kFormats[] = {Format::Mtn, Format::Airtel, Format::Glo, Format::NineMobile};
}

int shortestPinLength()
{
    // With the lengths below, 15; longestPinLength gives 17.
    int shortest = pinLength(Format::Mtn);
    for (Format format : kFormats)
        shortest = std::min(shortest, pinLength(format));
    return shortest;
}

int longestPinLength()
{
    int longest = 0;
    for (Format format : kFormats)
        longest = std::max(longest, pinLength(format));
    return longest;
}

std::optional<RecordFields> splitRecordFields(const QByteArray &line)
{
    // Only the first five fields matter; the rest of the line is not split.
    qsizetype starts[6];
    starts[0] = 0;
    // At least four commas are needed; a missing fifth comma lets the last field run to the line's
    // end, because starts[5] then sits one past it. Field 0 is dropped and fields 1 to 4 are
    // returned in order: "7,a,b,c,d" gives a, b, c and d.
    for (int i = 1; i <= 5; ++i) {
        const qsizetype comma = line.indexOf(',', starts[i - 1]);
        if (comma < 0) {
            if (i < 5)
                return std::nullopt;
            starts[5] = line.size() + 1;
            break;
        }
        starts[i] = comma + 1;
    }
    auto field = [&](int i) { return line.mid(starts[i], starts[i + 1] - starts[i] - 1); };
    return RecordFields{field(1), field(2), field(3), field(4)};
}

bool isRecordLine(const QByteArray &line)
{
    if (line.size() < kShortestRecordLine)
        return false;
    QByteArray text = line;
    text.replace('\t', QByteArray());
    return trimBlanks(text).size() >= kShortestRecordLine;
}

RecordProblem recordProblem(const QByteArray &line, RecordFields *fields)
{
    QByteArray text = line;
    text.replace('\t', QByteArray());
    const std::optional<RecordFields> split = splitRecordFields(trimBlanks(text));
    if (!split)
        return RecordProblem::TooFewFields;
    if (fields)
        *fields = *split;
    const QByteArray &pin = split->pin;
    if (pin.isEmpty())
        return RecordProblem::EmptyPin;
    // A pin shorter than 15 is refused; only its first 17 characters must be digits, and anything
    // after them is not checked.
    if (pin.size() < shortestPinLength())
        return RecordProblem::ShortPin;
    for (const char c : pin.left(longestPinLength()))
        if (c < '0' || c > '9')
            return RecordProblem::PinNotDigits;
    if (!wholeAmount(split->amount))
        return RecordProblem::AmountNotWhole;
    // The network is decoded as Latin-1, so each byte is tested as one character.
    if (holdsUnsafeNameCharacter(QString::fromLatin1(split->network)))
        return RecordProblem::UnsafeNetwork;
    return RecordProblem::None;
}

std::optional<QByteArray> wholeAmount(const QByteArray &field)
{
    QByteArray amount = field;
    // Every ".00" is removed before the digit test; leading zeros are then dropped but one is
    // kept, so "0100.00" gives "100" and "000" gives "0".
    amount.replace(".00", QByteArray());
    amount = trimBlanks(amount);
    if (amount.isEmpty())
        return std::nullopt;
    for (const char c : std::as_const(amount))
        if (c < '0' || c > '9')
            return std::nullopt;
    qsizetype zeros = 0;
    while (zeros < amount.size() - 1 && amount.at(zeros) == '0')
        ++zeros;
    return amount.mid(zeros);
}

QByteArray formatRecord(Format format, const RecordFields &fields, const QByteArray &amount, const QString &endDate)
{
    const QByteArray end = endDate.toLatin1();
    switch (format) {
    // The MTN record has no separators; padded only widens, so an amount longer than 9 digits is
    // written whole.
    case Format::Mtn: return fields.serial + fields.pin.left(17) + padded(amount, 9) + "DP";
    case Format::Airtel:
        return fields.pin.left(16) + ',' + fields.serial + ',' + padded(amount, 7) + ",00000," + end;
    case Format::NineMobile:
        return fields.pin.left(15) + ',' + fields.serial + ',' + padded(amount, 10) + ",00000," + end;
    case Format::Glo:
        // The Glo record splits the pin: its first ten characters are scnum and the next five are
        // pin.
        return "PELNOS2.scratch1.create,end_date=" + quoted(end) + ",pin=" + quoted(fields.pin.mid(10, 5))
               + ",scnum=" + quoted(fields.pin.left(10)) + ",senum=" + quoted(fields.serial)
               + ",SCRPREF=" + quoted(amount) + ",SUSP_F=" + quoted("0") + ';';
    }
    return QByteArray();
}

QString folderDate(const QDate &date)
{
    return twoDigits(date.day()) + QLatin1Char('.') + twoDigits(date.month()) + QLatin1Char('.')
           + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString extractFolderName(const QDate &date)
{
    return QStringLiteral("Extract-") + folderDate(date);
}

QString endDate(const QDate &today)
{
    // Three years on; QDate::addYears moves 29 February to 28 February when the target year has no
    // leap day.
    const QDate end = today.addYears(3);
    return twoDigits(end.day()) + QLatin1Char('/') + twoDigits(end.month()) + QLatin1Char('/')
           + QStringLiteral("%1").arg(end.year(), 4, 10, QLatin1Char('0'));
}

QString properCase(const QString &text)
{
    QString result = text;
    bool wordStart = true;
    // Only a space starts a new word, so after a hyphen or tab the letters are lowered.
    for (QChar &c : result) {
        if (c == QLatin1Char(' ')) {
            wordStart = true;
            continue;
        }
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return result;
}

QString outputFileName(const QString &businessName, const QString &networkWord, const QString &denomination,
                       const QString &quantity)
{
    // "acme stores" with the word "MTN", denomination "100" and quantity "50" gives "Acme
    // Stores_MTN100_50PCS.txt".
    return trimBlanks(properCase(businessName)) + QLatin1Char('_') + networkWord + denomination + QLatin1Char('_')
           + quantity + QStringLiteral("PCS.txt");
}

qint64 leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    qint64 value = 0;
    int digits = 0;
    // Reads ASCII digits after leading spaces up to the first other character: "  42abc" gives 42.
    // No digits, or more than 15, gives 0; 15 digits stay inside qint64.
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 0x80; ++i) {
        if (++digits > kLongestNumber)
            return 0;
        value = value * 10 + (text.at(i).unicode() - '0');
    }
    return value;
}

std::optional<qint64> wholeNumber(const QString &text)
{
    const QString trimmed = trimBlanks(text);
    // Unlike leadingNumber, all of the trimmed text must be digits, one to fifteen of them; empty
    // or blank text gives nothing.
    if (trimmed.isEmpty() || trimmed.size() > kLongestNumber)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : trimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace extract
