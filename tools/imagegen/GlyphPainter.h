#pragma once

#include "ImageEntry.h"

#include <QImage>

// Draws one frame of a picture described by an ImageEntry.
class GlyphPainter
{
public:
    static QImage draw(const ImageEntry& entry, int frame);
};
