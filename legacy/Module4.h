// Taking the print and export commands away from the window of the report
// shown now, so that it can be looked at but neither printed nor exported
// from its own window.
#pragma once

#include <QString>

class QWidget;

namespace legacy {

// The report preview's window and its two commands, known by their names.
inline const QString kReportWindowName = QStringLiteral("ReportPreview");
inline const QString kPrintCommand = QStringLiteral("PrintButton");
inline const QString kExportCommand = QStringLiteral("ExportButton");

// The window of the report shown now: the modal report window when there is
// one, else the first visible report window; nullptr when none is shown.
QWidget *CurrentReportWindow();

// Removes the first command (an action or a button, anywhere below the
// window) whose name, without leading and trailing blanks, is word, compared
// exactly. Returns whether one was removed; a window without one is left
// unchanged.
bool RemoveCommand(QWidget *reportWindow, const QString &word);
void RemovePrintButton(QWidget *reportWindow);
void RemoveExportButton(QWidget *reportWindow);

// Cuts the text before its first NUL character, in place, and returns it.
QString &CutAtNull(QString &text);

} // namespace legacy
