#include "ImageTable.h"

#include <QStringList>

namespace {

constexpr QRgb kBarInk = 0xffebebeb;   // title-bar glyphs
constexpr QRgb kBarPress = 0xff9fb4e6; // title-bar glyphs while pressed
constexpr QRgb kShadow = 0xffbbb9ba;

// Add a picture with one line: set(s), resource path, size, glyph, colours, frames.
const QVector<ImageEntry> kImages = {
    // title bar
    {"vokgui", "image/topBar/background.png", 669, 91, Glyph::Gradient, 0xff47578b, 0xff222a3c, 1},
    {"vokgui", "image/topBar/setting_normal.png", 28, 41, Glyph::Setting, kBarInk, 0, 1},
    {"vokgui", "image/topBar/setting_press.png", 28, 41, Glyph::Setting, kBarPress, 0, 1},
    {"vokgui", "image/topBar/min_normal.png", 28, 41, Glyph::Minimise, kBarInk, 0, 1},
    {"vokgui", "image/topBar/min_press.png", 28, 41, Glyph::Minimise, kBarPress, 0, 1},
    {"vokgui", "image/topBar/close_normal.png", 28, 41, Glyph::Close, kBarInk, 0, 1},
    {"vokgui", "image/topBar/close_press.png", 28, 41, Glyph::Close, kBarPress, 0, 1},
    // picture-based window shadow
    {"vokgui", "image/basewindows/shadow_left.png", 20, 20, Glyph::ShadowLeft, kShadow, 0, 1},
    {"vokgui", "image/basewindows/shadow_right.png", 20, 20, Glyph::ShadowRight, kShadow, 0, 1},
    {"vokgui", "image/basewindows/shadow_top.png", 20, 20, Glyph::ShadowTop, kShadow, 0, 1},
    {"vokgui", "image/basewindows/shadow_bottom.png", 20, 20, Glyph::ShadowBottom, kShadow, 0, 1},
    {"vokgui", "image/basewindows/shadow_corner1.png", 20, 20, Glyph::ShadowTopLeft, kShadow, 0, 1},
    {"vokgui", "image/basewindows/shadow_corner2.png", 20, 20, Glyph::ShadowTopRight, kShadow, 0,
     1},
    {"vokgui", "image/basewindows/shadow_corner3.png", 20, 20, Glyph::ShadowBottomLeft, kShadow, 0,
     1},
    {"vokgui", "image/basewindows/shadow_corner4.png", 20, 20, Glyph::ShadowBottomRight, kShadow, 0,
     1},
    // tip bubble
    {"vokgui", "image/image/showtip_bg.png", 300, 60, Glyph::Panel, 0xd0222a3c, 0x60ffffff, 1},
    {"vokgui", "image/image/progress.gif", 32, 32, Glyph::Spinner, 0xff28b4d7, 0, 12},
    // pop-up title strip
    {"vokgui", "image/poptopbar/poptop_back.png", 500, 42, Glyph::Gradient, 0xfff7f8fb, 0xffe6e9f1,
     1},
    {"vokgui", "image/poptopbar/poptop_close.png", 12, 13, Glyph::Close, 0xff8c97b4, 0, 1},
    // login fields
    {"vokgui", "image/login/account_logo.png", 25, 25, Glyph::Person, 0xff96a2bc, 0, 1},
    {"vokgui", "image/login/passwd_logo.png", 25, 25, Glyph::Lock, 0xff96a2bc, 0, 1},
    // annotation
    {"vokgraphicsmark,vokmark", "image/image/meetingShare/eraser_icon.png", 20, 20, Glyph::Eraser,
     0xffef812e, 0xffffffff, 1},
};

} // namespace

QVector<ImageEntry> ImageTable::ofSet(const QString& set)
{
    QVector<ImageEntry> result;
    for (const ImageEntry& entry : kImages) {
        if (QString::fromLatin1(entry.sets).split(QLatin1Char(',')).contains(set))
            result.append(entry);
    }
    return result;
}
