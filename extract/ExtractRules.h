// The rules of the bulk PIN extraction that need no file: how a line of a
// bulk file is rewritten for the work file, how a work-file line becomes a
// voucher record of MTN, AIRTEL, GLO or 9MOBILE, and the names and dates of
// the files the tool writes.
//
// Files are handled as bytes, one character a byte. "Blanks" are spaces
// only: trimming never removes tabs or line breaks.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace extract {

// The work file the conversions append to and the extractions read, and the
// file that holds the records of the latest extraction; both in the
// application folder.
inline const QString kWorkFile = QStringLiteral("aPins.txt");
inline const QString kRecordFile = QStringLiteral("mPins.txt");

// What the tab-separated rewrite puts in place of the batch number.
inline const QByteArray kWorkFileMarker("PELNO\r\n");

// The shortest work-file line that can be a voucher record.
constexpr int kShortestRecordLine = 45;

enum class Separator { Comma, Tab };
char separatorChar(Separator separator);

// Leading and trailing blanks removed.
QByteArray trimBlanks(const QByteArray &text);
QString trimBlanks(const QString &text);

// The 1-based position of the fourth separator in line, or 0 when the line
// holds fewer than four.
qsizetype fourthSeparator(const QByteArray &line, char separator);

// The piece a comma-separated bulk line becomes: the fourth comma (at p, see
// fourthSeparator) doubled and the line's last character dropped, every
// "BT" turned into a line break, and the two header texts removed.
//
// In a bulk file whose records follow one another on LF line ends the
// whole file is one line, and the character dropped is the LF that ends
// the last record. When that LF is missing (lastCharacterKept) nothing is
// dropped, so the last record keeps the end of its PIN.
QByteArray rewriteCsvLine(const QByteArray &line, qsizetype p, bool lastCharacterKept = false);

// The piece a tab-separated bulk line becomes: the fourth tab (at p)
// doubled, tabs turned into commas, doubled commas made single, and the ten
// characters after the line number's digits and one more (lineNumber
// counts every line of the file from 1) replaced wherever they occur by
// the work-file marker.
QByteArray rewriteTxtLine(const QByteArray &line, qsizetype p, qint64 lineNumber);

// Whether a rewritten piece stays out of the work file: blanks aside, it is
// exactly one line break.
bool isBareLineBreak(const QByteArray &piece);

// The name a converted bulk file is archived under: the business name as
// typed, the date as m.d.yy and the time as h.m.s, for example
// "Acme_3.7.25_14.5.9.csv".
QString archiveName(const QString &businessName, const QDateTime &when, Separator separator);

// Whether text holds a character that may not stand in a file name: a
// control character or one of \ / : * ? " < > |.
bool holdsUnsafeNameCharacter(const QString &text);
// The message that refuses such a business name.
QString unsafeBusinessNameMessage();

// The record formats of the four extract buttons.
enum class Format { Mtn, Airtel, Glo, NineMobile };
// "MTN", "AIRTEL", "GLO", "9MOBILE".
QString formatName(Format format);
// The characters of field 4 a record needs: 17, 16 and 15 PIN characters,
// and for GLO 15 (scnum and pin together).
int pinLength(Format format);
// The fewest and the most PIN characters a record of any format takes: 15
// and 17.
int shortestPinLength();
int longestPinLength();

// Fields 1 to 4 of a work-file line split at every comma (field 0 and
// fields after the fourth are not used).
struct RecordFields {
    QByteArray network; // field 1: names the output file
    QByteArray amount;  // field 2, for example "100.00"
    QByteArray serial;  // field 3
    QByteArray pin;     // field 4
};
// Nothing when the line has fewer than five fields.
std::optional<RecordFields> splitRecordFields(const QByteArray &line);

// Whether a work-file line is one an extraction takes for a record: at
// least kShortestRecordLine characters once its tabs and the blanks around
// it are removed. Shorter lines are skipped.
bool isRecordLine(const QByteArray &line);

// What keeps a record line (see isRecordLine) from becoming a voucher record
// of any format, checked in this order: fewer than five fields, an empty
// PIN field, a PIN shorter than the shortest record takes (15 characters),
// a PIN whose characters that records take (the first 17) are not all
// digits, an amount that is not a whole number, a network word that may not
// stand in a file name.
enum class RecordProblem { None, TooFewFields, EmptyPin, ShortPin, PinNotDigits, AmountNotWhole, UnsafeNetwork };
RecordProblem recordProblem(const QByteArray &line, RecordFields *fields = nullptr);

// The amount of field 2 as a whole number: every ".00" removed, blanks
// trimmed, digits only; leading zeros dropped ("0" stays). Nothing when what
// is left is not a whole number.
std::optional<QByteArray> wholeAmount(const QByteArray &field);

// One record line (without its line end). amount is a whole number as
// wholeAmount gives it; endDate is used by AIRTEL, GLO and 9MOBILE. A PIN
// field shorter than pinLength() gives shorter slices; callers refuse such
// lines first.
QByteArray formatRecord(Format format, const RecordFields &fields, const QByteArray &amount,
                        const QString &endDate);

// The date of the extract folder, "dd.mm.yyyy".
QString folderDate(const QDate &date);
// "Extract-" and the folder date.
QString extractFolderName(const QDate &date);
// Three calendar years after today (29 February becomes 28 February) as
// "dd/mm/yyyy".
QString endDate(const QDate &today);

// The first letter of every word upper case, the other letters lower case;
// words are divided by blanks.
QString properCase(const QString &text);
// The name of an extracted voucher file, for example
// "Corner Shop_MTN100_50PCS.txt".
QString outputFileName(const QString &businessName, const QString &networkWord, const QString &denomination,
                       const QString &quantity);

// The whole number a text begins with, blanks skipped; 0 when it begins
// with none (or with a number too long to be one of ours).
qint64 leadingNumber(const QString &text);
// The text as a whole number of at most 15 digits, blanks around allowed;
// nothing when it is anything else.
std::optional<qint64> wholeNumber(const QString &text);

} // namespace extract
