#include "config/RestfulConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStringList>

namespace {

// The service address a new file is given, and the one used while the file names none:
// a service on this machine until the file says otherwise.
const char* const kInitialDomain = "localhost:8080";
const char* const kBuiltInDomain = "127.0.0.1:8080";

const QMap<int, QString>& moduleNames()
{
    static const QMap<int, QString> names{
        {RestfulConfig::eModule_User, QStringLiteral("user")},
        {RestfulConfig::eModule_Version, QStringLiteral("version")},
        {RestfulConfig::eModule_Screen, QStringLiteral("screen")},
        {RestfulConfig::eModule_Conference, QStringLiteral("conference")},
    };
    return names;
}

} // namespace

RestfulConfig::RestfulConfig(const QString& fileName, QObject* parent)
    : Vok::VokIniConfig(fileName, parent)
{
    if (!exists())
        writeDefaults();
}

// A value no request type has goes to the user module with no function.
QString RestfulConfig::url(eFuncType type) const
{
    const Path* row = path(type);
    return QStringList{scheme(),
                       domainIp(),
                       product(),
                       version(),
                       moduleName(row ? row->module : eModule_User),
                       functionName(type)}
        .join(QLatin1Char('/'));
}

QString RestfulConfig::domainIp() const
{
    return value(QStringLiteral("dov/domain_ip"), QString::fromLatin1(kBuiltInDomain)).toString();
}

bool RestfulConfig::isSecret() const
{
    return flag(QStringLiteral("dov/isSecret"), false);
}

QString RestfulConfig::caFile() const
{
    const QString name = value(QStringLiteral("dov/caFile")).toString();
    return name.isEmpty() ? name : QFileInfo(fullFileName()).absoluteDir().absoluteFilePath(name);
}

void RestfulConfig::writeDefaults()
{
    setValue(QStringLiteral("dov/domain_ip"), QString::fromLatin1(kInitialDomain));
    setValue(QStringLiteral("dov/isSecret"), false);
    setValue(QStringLiteral("dov/product"), QStringLiteral("dov"));
    setValue(QStringLiteral("version/curVersion"), QStringLiteral("v1"));
    for (const QString& module : moduleNames())
        setValue(QStringLiteral("modules/") + module, module);
    for (const Path& row : kPaths) {
        const QString function = QLatin1String(row.function);
        setValue(QStringLiteral("functions/") + function, function);
    }
}

QString RestfulConfig::scheme() const
{
    return isSecret() ? QStringLiteral("https:/") : QStringLiteral("http:/");
}

// The readers below look their names up outside any group, so the grouped entries a new
// file holds do not change them; a top-level entry of the same name does.
QString RestfulConfig::product() const
{
    return value(QStringLiteral("product"), QStringLiteral("dov")).toString();
}

QString RestfulConfig::version() const
{
    return value(QStringLiteral("curVersion"), QStringLiteral("v1")).toString();
}

QString RestfulConfig::moduleName(int module) const
{
    const QString name = moduleNames().value(module);
    return name.isEmpty() ? name : value(name, name).toString();
}

QString RestfulConfig::functionName(int type) const
{
    const Path* row = path(eFuncType(type));
    if (!row)
        return QString();
    const QString name = QLatin1String(row->function);
    return value(name, name).toString();
}
