// Playing a sound file without waiting for it to end.
#pragma once

#include <QString>

#include <functional>

namespace legacy {

// Starts playing the file and returns at once; a new call stops the sound
// that still plays. False, with a description, when it cannot be played.
bool playSound(const QString &path, QString *error);

// Replaces the player (tests); nullptr restores the real one.
using SoundPlayer = std::function<bool(const QString &path, QString *error)>;
void setSoundPlayer(SoundPlayer player);

} // namespace legacy
