#include "DovLinkMeeting.h"

#include "prompt/DovInfoPanel.h"
#include "prompt/DovInfoPopupWidget.h"

#include "app/DovWindowsManage.h"

#include "VokButtonsBar.h"
#include "VokLog.h"
#include "VokOptions.h"
#include "VokShowTipWidget.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace {

const char* const kUnknownScreen = QT_TRANSLATE_NOOP("DovLinkMeeting", "ScreenName is not exist");
const char* const kLinkFailed = QT_TRANSLATE_NOOP("DovLinkMeeting",
                                                  "The meeting link could not be opened");

// The requests the controller sends on a link's road: signing in and the meeting's report.
// The screen's look-up is the link's own request.
const RestfulConfig::eFuncType kLinkRequests[] = {RestfulConfig::eFunc_Dov_Login,
                                                  RestfulConfig::eFunc_Dov_TmpUser,
                                                  RestfulConfig::eFunc_Dov_ReportMeeting};

bool isLinkRequest(RestfulConfig::eFuncType type)
{
    return std::find(std::begin(kLinkRequests), std::end(kLinkRequests), type)
           != std::end(kLinkRequests);
}

} // namespace

DovLinkMeeting::DovLinkMeeting(const DovServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_requests(services.control())
    , m_popup(std::make_unique<DovInfoPopupWidget>(false))
{
    m_popup->setWindowModality(Qt::ApplicationModal);
    m_popup->infoPanel()->setPanelType(3);
    m_popup->hide();

    DovControl* control = m_services.control();
    const auto unique = Qt::UniqueConnection;
    connect(control, &DovControl::ConferenceStateChanged, this,
            &DovLinkMeeting::slot_conferenceStateChanged, unique);
    connect(control, &DovControl::signal_loginSuccessed, this, &DovLinkMeeting::slot_loginSuccessed,
            unique);
    connect(control, &DovControl::signal_loginFailed, this, &DovLinkMeeting::slot_loginFailed,
            unique);
    connect(control, &DovControl::signal_openConferenceSuccessed, this,
            &DovLinkMeeting::slot_onOpenConferenceSuccessed, unique);
    connect(control, &DovControl::signal_exitConferenceSuccessed, this,
            &DovLinkMeeting::slot_onExitConferenceSuccessed, unique);
    connect(m_popup->buttonsBar(), &VokButtonsBar::signal_Reject, this,
            &DovLinkMeeting::slot_onCancelLeave, unique);
    connect(m_popup->buttonsBar(), &VokButtonsBar::signal_Accept, this,
            &DovLinkMeeting::slot_onJoinMeeting, unique);
    connect(m_popup.get(), &DovInfoPopupWidget::signal_close, this,
            &DovLinkMeeting::slot_onCancelLeave, unique);
    connect(m_services.options(), &VokOptions::signal_optionRecieved, this,
            &DovLinkMeeting::slot_optionRecieved, unique);
    connect(control, &DovControl::signal_requestEnded, this, &DovLinkMeeting::slot_requestEnded,
            unique);
    // The link's own look-up of the screen; once it is answered the controller has stored
    // the screen's join fields in its account record.
    const auto lookupFailed = [this](const DovRequestOutcome& outcome) {
        slot_onDovError(outcome.error());
    };
    m_requests.on(RestfulConfig::eFunc_Dov_ScreenLinkInfo,
                  {[this](const DovRequestOutcome&) {
                       const DovAccountInfo* account = m_services.control()->accountInfo();
                       slot_screenlinkInfoSuccess(account->joinScreenName(),
                                                  account->joinScreenPwd(), account->joinConfId());
                   },
                   lookupFailed,
                   [this](const DovRequestOutcome&) {
                       if (m_pending)
                           fail(tr(kLinkFailed));
                   },
                   lookupFailed});
    connect(control, &DovControl::signal_meetingError, this,
            &DovLinkMeeting::slot_onConferenceError, unique);
    // The windows with an entering page hear of a linked meeting through the window manager.
    connect(this, &DovLinkMeeting::signal_joinMeeting, m_services.windows(),
            &DovWindowsManage::signal_linkJoinMeeting, unique);
}

DovLinkMeeting::~DovLinkMeeting() = default;

bool DovLinkMeeting::isValidLinkId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(id).hasMatch();
}

