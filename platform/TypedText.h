// Rules on text typed by the operator that ends up in the database.
#pragma once

#include <QString>

#include <initializer_list>

namespace app {

// Whether the text holds a single quote. Names, passwords and other typed
// values were always refused with one, so no stored account or setting
// holds one; the windows keep refusing them, so that no account is made
// that could never sign in.
bool holdsSingleQuote(const QString &text);

// Throws db::DbError "Syntax error: <what> may not contain a single quote
// (')." when any of the values holds a single quote; the window shows it
// through its error path.
void refuseSingleQuote(std::initializer_list<QString> values, const QString &what);

} // namespace app
