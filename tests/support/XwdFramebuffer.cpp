/*
 * Reads a rectangle of the screen from the XWD file that the virtual X server keeps up to date.
 * readLayout checks the big-endian header and works out where the pixels begin and how rows are
 * laid out; read then checks that the wanted area lies on the screen; and readPixels seeks to each
 * row and copies it into an RGB32 image, straight into the image when the visual already matches,
 * otherwise through Channel and pixelAt. Each call opens the file afresh and shares nothing with
 * other calls.
 */
#include "XwdFramebuffer.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

// The header's fields, each a 32-bit number with its most significant byte first.
enum Field {
    HeaderSize,
    FileVersion,
    PixmapFormat,
    PixmapDepth,
    PixmapWidth,
    PixmapHeight,
    XOffset,
    ByteOrder,
    BitmapUnit,
    BitmapBitOrder,
    BitmapPad,
    BitsPerPixel,
    BytesPerLine,
    VisualClass,
    RedMask,
    GreenMask,
    BlueMask,
    BitsPerRgb,
    ColormapEntries,
    ColourCount,
    // The header holds 25 fields, of which only those up to ColourCount are named here.
    FieldCount = 25
};
const quint32 kVersion = 7;
const quint32 kZPixmap = 2;
const quint32 kLsbFirst = 0;
const quint32 kTrueColor = 4;
const quint32 kDirectColor = 5;
// A colour map entry: the pixel, three 16-bit levels, the flags and a pad byte.
const qint64 kColourSize = 12;

// One channel of a pixel as the visual's mask places it, brought to eight bits.
struct Channel
{
    // shift counts the zero bits below the mask and bits the run of ones above them: mask 0xf800
    // gives shift 11 and bits 5.
    explicit Channel(quint32 mask)
        : mask(mask)
    {
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        while (mask & 1) {
            mask >>= 1;
            ++bits;
        }
    }
    int of(quint32 pixel) const
    {
        const quint32 value = (pixel & mask) >> shift;
        // Wider channels keep their top eight bits; narrower ones are scaled so the full value
        // becomes 255: with 5 bits, 31 gives 255 and 16 gives 131. readLayout rejects zero masks,
        // so bits is at least 1 here.
        if (bits >= 8)
            return int(value >> (bits - 8));
        return int(value * 255 / ((1u << bits) - 1));
    }
    quint32 mask;
    int shift = 0;
    int bits = 0;
};

struct Layout
{
    // The file offset of the first pixel row.
    qint64 pixels = 0;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    qint64 bytesPerLine = 0;
    bool lsbFirst = true;
    // Red, green and blue, in that order.
    quint32 masks[3] = {};
};

QString readLayout(const uchar* data, qint64 size, Layout* layout)
{
    // Too short to hold every header field, which is also what read reports when its header read
    // came up short.
    if (size < FieldCount * 4)
        return QStringLiteral("shorter than an XWD header");
    quint32 field[FieldCount];
    for (int i = 0; i < FieldCount; ++i)
        field[i] = qFromBigEndian<quint32>(data + 4 * i);
    // HeaderSize covers the fields and whatever follows them, so it cannot be less than the 100
    // bytes of the fields.
    if (field[FileVersion] != kVersion || field[HeaderSize] < FieldCount * 4)
        return QStringLiteral("not an XWD file of version 7");
    if (field[PixmapFormat] != kZPixmap)
        return QStringLiteral("not a ZPixmap picture");
    if (field[VisualClass] != kTrueColor && field[VisualClass] != kDirectColor)
        return QStringLiteral("the visual is not TrueColor or DirectColor");
    const quint32 bits = field[BitsPerPixel];
    if (bits != 16 && bits != 24 && bits != 32)
        return QStringLiteral("%1 bits per pixel").arg(bits);
    if (!field[RedMask] || !field[GreenMask] || !field[BlueMask])
        return QStringLiteral("the visual has no colour masks yet");
    // Capping each dimension at 65536 keeps it within int and keeps the size products below within
    // qint64.
    layout->width = int(qMin<quint32>(field[PixmapWidth], 1 << 16));
    layout->height = int(qMin<quint32>(field[PixmapHeight], 1 << 16));
    layout->bytesPerPixel = int(bits / 8);
    layout->bytesPerLine = field[BytesPerLine];
    layout->lsbFirst = field[ByteOrder] == kLsbFirst;
    layout->masks[0] = field[RedMask];
    layout->masks[1] = field[GreenMask];
    layout->masks[2] = field[BlueMask];
    // The pixels follow the header and one 12-byte entry per colour: a 100-byte header with 256
    // colours puts them at 100 + 3072 = 3172.
    layout->pixels = qint64(field[HeaderSize]) + qint64(field[ColourCount]) * kColourSize;
    // Rows may carry padding but cannot be shorter than their pixels, and the last row must end
    // within the file.
    if (layout->width <= 0 || layout->height <= 0
        || layout->bytesPerLine < qint64(layout->width) * layout->bytesPerPixel
        || layout->pixels + layout->bytesPerLine * layout->height > size)
        return QStringLiteral("the pixels do not fit the file");
    return QString();
}

