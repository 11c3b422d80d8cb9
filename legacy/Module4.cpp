#include "Module4.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QWidget>

namespace legacy {

namespace {

// Depth first, in the order the objects were made, as a search of the
// window tree visits them.
QObject *findCommand(QObject *parent, const QString &word)
{
    for (QObject *child : parent->children()) {
        const bool command = qobject_cast<QAction *>(child) || qobject_cast<QAbstractButton *>(child);
        if (command && child->objectName().trimmed() == word)
            return child;
        if (QObject *found = findCommand(child, word))
            return found;
    }
    return nullptr;
}

} // namespace

QWidget *CurrentReportWindow()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal->objectName() == kReportWindowName)
        return modal;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (window->isVisible() && window->objectName() == kReportWindowName)
            return window;
    return nullptr;
}

bool RemoveCommand(QWidget *reportWindow, const QString &word)
{
    if (!reportWindow)
        return false;
    QObject *command = findCommand(reportWindow, word);
    if (!command)
        return false;
    // An action takes its tool button and its shortcut with it.
    delete command;
    return true;
}

void RemovePrintButton(QWidget *reportWindow)
{
    RemoveCommand(reportWindow, kPrintCommand);
}

void RemoveExportButton(QWidget *reportWindow)
{
    RemoveCommand(reportWindow, kExportCommand);
}

QString &CutAtNull(QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

} // namespace legacy
