// Fixtures of the sheet and output tests: a batch loaded into the three
// voucher tables as the loader leaves it, jobs built from those rows,
// logo files and reading a PDF back.
#pragma once

#include "TestSupport.h"
#include "VoucherJob.h"

#include <QString>
#include <QStringList>

namespace sheets_fixture {

// Stores vouchers from..to of a batch in LoadedPin, LoadedPin_Suppl and
// LoadedPin_Suppl_2, filling the rows slot by slot as a load does.
void loadBatch(const testing_support::TempAppFolder &folder, const QString &network, const QString &batch,
               int from, int to, const QString &denom = QStringLiteral("100"));

// The PIN and serial of voucher n of a batch, as loadBatch stores them.
QString pinOf(const QString &batch, int n);
QString serialOf(const QString &batch, int n);

// A job of the network's unprinted vouchers (a range job of those numbered
// from..to when from > 0), shown by the rows of the paper type's table.
printing::VoucherJob makeJob(const testing_support::TempAppFolder &folder, const QString &paperType,
                             const QString &network, qint64 from = 0, qint64 to = 0);

// Writes a small JPEG logo for each network into the folder's tools/.
void writeLogos(const testing_support::TempAppFolder &folder);

// The text of a PDF (pdftotext); empty when it cannot be read.
QString pdfText(const QString &pdf);

} // namespace sheets_fixture
