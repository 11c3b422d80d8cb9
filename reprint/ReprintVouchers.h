// The rules of the re-print window and its job: which batch the window
// shows, how it shows a batch's load date, and the checks of the operator's
// choices before a re-print.
#pragma once

#include "Database.h"
#include "VoucherLedger.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace reprint {

// The window's caption, which titles its messages.
inline const QString kCaption = QStringLiteral("Recharge Cards Re-Print Window");

// The message of a network without a printed voucher.
QString nothingPrintedMessage(const QString &network);

// The batch the window shows, given the network's batches with printed
// vouchers in load order: the current one while it is among them (batch
// references compare as the database compares them), else the newest;
// empty when there is none.
QString chooseBatch(const QStringList &printedBatches, const QString &current);

// A stored load date (the locale's short date of the load) shown as
// "dd/mm/yyyy"; text that reads as no date is shown as stored.
QString shownLoadDate(const QString &stored);

// The load date of a batch of the network as shownLoadDate gives it; empty
// when the batch has no voucher. Throws db::DbError.
QString batchLoadDate(db::Connection &connection, const QString &network, const QString &batch);

// What the "&Print" button finds in the window.
struct Choices {
    QString paperType;
    QString batch;       // the batch picked from the list or proposed
    bool layoutChosen = true;
    bool all = false;    // RE-PRINT ALL
    bool range = false;  // PRINT RANGE
    QString fromText;    // TextF
    QString toText;      // TextT
    double measure = 0;  // Text1, the batch's highest printed number
};

// Where the focus goes after a refusal.
enum class FocusAfter { None, PaperType, Batch, From, To };

struct Refusal {
    QString message; // shown with the exclamation icon
    FocusAfter focus = FocusAfter::None;
};

// The checks of a re-print in their order; the first that fails is
// returned. The range boxes count only for PRINT RANGE, and only as whole
// numbers: when a range passes, *range receives them.
std::optional<Refusal> checkChoices(const Choices &choices, ledger::NumberRange *range);

} // namespace reprint
