/*
 * Finds single quotes in typed values and reports them as a db::DbError.
 */
#include "TypedText.h"

#include "Database.h"

namespace app {

bool holdsSingleQuote(const QString &text)
{
    return text.contains(QLatin1Char('\''));
}

void refuseSingleQuote(std::initializer_list<QString> values, const QString &what)
{
    // The first value holding a quote throws, so the later ones go unchecked.
    for (const QString &value : values)
        if (holdsSingleQuote(value))
            throw db::DbError(QStringLiteral("Syntax error: %1 may not contain a single quote (').").arg(what));
}

} // namespace app
