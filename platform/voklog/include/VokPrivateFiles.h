#pragma once

#include "voklog_export.h"

#include <QString>

namespace Vok {

// The files of the user's application data hold personal data (logs, settings, history,
// feedback): their folders are for the user alone (0700) and so are the files (0600),
// whatever the umask. And a file read at start is read only when it is a regular file,
// since a FIFO or a device in its place would block the reader for ever.
class VOKLOG_EXPORT VokPrivateFiles
{
public:
    // Makes the folder and any missing parent. Every folder it makes, and every folder
    // from the application-data folder down to it when it lies there, is left 0700.
    static bool makeFolder(const QString& path);

    // Creates the file when missing and leaves it readable and writable by its owner
    // only; false, without waiting, when it is no regular file or cannot be made.
    static bool restrictFile(const QString& path);

    // True when the path names a regular file, or a link to one.
    static bool isRegularFile(const QString& path);

    // True when nothing can be found at the path, or a regular file (or a link to one)
    // is there.
    static bool isMissingOrRegular(const QString& path);

    // True when the path names the very file that the descriptor has open.
    static bool isFileAt(int fd, const QString& path);
};

} // namespace Vok