// Only the "jm" option is a meeting link; a link without an id is ignored, and one
// arriving while another is handled too.
void DovLinkMeeting::slot_optionRecieved(const VokOption& option)
{
    if (option.shortName() != QLatin1String("jm"))
        return;
    const QString id = option.value().toJsonObject().value(QStringLiteral("id")).toString();
    if (id.isEmpty())
        return;
    if (m_pending) {
        Vok::logInfo(QStringLiteral("DovLinkMeeting a link is already being opened"));
        return;
    }
    if (!isValidLinkId(id)) {
        Vok::logWarn(
            QStringLiteral("DovLinkMeeting link id refused (%1 characters)").arg(id.size()));
        showTip(tr(kUnknownScreen));
        return;
    }
    Vok::logInfo(QStringLiteral("DovLinkMeeting link for screen %1").arg(id));
    m_linkId = id;
    m_pending = true;
    start();
}

// While a meeting is being opened or closed, the link waits for the conference to settle.
void DovLinkMeeting::start()
{
    if (!m_pending || m_linkId.isEmpty())
        return;
    DovControl* control = m_services.control();
    switch (control->conferenceState()) {
    case DovControl::eConference_Idle:
        request();
        break;
    case DovControl::eConference_Starting:
    case DovControl::eConference_Joining:
    case DovControl::eConference_Leaving:
    case DovControl::eConference_Ending:
        m_deferred = true;
        break;
    case DovControl::eConference_In:
        m_currentScreenName = control->accountInfo()->joinScreenName();
        request();
        break;
    }
}

void DovLinkMeeting::slot_conferenceStateChanged(DovControl::eConferenceState state)
{
    if (!m_deferred || !m_pending)
        return;
    if (state != DovControl::eConference_Idle && state != DovControl::eConference_In)
        return;
    m_deferred = false;
    start();
}

// Looks the screen up, after the login when one is under way.
void DovLinkMeeting::request()
{
    DovControl* control = m_services.control();
    if (!control->ensureLogin()) {
        connectLogin();
        return;
    }
    m_requests.sent(control->screenLinkInfo(m_linkId));
    disconnectLogin();
}

void DovLinkMeeting::connectLogin()
{
    DovControl* control = m_services.control();
    connect(control, &DovControl::signal_loginSuccessed, this, &DovLinkMeeting::slot_loginSuccessed,
            Qt::UniqueConnection);
    connect(control, &DovControl::signal_tempUserSuccessed, this,
            &DovLinkMeeting::slot_loginSuccessed, Qt::UniqueConnection);
}

void DovLinkMeeting::disconnectLogin()
{
    DovControl* control = m_services.control();
    disconnect(control, &DovControl::signal_loginSuccessed, this,
               &DovLinkMeeting::slot_loginSuccessed);
    disconnect(control, &DovControl::signal_tempUserSuccessed, this,
               &DovLinkMeeting::slot_loginSuccessed);
}

void DovLinkMeeting::slot_loginSuccessed()
{
    if (!m_linkId.isEmpty() && m_pending)
        m_requests.sent(m_services.control()->screenLinkInfo(m_linkId));
}

void DovLinkMeeting::slot_loginFailed(QString, QString)
{
    if (m_pending)
        fail(tr(kLinkFailed));
}

// The controller has stored the screen's join fields in its account record.
void DovLinkMeeting::slot_screenlinkInfoSuccess(QString name, QString password, QString confId)
{
    if (!m_pending)
        return;
    DovControl* control = m_services.control();
    const DovAccountInfo* account = control->accountInfo();
    if (name.isEmpty() || account->joinConfId().isEmpty()) {
        fail(tr(kUnknownScreen));
        return;
    }
    m_targetScreenName = name;
    m_targetScreenPwd = password;
    m_targetConfId = confId;

    if (control->conferenceState() != DovControl::eConference_In) {
        enterLinkedMeeting();
        return;
    }
    if (confId == account->meetingConfId()) {
        reset();
        return;
    }
    ask();
}

void DovLinkMeeting::ask()
{
    VokButtonsBar* buttons = m_popup->buttonsBar();
    buttons->setButtonFlags(VokButtonsBar::AcceptButton | VokButtonsBar::RejectButton);
    buttons->setButtonAcceptText(tr("确定"));
    buttons->setButtonRejectText(tr("取消"));
    m_popup->infoPanel()->setRegistFirstText(tr("您当前正在观看【%1】").arg(m_currentScreenName));
    m_popup->infoPanel()->setRegistSecondText(
        tr("确定要离开前往【%1】吗？").arg(m_targetScreenName));
    buttons->setEnabled(true);
    m_popup->show();
}

