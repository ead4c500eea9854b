#pragma once

#include "app/DovServices.h"
#include "controller/DovControl.h"
#include "controller/DovOwnRequests.h"

#include <QObject>
#include <QString>

#include <memory>

class DovInfoPopupWidget;
class VokOption;

// Turns a meeting link ("jm" option, whose "id" names a projection screen) into a meeting:
// asks the account service for the screen, signs in first when needed, then starts the
// user's own screen's meeting or joins the other screen's. In another meeting it asks
// whether to leave for the linked one. One link at a time; whatever becomes of a link, it
// ends in the meeting or in a tip, and the next link is taken. GUI thread only.
class DovLinkMeeting : public QObject
{
    Q_OBJECT

public:
    // Listens to the services' option table from now on.
    explicit DovLinkMeeting(const DovServices& services, QObject* parent = nullptr);
    ~DovLinkMeeting() override;

    // A link id may hold letters, digits, "_" and "-", at most 64 of them.
    static bool isValidLinkId(const QString& id);

signals:
    // A linked meeting is being started or joined: the home windows show their entering page.
    void signal_joinMeeting();

public slots:
    void slot_conferenceStateChanged(DovControl::eConferenceState state);
    void slot_onJoinMeeting();
    void slot_onCancelLeave();
    void slot_screenlinkInfoSuccess(QString name, QString password, QString confId);
    void slot_loginSuccessed();
    void slot_loginFailed(QString code, QString description);
    void slot_onOpenConferenceSuccessed();
    void slot_onExitConferenceSuccessed();
    void slot_optionRecieved(const VokOption& option);
    // The failure of a request the controller sends on the link's road: signing in, the
    // meeting's report.
    void slot_requestEnded(const DovRequestOutcome& outcome);
    void slot_onDovError(DovControl::eDovError error);
    void slot_onConferenceError(VokPaas::eMeetingError error);
    void slot_onDovTimeout(RestfulConfig::eFuncType type);

private:
    void start();
    void request();
    void ask();
    void enterLinkedMeeting();
    void reset();
    // The pending link has failed: it ends, and the user is told why.
    void fail(const QString& tip);
    void showTip(const QString& text);
    void connectLogin();
    void disconnectLogin();

    DovServices m_services;
    // The screen's look-up.
    DovOwnRequests m_requests;
    QString m_linkId;
    QString m_targetScreenName;
    QString m_targetScreenPwd;
    QString m_targetConfId;
    QString m_currentScreenName;
    bool m_pending = false;
    // The request waits until the conference is idle or in a meeting.
    bool m_deferred = false;
    // The user agreed to leave the meeting for the link; its exit leads to the join.
    bool m_leaving = false;
    // A top-level window of its own, so owned here rather than by a parent.
    std::unique_ptr<DovInfoPopupWidget> m_popup;
};
