// The rule that keeps every account able to sign in. Sign-in refuses a user
// name or password that holds a single quote, so the windows that create
// accounts or change passwords refuse the same texts with the same message.
#pragma once

#include <QString>

namespace accounts {

// True when the text holds a single quote (').
bool holdsSingleQuote(const QString &text);

// True when neither the user name nor the password holds a single quote.
bool userNameAndPasswordAllowed(const QString &userName, const QString &password);

// The message shown for a user name or password that holds a single quote
// (critical icon, under the window's caption).
QString singleQuoteRefusal();

} // namespace accounts
