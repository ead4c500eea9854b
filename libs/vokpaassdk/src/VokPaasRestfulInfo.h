#pragma once

#include "vokpaassdk_export.h"

#include <QMap>
#include <QReadWriteLock>
#include <QString>

namespace VokPaas {

// The meeting service's path table: domain, version, module and function parts of every
// request URL, read from PaasRestfulConfig.json, the CA file that its optional top-level
// text "CaFile" names (a PEM file of the CA that signed the service's certificate, a path
// relative to the table's folder or absolute), and the wait for a reply that its optional
// top-level number "Timeout" gives in milliseconds. Safe to reload while URLs are built.
class VOKPAASSDK_AUTOTEST_EXPORT VokPaasRestfulInfo
{
public:
    enum eDomain { eDomain_Velnor = 0, eDomain_Dov = 1 };
    enum eVersion { eVersion_Version1 = 0 };
    enum eModule { eModule_Conference = 0, eModule_Screen = 1 };
    enum eFunction { eFunction_StartMeeting = 0, eFunction_JoinMeeting = 1 };

    VokPaasRestfulInfo();

    // "<application data>/config/PaasRestfulConfig.json"
    static QString defaultConfigPath();
    // The compiled-in table, copied to a path whose file is missing.
    static QString builtInConfigPath();

    // Loads the table from path. A missing file is first restored there (folder included)
    // from the compiled-in table and made writable. A file that cannot be read or is not a
    // JSON object leaves a table loaded before as it was (false then), and gives the
    // compiled-in table where none was.
    bool fromConfig(const QString& path);

    // The four parts joined by "/"; a part missing from the table is empty.
    QString url(eDomain domain, eVersion version, eModule module, eFunction function) const;
    // The absolute path of the CA file the table names; empty when it names none.
    QString caFile() const;
    // How long a request waits for its reply: the table's "Timeout" when it lies from
    // kMinTimeoutMs to kMaxTimeoutMs, else kDefaultTimeoutMs.
    int timeoutMs() const;

    static constexpr int kDefaultTimeoutMs = 1000;
    static constexpr int kMinTimeoutMs = 1000;
    static constexpr int kMaxTimeoutMs = 120000;

private:
    static void restore(const QString& path);

    mutable QReadWriteLock m_lock;
    QMap<int, QString> m_domains;
    QMap<int, QString> m_versions;
    QMap<int, QString> m_modules;
    QMap<int, QString> m_functions;
    QString m_caFile;
    int m_timeoutMs = kDefaultTimeoutMs;
};

} // namespace VokPaas
