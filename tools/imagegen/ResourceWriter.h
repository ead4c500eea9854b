#pragma once

#include "ImageEntry.h"

#include <QString>
#include <QVector>

// Draws the pictures of one resource set into a folder and writes the set's .qrc there.
class ResourceWriter
{
public:
    explicit ResourceWriter(const QString& folder);

    // Returns false and fills errorString() when a file cannot be written.
    bool writeSet(const QString& set, const QVector<ImageEntry>& images);
    QString errorString() const;

private:
    bool writeImage(const ImageEntry& entry);
    bool writeQrc(const QString& set, const QVector<ImageEntry>& images);
    bool writeIfChanged(const QString& fileName, const QByteArray& content);

    QString m_folder;
    QString m_error;
};
