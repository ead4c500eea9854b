#include "VokIniConfig.h"

#include "VokLogManage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

namespace Vok {

namespace {

QString& baseFolderOverride()
{
    static QString folder;
    return folder;
}

QString folderFor(const QString& text)
{
    const QString base = VokIniConfig::baseFolder();
    return text.isEmpty() ? base : QDir(base).filePath(text);
}

} // namespace

VokIniConfig::VokIniConfig(const QString& fileName, QObject* parent)
    : VokIniConfig(fileName, QString(), parent)
{
}

VokIniConfig::VokIniConfig(const QString& fileName, const QString& text, QObject* parent)
    : QObject(parent)
    , m_fullFileName(QDir::cleanPath(QDir(folderFor(text)).absoluteFilePath(fileName)))
    , m_exists(QFileInfo::exists(m_fullFileName))
{
}

VokIniConfig::~VokIniConfig() = default;

QString VokIniConfig::baseFolder()
{
    const QString& folder = baseFolderOverride();
    if (!folder.isEmpty())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
           + QStringLiteral("/config");
}

void VokIniConfig::setBaseFolder(const QString& folder)
{
    baseFolderOverride() = folder;
}

QString VokIniConfig::fullFileName() const
{
    return m_fullFileName;
}

void VokIniConfig::setGroup(const QString& group)
{
    m_group = group;
}

QVariant VokIniConfig::value(const QString& key, const QVariant& defaultValue) const
{
    QSettings settings(m_fullFileName, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    return settings.value(qualifiedKey(key), defaultValue);
}

bool VokIniConfig::setValue(const QString& key, const QVariant& value)
{
    QDir().mkpath(QFileInfo(m_fullFileName).absolutePath());
    QSettings settings(m_fullFileName, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    // A value the file already holds is not written again: each write locks, rewrites
    // and syncs the whole file.
    const QVariant stored = settings.value(qualifiedKey(key));
    if (settings.status() == QSettings::NoError && stored.isValid() && stored == value
        && stored.toString() == value.toString())
        return true;
    settings.setValue(qualifiedKey(key), value);
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    VokLogManage::instance()->warn(QStringLiteral("VokIniConfig::setValue cannot write %1 (key %2)")
                                       .arg(m_fullFileName, qualifiedKey(key)));
    return false;
}

bool VokIniConfig::exists() const
{
    return m_exists;
}

void VokIniConfig::writeDefaults() { }

bool VokIniConfig::restrictToOwner()
{
    QDir().mkpath(QFileInfo(m_fullFileName).absolutePath());
    const QByteArray path = QFile::encodeName(m_fullFileName);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const bool ok = fd >= 0
                    && QFile::setPermissions(m_fullFileName,
                                             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (fd >= 0)
        ::close(fd);
    if (!ok)
        VokLogManage::instance()->warn(
            QStringLiteral("VokIniConfig::restrictToOwner cannot create %1").arg(m_fullFileName));
    return ok;
}

QString VokIniConfig::qualifiedKey(const QString& key) const
{
    return m_group.isEmpty() ? key : m_group + QLatin1Char('/') + key;
}

} // namespace Vok
