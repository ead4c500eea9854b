/*
 * Sends the screen service's requests and the version check as form bodies built from the account
 * record's token and ids. reportMeeting and reportConferenceEnd drop the returned request; the
 * others return it to the caller. Two pieces of state cross from request to answer. The name and
 * password given to updateScreenInformation wait in the pending fields for its answer.
 * m_lookupForOpening is set by screenConfId and cleared by the lookup's answer or its take-back.
 * takeReply writes the answer's fields into the account record or user configuration and emits the
 * matching success signal. takeBack and reportRefusal serve the failure side for the types handled
 * here.
 */
#include "controller/DovScreenRequests.h"

#include "config/ConfigManage.h"
#include "config/UserConfig.h"
#include "controller/DovAccountInfo.h"
#include "controller/DovRestful.h"

#include "VokLogManage.h"

namespace {

Vok::VokLogManage* logger()
{
    return Vok::VokLogManage::instance();
}

} // namespace

DovScreenRequests::DovScreenRequests(DovRestful* restful, DovAccountInfo* account,
                                     ConfigManage* config, QObject* parent)
    : QObject(parent)
    , m_restful(restful)
    , m_account(account)
    , m_config(config)
{
}

// This is the only request here sent without a token.
DovRequest DovScreenRequests::checkVersion(const QString& versionNum, const QString& clientType)
{
    return m_restful->request(RestfulConfig::eFunc_Dov_CheckVersion,
                              DovRestful::formBody({{QStringLiteral("versionNum"), versionNum},
                                                    {QStringLiteral("clientType"), clientType}}));
}

void DovScreenRequests::reportMeeting(const QString& startORjoin)
{
    // The meeting's conference id comes from the account record, so the meeting must have been
    // recorded there before this is sent.
    m_restful->request(RestfulConfig::eFunc_Dov_ReportMeeting,
                       DovRestful::formBody({{QStringLiteral("uid"), m_account->uid()},
                                             {QStringLiteral("confId"), m_account->meetingConfId()},
                                             {QStringLiteral("startORjoin"), startORjoin},
                                             {QStringLiteral("token"), m_account->token()}}));
}

DovRequest DovScreenRequests::updateScreenInformation(const QString& screenName,
                                                      const QString& screenPwd)
{
    // The answer applies whatever the latest call stored, so a second call before the first answer
    // replaces these values.
    m_pendingScreenName = screenName;
    m_pendingScreenPwd = screenPwd;
    return m_restful->request(RestfulConfig::eFunc_Dov_ScreenUpdate,
                              DovRestful::formBody({{QStringLiteral("token"), m_account->token()},
                                                    {QStringLiteral("screenName"), screenName},
                                                    {QStringLiteral("screenPwd"), screenPwd}}));
}

DovRequest DovScreenRequests::screenInfo()
{
    return m_restful->request(
        RestfulConfig::eFunc_Dov_ScreenInfo,
        DovRestful::formBody({{QStringLiteral("token"), m_account->token()}}));
}

DovRequest DovScreenRequests::screenLinkInfo(const QString& screenId)
{
    return m_restful->request(RestfulConfig::eFunc_Dov_ScreenLinkInfo,
                              DovRestful::formBody({{QStringLiteral("token"), m_account->token()},
                                                    {QStringLiteral("screenId"), screenId}}));
}

void DovScreenRequests::reportConferenceEnd()
{
    m_restful->request(
        RestfulConfig::eFunc_Dov_ScreenEnd,
        DovRestful::formBody({{QStringLiteral("screenReportId"), m_account->screenReportId()},
                              {QStringLiteral("token"), m_account->token()}}));
}

DovRequest DovScreenRequests::screenConfId(const QString& screenName, bool forOpening)
{
    // Each lookup overwrites the flag, so only the latest lookup decides whether a failure takes
    // back a start or join.
    m_lookupForOpening = forOpening;
    return m_restful->request(
        RestfulConfig::eFunc_Dov_ScreenConfId,
        DovRestful::formBody({{QStringLiteral("screenName"), screenName},
                              {QStringLiteral("token"), m_account->token()}}));
}

