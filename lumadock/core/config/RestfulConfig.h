#pragma once

#include "VokIniConfig.h"

// RestfulConfig.ini: the account-and-screen service's address, whether it is reached over
// HTTPS, an optional CA file to trust besides the system's, and the URL of every request
// type, whose module and function the request table gives (DovRequestTable). Each reader
// goes to the file, so an edited address is used by the next request.
class RestfulConfig : public Vok::VokIniConfig
{
    Q_OBJECT

public:
    enum eFuncType {
        eFunc_Dov_TmpUser = 0,
        eFunc_Dov_Register = 1,
        eFunc_Dov_Login = 2,
        eFunc_Dov_SendCode = 3,
        eFunc_Dov_Logout = 4,
        eFunc_Dov_UserInfo = 5,
        eFunc_Dov_UpdateUser = 6,
        eFunc_Dov_Feedback = 7,
        eFunc_Dov_UpdateToken = 8,
        eFunc_Dov_ResetPwd = 9,
        eFunc_Dov_CheckVersion = 10,
        eFunc_Dov_ReportMeeting = 11,
        eFunc_Dov_ScreenUpdate = 12,
        eFunc_Dov_ScreenInfo = 13,
        eFunc_Dov_ScreenLinkInfo = 14,
        eFunc_Dov_ScreenEnd = 15,
        eFunc_Dov_ScreenConfId = 16,
    };
    Q_ENUM(eFuncType)

    enum eModule {
        eModule_User = 0,
        eModule_Version = 1,
        eModule_Screen = 2,
        eModule_Conference = 3
    };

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
