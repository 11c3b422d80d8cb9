#include "Skin.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>

namespace app {

bool applySkin(const QString &skinFile, const QString &variant, QString *error)
{
    QFile file(skinFile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The skin file '%1' could not be loaded: %2").arg(skinFile, file.errorString());
        return false;
    }
    QString sheet = QString::fromUtf8(file.readAll());
    // A skin file may hold several variants, each introduced by a line
    // "/* [variant.ini] */"; text before the first marker is common to all.
    // The named variant's block is kept; the others are dropped.
    static const QRegularExpression marker(QStringLiteral(R"(/\*\s*\[([^\]]+)\]\s*\*/)"));
    QString result;
    int pos = 0;
    QString current; // empty = common part
    auto it = marker.globalMatch(sheet);
    while (it.hasNext()) {
        const auto match = it.next();
        const QString chunk = sheet.mid(pos, match.capturedStart() - pos);
        if (current.isEmpty() || current.compare(variant, Qt::CaseInsensitive) == 0)
            result += chunk;
        current = match.captured(1).trimmed();
        pos = match.capturedEnd();
    }
    const QString tail = sheet.mid(pos);
    if (current.isEmpty() || current.compare(variant, Qt::CaseInsensitive) == 0)
        result += tail;
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        application->setStyleSheet(result);
    return true;
}

} // namespace app
