#pragma once

#include <QObject>

// Small services of the program's system side.
class DovTools : public QObject
{
    Q_OBJECT

public:
    // Starts the program when the user logs in, or no longer: writes or removes the
    // autostart entry "<application name>.desktop" in the user's XDG autostart folder,
    // whose Exec= line starts this program by its absolute path. False when the entry could
    // not be written or removed.
    static bool setAutoStart(bool on);

    // The autostart entry's path.
    static QString autoStartFile();
    // The Exec= value that starts program (an absolute path) with no arguments: the path
    // quoted and escaped as desktop entries require.
    static QString autoStartExec(const QString& program);
};
