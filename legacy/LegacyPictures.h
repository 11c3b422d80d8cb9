// The legacy windows' own pictures, drawn at run time.
#pragma once

#include <QPixmap>

namespace legacy::pictures {

QPixmap shield(int size);        // the administration emblem
QPixmap padlock(int size);       // lock screen and lock button
QPixmap clock(int size);         // beside the date and time
QPixmap person(int size);        // beside the administrator's name
QPixmap keyArrow(int size);      // the administrators' "Log in"
QPixmap door(int size);          // the administrators' "Close"
QPixmap wordmark(int width, int height); // product name on the menu window

} // namespace legacy::pictures
