/*
 * Checks account texts for single quotes; account windows pair userNameAndPasswordAllowed with
 * singleQuoteRefusal for their message.
 */
#include "AccountText.h"

namespace accounts {

bool holdsSingleQuote(const QString &text)
{
    return text.contains(QLatin1Char('\''));
}

bool userNameAndPasswordAllowed(const QString &userName, const QString &password)
{
    // Both texts must be quote-free; one quote in either refuses the pair.
    return !holdsSingleQuote(userName) && !holdsSingleQuote(password);
}

QString singleQuoteRefusal()
{
    return QStringLiteral("A user name or password may not contain a single quote (').");
}

} // namespace accounts