// The user leaves the meeting for the linked one; the join follows the exit.
void DovLinkMeeting::slot_onJoinMeeting()
{
    m_popup->hide();
    if (!m_pending)
        return;
    DovControl* control = m_services.control();
    DovAccountInfo account = *control->accountInfo();
    account.setJoinScreenName(m_targetScreenName);
    control->setAccountInfo(account);
    if (!control->leaveConference()) {
        account.setJoinScreenName(m_currentScreenName);
        control->setAccountInfo(account);
        fail(tr(kLinkFailed));
        return;
    }
    m_leaving = true;
}

// The user stays: the meeting being watched is named as before.
void DovLinkMeeting::slot_onCancelLeave()
{
    DovControl* control = m_services.control();
    DovAccountInfo account = *control->accountInfo();
    account.setJoinScreenName(m_currentScreenName);
    control->setAccountInfo(account);
    reset();
}

// Only the exit made for the link goes on to the linked meeting, once the meeting's windows
// have handed the user to a home window on the same exit: that window then waits for the
// linked meeting on its entering page.
void DovLinkMeeting::slot_onExitConferenceSuccessed()
{
    if (!m_pending || !m_leaving)
        return;
    m_leaving = false;
    QTimer::singleShot(0, this, &DovLinkMeeting::enterLinkedMeeting);
}

// The user's own screen's meeting is started, another screen's joined. The home windows
// show their entering page for a start or join the controller took.
void DovLinkMeeting::enterLinkedMeeting()
{
    if (!m_pending)
        return;
    DovControl* control = m_services.control();
    const DovAccountInfo* account = control->accountInfo();
    const bool entering = account->confId() == account->joinConfId()
                              ? control->startMeeting()
                              : control->joinConference(account->joinConfId(),
                                                        account->joinScreenPwd());
    if (!entering)
        fail(tr(kLinkFailed));
    else if (m_pending)
        emit signal_joinMeeting();
}

void DovLinkMeeting::slot_onOpenConferenceSuccessed()
{
    if (m_pending)
        reset();
}

// Only a failure of the sign-in or the report on the link's road ends it; the profile and
// screen reads after a login, a token refresh and the like fail on their own.
void DovLinkMeeting::slot_requestEnded(const DovRequestOutcome& outcome)
{
    if (outcome.succeeded() || !isLinkRequest(outcome.request().type()))
        return;
    if (outcome.timedOut())
        slot_onDovTimeout(outcome.request().type());
    else
        slot_onDovError(outcome.error());
}

void DovLinkMeeting::slot_onDovError(DovControl::eDovError error)
{
    if (m_pending)
        fail(error == DovControl::eDovError_ScreenNameNotExist ? tr(kUnknownScreen)
                                                               : tr(kLinkFailed));
}

void DovLinkMeeting::slot_onConferenceError(VokPaas::eMeetingError)
{
    if (m_pending)
        fail(tr(kLinkFailed));
}

// A request of the link's own road that got no answer.
void DovLinkMeeting::slot_onDovTimeout(RestfulConfig::eFuncType type)
{
    if (m_pending && isLinkRequest(type))
        fail(tr(kLinkFailed));
}

void DovLinkMeeting::reset()
{
    m_pending = false;
    m_deferred = false;
    m_leaving = false;
    m_linkId.clear();
    m_targetScreenName.clear();
    m_targetScreenPwd.clear();
    m_targetConfId.clear();
    m_currentScreenName.clear();
    m_popup->hide();
}

void DovLinkMeeting::fail(const QString& tip)
{
    reset();
    disconnectLogin();
    showTip(tip);
}

// Over the window the user is on, or the middle of the screen while only the share overlay
// or nothing is shown.
void DovLinkMeeting::showTip(const QString& text)
{
    QPoint centre;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        centre = screen->availableGeometry().center();
    DovWindowsManage* windows = m_services.windows();
    for (int type : {DovWindowsManage::eWindow_Projecting, DovWindowsManage::eWindow_LookScreen,
                     DovWindowsManage::eWindow_PersonHome, DovWindowsManage::eWindow_Login}) {
        const QWidget* window = windows->window(type);
        if (window && window->isVisible()) {
            centre = window->geometry().center();
            break;
        }
    }
    VokShowTipWidget::showTip(text, centre, 3000, QString(), QPixmap());
}
