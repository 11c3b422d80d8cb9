/*
 * Plays sound files in the background. playSound uses the player installed by setSoundPlayer, or,
 * when none is set, a single QProcess that runs a command-line player found on the path.
 */
#include "Sound.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace legacy {

namespace {

SoundPlayer g_player;

// The desktop's command-line players, the sound server's first.
bool playWithSystemPlayer(const QString &path, QString *error)
{
    // One player, owned by the application, so that a new sound ends the
    // one that still plays.
    static QPointer<QProcess> player;
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("The sound file '%1' was not found.").arg(path);
        return false;
    }
    QString program;
    QStringList arguments;
    // paplay is tried first; aplay is the fallback and runs with -q to keep it quiet.
    if (const QString paplay = QStandardPaths::findExecutable(QStringLiteral("paplay")); !paplay.isEmpty()) {
        program = paplay;
    } else if (const QString aplay = QStandardPaths::findExecutable(QStringLiteral("aplay")); !aplay.isEmpty()) {
        program = aplay;
        arguments << QStringLiteral("-q");
    } else {
        *error = QStringLiteral("No sound player is available to play '%1'.").arg(path);
        return false;
    }
    if (!player)
        player = new QProcess(QCoreApplication::instance());
    // A sound that still plays is killed, with up to a second to end, before the next one starts.
    if (player->state() != QProcess::NotRunning) {
        player->kill();
        player->waitForFinished(1000);
    }
    player->start(program, arguments << path);
    if (!player->waitForStarted(2000)) {
        *error = player->errorString();
        return false;
    }
    return true;
}

} // namespace

bool playSound(const QString &path, QString *error)
{
    QString ignored;
    // A null error pointer still gets a string to write into, so neither player has to check it.
    QString &description = error ? *error : ignored;
    return g_player ? g_player(path, &description) : playWithSystemPlayer(path, &description);
}

void setSoundPlayer(SoundPlayer player)
{
    g_player = std::move(player);
}

} // namespace legacy