// Types this object does not handle fall to the default case. The result is true for every type.
bool DovScreenRequests::takeReply(RestfulConfig::eFuncType type, const DovReply& reply)
{
    const DovReply screen = reply.child("screen");
    switch (type) {
    case RestfulConfig::eFunc_Dov_CheckVersion:
        takeVersion(reply);
        break;
    case RestfulConfig::eFunc_Dov_ScreenUpdate:
        // An empty pending name leaves the stored names as they are, while the password is stored
        // even when empty.
        if (!m_pendingScreenName.isEmpty()) {
            m_account->setScreenName(m_pendingScreenName);
            // When the account's own conference id equals the meeting's, the join-side name
            // follows the rename.
            if (m_account->confId() == m_account->meetingConfId())
                m_account->setJoinScreenName(m_pendingScreenName);
        }
        m_account->setScreenPwd(m_pendingScreenPwd);
        // The answer's renewed token replaces the account's and is also what the success signal
        // carries.
        m_account->setToken(reply.text("token"));
        emit signal_updateScreenInformationSuccess(reply.text("token"));
        break;
    case RestfulConfig::eFunc_Dov_ScreenInfo: {
        m_account->setToken(reply.text("token"));
        // The screen's name and password go to the user configuration, not the account record;
        // only the token goes to the account.
        UserConfig* store = m_config->userConfig();
        store->setScreenName(screen.text("screenName"));
        store->setScreenPassword(screen.text("screenPwd"));
        emit signal_screenInfoSuccess(screen.text("screenName"), screen.text("screenPwd"),
                                      screen.text("confId"));
        break;
    }
    // A lookup by link fills every join field, including the name, from the answer's "confId" and
    // "ownerNickname" keys.
    case RestfulConfig::eFunc_Dov_ScreenLinkInfo:
        logger()->debug(QStringLiteral("DovControl screen by link: %1")
                            .arg(Vok::VokLogManage::cut(screen.text("screenName"))));
        m_account->setJoinScreenName(screen.text("screenName"));
        m_account->setJoinConfId(screen.text("confId"));
        m_account->setJoinScreenPwd(screen.text("screenPwd"));
        m_account->setJoinOwnerNickName(screen.text("ownerNickname"));
        m_account->setJoinShareUrl(screen.text("shareUrl"));
        emit signal_screenlinkInfoSuccess(screen.text("screenName"), screen.text("screenPwd"),
                                          screen.text("confId"));
        break;
    case RestfulConfig::eFunc_Dov_ScreenConfId:
        takeScreenLookup(reply);
        break;
    default:
        break;
    }
    return true;
}

void DovScreenRequests::takeVersion(const DovReply& reply)
{
    const DovReply version = reply.child("version");
    VersionInfo info;
    info.setVersionNum(version.text("versionNum"));
    info.setDownloadUrl(version.text("downloadUrl"));
    info.setUpdateLog(version.text("updateLog"));
    info.setReleaseDate(version.text("releaseDate"));
    info.setIsForce(version.text("isForce"));
    emit signal_CheckVersionSuccess(info);
}

void DovScreenRequests::takeScreenLookup(const DovReply& reply)
{
    const DovReply screen = reply.child("screen");
    // Cleared on success so that no later take-back of this lookup type emits openingLookupFailed
    // for a lookup that already succeeded.
    m_lookupForOpening = false;
    logger()->debug(QStringLiteral("RestfulConfig::eFunc_Dov_ScreenConfId:"));
    m_account->setToken(reply.text("token"));
    // The lookup by name reads "PaaSConfID" and "screenOwnerNickName", unlike the link lookup's
    // keys. It leaves the join name unset.
    m_account->setJoinConfId(screen.text("PaaSConfID"));
    m_account->setJoinScreenPwd(screen.text("screenPwd"));
    m_account->setJoinOwnerNickName(screen.text("screenOwnerNickName"));
    m_account->setJoinShareUrl(screen.text("shareUrl"));
    logger()->debug(QStringLiteral("RestfulConfig::eFunc_Dov_ScreenConfId: shareUrl %1")
                        .arg(Vok::VokLogManage::cut(m_account->joinShareUrl())));
    emit signal_screenConfIdSuccessed();
}

// Only a failed lookup for a start or join takes anything back.
void DovScreenRequests::takeBack(RestfulConfig::eFuncType type)
{
    if (type != RestfulConfig::eFunc_Dov_ScreenConfId)
        return;
    // The flag is read and then cleared, so one start or join emits openingLookupFailed at most
    // once.
    const bool forOpening = m_lookupForOpening;
    m_lookupForOpening = false;
    if (forOpening)
        emit openingLookupFailed();
}

void DovScreenRequests::reportRefusal(RestfulConfig::eFuncType type, const QString& code,
                                      const QString& desc)
{
    // Only these three types get a refusal signal here. Refusals of the lookups and reports are
    // left to the error code the router reports.
    switch (type) {
    case RestfulConfig::eFunc_Dov_CheckVersion:
        emit signal_CheckVersionFailed(code, desc);
        break;
    case RestfulConfig::eFunc_Dov_ScreenUpdate:
        emit signal_updateScreenInformationFailed(code, desc);
        break;
    case RestfulConfig::eFunc_Dov_ScreenInfo:
        emit signal_screenInfoFailed(code, desc);
        break;
    default:
        break;
    }
}
