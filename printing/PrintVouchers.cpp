/*
 * Holds the print window's text and number conversions and its rule checks, all as plain functions
 * without shared state. boxNumber and numberText read and write the range boxes, while wholeNumber
 * is the stricter reading used when Print is clicked. checkPrintChoices runs the window's checks
 * in order, calls checkQuantity for a range and asks the database callback last.
 */
#include "PrintVouchers.h"

#include <QRegularExpression>

#include <cmath>

namespace printing {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

double boxNumber(const QString &text)
{
    // Blanks anywhere in the number are skipped, as the boxes always read.
    QString compact;
    compact.reserve(text.size());
    for (const QChar c : text)
        if (!isBlank(c))
            compact.append(c);

    // Anchored only at the start, so trailing text is ignored: "12abc" reads 12, and " 1 2" reads
    // 12 once the blanks are gone.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const auto match = number.match(compact);
    if (!match.hasMatch())
        return 0;
    QString head = match.captured(0);
    head.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    const double value = head.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        // An exponent too large to hold: read the mantissa alone.
        const double mantissa = match.captured(1).toDouble(&ok);
        // The mantissa capture excludes the sign, so the sign is applied again here: "-2e999"
        // reads -2.
        const double signedMantissa = head.startsWith(QLatin1Char('-')) ? -mantissa : mantissa;
        return ok && std::isfinite(signedMantissa) ? signedMantissa : 0;
    }
    return value;
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == std::floor(value)) {
        // Whole values below 1e15 go through qint64, so they print without an exponent or a
        // fraction.
        if (std::fabs(value) < 1e15)
            return QString::number(static_cast<qint64>(value));
        return QString::number(value, 'f', 0);
    }
    // For example, 2.5 gives "2.5".
    return QString::number(value, 'g', 15);
}

std::optional<qint64> wholeNumber(const QString &text)
{
    // At most 18 digits keeps the value inside qint64, whose limit has 19 digits.
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d{1,18}$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString shownNetwork(const QString &code)
{
    return code == QLatin1String("ETISALAT") ? QStringLiteral("9MOBILE") : code;
}

QString reportCaption(const QString &network, const QString &quantity)
{
    return network + QStringLiteral(" Vouchers @ N100.00 - ") + quantity + QStringLiteral(" units.");
}

QuantityVerdict checkQuantity(const QString &paperType, qint64 from, qint64 to, double measure, PairsRule pairs)
{
    if (from > to)
        return {false, QStringLiteral("Invalid input! Increase value.")};

    // For example, 52/page with From 1, To 10 and measure 50: quantity 10 leaves 2 over four, so
    // it asks for 12. With measure 8 the same quantity passes.
    const qint64 qty = to - from + 1;
    // A quantity short of the units is refused only while it is short of
    // the measure; the rest of a batch goes out whatever its size.
    const bool shortOfLeft = measure > 1 && double(qty) < measure;

    if (paperType == kPlain52 && qty % 4 != 0 && shortOfLeft) {
        return {false, QStringLiteral("The 52 Pages option only allow vouchers to be printed in units of four (4)! "
                                      "Increase value to make it ")
                           + QString::number(qty + 4 - qty % 4) + QStringLiteral(" vouchers.")};
    }
    // Paper types other than 33/page and 52/page are checked for pairs here. Because 52/page is
    // checked first, it never reaches this rule.
    if (paperType != kPlain33 && paperType != kPlain52 && qty % 2 == 1
        && (shortOfLeft || pairs == PairsRule::Always)) {
        return {false, QStringLiteral("Vouchers can only be printed in units of (2) to avoid paper wastage! "
                                      "Increase value by 1 to make ")
                           + QString::number(qty + 1) + QStringLiteral(" vouchers.")};
    }
    if (paperType == kPlain33 && qty % 3 != 0 && shortOfLeft) {
        return {false, QStringLiteral("The 33 Pages option only allows vouchers to be printed in units of (3)! "
                                      "Increase value to make ")
                           + QString::number(qty + 3 - qty % 3) + QStringLiteral(" vouchers.")};
    }
    return {};
}

ledger::Table voucherTable(const QString &paperType)
{
    if (paperType == kPlain33)
        return ledger::Table::Suppl;
    if (paperType == kPlain52)
        return ledger::Table::Suppl2;
    return ledger::Table::LoadedPin;
}

double proposedFrom(double highestPrinted, double highest, qint64 left,
                    const std::function<QVariant()> &lowestUnused)
{
    const double next = highestPrinted + 1;
    // For example, with highestPrinted 100, highest 100 and 5 left, 101 lies past highest, so the
    // lowest unused number is asked. If it is null, 101 stands.
    if (next > highest && left > 0 && lowestUnused) {
        const QVariant lowest = lowestUnused();
        if (!lowest.isNull())
            return lowest.toDouble();
    }
    return next;
}

bool printAllOffered(double highestPrinted, const std::function<QVariant()> &lowestUnused)
{
    if (highestPrinted <= 0)
        return true;
    // With no callback the result is null, so it is not offered. With highestPrinted 50, a lowest
    // unused number of 20 offers it and 51 does not.
    const QVariant lowest = lowestUnused ? lowestUnused() : QVariant();
    return !lowest.isNull() && lowest.toDouble() < highestPrinted;
}

PrintVerdict checkPrintChoices(const PrintChoices &choices,
                               const std::function<bool(qint64 from, qint64 to)> &printedInRange)
{
    using Refusal = PrintVerdict::Refusal;
    const auto refuse = [](Refusal refusal, const QString &message) {
        PrintVerdict verdict;
        verdict.refusal = refusal;
        verdict.message = message;
        return verdict;
    };
    if (choices.paperType.isEmpty())
        return refuse(Refusal::PaperType, QStringLiteral("Select Paper type."));
    if (!choices.layoutChosen)
        return refuse(Refusal::Layout, QStringLiteral("Select Paper Layout."));
    // When PRINT ALL is ticked it wins over a ticked PRINT RANGE, and the range boxes are not
    // read.
    const bool range = !choices.all && choices.range;
    if (!choices.all && !range)
        return refuse(Refusal::NoQuantity, QStringLiteral("Specify quantity to Print."));
    std::optional<qint64> from;
    std::optional<qint64> to;
    if (range) {
        from = wholeNumber(choices.fromText);
        if (!from)
            return refuse(Refusal::From, kNotAWholeNumber);
        to = wholeNumber(choices.toText);
        if (!to)
            return refuse(Refusal::To, kNotAWholeNumber);
        const QuantityVerdict quantity = checkQuantity(choices.paperType, *from, *to, choices.left);
        if (!quantity.accepted)
            return refuse(Refusal::To, quantity.message);
    }
    // Checked after the range boxes, so a bad range is reported before "all printed".
    if (choices.left < 1)
        return refuse(Refusal::AllPrinted, kAllPrinted);
    PrintVerdict verdict;
    if (range) {
        // The database is asked only after every other check has passed.
        if (printedInRange(*from, *to))
            return refuse(Refusal::PrintedInRange, QStringLiteral("Some/All vouchers within this range are printed! "
                                                                  "Pick range containing un-printed vouchers."));
        verdict.scope = ledger::NumberRange{*from, *to};
    }
    return verdict;
}

} // namespace printing
