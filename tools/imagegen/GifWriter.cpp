/*
 * Encodes a list of QImage frames as an endlessly looping GIF89 file through giflib. write builds
 * one fixed 256-entry global palette, opens the file, and writes the screen descriptor and the
 * loop extension. It then hands each frame to putFrame, which maps every pixel through indexOf.
 * Index 0 is the transparent entry, indices 1 to 216 hold a 6x6x6 colour cube, and the remaining
 * entries stay black. The unique_ptr deleters close the file and free the palette on every early
 * return.
 */
#include "GifWriter.h"

#include <gif_lib.h>

#include <QFile>

#include <memory>
#include <vector>

namespace {

constexpr int kTransparent = 0;
constexpr int kCubeBase = 1;

int cubeLevel(int value)
{
    // Rounds a 0-255 channel to one of six levels: 0 gives 0, 128 gives (640 + 127) / 255 = 3, and
    // 255 gives 5.
    return (value * 5 + 127) / 255;
}

GifByteType indexOf(QRgb pixel)
{
    if (qAlpha(pixel) < 128)
        return kTransparent;
    // Red is the most significant base-6 digit after the offset of one, so pure red (255, 0, 0)
    // lands on 1 + 5 * 36 = 181.
    return GifByteType(kCubeBase + cubeLevel(qRed(pixel)) * 36 + cubeLevel(qGreen(pixel)) * 6
                       + cubeLevel(qBlue(pixel)));
}

struct GifCloser
{
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

struct MapFreer
{
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

bool putLoopExtension(GifFileType* gif)
{
    const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const GifByteType loop[] = {1, 0, 0}; // loop forever
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
           && EGifPutExtensionBlock(gif, sizeof(app), app) == GIF_OK
           && EGifPutExtensionBlock(gif, sizeof(loop), loop) == GIF_OK
           && EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool putFrame(GifFileType* gif, const QImage& frame, int delayMs)
{
    GraphicsControlBlock gcb;
    gcb.DisposalMode = DISPOSE_BACKGROUND;
    gcb.UserInputFlag = false;
    // GIF delays count hundredths of a second: 100 ms gives 10, and anything under 10 ms gives 0.
    gcb.DelayTime = delayMs / 10;
    gcb.TransparentColor = kTransparent;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&gcb, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_OK)
        return false;
    // No local colour map is passed, so the frame uses the global palette; it is placed at the top
    // left with its own size.
    if (EGifPutImageDesc(gif, 0, 0, frame.width(), frame.height(), false, nullptr) != GIF_OK)
        return false;
    // Converting guarantees 32-bit QRgb scanlines whatever format the frame arrives in, which the
    // reinterpret_cast below depends on.
    const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
    std::vector<GifByteType> line(size_t(argb.width()));
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* pixels = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            line[size_t(x)] = indexOf(pixels[x]);
        if (EGifPutLine(gif, line.data(), argb.width()) != GIF_OK)
            return false;
    }
    return true;
}

} // namespace

bool GifWriter::write(const QString& fileName, const QVector<QImage>& frames, int delayMs)
{
    if (frames.isEmpty())
        return false;
    std::unique_ptr<ColorMapObject, MapFreer> palette(GifMakeMapObject(256, nullptr));
    if (!palette)
        return false;
    // Entry i inverts indexOf: cube = i - 1 is split into base-6 digits scaled by 51, so entry 181
    // becomes (255, 0, 0); entry 0 and entries 217 to 255 stay black.
    for (int i = 0; i < 256; ++i) {
        const int cube = i - kCubeBase;
        const bool inCube = cube >= 0 && cube < 216;
        palette->Colors[i].Red = GifByteType(inCube ? (cube / 36) * 51 : 0);
        palette->Colors[i].Green = GifByteType(inCube ? ((cube / 6) % 6) * 51 : 0);
        palette->Colors[i].Blue = GifByteType(inCube ? (cube % 6) * 51 : 0);
    }
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(
        EGifOpenFileName(QFile::encodeName(fileName).constData(), false, &error));
    if (!gif)
        return false;
    // The graphics control and application extensions need GIF89.
    EGifSetGifVersion(gif.get(), true);
    const QSize size = frames.first().size();
    // The logical screen takes the first frame's size, and its background index is the transparent
    // entry.
    if (EGifPutScreenDesc(gif.get(), size.width(), size.height(), 8, kTransparent, palette.get())
        != GIF_OK)
        return false;
    // The loop extension has to follow the screen descriptor and come before the first frame.
    if (!putLoopExtension(gif.get()))
        return false;
    for (const QImage& frame : frames) {
        if (!putFrame(gif.get(), frame, delayMs))
            return false;
    }
    int closeError = 0;
    // Released so the deleter does not close the file a second time; the close result becomes the
    // function's result.
    return EGifCloseFile(gif.release(), &closeError) == GIF_OK;
}
