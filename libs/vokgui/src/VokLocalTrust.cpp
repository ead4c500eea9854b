/*
 * Vets local ownership with POSIX calls. privateFolder makes or checks a user-only folder,
 * isSameUser compares a connected socket peer's credentials with the effective user, and userId
 * exposes that user.
 */
#include "VokLocalTrust.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

QString VokLocalTrust::privateFolder(const QString& base, const QString& name, QString* problem)
{
    const QString path = QDir(base).filePath(name);
    const QByteArray native = QFile::encodeName(path);
    // An existing entry is accepted here and vetted below, so a folder someone else made is still
    // checked.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        *problem = QStringLiteral("cannot make %1: %2")
                       .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return QString();
    }
    struct stat info = {};
    // lstat, not stat, so a symbolic link is seen as a link rather than as its target.
    if (::lstat(native.constData(), &info) != 0) {
        *problem = QStringLiteral("cannot read %1: %2")
                       .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return QString();
    }
    if (!S_ISDIR(info.st_mode))
        *problem = QStringLiteral("%1 is not a folder (a link or a file)").arg(path);
    else if (info.st_uid != ::geteuid())
        *problem = QStringLiteral("%1 belongs to user %2").arg(path).arg(info.st_uid);
    else if (info.st_mode & 077)
        *problem = QStringLiteral("%1 is open to others (mode %2)")
                       .arg(path)
                       .arg(info.st_mode & 0777, 3, 8, QLatin1Char('0'));
    else
        return path;
    return QString();
}

bool VokLocalTrust::isSameUser(qintptr socketDescriptor)
{
    struct ucred peer = {};
    socklen_t size = sizeof peer;
    return socketDescriptor >= 0
           && ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
           && size == sizeof peer && peer.uid == ::geteuid();
}

uint VokLocalTrust::userId()
{
    return uint(::geteuid());
}
