/*
 * Draws each picture of a resource set into files under a folder and then writes the set's .qrc,
 * which lists every picture path. An entry whose path ends in .gif is drawn frame by frame with
 * GlyphPainter and handed to GifWriter; any other entry is drawn once and encoded in the format
 * its suffix names. The pictures are written first and the .qrc last, and the first failure stops
 * the run and leaves its message in m_error. Encoded pictures and the .qrc go through
 * writeIfChanged, which skips files whose bytes already match.
 */
#include "ResourceWriter.h"

#include "GifWriter.h"
#include "GlyphPainter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>

namespace {
// Every frame of an animated GIF is shown for this many milliseconds.
constexpr int kFrameDelayMs = 80;
}

ResourceWriter::ResourceWriter(const QString& folder)
    : m_folder(folder)
{
}

bool ResourceWriter::writeSet(const QString& set, const QVector<ImageEntry>& images)
{
    for (const ImageEntry& entry : images) {
        // Files written before the failing entry stay on disk; the .qrc is written only after all
        // pictures succeed.
        if (!writeImage(entry))
            return false;
    }
    return writeQrc(set, images);
}

QString ResourceWriter::errorString() const
{
    return m_error;
}

bool ResourceWriter::writeImage(const ImageEntry& entry)
{
    // The entry's path is relative to the folder, and the same relative path is what the .qrc
    // lists.
    const QString fileName = m_folder + QLatin1Char('/') + QLatin1String(entry.path);
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath())) {
        m_error = QStringLiteral("cannot create the folder of %1").arg(fileName);
        return false;
    }
    if (fileName.endsWith(QLatin1String(".gif"))) {
        QVector<QImage> frames;
        // Frames are drawn with indexes 0 to frames - 1; an entry with 0 frames hands GifWriter an
        // empty list.
        for (int i = 0; i < entry.frames; ++i)
            frames.append(GlyphPainter::draw(entry, i));
        if (!GifWriter::write(fileName, frames, kFrameDelayMs)) {
            m_error = QStringLiteral("cannot write %1").arg(fileName);
            return false;
        }
        return true;
    }
    // The suffix names the format; a JPEG has no alpha, so its picture is laid on white.
    const QByteArray format = QFileInfo(fileName).suffix().toUpper().toLatin1();
    // A still picture is the single frame at the entry's step.
    QImage image = GlyphPainter::draw(entry, entry.step);
    if (format == "JPG") {
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        // The temporary painter is destroyed at the end of this statement, which finishes the
        // painting before opaque is copied into image.
        QPainter(&opaque).drawImage(0, 0, image);
        image = opaque;
    }
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    // The format comes from the upper-cased suffix, so "icons/a.png" is encoded as "PNG".
    if (!image.save(&buffer, format.constData())) {
        m_error = QStringLiteral("cannot encode %1").arg(fileName);
        return false;
    }
    return writeIfChanged(fileName, encoded);
}

bool ResourceWriter::writeQrc(const QString& set, const QVector<ImageEntry>& images)
{
    // The prefix "/" lets each picture be read at ":/" followed by its path.
    QByteArray qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const ImageEntry& entry : images)
        qrc += "  <file>" + QByteArray(entry.path) + "</file>\n";
    qrc += "</qresource>\n</RCC>\n";
    return writeIfChanged(m_folder + QLatin1Char('/') + set + QStringLiteral(".qrc"), qrc);
}

// Leaves an identical file untouched so its time stamp does not trigger rebuilds.
bool ResourceWriter::writeIfChanged(const QString& fileName, const QByteArray& content)
{
    QFile existing(fileName);
    // A missing or unreadable file fails to open and falls through to a full write.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return true;
    // The read handle is closed before QSaveFile replaces the file.
    existing.close();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(fileName);
    // A short write counts as a failure like a failed open or commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()
        || !file.commit()) {
        m_error = QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}
