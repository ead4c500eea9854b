#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

// While it lives, the process's umask takes nothing away (0), as a careless user's may
// not: what a program makes then shows the modes it asks for itself.
class OpenUmask
{
public:
    OpenUmask()
        : m_before(::umask(0))
    {
    }
    ~OpenUmask() { ::umask(m_before); }

    OpenUmask(const OpenUmask&) = delete;
    OpenUmask& operator=(const OpenUmask&) = delete;

    // The permission bits of a file or folder; 07777 when it cannot be read.
    static mode_t modeOf(const QString& path)
    {
        struct stat info = {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777
                                                                       : mode_t(07777);
    }

private:
    const mode_t m_before;
};
