#include "ScreenshotFolder.h"

#include "config/SettingConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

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

QString ScreenshotFolder::save(const QImage& image, const QString& folder, const QDateTime& moment)
{
    if (image.isNull() || !QDir().mkpath(folder))
        return QString();
    const QString stem = folder + QLatin1Char('/')
                         + moment.toString(QStringLiteral("yyyyMMddhhmmss"));
    for (int suffix = 0; suffix < kMaxSuffix; ++suffix) {
        const QString name = suffix == 0 ? stem + QStringLiteral(".png")
                                         : stem + QStringLiteral("_%1.png").arg(suffix);
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                continue;
            return QString();
        }
        if (image.save(&file, "PNG") && file.flush()) {
            file.close();
            return name;
        }
        file.remove();
        return QString();
    }
    return QString();
}
