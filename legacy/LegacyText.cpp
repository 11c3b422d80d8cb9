/*
 * Writes dates and times in the default locale's forms, changed where they would mislead: times
 * lose their zone name and short dates gain a four-digit year.
 */
#include "LegacyText.h"

#include <QLocale>
#include <QRegularExpression>

namespace legacy {

QString timeText(const QTime &time)
{
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // Drops each standalone run of t, Qt's zone field, together with the blanks before it, so
    // "h:mm:ss AP t" becomes "h:mm:ss AP".
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    return QLocale().toString(time, format.trimmed());
}

QString longDateText(const QDate &date)
{
    return QLocale().toString(date, QLocale::LongFormat);
}

QString generalDateText(const QDateTime &moment)
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // A two-digit year would leave readers guessing the century.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return QLocale().toString(moment.date(), format) + QLatin1Char(' ') + timeText(moment.time());
}

} // namespace legacy
