#pragma once

#include "controller/DovReplyHandler.h"
#include "controller/DovRequest.h"
#include "controller/VersionInfo.h"

#include <QObject>
#include <QString>

class ConfigManage;
class DovAccountInfo;
class DovRestful;

// The requests of the screen service and the version check. It sends them all with the
// account record's token and ids, and takes the answers of the version check, the screen
// update, the own screen's information and the screen lookups by link and by name; the
// meeting report's and the end report's answers belong to the conference flow.
class DovScreenRequests : public QObject, public DovReplyHandler
{
    Q_OBJECT

public:
    // All three must outlive the object.
    DovScreenRequests(DovRestful* restful, DovAccountInfo* account, ConfigManage* config,
                      QObject* parent = nullptr);

    // Each request but the reports returns the request sent.
    DovRequest checkVersion(const QString& versionNum, const QString& clientType);
    void reportMeeting(const QString& startORjoin);
    // The password is sent as typed; both are kept for the answer.
    DovRequest updateScreenInformation(const QString& screenName, const QString& screenPwd);
    DovRequest screenInfo();
    DovRequest screenLinkInfo(const QString& screenId);
    // The end report of the reported meeting.
    void reportConferenceEnd();
    // forOpening: the lookup is part of a start or join under way, which its failure
    // takes back (openingLookupFailed).
    DovRequest screenConfId(const QString& screenName, bool forOpening);

    bool takeReply(RestfulConfig::eFuncType type, const DovReply& reply) override;
    void takeBack(RestfulConfig::eFuncType type) override;
    void reportRefusal(RestfulConfig::eFuncType type, const QString& code,
                       const QString& desc) override;

signals:
    void openingLookupFailed();

    void signal_screenConfIdSuccessed();
    void signal_updateScreenInformationSuccess(QString token);
    void signal_updateScreenInformationFailed(QString code, QString codedesc);
    void signal_screenInfoSuccess(QString strScreenName, QString strScreenPwd, QString strConfID);
    void signal_screenInfoFailed(QString strCode, QString strcodeDesc);
    void signal_screenlinkInfoSuccess(QString strScreenName, QString strScreenPwd,
                                      QString strConfID);
    void signal_CheckVersionSuccess(VersionInfo strVersion);
    void signal_CheckVersionFailed(QString code, QString strError);

private:
    void takeVersion(const DovReply& reply);
    void takeScreenLookup(const DovReply& reply);

    DovRestful* m_restful;
    DovAccountInfo* m_account;
    ConfigManage* m_config;
    QString m_pendingScreenName;
    QString m_pendingScreenPwd;
    // Whether the screen lookup under way belongs to a start or join: only its failure
    // takes that back, not the late failure of a lookup sent before it began.
    bool m_lookupForOpening = false;
};
