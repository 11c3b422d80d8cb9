/*
 * Checks that a file is an ELF executable of the running program's own kind, then installs it over
 * the program. installUpdate copies the update to target.new and has notAProgram check that copy.
 * It then sets the copy's permissions, removes the update file, moves the old program to its
 * back-up name and renames the copy into place. A step that fails undoes the steps before it.
 * notAProgram compares against ownHeader, which is read from the running process's file only once.
 */
#include "UpdateInstall.h"

#include "AppDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <elf.h>

#include <cstring>
#include <optional>

namespace updater {

namespace {

// The header layouts of this computer's own programs.
#if Q_PROCESSOR_WORDSIZE == 8
using ElfHeader = Elf64_Ehdr;
using ProgramHeader = Elf64_Phdr;
using SectionHeader = Elf64_Shdr;
#else
using ElfHeader = Elf32_Ehdr;
using ProgramHeader = Elf32_Phdr;
using SectionHeader = Elf32_Shdr;
#endif

fsops::Result failure(const QString &description)
{
    return {false, description};
}

// The header of the running program's own file (the one that runs, even
// after an update has put another file in its place); nothing when it
// cannot be read.
const std::optional<ElfHeader> &ownHeader()
{
    // Set up once, on the first call. /proc/self/exe names the file the process was started from,
    // so a later install does not change the answer.
    static const std::optional<ElfHeader> header = []() -> std::optional<ElfHeader> {
        QFile self(QStringLiteral("/proc/self/exe"));
        if (!self.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray bytes = self.read(sizeof(ElfHeader));
        // If the read comes up short or the ELF magic is missing, the header stays empty, and
        // notAProgram then reports that the file cannot be checked.
        if (bytes.size() != qsizetype(sizeof(ElfHeader)) || std::memcmp(bytes.constData(), ELFMAG, SELFMAG) != 0)
            return std::nullopt;
        ElfHeader own;
        std::memcpy(&own, bytes.constData(), sizeof own);
        return own;
    }();
    return header;
}

QString describeUpdate(const QString &source, const QString &why)
{
    return QStringLiteral("The update file '%1' %2.").arg(source, why);
}

} // namespace

QString sourcePath()
{
    return app::appPath(kUpdateFile);
}

QString targetPath()
{
    return app::appPath(kProgramFile);
}

QString notAProgram(const QString &path)
{
    const QString notProgram = QStringLiteral("is not a program for this computer");
    const QString cutShort = QStringLiteral("is not a whole program: it ends before the parts its headers name");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot be read: %1").arg(file.errorString());
    const quint64 size = quint64(file.size());
    if (size == 0)
        return QStringLiteral("is empty");
    const QByteArray head = file.read(sizeof(ElfHeader));
    // A file of fewer than four bytes, or one with other leading bytes such as a script's "#!",
    // ends here as not a program.
    if (head.size() < SELFMAG || std::memcmp(head.constData(), ELFMAG, SELFMAG) != 0)
        return notProgram;
    const std::optional<ElfHeader> &own = ownHeader();
    // The own header is needed only once the magic has passed, so a plain non-program file still
    // gets the plain answer.
    if (!own)
        return QStringLiteral("cannot be checked: the kind of program this computer runs cannot be told");
    // Class and byte order sit in the first EI_NIDENT bytes, so a file that ends inside them
    // counts as cut short rather than as the wrong kind.
    if (head.size() < EI_NIDENT)
        return cutShort;
    // Another word size, byte order or processor: it would not start here.
    if (head.at(EI_CLASS) != char(own->e_ident[EI_CLASS]) || head.at(EI_DATA) != char(own->e_ident[EI_DATA])
        || head.at(EI_VERSION) != char(EV_CURRENT))
        return notProgram;
    if (head.size() < qsizetype(sizeof(ElfHeader)))
        return cutShort;
    ElfHeader header;
    std::memcpy(&header, head.constData(), sizeof header);
    if (header.e_version != EV_CURRENT || header.e_machine != own->e_machine)
        return notProgram;
    // Only executables and position-independent files go on, and only if they have at least one
    // program header of this word size's entry size.
    if ((header.e_type != ET_EXEC && header.e_type != ET_DYN) || header.e_phnum == 0
        || header.e_phentsize != sizeof(ProgramHeader))
        return notProgram;

    // Every part the headers point to lies within the file.
    const auto within = [size](quint64 offset, quint64 length) { return offset <= size && length <= size - offset; };
    // within checks the offset first and then compares the length with what remains, so nothing
    // can wrap. With size 1000, offset 900 and length 200, 200 > 100 and the table counts as cut
    // short.
    if (!within(header.e_phoff, quint64(header.e_phnum) * sizeof(ProgramHeader)))
        return cutShort;
    // Section headers are checked only when the file names a table. At least one entry must fit,
    // because a count of 0 still leaves entry 0 in place.
    if (header.e_shoff != 0
        && !within(header.e_shoff, quint64(qMax<quint64>(header.e_shnum, 1)) * quint64(header.e_shentsize)))
        return cutShort;
    if (!file.seek(qint64(header.e_phoff)))
        return cutShort;
    const QByteArray table = file.read(qint64(header.e_phnum) * qint64(sizeof(ProgramHeader)));
    if (table.size() != qsizetype(header.e_phnum) * qsizetype(sizeof(ProgramHeader)))
        return cutShort;
    bool loads = false;
    bool interpreter = false;
    for (int i = 0; i < header.e_phnum; ++i) {
        ProgramHeader segment;
        std::memcpy(&segment, table.constData() + qsizetype(i) * qsizetype(sizeof segment), sizeof segment);
        if (segment.p_type == PT_LOAD)
            loads = true;
        if (segment.p_type == PT_INTERP)
            interpreter = true;
        if (segment.p_filesz != 0 && !within(segment.p_offset, segment.p_filesz))
            return cutShort;
    }
    if (!loads)
        return notProgram;
    // A position-independent file without a program loader is a library.
    if (header.e_type == ET_DYN && !interpreter)
        return notProgram;
    return {};
}

fsops::Result installUpdate(const QString &source, const QString &target)
{
    const QFileInfo from(source);
    if (!from.isFile())
        return failure(QStringLiteral("The update file '%1' was not found.").arg(source));
    if (!from.isReadable())
        return failure(QStringLiteral("The update file '%1' cannot be read.").arg(source));
    const QFileInfo to(target);
    if (!to.dir().exists())
        return failure(QStringLiteral("The folder '%1' does not exist.").arg(to.absolutePath()));
    if (to.exists() && !to.isFile())
        return failure(QStringLiteral("'%1' is not a program file.").arg(target));

    // The copy is written beside the target so that its final rename stays within one folder.
    const QString temporary = target + QStringLiteral(".new");
    // A copy left over from an earlier run is removed first, because QFile::copy will not
    // overwrite an existing file.
    QFile::remove(temporary);
    QFile copy(source);
    if (!copy.copy(temporary)) {
        QFile::remove(temporary);
        return failure(QStringLiteral("The update could not be copied to '%1': %2").arg(temporary, copy.errorString()));
    }
    // What is checked is the copy that becomes the program.
    if (const QString why = notAProgram(temporary); !why.isEmpty()) {
        QFile::remove(temporary);
        return failure(describeUpdate(source, why));
    }
    // The old program's permissions carry over to the copy; a new program gets rwxr-xr-x.
    const QFile::Permissions permissions =
        to.exists() ? QFile::permissions(target)
                    : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                          | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // The copy is thrown away if its size differs from the update's or if its permissions cannot
    // be set.
    if (QFileInfo(temporary).size() != from.size() || !QFile::setPermissions(temporary, permissions)) {
        QFile::remove(temporary);
        return failure(QStringLiteral("The update could not be prepared in '%1'.").arg(temporary));
    }

    // The update file is used up before the program changes, so that it is
    // never installed a second time over the back-up of the program it
    // replaced. Should the program not be replaced after all, it is put back.
    const QFile::Permissions sourcePermissions = from.permissions();
    QFile used(source);
    if (!used.remove()) {
        QFile::remove(temporary);
        return failure(describeUpdate(source, QStringLiteral("cannot be removed once installed, so it was not "
                                                             "installed: %1")
                                                  .arg(used.errorString())));
    }
    // Gives the checked copy the update file's name and permissions again, in place of the update
    // file removed above.
    const auto putBackUpdate = [&] {
        if (QFile::rename(temporary, source))
            QFile::setPermissions(source, sourcePermissions);
        else
            QFile::remove(temporary);
    };

    const QString backup = target + kBackupSuffix;
    const bool hadTarget = to.exists();
    if (hadTarget) {
        // QFile::rename will not replace an existing file. So an old back-up is removed, and the
        // program is moved aside, before the copy can take the program's name.
        if (QFile::exists(backup) && !QFile::remove(backup)) {
            putBackUpdate();
            return failure(QStringLiteral("The old back-up '%1' cannot be replaced.").arg(backup));
        }
        if (!QFile::rename(target, backup)) {
            putBackUpdate();
            return failure(QStringLiteral("The program '%1' cannot be replaced.").arg(target));
        }
    }
    // If the last rename fails, the old program is moved back from its back-up before the update
    // file is restored.
    if (!QFile::rename(temporary, target)) {
        if (hadTarget)
            QFile::rename(backup, target);
        putBackUpdate();
        return failure(QStringLiteral("The new program could not be put in place of '%1'.").arg(target));
    }
    return {};
}

} // namespace updater
