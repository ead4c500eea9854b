#pragma once

#include "ImageEntry.h"

#include <QString>
#include <QVector>

// The table of every picture the build draws.
class ImageTable
{
public:
    // The pictures that belong to one resource set, in table order.
    static QVector<ImageEntry> ofSet(const QString& set);
};
