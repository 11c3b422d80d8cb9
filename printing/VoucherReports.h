// The voucher sheet designs and the two steps that fill one for a job: the
// choice of design with the company line and the customized-paper hiding,
// and the network's texts and logo.
#pragma once

#include "ReportDesign.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace printing {

// The eight design names.
QStringList voucherDesignNames();

// A fresh instance of a design, read from the program's resources. Throws
// report::ReportError for an unknown name.
std::unique_ptr<report::Design> loadVoucherDesign(const QString &name);

// The design for a paper type and mode: the range design in range mode,
// else the all-vouchers design; empty for a text that is no paper type.
QString designNameFor(const QString &paperType, bool rangeMode);

// The company line printed on every voucher: name, ", " and location.
QString companyLine(const QString &name, const QString &location);

// Chooses the design for the paper type and mode and returns a fresh
// instance with the company line in its company labels and, on customized
// paper, the logos, the dial and care lines and the "Date:" captions hidden.
// Returns nullptr with *error for a text that is no paper type.
std::unique_ptr<report::Design> PrepareVoucherReport(const QString &paperType, bool rangeMode,
                                                     const QString &companyName, const QString &companyLocation,
                                                     QString *error);

// Writes the network's dial instruction, care line and serial caption into
// the design and loads the network's logo from the application folder's
// "tools" folder into its logo images. A code other than the six stored
// codes changes nothing; a logo that cannot be read leaves the images
// empty. Never fails.
void FillNetworkTexts(report::Design &design, const QString &network, bool reprint);

// The logo file of a network ("mtnS.jpg"), empty for an unknown code.
QString logoFileName(const QString &network);

} // namespace printing
