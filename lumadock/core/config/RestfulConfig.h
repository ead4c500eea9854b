#pragma once

#include "config/DovRequestTypes.h"

#include "VokIniConfig.h"

// RestfulConfig.ini: the account-and-screen service's address, whether it is reached over
// HTTPS, an optional CA file to trust besides the system's, and the URL of every request
// type, whose module and function the request types give (DovRequestTypes, whose names it
// bears). Each reader goes to the file, so an edited address is used by the next request.
class RestfulConfig : public Vok::VokIniConfig, public DovRequestTypes
{
    Q_OBJECT

public:
    explicit RestfulConfig(const QString& fileName, QObject* parent = nullptr);

    // Scheme, address, product word, version, module and function joined by "/".
    QString url(eFuncType type) const;
    QString domainIp() const;
    bool isSecret() const;
    // "dov/caFile": a PEM file of the CA that signed the service's certificate, a path
    // relative to this file's folder or absolute; empty when none is named.
    QString caFile() const;

protected:
    void writeDefaults() override;

private:
    QString scheme() const;
    QString product() const;
    QString version() const;
    QString moduleName(int module) const;
    QString functionName(int type) const;
};
