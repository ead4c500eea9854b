/*
 * Drives the screen-watching window through a stack of two pages, where index 0 is the watch page
 * and index 1 the entering page. Pressing watch stores the names in the controller's account and
 * asks for the screen's conference. The answer leads to a password prompt or straight to entering
 * the meeting, which starts the user's own meeting or joins another one. Controller signals reach
 * this window whoever made the request, so most handlers first check that the window is visible.
 * Success hides the window and shows an in-meeting window; a failure, timeout or refusal goes back
 * to page 0 with a tip.
 */
#include "LookScreenWidget.h"

#include "LookScreen.h"

#include "entering/EnterMeetingWlg.h"
#include "entering/EnteringPageWatch.h"
#include "prompt/DovInfoPanel.h"
#include "prompt/DovErrorText.h"
#include "prompt/DovInfoPopupWidget.h"
#include "titlebar/DovTopBarWidget.h"

#include "app/DovWindowsManage.h"
#include "config/ConfigManage.h"
#include "config/RestfulConfig.h"
#include "config/SettingConfig.h"
#include "controller/DovControl.h"
#include "history/DovSqlite.h"

#include "VokButtonsBar.h"
#include "VokLog.h"
#include "VokShowTipWidget.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// How long a tip stays up, in milliseconds.
constexpr int kTipMs = 3000;

void debug(const QString& line)
{
    Vok::logDebug(line);
}

} // namespace

LookScreenWidget::LookScreenWidget(QWidget* parent, const DovServices& services)
    : VokShadowBorderWidget(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("LookScreenWidget"));
    setWindowFlags(windowFlags() | Qt::Dialog);
    setWindowTitle(tr("LookScreenWidget"));

    m_topBar = new DovTopBarWidget(centerFrame(), 1, 0);
    m_topBar->setObjectName(QStringLiteral("topBar"));
    m_topBar->addBuddyWidget(this, true);
    m_stack = new QStackedWidget(centerFrame());
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_lookScreen = new LookScreen(m_stack, m_services);
    m_enterMeeting = new EnterMeetingWlg(m_stack);
    // The order of adding sets the page indices: failed() and the closing slots use 0 for the
    // watch page, and enterMeeting() and slot_linkJoinMeeting() use 1 for the entering page.
    m_stack->addWidget(m_lookScreen);
    m_stack->addWidget(m_enterMeeting);
    auto* layout = new QVBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_topBar);
    layout->addWidget(m_stack);
    setCenterLayout(layout);
    setCenterFrameFixSize(580, 330);

    // The password prompt is built once, application-modal and hidden;
    // slot_onScreenConfIdSuccessed shows it, and slot_onAccept or slot_onReject hide it again.
    m_passwordPrompt = new DovInfoPopupWidget(true, this);
    m_passwordPrompt->setObjectName(QStringLiteral("passwordPrompt"));
    m_passwordPrompt->setWindowFlags(m_passwordPrompt->windowFlags() | Qt::Dialog);
    m_passwordPrompt->setWindowModality(Qt::ApplicationModal);
    m_passwordPrompt->setPopupSize(QSize(340, 200));
    DovInfoPanel* panel = m_passwordPrompt->infoPanel();
    panel->setPanelType(1);
    panel->setMessageText(tr("Please enter ConfPwd"));
    panel->setInputEchoMode(QLineEdit::Password);
    m_passwordPrompt->hide();

    connect(m_lookScreen, &LookScreen::signal_lookScreen, this,
            &LookScreenWidget::slot_onLookScreen);
    connect(m_lookScreen, &LookScreen::signal_home, this, &LookScreenWidget::slot_onHome);
    connect(m_passwordPrompt->buttonsBar(), &VokButtonsBar::signal_Accept, this,
            &LookScreenWidget::slot_onAccept);
    connect(m_passwordPrompt->buttonsBar(), &VokButtonsBar::signal_Reject, this,
            &LookScreenWidget::slot_onReject);
    DovControl* control = m_services.control();
    connect(control, &DovControl::signal_screenConfIdSuccessed, this,
            &LookScreenWidget::slot_onScreenConfIdSuccessed);
    // The failures of the requests a watch waits for; other requests' are not the watch's.
    connect(control, &DovControl::signal_requestEnded, this,
            [this](const DovRequestOutcome& outcome) {
                // A zero error converts to false, so an outcome that is not a meeting failure is
                // dropped here.
                if (const DovControl::eDovError error = EnteringPageWatch::meetingFailure(outcome))
                    slot_onDovError(error);
            });
    connect(control, &DovControl::signal_DovTimeout, this, &LookScreenWidget::slot_onDovTimeout);
    connect(control, &DovControl::signal_openConferenceSuccessed, this,
            &LookScreenWidget::slot_onJoinConferenceSuccessed);
    connect(control, &DovControl::signal_meetingError, this,
            &LookScreenWidget::slot_onMeetingError);
    connect(control, &DovControl::signal_logoutSuccessed, m_lookScreen,
            &LookScreen::slot_clearInput);
    connect(m_topBar, &VokTopBarWidget::signal_close, this, &LookScreenWidget::slot_onClose);
    connect(m_topBar, &VokTopBarWidget::signal_minimine, this, &LookScreenWidget::slot_onMinimine);
    connect(m_services.windows(), &DovWindowsManage::signal_linkJoinMeeting, this,
            &LookScreenWidget::slot_linkJoinMeeting);
    // The entering page's watcher reports a meeting that did not open, and that is shown as a
    // server error back on the watch page.
    connect(new EnteringPageWatch(m_enterMeeting, this, control),
            &EnteringPageWatch::signal_meetingNotOpened, this,
            [this] { failed(DovErrorText::serverError()); });
}

