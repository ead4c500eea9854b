#pragma once

#include "VokIniConfig.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

// A fresh base folder for the ini stores while it lives.
class StoreFolder
{
public:
    StoreFolder() { Vok::VokIniConfig::setBaseFolder(m_dir.path()); }
    ~StoreFolder() { Vok::VokIniConfig::setBaseFolder(QString()); }

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // The file's bytes; empty when it cannot be read.
    static QByteArray bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The file as a plain QSettings reads it.
    static std::unique_ptr<QSettings> plainReader(const QString& path)
    {
        auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        settings->setIniCodec("UTF-8");
        return settings;
    }

private:
    QTemporaryDir m_dir;
};
