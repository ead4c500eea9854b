/*
 * Ties a QObject to one ini file whose full path is fixed at construction. Each value, flag and
 * setValue call opens its own QSettings on that path, so nothing is cached between calls. Each
 * read and write first checks that the path holds a regular file or nothing. setValue first makes
 * the folders and file for the owner alone. A group set with setGroup prefixes every key. The
 * first refusal of the path, and the first odd text of each flag key, are logged once.
 */
#include "VokIniConfig.h"

#include "VokLogManage.h"
#include "VokPrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace Vok {

namespace {

QString& baseFolderOverride()
{
    // Empty means no override: baseFolder then falls back to the application-data folder, so
    // setBaseFolder with an empty text restores the default.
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

// Only a regular file is read or written: a FIFO or a device in its place would block the
// start for ever. Anything else is reported once and the defaults are used.
bool VokIniConfig::isUsable() const
{
    if (VokPrivateFiles::isMissingOrRegular(m_fullFileName))
        return true;
    if (!m_refusalReported) {
        m_refusalReported = true;
        VokLogManage::instance()->warn(
            QStringLiteral("VokIniConfig: %1 is no regular file; it is left alone and the "
                           "defaults are used")
                .arg(m_fullFileName));
    }
    return false;
}

QVariant VokIniConfig::value(const QString& key, const QVariant& defaultValue) const
{
    if (!isUsable())
        return defaultValue;
    QSettings settings(m_fullFileName, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    return settings.value(qualifiedKey(key), defaultValue);
}

bool VokIniConfig::flag(const QString& key, bool defaultValue) const
{
    // A missing key reads as an invalid variant whose text is empty, so it yields the default
    // without a log line.
    const QVariant stored = value(key);
    if (stored.type() == QVariant::Bool)
        return stored.toBool();
    const QString text = stored.toString();
    // Case is ignored, so "TRUE" or "False" in the file count as well.
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (!text.isEmpty() && !m_oddFlags.contains(key)) {
        m_oddFlags.insert(key);
        VokLogManage::instance()->warn(
            QStringLiteral("VokIniConfig: %1 in %2 is neither true nor false; %3 is used")
                .arg(qualifiedKey(key), m_fullFileName,
                     defaultValue ? QStringLiteral("true") : QStringLiteral("false")));
    }
    return defaultValue;
}

// The file is made the user's alone before its first write; QSettings keeps that mode
// when it writes the file anew.
bool VokIniConfig::setValue(const QString& key, const QVariant& value)
{
    if (!isUsable())
        return false;
    if (prepareFile()) {
        QSettings settings(m_fullFileName, QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        // A value the file already holds is not written again: each write locks, rewrites
        // and syncs the whole file.
        const QVariant stored = settings.value(qualifiedKey(key));
        // Both checks are needed: a stored text may equal the value by conversion yet differ as
        // text, and it is then written again.
        if (settings.status() == QSettings::NoError && stored.isValid() && stored == value
            && stored.toString() == value.toString())
            return true;
        settings.setValue(qualifiedKey(key), value);
        settings.sync();
        if (settings.status() == QSettings::NoError)
            return true;
    }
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
    // Same preparation as setValue makes before writing, with a warning of its own when the folder
    // or file cannot be made.
    const bool ok = prepareFile();
    if (!ok)
        VokLogManage::instance()->warn(
            QStringLiteral("VokIniConfig::restrictToOwner cannot create %1").arg(m_fullFileName));
    return ok;
}

bool VokIniConfig::prepareFile() const
{
    return VokPrivateFiles::makeFolder(QFileInfo(m_fullFileName).absolutePath())
           && VokPrivateFiles::restrictFile(m_fullFileName);
}

QString VokIniConfig::qualifiedKey(const QString& key) const
{
    // With group "net" the key "port" becomes "net/port", which QSettings stores as port in the
    // [net] section.
    return m_group.isEmpty() ? key : m_group + QLatin1Char('/') + key;
}

} // namespace Vok
