/*
 * Loads pixmaps and keeps those from Qt resource paths in the global pixmap cache, keyed by path.
 */
#include "VokResourcePixmap.h"

#include <QPixmapCache>
#include <QString>

QPixmap VokResourcePixmap::load(const QString& path)
{
    if (!path.startsWith(QLatin1String(":/")))
        return QPixmap(path);
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    // A failed load is not cached, so it is tried again on the next call.
    if (pixmap.load(path))
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}