quint32 pixelAt(const uchar* at, const Layout& layout)
{
    quint32 pixel = 0;
    for (int i = 0; i < layout.bytesPerPixel; ++i) {
        // Builds the value most significant byte first, which for a least-significant-first file
        // means taking the bytes from the end: 11 22 33 becomes 0x332211.
        const int byte = layout.lsbFirst ? layout.bytesPerPixel - 1 - i : i;
        pixel = (pixel << 8) | at[byte];
    }
    return pixel;
}

// Reads the rows of area from the file into picture (RGB32, of area's size).
bool readPixels(QFile& file, const Layout& layout, const QRect& area, QImage* picture)
{
    // The file offset of the area's top-left pixel; each further row lies bytesPerLine later.
    const qint64 first = layout.pixels + area.y() * layout.bytesPerLine
                         + qint64(area.x()) * layout.bytesPerPixel;
    const qint64 rowBytes = qint64(area.width()) * layout.bytesPerPixel;
    // The usual layout is QImage's RGB32 already, but for the unused fourth byte, which
    // the toolkit's conversion sets to 0xFF. The rows are read straight into the picture:
    // a map of the file would fault in every page it copies from, at each read.
    if (layout.bytesPerPixel == 4 && layout.lsbFirst && layout.masks[0] == 0xff0000
        && layout.masks[1] == 0xff00 && layout.masks[2] == 0xff) {
        // Reinterpreting without conversion lets the file's bytes land in the image unchanged.
        picture->reinterpretAsFormat(QImage::Format_ARGB32);
        // When file rows and image rows are both exactly as wide as the area, the whole area is
        // one contiguous block read in one go; otherwise it is read row by row.
        const bool whole = rowBytes == layout.bytesPerLine && picture->bytesPerLine() == rowBytes;
        const int rowsAtOnce = whole ? area.height() : 1;
        for (int y = 0; y < area.height(); y += rowsAtOnce) {
            const qint64 bytes = rowBytes * rowsAtOnce;
            if (!file.seek(first + y * layout.bytesPerLine)
                || file.read(reinterpret_cast<char*>(picture->scanLine(y)), bytes) != bytes)
                return false;
        }
        picture->convertTo(QImage::Format_RGB32);
        return true;
    }
    const Channel red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]);
    // One row's bytes, reused for every row.
    QByteArray line(int(rowBytes), Qt::Uninitialized);
    for (int y = 0; y < area.height(); ++y) {
        if (!file.seek(first + y * layout.bytesPerLine)
            || file.read(line.data(), rowBytes) != rowBytes)
            return false;
        auto* row = reinterpret_cast<QRgb*>(picture->scanLine(y));
        const auto* source = reinterpret_cast<const uchar*>(line.constData());
        for (int x = 0; x < area.width(); ++x) {
            const quint32 pixel = pixelAt(source + x * layout.bytesPerPixel, layout);
            row[x] = qRgb(red.of(pixel), green.of(pixel), blue.of(pixel));
        }
    }
    return true;
}

} // namespace

QString XwdFramebuffer::path()
{
    return qEnvironmentVariable("LUMADOCK_FRAMEBUFFER");
}

QImage XwdFramebuffer::read(const QRect& area, QString* error)
{
    QString reason;
    QImage picture;
    QFile file(path());
    if (file.fileName().isEmpty()) {
        reason = QStringLiteral("LUMADOCK_FRAMEBUFFER names no file: start the X server "
                                "with start_xvfb of scripts/lib/xvfb.sh");
    } else if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        reason = file.fileName() + QStringLiteral(": ") + file.errorString();
    } else {
        const QByteArray header = file.read(FieldCount * 4);
        Layout layout;
        reason = readLayout(reinterpret_cast<const uchar*>(header.constData()),
                            header.size() < FieldCount * 4 ? header.size() : file.size(), &layout);
        // After a failed layout, width and height stay 0, but the screen check is skipped because
        // reason is already set.
        const QRect screen(0, 0, layout.width, layout.height);
        const QRect wanted = area.isNull() ? screen : area;
        if (reason.isEmpty() && !screen.contains(wanted))
            reason = QStringLiteral("(%1,%2 %3x%4) is not on the %5x%6 screen")
                         .arg(wanted.x())
                         .arg(wanted.y())
                         .arg(wanted.width())
                         .arg(wanted.height())
                         .arg(layout.width)
                         .arg(layout.height);
        if (reason.isEmpty()) {
            picture = QImage(wanted.size(), QImage::Format_RGB32);
            if (!readPixels(file, layout, wanted, &picture)) {
                // A failed read leaves no partial picture behind.
                picture = QImage();
                reason = QStringLiteral("cannot read the pixels: ") + file.errorString();
            }
        }
        // Every reason from a file that opened carries the file's name in front; success leaves it
        // empty.
        reason = reason.isEmpty() ? reason : file.fileName() + QStringLiteral(": ") + reason;
    }
    // error is written on success too, as an empty string.
    if (error)
        *error = reason;
    return picture;
}