void LookScreenWidget::setVisible(bool visible)
{
    VokShadowBorderWidget::setVisible(visible);
    // Each showing puts the account's nick name into an empty field and reloads the watched
    // screens, but only when a history store exists.
    if (visible) {
        m_lookScreen->fillNickName();
        if (DovSqlite* history = m_services.screenHistory())
            m_lookScreen->setHistory(history->loadScreenHistory());
        return;
    }
    // Hiding empties the fields and enables the login and home windows again, whichever of them
    // exists.
    m_lookScreen->slot_clearInput();
    for (int type : {DovWindowsManage::eWindow_Login, DovWindowsManage::eWindow_PersonHome}) {
        if (QWidget* window = m_services.windows()->window(type))
            window->setEnabled(true);
    }
}

void LookScreenWidget::showTip(const QString& text) const
{
    // The tip is centred on this window's own geometry.
    VokShowTipWidget::showTip(text, geometry().center(), kTipMs, QString(), QPixmap());
}

void LookScreenWidget::failed(const QString& text)
{
    m_stack->setCurrentIndex(0);
    showTip(text);
}

void LookScreenWidget::slot_onLookScreen()
{
    const QString screenName = m_lookScreen->screenName();
    const QString nickName = m_lookScreen->nickName();
    // LookScreen simplifies the white space in both names, so a field holding only spaces counts
    // as empty.
    if (screenName.isEmpty() || nickName.isEmpty()) {
        showTip(tr("ScreenName and nickName can not be empty"));
        return;
    }
    DovControl* control = m_services.control();
    // The account is copied, changed and set back whole. slot_onScreenConfIdSuccessed later reads
    // the screen name from the controller's account, not from the field.
    DovAccountInfo account = *control->accountInfo();
    account.setMeetingNickName(nickName);
    account.setJoinScreenName(screenName);
    control->setAccountInfo(account);
    debug(QStringLiteral("LookScreenWidget::slot_onLookScreen  ") + screenName);
    // The answer arrives as signal_screenConfIdSuccessed, and a request that gets no answer
    // arrives as signal_DovTimeout with the ScreenConfId type.
    control->screenConfId(screenName);
}

void LookScreenWidget::slot_onScreenConfIdSuccessed()
{
    // The signal reaches this window whoever made the request, so a hidden window ignores it.
    if (!isVisible())
        return;
    const DovAccountInfo& account = *m_services.control()->accountInfo();
    // An empty conference id after the lookup means no screen has that name.
    if (account.joinConfId().isEmpty()) {
        showTip(tr("ScreenName is not exist"));
        return;
    }
    // The password is asked for only when the screen has one and the screen is not the user's own.
    // Equal confId and joinConfId mark the user's own conference.
    if (!account.joinScreenPwd().isEmpty() && account.confId() != account.joinConfId()) {
        const QPoint middle = geometry().center();
        // Centres the prompt on this window.
        m_passwordPrompt->move(middle.x() - m_passwordPrompt->width() / 2,
                               middle.y() - m_passwordPrompt->height() / 2);
        m_passwordPrompt->show();
        return;
    }
    enterMeeting(account.joinScreenName());
}

