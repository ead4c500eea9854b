/*
 * Holds text copies of the account and meeting values that DovAccountSession fills from sign-in
 * and profile answers, and that DovConferenceFlow reads and rewrites while a meeting opens, is
 * reported and closes. Getters return the stored value and setters replace it without checks, so
 * an empty value is stored as given.
 */
#pragma once

#include <QString>

// The signed-in user's account as the controller keeps it: the account itself, the user's
// own projection screen, the screen to watch or join (the "join" fields) and the meeting
// now open. Every field is text and starts empty; the windows read and write the
// controller's record in place.
class DovAccountInfo
{
public:
    // Replaced by the answers to sign-in, profile update, feedback, token renewal and both meeting
    // reports; sendSigned puts it first in a request's items.
    QString token() const { return m_token; }
    void setToken(const QString& value) { m_token = value; }
    QString uid() const { return m_uid; }
    void setUid(const QString& value) { m_uid = value; }
    QString serviceId() const { return m_serviceId; }
    void setServiceId(const QString& value) { m_serviceId = value; }
    // The meeting actually opened, as the SDK reports it in conferenceOpened; DovConferenceFlow
    // compares it with confId to decide whether the meeting goes into the screen history.
    QString meetingConfId() const { return m_meetingConfId; }
    void setMeetingConfId(const QString& value) { m_meetingConfId = value; }
    QString meetingConfPwd() const { return m_meetingConfPwd; }
    void setMeetingConfPwd(const QString& value) { m_meetingConfPwd = value; }
    // The own screen's id, set by the sign-in answer and overwritten with the SDK's meeting id
    // when a start opens; a start passes it and screenPwd to the SDK.
    QString confId() const { return m_confId; }
    void setConfId(const QString& value) { m_confId = value; }
    QString screenPwd() const { return m_screenPwd; }
    void setScreenPwd(const QString& value) { m_screenPwd = value; }
    // The target of a join, set by joinConference before any login so that a join waiting for the
    // login can still read it.
    QString joinConfId() const { return m_joinConfId; }
    void setJoinConfId(const QString& value) { m_joinConfId = value; }
    QString joinScreenPwd() const { return m_joinScreenPwd; }
    void setJoinScreenPwd(const QString& value) { m_joinScreenPwd = value; }
    QString joinOwnerNickName() const { return m_joinOwnerNickName; }
    void setJoinOwnerNickName(const QString& value) { m_joinOwnerNickName = value; }
    QString screenName() const { return m_screenName; }
    void setScreenName(const QString& value) { m_screenName = value; }
    // Set to the own screenName when a start opens; it is the name saved to the screen history.
    QString joinScreenName() const { return m_joinScreenName; }
    void setJoinScreenName(const QString& value) { m_joinScreenName = value; }
    QString phone() const { return m_phone; }
    void setPhone(const QString& value) { m_phone = value; }
    // Set to nickName on sign-in and when a meeting closes; it is the SDK meeting's nickname, and
    // it stands in for nickName in the SDK user's name when joining.
    QString meetingNickName() const { return m_meetingNickName; }
    void setMeetingNickName(const QString& value) { m_meetingNickName = value; }
    QString nickName() const { return m_nickName; }
    void setNickName(const QString& value) { m_nickName = value; }
    QString email() const { return m_email; }
    void setEmail(const QString& value) { m_email = value; }
    QString pic() const { return m_pic; }
    void setPic(const QString& value) { m_pic = value; }
    // An empty value means no meeting report has been answered for the current meeting, so no end
    // report is sent; it is cleared when a meeting opens and when it closes.
    QString screenReportId() const { return m_screenReportId; }
    void setScreenReportId(const QString& value) { m_screenReportId = value; }
    QString shareUrl() const { return m_shareUrl; }
    void setShareUrl(const QString& value) { m_shareUrl = value; }
    // Copied from shareUrl when a start opens or a start that waited for the login goes on.
    QString joinShareUrl() const { return m_joinShareUrl; }
    void setJoinShareUrl(const QString& value) { m_joinShareUrl = value; }

private:
    QString m_token;
    QString m_uid;
    QString m_serviceId;
    QString m_meetingConfId;
    QString m_meetingConfPwd;
    QString m_confId;
    QString m_screenPwd;
    QString m_joinConfId;
    QString m_joinScreenPwd;
    QString m_joinOwnerNickName;
    QString m_screenName;
    QString m_joinScreenName;
    QString m_phone;
    QString m_meetingNickName;
    QString m_nickName;
    QString m_email;
    QString m_pic;
    QString m_screenReportId;
    QString m_shareUrl;
    QString m_joinShareUrl;
};
