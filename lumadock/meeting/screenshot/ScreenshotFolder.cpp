#include "ScreenshotFolder.h"

#include "config/SettingConfig.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

constexpr int kMaxSuffix = 1000;

} // namespace

QString ScreenshotFolder::path(const SettingConfig* settings)
{
    const QString configured = settings->captureScreenLocation();
    if (!configured.isEmpty())
        return QDir::cleanPath(QDir::home().absoluteFilePath(configured));
    const QFileInfo appData(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const QDir base = appData.absoluteDir();
    // A folder that does not exist yet has no canonical form.
    const QString parent = base.exists() ? base.canonicalPath() : base.absolutePath();
    return parent + QLatin1Char('/') + QStringLiteral("lumadock") + QLatin1Char('/')
           + QStringLiteral("screenshot");
}

// The picture is written whole to an unnamed or temporary file in the folder first, and
// only then given its name, by a rename that never replaces a file: a picture cut short
// (a full disk) is never seen under a picture's name, and no name is taken by two saves.
QString ScreenshotFolder::save(const QImage& image, const QString& folder, const QDateTime& moment)
{
    // Encoded in memory first: the image writer does not tell a failed write.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || !QDir().mkpath(folder))
        return QString();
    const QString stem = folder + QLatin1Char('/')
                         + moment.toString(QStringLiteral("yyyyMMddhhmmss"));
    for (int suffix = 0; suffix < kMaxSuffix; ++suffix) {
        const QString name = suffix == 0 ? stem + QStringLiteral(".png")
                                         : stem + QStringLiteral("_%1.png").arg(suffix);
        if (QFileInfo::exists(name))
            continue;
        QTemporaryFile file(stem + QStringLiteral(".XXXXXX.part"));
        if (!file.open() || file.write(png) != png.size() || !file.flush())
            return QString();
        if (file.rename(name)) {
            // The temporary file's removal would now take the picture with it.
            file.setAutoRemove(false);
            return name;
        }
        // Taken in the meantime: the next name gets the picture written again.
        if (!QFileInfo::exists(name))
            return QString();
    }
    return QString();
}
