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
    Spinner, // ring of dots turning one step per frame (animated)
    // Icons drawn in a square on a 100-unit grid; a paper colour with alpha puts a round
    // plate of that colour behind them.
    Microphone,
    MicMuted,   // microphone struck through
    MicMissing, // microphone with a small cross: no device
    MicLevel,   // microphone filled from the bottom by step / frames
    Clock,
    Screen, // a monitor on its stand
    Mobile, // a mobile phone
    Envelope,
    Message, // speech bubble with three dots
    Home,
    Speaker,
    Info, // "i" in a circle
    Plus,
    ChevronUp,
    ChevronDown,
    ChevronLeft,
    ChevronRight,
    Pen,
    People,     // two persons
    PersonPlus, // a person with a plus
    Screenshot, // crop marks
    Power,
    Exit, // a door with an arrow leaving it
    Pause,
    Play,
    Shrink, // four corners pointing inward: leave full screen
    Stop,
    Pointer,   // mouse pointer
    Arrow,     // arrow pointing up and right
    Rectangle, // rectangle outline
    Line,      // a diagonal line
    // Glyphs with their own use of the two colours
    Check,         // tick in paper on a round plate of ink
    WatchButton,   // round plate of ink with an eye in paper
    ProjectButton, // round plate of ink with a screen and an upward arrow in paper
    Logo,          // rounded square of ink with a screen in paper
    Ball,          // round ball of ink with a paper rim and a screen in paper
    Projector,     // projector body of ink with a paper lens
    Blink,         // the whole picture ink on even frames, paper on odd ones (animated)
    PersonPlate,   // person in ink on a round plate of paper
    Avatar,        // square of ink with a person in paper
    Ring,          // circle outline of ink along the edge
    LevelRing,     // arc of ink along the edge over step / frames of a turn, over a paper track
    Mould,         // ink everywhere but an inscribed circle, which stays transparent
    Pill,          // rounded bar of ink filling the picture
    Bubble         // rounded panel of ink with a paper rim and a pointer on the left
};

// One picture of a resource set. The file type follows the path's suffix: ".png", ".jpg"
// and ".ico" are one still picture, ".gif" an animation of `frames` frames.
struct ImageEntry
{
    const char* sets; // comma-separated resource sets holding the picture
    const char* path; // resource path without the leading ":/"
    int width;
    int height;
    Glyph glyph;
    QRgb ink;     // main colour
    QRgb paper;   // second colour (gradient end, rim, light part)
    int frames;   // frames of an animation; for a still picture of a series the series' steps
    int step = 0; // the step of its series a still picture shows
};
