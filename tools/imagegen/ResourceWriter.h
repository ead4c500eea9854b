#pragma once

#include "ImageSpec.h"

#include <QString>
#include <QVector>

// Draws the pictures of one resource set into a folder and writes the set's .qrc there.
class ResourceWriter
{
public:
    explicit ResourceWriter(const QString& folder);

    // Returns false and fills errorString() when a file cannot be written.
    bool writeSet(const QString& set, const QVector<ImageSpec>& images);
    QString errorString() const;

private:
    bool writeImage(const ImageSpec& spec);
    bool writeQrc(const QString& set, const QVector<ImageSpec>& images);
    bool writeIfChanged(const QString& fileName, const QByteArray& content);

    QString m_folder;
    QString m_error;
};
