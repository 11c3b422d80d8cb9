// A message the extraction tool shows instead of going on, and what the
// window does after it.
#pragma once

#include "Services.h"

#include <QString>

namespace extract {

enum class AfterNotice {
    Nothing,
    ClearPath,       // the path box is emptied
    FocusCsvPicker,  // the "CSV" button
    FocusDenomination,
    FocusQuantity,
    FocusBusinessName,
    FocusStart,
    FocusMtnOption,
};

struct Notice {
    QString text;
    svc::Icon icon = svc::Icon::Exclamation;
    QString title = svc::kProductTitle;
    AfterNotice after = AfterNotice::Nothing;
};

// An error report: the description with the critical icon under the
// product title.
inline Notice errorNotice(const QString &description)
{
    return Notice{description, svc::Icon::Critical, svc::kProductTitle, AfterNotice::Nothing};
}

} // namespace extract