// Shows the entering page and opens the meeting: the user's own screen's is started,
// another screen's joined. A controller that is busy with another meeting refuses.
void LookScreenWidget::enterMeeting(const QString& screenName)
{
    DovControl* control = m_services.control();
    const DovAccountInfo account = *control->accountInfo();
    m_enterMeeting->setInfo(screenName, account.joinOwnerNickName());
    m_stack->setCurrentIndex(1);
    debug(QStringLiteral("LookScreenWidget::slot_onScreenConfIdSuccessed joinConference"));
    // Equal ids mean the user's own screen, whose meeting is started. Any other screen is joined
    // with the id and password stored by the lookup.
    const bool started = account.confId() == account.joinConfId()
                             ? control->startMeeting()
                             : control->joinConference(account.joinConfId(),
                                                       account.joinScreenPwd());
    // The entering page is already on top, so a refusal has to bring back the watch page with the
    // reason.
    if (!started)
        failed(tr("Conference Current state is not idle"));
}

void LookScreenWidget::slot_onAccept()
{
    DovInfoPanel* panel = m_passwordPrompt->infoPanel();
    // The typed text is compared with the password the lookup stored in the account. A wrong one
    // keeps the prompt open and shows a tip.
    if (panel->inputText() != m_services.control()->accountInfo()->joinScreenPwd()) {
        showTip(tr("ConfPwd Error"));
        return;
    }
    m_passwordPrompt->hide();
    // Emptying the field keeps the old password out of the prompt when it opens again.
    panel->clearInput();
    enterMeeting(m_lookScreen->screenName());
}

void LookScreenWidget::slot_onReject()
{
    // Cancelling drops the typed text and leaves the watch page as it is.
    m_passwordPrompt->infoPanel()->clearInput();
    m_passwordPrompt->hide();
}

void LookScreenWidget::slot_linkJoinMeeting()
{
    if (!isVisible())
        return;
    const DovAccountInfo& account = *m_services.control()->accountInfo();
    // A meeting joined from a link only switches to the entering page, with the names already in
    // the account; this slot sends no request.
    m_enterMeeting->setInfo(account.joinScreenName(), account.joinOwnerNickName());
    m_stack->setCurrentIndex(1);
}

void LookScreenWidget::slot_onJoinConferenceSuccessed()
{
    debug(QStringLiteral("LookScreenWidget::slot_onJoinConferenceSuccessed"));
    if (!isVisible())
        return;
    // The in-meeting window shows the projected picture itself when it is shown.
    const DovMeetingState* state = m_services.control()->meetingState();
    const int projector = state->projectorId();
    // A positive projector id that is not the own terminal means someone else projects. For
    // example, projector 7 with own id 3 and the full-screen setting on shows the share window.
    // Projector 0 shows the projecting window, and projector 3 (the user projects) shows neither.
    const bool another = projector > 0 && projector != state->ownId();
    if (another && m_services.config()->settingConfig()->fullScreenOnMeeting())
        m_services.windows()->showWindow(DovWindowsManage::eWindow_MeetingShare);
    else if (projector <= 0 || another)
        m_services.windows()->showWindow(DovWindowsManage::eWindow_Projecting);
    // The watch page is put back before hiding, so the next showing starts there.
    m_stack->setCurrentIndex(0);
    m_services.windows()->hideWindow(DovWindowsManage::eWindow_LookScreen);
}

void LookScreenWidget::slot_onHome()
{
    m_lookScreen->slot_clearInput();
    m_services.windows()->hideWindow(DovWindowsManage::eWindow_LookScreen);
    m_services.windows()->showHome();
}

void LookScreenWidget::slot_onClose()
{
    // Closing goes home and puts the watch page back on top for the next showing.
    m_services.windows()->showHome();
    m_stack->setCurrentIndex(0);
}

void LookScreenWidget::slot_onMinimine()
{
    showMinimized();
}

void LookScreenWidget::slot_onDovError(int code)
{
    // Only positive codes end the watch, and only while the window is visible.
    if (isVisible() && code > 0)
        failed(DovErrorText::ofDovError(code));
}

void LookScreenWidget::slot_onMeetingError(int code)
{
    if (isVisible())
        failed(DovErrorText::ofWatchError(VokPaas::eMeetingError(code)));
}

// The requests a watch waits on: signing in, the screen's conference, the meeting's report.
// Without an answer the watch is over and the user is told.
void LookScreenWidget::slot_onDovTimeout(int type)
{
    if (!isVisible())
        return;
    // Only these four request types move the window back to the watch page; every other timeout
    // type is ignored here.
    switch (type) {
    case RestfulConfig::eFunc_Dov_TmpUser:
    case RestfulConfig::eFunc_Dov_Login:
    case RestfulConfig::eFunc_Dov_ReportMeeting:
    case RestfulConfig::eFunc_Dov_ScreenConfId:
        failed(DovErrorText::ofDovError(DovControl::eDovError_Network));
        break;
    default:
        break;
    }
}
