// A job's sheets, ready for output: a fresh instance of the chosen design,
// filled for the job, with the job's rows bound.
#pragma once

#include "ReportDesign.h"
#include "RowSource.h"
#include "VoucherJob.h"

#include <memory>

namespace printing {

class PreparedReport {
public:
    VoucherJob job;
    std::unique_ptr<report::Design> design;
    std::unique_ptr<report::RowSource> rows; // the sheet rows, in print order
};

} // namespace printing
