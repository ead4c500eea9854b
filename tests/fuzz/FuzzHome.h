#pragma once

#include <QByteArray>
#include <QTemporaryDir>

// Points HOME and the XDG folders at a folder of this process's own, once, so a target
// that writes configuration never touches the user's.
inline const QString& fuzzHome()
{
    static QTemporaryDir dir;
    static const bool set = [] {
        const QByteArray path = dir.path().toLocal8Bit();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qputenv(name, path);
        return true;
    }();
    (void)set;
    static const QString path = dir.path();
    return path;
}
