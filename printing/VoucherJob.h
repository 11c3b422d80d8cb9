// A voucher job: what the print and re-print windows hand to the output
// dialog, which prepares the sheets, shows them and marks the vouchers.
#pragma once

#include "Database.h"
#include "RowSource.h"
#include "VoucherLedger.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace printing {

// The eight paper types, in the order the print windows list them.
QStringList paperTypes();

struct VoucherJob {
    QString paperType;       // one of paperTypes()
    QString network;         // network code as stored ("ETISALAT" for 9MOBILE)
    QString printMode;       // "Print" (all) or "RPrint" (a voucher-number range)
    QString caption;         // the report's caption
    QString companyName;     // institution.cname
    QString companyLocation; // institution.clocation
    // The job's vouchers and the rows of the paper type's table that show
    // them; a slot of such a row whose voucher is not the job's prints empty.
    ledger::Selection selection;
    bool reprint = false;    // a re-print job: the re-printer is recorded
    QString batch;           // re-print: the batch reference
    qint64 from = 0;         // range bounds (RPrint)
    qint64 to = 0;
    QString messageTitle;    // title of the job's messages (the calling window's caption)
};

// The rows of a job's sheets, read from the database a range at a time, so
// that a job of any size never sits in memory whole.
class SheetRows : public report::RowSource {
public:
    // Throws db::DbError when the table cannot be read.
    SheetRows(db::ConnectionPtr connection, std::shared_ptr<const ledger::Selection> selection);
    QStringList columns() const override;
    int rowCount() const override;
    QVector<QVariantList> rows(int first, int count) const override;

private:
    db::ConnectionPtr m_connection;
    std::shared_ptr<const ledger::Selection> m_selection;
    QStringList m_columns;
};

// The sheets of a job, prepared for output (design chosen for the paper
// type, company line, network texts and logos, rows bound).
class PreparedReport;

} // namespace printing

// A prepared report stays opaque to its callers: it is deleted where it is
// defined, so that code holding one needs no more than this header.
namespace std {
template <>
struct default_delete<printing::PreparedReport> {
    void operator()(printing::PreparedReport *report) const;
};
} // namespace std

namespace printing {

// Prepares the job's sheets. Returns nullptr with a description in *error
// when the preparation fails; nothing is shown then.
std::unique_ptr<PreparedReport> PrepareJob(const VoucherJob &job, QString *error);

// Shows the output dialog modally over owner for a prepared job; when the
// preview closes, the vouchers shown are marked printed. Returns when the
// dialog has closed.
void ShowOutput(std::unique_ptr<PreparedReport> report, QWidget *owner);

// Tests replace the output dialog: while set, ShowOutput hands the job to
// the hook instead of opening the dialog.
void setOutputHook(std::function<void(const VoucherJob &)> hook);

} // namespace printing
