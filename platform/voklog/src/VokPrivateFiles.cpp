/*
 * Creates folders and files that only their owner may use, and checks what a path names, through
 * POSIX calls on each path's encoded file name. makeFolder sets mode 0700 and restrictFile sets
 * 0600, while the remaining helpers only run stat and change nothing.
 */
#include "VokPrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vok {

namespace {

QString cleanAbsolute(const QString& path)
{
    // Prefix tests below compare absolute, normalized paths.
    return QDir::cleanPath(QDir(path).absolutePath());
}

bool isInside(const QString& path, const QString& folder)
{
    // The added '/' keeps /x/app2 out of /x/app; an empty folder contains nothing.
    return !folder.isEmpty() && (path == folder || path.startsWith(folder + QLatin1Char('/')));
}

} // namespace

bool VokPrivateFiles::makeFolder(const QString& path)
{
    const QString target = cleanAbsolute(path);
    const QString appData = cleanAbsolute(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const bool inAppData = isInside(target, appData);
    // The folders to close: those this call makes, and those from the application-data
    // folder down when the target lies there.
    QStringList levels;
    // Walks up one parent per step. Outside app data it stops at the first existing level above
    // the target, so target /t/a/b with only /t present yields /t/a/b and /t/a.
    for (QString level = target; !QDir(level).isRoot(); level = QFileInfo(level).path()) {
        if (inAppData ? !isInside(level, appData) : QFileInfo::exists(level) && level != target)
            break;
        levels << level;
    }
    if (!QDir().mkpath(target))
        return false;
    bool ok = true;
    for (const QString& level : levels)
        ok = ::chmod(QFile::encodeName(level).constData(), 0700) == 0 && ok;
    return ok;
}

bool VokPrivateFiles::restrictFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking: opening a FIFO for writing would wait for a reader.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat info = {};
    // Checking the opened descriptor turns away a FIFO or device node at the path before any mode
    // changes.
    const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

bool VokPrivateFiles::isRegularFile(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool VokPrivateFiles::isMissingOrRegular(const QString& path)
{
    struct stat info = {};
    // Any stat failure, not only a missing file, yields true.
    return ::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode);
}

bool VokPrivateFiles::isFileAt(int fd, const QString& path)
{
    struct stat opened = {};
    struct stat named = {};
    // Same device and inode means the path still names the file the descriptor has open.
    return ::fstat(fd, &opened) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace Vok
