/*
 * Loads the meeting service's path table from a JSON file and builds request URLs from it.
 * fromConfig picks the file to read, falling back to the built-in resource when the file is
 * absent, not a regular file or unreadable. It then replaces the domain, version, module and
 * function maps, the CA file and the time-out under the write lock. url, caFile and timeoutMs take
 * the read lock, so a reload on another thread is never seen half done. A missing file is restored
 * from the built-in copy for the next start. When a failed read finds a table loaded before, that
 * table is kept.
 */
#include "VokPaasRestfulInfo.h"

#include "VokLogManage.h"
#include "VokPrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QStringList>

namespace VokPaas {

namespace {

// A JSON key of a section and the enum index its value is stored under.
struct SectionKey
{
    const char* key;
    int index;
};

// Reads the keys of one section into map; an absent key stores an empty string.
template <std::size_t N>
void readSection(const QJsonObject& root, const char* section, const SectionKey (&keys)[N],
                 QMap<int, QString>& map)
{
    // A missing section reads as an empty object, so all its keys store "" and url() gets an empty
    // part there.
    const QJsonObject object = root.value(QLatin1String(section)).toObject();
    for (const SectionKey& key : keys)
        map.insert(key.index, object.value(QLatin1String(key.key)).toString());
}

// The JSON object of the file at path; false, and the reason logged with the path, when
// it cannot be read or holds none.
bool readTable(const QString& path, QJsonObject& table)
{
    // Each of the three failures (cannot open, not JSON, not an object) is logged with the path
    // and returns false.
    Vok::VokLogManage* log = Vok::VokLogManage::instance();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        log->warn(QStringLiteral("Restful配置文件打开失败：%1").arg(path));
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        log->warn(QStringLiteral("Restful配置文件不是正确的Json文件：%1").arg(path));
        return false;
    }
    if (!document.isObject()) {
        log->warn(QStringLiteral("Restful配置文件内容不是正确的JsonObject：%1").arg(path));
        return false;
    }
    table = document.object();
    return true;
}

// Text of a map for the load log, e.g. {0:"a",1:"b"} gives "{0:a,1:b}".
QString describe(const QMap<int, QString>& map)
{
    QStringList parts;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        parts << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace

VokPaasRestfulInfo::VokPaasRestfulInfo() = default;

QString VokPaasRestfulInfo::defaultConfigPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QDir::separator()
           + QStringLiteral("config") + QDir::separator()
           + QStringLiteral("PaasRestfulConfig.json");
}

QString VokPaasRestfulInfo::builtInConfigPath()
{
    return QStringLiteral(":/config/PaasRestfulConfig.json");
}

void VokPaasRestfulInfo::restore(const QString& path)
{
    // Called only for a missing path, so QFile::copy, which refuses an existing target, does not
    // fail for that reason.
    if (!Vok::VokPrivateFiles::makeFolder(QFileInfo(path).absolutePath())
        || !QFile::copy(builtInConfigPath(), path)) {
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("VokPaasRestfulInfo::fromConfig cannot restore %1").arg(path));
        return;
    }
    // A copy of a resource is read-only.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner
                                    | QFileDevice::ReadOwner);
}

bool VokPaasRestfulInfo::fromConfig(const QString& path)
{
    Vok::VokLogManage* log = Vok::VokLogManage::instance();
    QString readPath = path;
    // The restored copy is not read now: this load uses the resource, so a failed restore still
    // yields a table.
    if (!QFileInfo::exists(path)) {
        restore(path);
        readPath = builtInConfigPath();
    } else if (!Vok::VokPrivateFiles::isRegularFile(path)) {
        // A FIFO or a device would block the start for ever.
        log->warn(QStringLiteral("VokPaasRestfulInfo::fromConfig %1 is no regular file; the "
                                 "built-in table is used")
                      .arg(path));
        readPath = builtInConfigPath();
    }

    QJsonObject root;
    // A failed read of the chosen file leads here.
    if (!readTable(readPath, root)) {
        // A table loaded before is kept; with none, the built-in one serves.
        {
            // After any successful load m_domains holds both domain keys, possibly with empty
            // values, so a non-empty map means a table is already in place.
            QReadLocker locker(&m_lock);
            if (!m_domains.isEmpty())
                return false;
        }
        // When the built-in table itself failed there is nothing left to try; otherwise it is read
        // in place of the broken file.
        if (readPath == builtInConfigPath() || !readTable(builtInConfigPath(), root))
            return false;
        log->warn(QStringLiteral("VokPaasRestfulInfo::fromConfig %1 gives no table; the "
                                 "built-in table is used")
                      .arg(readPath));
        readPath = builtInConfigPath();
    }

    static const SectionKey domains[] = {{"Velnor", eDomain_Velnor}, {"Dov", eDomain_Dov}};
    static const SectionKey versions[] = {{"Version1", eVersion_Version1}};
    static const SectionKey modules[] = {{"Conference", eModule_Conference},
                                         {"Screen", eModule_Screen}};
    static const SectionKey functions[] = {{"StartMeeting", eFunction_StartMeeting},
                                           {"JoinMeeting", eFunction_JoinMeeting}};
    // One write lock covers the clear and the refill, so readers see either the old table or the
    // new one.
    QWriteLocker locker(&m_lock);
    m_domains.clear();
    m_versions.clear();
    m_modules.clear();
    m_functions.clear();
    readSection(root, "Domain", domains, m_domains);
    readSection(root, "Version", versions, m_versions);
    readSection(root, "Module", modules, m_modules);
    readSection(root, "Function", functions, m_functions);
    const QString caFile = root.value(QLatin1String("CaFile")).toString();
    m_caFile = caFile.isEmpty() ? caFile
                                : QFileInfo(readPath).absoluteDir().absoluteFilePath(caFile);
    // A missing, textual or non-whole Timeout reads as 0 and, like any value outside kMinTimeoutMs
    // to kMaxTimeoutMs, becomes kDefaultTimeoutMs unless that range holds it.
    const int timeoutMs = root.value(QLatin1String("Timeout")).toInt();
    m_timeoutMs = timeoutMs >= kMinTimeoutMs && timeoutMs <= kMaxTimeoutMs ? timeoutMs
                                                                           : kDefaultTimeoutMs;
    log->info(QStringLiteral("VokPaasRestfulInfo::fromConfig %1 %2 %3 %4 CA file: %5 "
                             "time-out: %6 ms")
                  .arg(describe(m_domains), describe(m_versions), describe(m_modules),
                       describe(m_functions), m_caFile)
                  .arg(m_timeoutMs));
    return true;
}

QString VokPaasRestfulInfo::caFile() const
{
    QReadLocker locker(&m_lock);
    return m_caFile;
}

int VokPaasRestfulInfo::timeoutMs() const
{
    QReadLocker locker(&m_lock);
    return m_timeoutMs;
}

QString VokPaasRestfulInfo::url(eDomain domain, eVersion version, eModule module,
                                eFunction function) const
{
    // Empty parts keep their slashes: domain "d", version "", module "m", function "f" gives
    // "d//m/f".
    QStringList parts;
    {
        QReadLocker locker(&m_lock);
        parts << m_domains.value(domain) << m_versions.value(version) << m_modules.value(module)
              << m_functions.value(function);
    }
    return parts.join(QLatin1Char('/'));
}

} // namespace VokPaas
