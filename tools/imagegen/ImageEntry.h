#pragma once

#include <QRgb>

// What a picture shows; GlyphPainter draws each kind.
enum class Glyph {
    Gradient,   // vertical gradient from ink (top) to paper (bottom)
    Panel,      // rounded panel filled with ink, thin paper rim
    Close,      // a cross
    Minimise,   // a bar
    Setting,    // a gear
    Person,     // head and shoulders
    Lock,       // a padlock
    Eraser,     // a tilted eraser block
    ShadowLeft, // soft shadow pieces: ink fading outward from the window side
    ShadowRight,
    ShadowTop,
    ShadowBottom,
    ShadowTopLeft,
    ShadowTopRight,
    ShadowBottomLeft,
    ShadowBottomRight,
    Spinner // ring of dots turning one step per frame (animated)
};

// One picture of a resource set. The file type follows the path's suffix: ".png" is
// one still picture, ".gif" an animation of `frames` frames.
struct ImageEntry
{
    const char* sets; // comma-separated resource sets holding the picture
    const char* path; // resource path without the leading ":/"
    int width;
    int height;
    Glyph glyph;
    QRgb ink;   // main colour
    QRgb paper; // second colour (gradient end, rim, light part)
    int frames; // 1 for a still picture
};
