#pragma once

#include <QDateTime>
#include <QString>

class QImage;
class SettingConfig;

// Where and how screenshots are written: the folder the settings name, made absolute (a
// relative setting counts from the home folder), or lumadock/screenshot beside the
// application's data folder when none is set.
class ScreenshotFolder
{
public:
    static QString path(const SettingConfig* settings);
    // Writes image as PNG into folder, which is created first, in a new file named by the
    // moment ("yyyyMMddhhmmss.png"; a name already taken gets "_1", "_2", ...). Never
    // replaces a file. Returns the file written, or an empty text when nothing could be
    // written (no file is left behind then).
    static QString save(const QImage& image, const QString& folder, const QDateTime& moment);
};
