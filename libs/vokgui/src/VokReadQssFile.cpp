/*
 * Joins the text of every style sheet file in one folder into a single string.
 */
#include "VokReadQssFile.h"

#include <QDir>
#include <QFile>

VokReadQssFile::VokReadQssFile(QObject* parent)
    : QObject(parent)
{
}

QString VokReadQssFile::readAllQssFile(const QString& folder)
{
    const QDir dir(folder);
    // Size order reversed puts the smallest file first. Hidden files count; symlinks do not.
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.qss")},
                                                  QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                                                  QDir::Size | QDir::Reversed);
    QString result;
    for (const QFileInfo& info : files) {
        QFile file(info.absoluteFilePath());
        // An unreadable file is skipped. An empty or missing folder gives an empty string.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        result += QString::fromUtf8(file.readAll());
    }
    return result;
}
