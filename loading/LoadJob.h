// The load job of the loading windows: the entry checks in their order, the
// two refusals read from the database, and one load pass over a PIN file.
#pragma once

#include "Database.h"
#include "PinFileReader.h"
#include "PinRecords.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace loading {

// The window's entries as the checks read them.
struct LoadEntries {
    bool ready = true;          // the animation is visible: no load ended yet
    QString path;               // text of the path box
    bool networkChosen = false; // one of the six options is selected
    QString batch;              // text of the index box, as typed
    bool loadAll = false;
    bool loadRange = false;
    qint64 from = 0;            // numeric values of the range boxes
    qint64 to = 0;
};

// Where the focus goes, or what else happens, after a refusal.
enum class AfterRefusal { Nothing, FocusRefresh, FocusBrowse, FocusIndex, SelectTo, TickLoadAll };

struct Refusal {
    QString message;
    QString title;
    AfterRefusal after;
};

// The design text of the path box, which means that no file is chosen.
inline const QString kPathPlaceholder = QStringLiteral("Select destination path name...");
// The fixed title of most of the job's messages.
inline const QString kCardmillTitle = QStringLiteral("Cardmill");

// The seven entry checks in order; the first that fails is returned. The
// messages that name the window carry windowCaption as title.
std::optional<Refusal> checkEntries(const LoadEntries &entries, const QString &windowCaption);

// True when a LoadedPin row carries the batch reference in any letter case.
// Throws db::DbError.
bool batchInUse(db::Connection &connection, const QString &batch);
// True when a LoadedPin row of the network is still unprinted. Throws
// db::DbError.
bool hasUnprintedStock(db::Connection &connection, const QString &network);

// The refusal texts of the two database checks.
QString batchInUseMessage(const QString &typedBatch);
QString unprintedStockMessage(const QString &network);

struct PassRequest {
    Variant variant = Variant::AllDigits;
    Pass pass = Pass::All;
    QString network;  // code
    QString batch;    // trimmed
    qint64 from = 1;  // LOAD RANGE bounds
    qint64 to = 1;
    QString loader;
    QDateTime started; // the moment the pass starts
    // Called after every stored voucher with the count stored so far.
    std::function<void(qint64)> progress;
};

struct PassResult {
    enum class Status { Stored, NothingStored, Failed };
    Status status = Status::Failed;
    qint64 accepted = 0;   // accepted records in the file
    qint64 stored = 0;     // vouchers written and committed
    qint64 duplicates = 0; // records skipped because their PIN was stored before
    QString lastDenom;     // denomination of the last accepted record
    QString error;         // description when Failed
};

// One load pass over an opened file: marks the network's earlier LoadedPin
// rows "Older" and stores every accepted record (LOAD ALL) or those numbered
// from..to (LOAD RANGE) in the window's tables, all in one transaction. A
// record whose PIN the network has stored before (in the register), or
// that an earlier record of the file held, is rejected and counted in
// duplicates: it takes no number, so both passes number a file alike. A pass that stores nothing, or in
// which a read or write fails, is rolled back whole.
PassResult runLoadPass(db::Connection &connection, PinFileReader &reader, const PassRequest &request);

} // namespace loading
