#include "Fonts.h"
#include "AppDb.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

namespace app {

void loadFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Tahoma, MS Sans Serif, Marlett and Webdings come as free TrueType fonts
    // in a folder fontconfig does not search; the build also copies them into
    // the application folder.
    //
    // The free Tahoma's bold face draws its letters with the strokes of the
    // regular face, only wider apart, so bold text would look regular. It is
    // left out: bold Tahoma is then the regular face emboldened.
    const QString thinBold = QStringLiteral("tahomabd.ttf");
    const QStringList folders = {appPath(QStringLiteral("fonts")), QStringLiteral("/usr/share/wine/fonts")};
    for (const QString &folder : folders) {
        const QDir dir(folder);
        const QStringList files = dir.entryList({QStringLiteral("*.ttf")}, QDir::Files);
        for (const QString &file : files)
            if (file.compare(thinBold, Qt::CaseInsensitive) != 0)
                QFontDatabase::addApplicationFont(dir.filePath(file));
        if (!files.isEmpty())
            break;
    }
    const struct {
        const char *design;
        const char *installed;
    } map[] = {
        {"Arial", "Liberation Sans"},
        {"Arial Black", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"Helvetica", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Rockwell", "Roboto Slab"},
        {"Rockwell Extra Bold", "Roboto Slab"},
        {"Trebuchet MS", "DejaVu Sans"},
        {"Verdana", "DejaVu Sans"},
        {"Calibri", "Liberation Sans"},
        {"Segoe UI", "DejaVu Sans"},
    };
    for (const auto &entry : map)
        QFont::insertSubstitution(QString::fromLatin1(entry.design), QString::fromLatin1(entry.installed));
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

} // namespace app
