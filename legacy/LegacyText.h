// How the legacy windows write dates and times.
#pragma once

#include <QDateTime>
#include <QString>

namespace legacy {

// The locale's long time form without its time-zone name ("2:05:09 PM").
QString timeText(const QTime &time);
// The locale's long date form ("Saturday, 12 December 2026").
QString longDateText(const QDate &date);
// The general date form: the short date with a four-digit year, a blank and
// the time as timeText().
QString generalDateText(const QDateTime &moment);

} // namespace legacy
