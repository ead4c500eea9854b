#pragma once

#include "ImageSpec.h"

#include <QImage>

// Draws one frame of a picture described by an ImageSpec.
class GlyphPainter
{
public:
    static QImage draw(const ImageSpec& spec, int frame);
};
