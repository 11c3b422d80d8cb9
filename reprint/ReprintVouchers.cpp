/*
 * Holds the re-print window's decisions apart from its widgets: which batch to propose, how a
 * stored load date is shown, and whether the choices allow a job. checkChoices tests the choices
 * in a fixed order and returns the first refusal together with the control to focus. It fills the
 * range only when a range job passes.
 */
#include "ReprintVouchers.h"

#include "LoadWriter.h"
#include "PrintVouchers.h"

#include <QDate>
#include <QLocale>

namespace reprint {

QString nothingPrintedMessage(const QString &network)
{
    return QStringLiteral("No previously printed ") + network + QStringLiteral(" PINs available for re-printing!");
}

QString chooseBatch(const QStringList &printedBatches, const QString &current)
{
    // A current batch is kept when it matches a listed batch by ledger::sameText; the listed
    // spelling is returned.
    for (const QString &batch : printedBatches)
        if (!current.isEmpty() && ledger::sameText(batch, current))
            return batch;
    // Otherwise the last listed batch is proposed, or an empty string when none are listed.
    return printedBatches.isEmpty() ? QString() : printedBatches.last();
}

QString shownLoadDate(const QString &stored)
{
    const QString text = stored.trimmed();
    // The load writes the locale's short date; older rows may hold another
    // common form.
    QDate date = QLocale().toDate(text, ledger::loadDateFormat());
    // Each fallback form is tried only while nothing has parsed yet; the first valid date wins.
    for (const QString &format : {QStringLiteral("dd-MM-yyyy"), QStringLiteral("dd/MM/yyyy"),
                                  QStringLiteral("yyyy-MM-dd"), QStringLiteral("d/M/yyyy")}) {
        if (date.isValid())
            break;
        date = QDate::fromString(text, format);
    }
    // Text that parses under no form is returned untrimmed, as stored.
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : stored;
}

QString batchLoadDate(db::Connection &connection, const QString &network, const QString &batch)
{
    const QString stored = ledger::batchLoadDate(connection, network, batch);
    return stored.isEmpty() ? QString() : shownLoadDate(stored);
}

std::optional<Refusal> checkChoices(const Choices &choices, ledger::NumberRange *range)
{
    if (choices.paperType.isEmpty())
        return Refusal{QStringLiteral("Select Paper type."), FocusAfter::PaperType};
    if (choices.batch.isEmpty())
        return Refusal{QStringLiteral("Select Index number of card to reprint."), FocusAfter::Batch};
    if (!choices.layoutChosen)
        return Refusal{QStringLiteral("Select Paper Layout."), FocusAfter::None};
    if (!choices.all && !choices.range)
        return Refusal{QStringLiteral("Specify quantity to Print."), FocusAfter::None};
    // A whole-batch job needs no range checks and leaves *range untouched.
    if (choices.all)
        return std::nullopt;

    const auto from = printing::wholeNumber(choices.fromText);
    if (!from)
        return Refusal{printing::kNotAWholeNumber, FocusAfter::From};
    const auto to = printing::wholeNumber(choices.toText);
    if (!to)
        return Refusal{printing::kNotAWholeNumber, FocusAfter::To};
    // The units of two hold for a re-print whatever the batch's numbers.
    const auto verdict = printing::checkQuantity(choices.paperType, *from, *to, choices.measure,
                                                 printing::PairsRule::Always);
    if (!verdict.accepted)
        return Refusal{verdict.message, FocusAfter::To};
    // *range is written only after every check passes; a null range pointer skips it.
    if (range)
        *range = ledger::NumberRange{*from, *to};
    return std::nullopt;
}

} // namespace reprint
