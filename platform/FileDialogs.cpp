#include "FileDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPrintDialog>

namespace app {

namespace {

// Icons and type names from a file's name and kind, never from its content.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isRoot())
            return icon(Drive);
        return icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo &info) const override
    {
        if (info.isRoot())
            return QStringLiteral("Drive");
        if (info.isDir())
            return QStringLiteral("Folder");
        const QMimeType mime = m_mimes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        if (!mime.isDefault() && !mime.comment().isEmpty())
            return mime.comment();
        return info.suffix().isEmpty() ? QStringLiteral("File") : info.suffix().toUpper() + QStringLiteral(" File");
    }

private:
    QMimeDatabase m_mimes;
};

QAbstractFileIconProvider *nameOnlyProvider()
{
    static NameOnlyIconProvider provider;
    return &provider;
}

QString startFolder(const QString &start)
{
    return start.isEmpty() ? QDir::currentPath() : start;
}

// Runs a dialog of our own make: not the desktop's (which reads files as
// Qt's does), made in the file system's root, and given the name-only
// provider before it lists the folder it starts in.
QString run(QWidget *parent, const QString &title, const QString &folder, const QString &filter,
            QFileDialog::AcceptMode mode, QFileDialog::FileMode fileMode, const QString &selected = {})
{
    QFileDialog dialog(parent, title, QDir::rootPath(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(nameOnlyProvider());
    dialog.setAcceptMode(mode);
    dialog.setFileMode(fileMode);
    if (fileMode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setDirectory(folder);
    if (!selected.isEmpty())
        dialog.selectFile(selected);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString openFileName(QWidget *parent, const QString &title, const QString &start, const QString &filter)
{
    return run(parent, title, startFolder(start), filter, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
}

QString saveFileName(QWidget *parent, const QString &title, const QString &suggested, const QString &filter)
{
    const QFileInfo info(suggested.isEmpty() ? QDir::currentPath() + QLatin1Char('/') : suggested);
    return run(parent, title, info.absolutePath(), filter, QFileDialog::AcceptSave, QFileDialog::AnyFile,
               info.fileName());
}

QString existingFolder(QWidget *parent, const QString &title, const QString &start)
{
    return run(parent, title, startFolder(start), QString(), QFileDialog::AcceptOpen, QFileDialog::Directory);
}

void listFilesByName(QPrintDialog &dialog)
{
    for (QFileSystemModel *model : dialog.findChildren<QFileSystemModel *>())
        model->setIconProvider(nameOnlyProvider());
    // The browse button of the output file: the same choice as the dialog's
    // own (a file to write, then the file printer), through our dialog.
    auto *browse = dialog.findChild<QAbstractButton *>(QStringLiteral("fileBrowser"));
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
    if (!browse || !name || !printers)
        return;
    QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(browse, &QAbstractButton::clicked, &dialog, [&dialog, name, printers] {
        const QString chosen = saveFileName(&dialog, QPrintDialog::tr("Print To File ..."), name->text(), QString());
        if (chosen.isEmpty())
            return;
        name->setText(chosen);
        printers->setCurrentIndex(printers->count() - 1);
    });
}

} // namespace app
