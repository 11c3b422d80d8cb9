// File, folder and print dialogs that list folders by names alone.
//
// Qt's own dialogs open every file of a folder they list, to guess its type
// from its first bytes. A folder may hold the database, its log and its
// index while this process has them open; closing any other descriptor of
// those files drops every lock the process holds on them, and another process
// (a second copy, the sqlcipher shell, a back-up tool) may then take our
// connections for gone and fold away the log they still write into. The
// dialogs made here tell a file's type by its name and never open it.
#pragma once

#include <QString>

class QPrintDialog;
class QWidget;

namespace app {

// Asks for an existing file, starting in start (the working folder when
// empty); filter in Qt's "Text (*.txt)" form. Empty when cancelled.
QString openFileName(QWidget *parent, const QString &title, const QString &start, const QString &filter);
// Asks for a file to write, proposing suggested. Empty when cancelled.
QString saveFileName(QWidget *parent, const QString &title, const QString &suggested, const QString &filter);
// Asks for a folder, starting in start (the working folder when empty).
// Empty when cancelled.
QString existingFolder(QWidget *parent, const QString &title, const QString &start);

// Makes a print dialog's own file list (the completer of its output file
// box) and its browse button use the dialogs above. Call it right after
// the dialog is made, before it is shown.
void listFilesByName(QPrintDialog &dialog);

} // namespace app
