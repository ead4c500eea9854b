#pragma once

#include <QImage>
#include <QString>
#include <QVector>

// Writes frames as a looping GIF animation. Pixels with alpha below one half become
// transparent; the others are mapped to a 6x6x6 colour cube.
class GifWriter
{
public:
    static bool write(const QString& fileName, const QVector<QImage>& frames, int delayMs);
};
