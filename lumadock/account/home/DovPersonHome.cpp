#include "DovPersonHome.h"

#include "logoutPanel.h"

#include "avatar/UserHeadImage.h"
#include "entering/EnterMeetingWlg.h"
#include "entering/EnteringPageWatch.h"
#include "prompt/DovErrorText.h"
#include "prompt/DovInfoPanel.h"
#include "prompt/DovInfoPopupWidget.h"
#include "titlebar/DovTopBarWidget.h"

#include "app/DovWindowsManage.h"
#include "config/ConfigManage.h"
#include "config/SettingConfig.h"

#include "VokButtonsBar.h"
#include "VokShowTipWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// Both eLogin_Logined and eLogin_Other count as logged in; every other login state does not.
bool isLoggedIn(const DovControl* control)
{
    const DovControl::eLoginState state = control->loginState();
    return state == DovControl::eLogin_Logined || state == DovControl::eLogin_Other;
}

// A picture button with its caption laid over it. The application style sheet keeps the
// bottom of the button for the caption, which stands there on the page's ground in the
// page's text colour: laid over the picture's coloured circle and its sign, the caption
// could not be read.
QPushButton* pictureButton(QWidget* parent, const char* name, const char* labelName,
                           const QString& caption)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(106, 100);
    auto* label = new QLabel(caption, button);
    label->setObjectName(QLatin1String(labelName));
    // The caption covers the whole 106×100 button and lets mouse events through, so a press on the
    // text still clicks the button.
    label->setGeometry(0, 0, 106, 100);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return button;
}

} // namespace

// Order matters: setupUi makes the layout and m_stack that the top bar and the entering page are
// then put into.
DovPersonHome::DovPersonHome(QWidget* parent, const DovServices& services)
    : QWidget(parent)
    , m_services(services)
    , m_netNotify(std::make_unique<DovInfoPopupWidget>(true))
{
    // The window kind is set before the form exists: set later, it makes every part take
    // its style again.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setupUi();
    m_tokenTimer.setObjectName(QStringLiteral("tokenTimer"));
    m_noticeTimer.setObjectName(QStringLiteral("noticeTimer"));
    setWindowTitle(tr("DovPersonHome"));
    setAttribute(Qt::WA_AlwaysShowToolTips);

    m_topBar = new DovTopBarWidget(this, 2, 0);
    m_topBar->setObjectName(QStringLiteral("topBar"));
    m_topBar->addBuddyWidget(this, false);
    m_topBar->setFixedWidth(340);
    // setupUi gave this widget a QVBoxLayout, so the cast holds; index 0 puts the top bar above
    // the stack.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_topBar);

    m_netNotify->setObjectName(QStringLiteral("networkNotice"));
    m_netNotify->infoPanel()->setPanelType(4);
    m_netNotify->buttonsBar()->setButtonAcceptText(tr("确定"));
    // It starts centred on the primary screen; slot_NetTest centres it over this window again
    // before each showing.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        m_netNotify->move(screen->availableGeometry().center()
                          - QPoint(m_netNotify->width() / 2, m_netNotify->height() / 2));
    }
    m_netNotify->hide();

    m_logoutPanel = new logoutPanel(this, m_services);
    m_logoutPanel->hide();
    // Shows whatever nickname the account record holds now; refreshUserInfo does this again on
    // each login.
    showNickName();

    m_enterMeeting = new EnterMeetingWlg(m_stack);
    m_enterMeeting->setFixedSize(340, 550);
    m_enterMeeting->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_enterMeeting);

    // Presses on the nickname's frame or label are taken in eventFilter to open or close the
    // logout panel.
    m_userFrame->installEventFilter(this);
    m_nickName->installEventFilter(this);

    DovControl* control = m_services.control();
    connect(m_topBar, &VokTopBarWidget::signal_close, this, &DovPersonHome::slot_close_app);
    connect(control, &DovControl::signal_logoutSuccessed, this, &DovPersonHome::slot_UserLogout);
    // The window is made before anybody logs in: each login brings its user's name and
    // picture.
    connect(control, &DovControl::signal_loginSuccessed, this, &DovPersonHome::refreshUserInfo);
    connect(control, &DovControl::signal_openConferenceSuccessed, this,
            &DovPersonHome::slot_onOpenConferenceSuccessed);
    // The failures and time-outs of the requests a start or a meeting's end waits for;
    // other requests' are not this page's.
    connect(
        control, &DovControl::signal_requestEnded, this, [this](const DovRequestOutcome& outcome) {
            // A time-out goes to slot_onDovTimeout; otherwise a non-zero result of meetingFailure
            // counts as a start or end failure, and zero means the outcome is ignored.
            if (outcome.timedOut())
                slot_onDovTimeout(outcome.request().type());
            else if (const DovControl::eDovError error = EnteringPageWatch::meetingFailure(outcome))
                slot_onDovError(error);
        });
    connect(control, &DovControl::signal_meetingError, this,
            &DovPersonHome::slot_onConferenceError);
    // When the watch reports that the meeting did not open, the page goes back home with the
    // start-failed text.
    connect(new EnteringPageWatch(m_enterMeeting, this, control),
            &EnteringPageWatch::signal_meetingNotOpened, this,
            [this] { enteringFailed(DovErrorText::startFailed()); });
    connect(m_netNotify->buttonsBar(), &VokButtonsBar::signal_Accept, this,
            &DovPersonHome::slot_NetNotify_Accept);
    connect(m_netNotify->buttonsBar(), &VokButtonsBar::signal_Reject, this,
            &DovPersonHome::slot_NetNotify_Reject);
    // Without a net test service no network notices are ever shown.
    if (DovNetTest* netTest = m_services.netTest())
        connect(netTest, &DovNetTest::signal_NetError, this, &DovPersonHome::slot_NetTest);
    connect(&m_tokenTimer, &QTimer::timeout, this, &DovPersonHome::slot_updateToken_TimeOUt);
    connect(&m_noticeTimer, &QTimer::timeout, this, &DovPersonHome::slot_HideNetNotify_TimeOUt);
    // The settings dialog's showing and hiding, whichever window opened it.
    DovWindowsManage* windows = m_services.windows();
    // Only a settings window that already exists when this page is built is watched.
    if (QWidget* settings = windows->window(DovWindowsManage::eWindow_Setting))
        settings->installEventFilter(this);
    // What the login window and the profile page ask of this page.
    connect(windows, &DovWindowsManage::signal_accountRefreshRequested, this,
            &DovPersonHome::refreshUserInfo);
    // The token timer runs only after this request; slot_UserLogout stops it.
    connect(windows, &DovWindowsManage::signal_tokenRenewalRequested, this,
            &DovPersonHome::startTokenTimer);
    connect(windows, &DovWindowsManage::signal_linkJoinMeeting, this,
            &DovPersonHome::slot_linkJoinMeeting);
}

DovPersonHome::~DovPersonHome() = default;

// Object names here must match the on_<name>_clicked slots, which connectSlotsByName wires at the
// end; page_3 becomes stack index 0 and page_4 index 1.
void DovPersonHome::setupUi()
{
    setObjectName(QStringLiteral("DovPersonHome"));
    resize(340, 600);
    setWindowTitle(tr("我的首页"));

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    main->addWidget(m_stack);

    auto* home = new QWidget;
    home->setObjectName(QStringLiteral("page_3"));
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("page_4"));
    m_stack->addWidget(home);
    m_stack->addWidget(empty);

    auto* content = new QVBoxLayout(home);

    auto* userInfo = new QFrame(home);
    userInfo->setObjectName(QStringLiteral("userInfoFrame"));
    userInfo->setMaximumHeight(50);
    auto* userRow = new QHBoxLayout(userInfo);
    m_icon = new QLabel(QStringLiteral("ICON"), userInfo);
    m_icon->setObjectName(QStringLiteral("label_icon"));
    m_icon->setFixedSize(38, 38);
    m_icon->setScaledContents(true);
    userRow->addWidget(m_icon);

    auto* userFrame = new QFrame(userInfo);
    userFrame->setObjectName(QStringLiteral("userframe"));
    userFrame->setMinimumSize(90, 30);
    userFrame->setFixedHeight(30);
    m_userFrame = userFrame;
    auto* nickRow = new QHBoxLayout(userFrame);
    nickRow->setContentsMargins(6, 0, 6, 0);
    m_nickName = new QLabel(userFrame);
    m_nickName->setObjectName(QStringLiteral("label_nickName"));
    m_nickName->setMinimumSize(60, 20);
    nickRow->addWidget(m_nickName);
    m_panelButton = new QPushButton(userFrame);
    m_panelButton->setObjectName(QStringLiteral("pushButton_logoutpanel"));
    m_panelButton->setFixedSize(8, 6);
    nickRow->addWidget(m_panelButton);
    userRow->addWidget(userFrame);
    userRow->addStretch();

    auto* setting = new QPushButton(tr("setting"), userInfo);
    setting->setObjectName(QStringLiteral("btn_setting"));
    setting->setFixedSize(54, 24);
    userRow->addWidget(setting);
    content->addWidget(userInfo);

    auto* level = new QLabel(home);
    level->setObjectName(QStringLiteral("label_level"));
    level->setFixedSize(162, 124);
    content->addWidget(level, 0, Qt::AlignHCenter);

    auto* actions = new QHBoxLayout;
    QPushButton* seeOther = pictureButton(home, "btn_seeother", "label_seeother", tr("seeother"));
    QPushButton* iTake = pictureButton(home, "btn_iTake", "label_Itake", tr("I take"));
    actions->addWidget(seeOther);
    actions->addWidget(iTake);
    content->addLayout(actions);
    content->addStretch();

    m_buttons = {m_panelButton, setting, iTake, seeOther};
    QMetaObject::connectSlotsByName(this);
}

// Drawing PE_Widget lets a style sheet's background reach this plain QWidget subclass; the title
// bar picture is then painted over it at the top-left corner.
void DovPersonHome::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/image/image/titlebarbg.png")));
}

void DovPersonHome::showNickName()
{
    const QString nickName = m_services.control()->accountInfo()->nickName();
    m_nickName->setToolTip(nickName);
    // The label shows the name cut with an ellipsis at its current width; the tooltip keeps the
    // whole name.
    m_nickName->setText(
        m_nickName->fontMetrics().elidedText(nickName, Qt::ElideRight, m_nickName->width()));
}

void DovPersonHome::refreshUserInfo()
{
    showNickName();
    setAvatar(m_services.control()->accountInfo()->pic());
}

// A name ending in "jpg" is a picture of the user's own; anything else an avatar key.
void DovPersonHome::setAvatar(const QString& picture)
{
    // "me.jpg" loads ":/image/image/userImage/me.jpg", while a key such as "a3" goes to
    // userHeadImage unchanged.
    if (picture.endsWith(QLatin1String("jpg"))) {
        m_icon->setPixmap(
            userHeadPixmap(QStringLiteral(":/image/image/userImage/%1").arg(picture), 2));
    } else {
        m_icon->setPixmap(userHeadImage(picture, 2));
    }
}

void DovPersonHome::startTokenTimer()
{
    // A timer that is already running starts over with the current interval.
    m_tokenTimer.start(m_tokenIntervalMs);
}

void DovPersonHome::stopTokenTimer()
{
    m_tokenTimer.stop();
}

// A new interval applies at once only to a running timer; a stopped one takes it at its next
// start.
void DovPersonHome::setTokenInterval(int ms)
{
    m_tokenIntervalMs = ms;
    if (m_tokenTimer.isActive())
        m_tokenTimer.start(ms);
}

void DovPersonHome::startNoticeTimer()
{
    m_noticeTimer.start(kNoticeIntervalMs);
}

void DovPersonHome::stopNoticeTimer()
{
    m_noticeTimer.stop();
}

void DovPersonHome::setButtonsEnabled(bool enabled)
{
    for (QPushButton* button : qAsConst(m_buttons))
        button->setEnabled(enabled);
}

// The popup stays owned by this page; callers must not delete it.
DovInfoPopupWidget* DovPersonHome::netNotice() const
{
    return m_netNotify.get();
}

void DovPersonHome::showTip(const QString& text)
{
    // The tip is centred over this window, in screen coordinates.
    VokShowTipWidget::showTip(text, mapToGlobal(rect().center()), 3000, QString(), QPixmap());
}

void DovPersonHome::showHomeContent()
{
    m_stack->setCurrentIndex(0);
}

void DovPersonHome::on_btn_seeother_clicked()
{
    DovWindowsManage* windows = m_services.windows();
    windows->hideWindow(DovWindowsManage::eWindow_PersonHome);
    // The watching window is centred where this window stood, then shown in its place.
    if (QWidget* watch = windows->window(DovWindowsManage::eWindow_LookScreen)) {
        const QPoint centre = geometry().center();
        watch->move(centre.x() - watch->width() / 2, centre.y() - watch->height() / 2);
    }
    windows->showWindow(DovWindowsManage::eWindow_LookScreen);
}

void DovPersonHome::on_btn_setting_clicked()
{
    DovWindowsManage* windows = m_services.windows();
    QWidget* settings = windows->window(DovWindowsManage::eWindow_Setting);
    // A second press while the dialog is open only restores it; otherwise it is opened and the
    // buttons stay off until the event filter sees it hide.
    if (settings && settings->isVisible()) {
        settings->showNormal();
        return;
    }
    windows->showWindow(DovWindowsManage::eWindow_Setting);
    setButtonsEnabled(false);
    windows->requestSettingsPage(0, false);
}

// Starts a meeting on the user's own screen; the entering page names it.
void DovPersonHome::on_btn_iTake_clicked()
{
    DovControl* control = m_services.control();
    const DovAccountInfo* account = control->accountInfo();
    m_enterMeeting->setInfo(account->screenName(), account->meetingNickName());
    // The entering page comes up before the start so that a refusal can go back to index 0.
    m_stack->setCurrentIndex(2);
    // A logged-in user's record takes its share link as the join link; a temporary user's record
    // is left as it is.
    if (isLoggedIn(control)) {
        DovAccountInfo copy = *account;
        copy.setJoinShareUrl(copy.shareUrl());
        control->setAccountInfo(copy);
    }
    if (!control->startMeeting()) {
        showTip(tr("Conference Current state is not idle"));
        setButtonsEnabled(true);
        showHomeContent();
    }
}

void DovPersonHome::on_pushButton_logoutpanel_clicked()
{
    logoutpanel_clicked();
}

void DovPersonHome::logoutpanel_clicked()
{
    // The menu drops down under the nickname's box, its white frame's left edge on the box's.
    if (QLayout* layout = m_logoutPanel->layout())
        layout->activate();
    // Example: a frame at (50,60), 30 high, gives (50,92); with centerFrame at (8,4) inside the
    // panel, the panel moves to (42,88).
    const QPoint underName = m_userFrame->mapTo(this, QPoint(0, m_userFrame->height() + 2));
    m_logoutPanel->move(underName
                        - m_logoutPanel->centerFrame()->mapTo(m_logoutPanel, QPoint(0, 0)));
    // Toggles the panel: a hidden panel is shown and raised above its siblings, and a shown one is
    // hidden.
    m_panelShown = m_logoutPanel->isHidden();
    m_logoutPanel->setVisible(m_panelShown);
    if (m_panelShown)
        m_logoutPanel->raise();
}

bool DovPersonHome::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_userFrame || watched == m_nickName)
        && event->type() == QEvent::MouseButtonPress) {
        // Taken here, so that a press on the name does not reach its frame as well.
        logoutpanel_clicked();
        return true;
    }
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide)
        && watched == m_services.windows()->window(DovWindowsManage::eWindow_Setting)) {
        // A window can get a show event while it stays hidden (one that was minimised):
        // the buttons follow whether the dialog is shown.
        if (static_cast<QWidget*>(watched)->isVisible())
            slot_onSettingShow();
        else
            slot_onSettingHide();
    }
    // Nothing else is taken here; the settings dialog's Show and Hide events also pass on.
    return QWidget::eventFilter(watched, event);
}

void DovPersonHome::slot_close_app()
{
    // The top bar's close ends the whole application, not just this window.
    QCoreApplication::quit();
}

void DovPersonHome::slot_mini_app()
{
    showMinimized();
}

void DovPersonHome::slot_UserLogout()
{
    DovWindowsManage* windows = m_services.windows();
    windows->hideWindow(DovWindowsManage::eWindow_PersonHome);
    windows->showWindow(DovWindowsManage::eWindow_Login);
    // Token renewal stops with the logout; the next signal_tokenRenewalRequested starts it again.
    stopTokenTimer();
    windows->requestLoginPage();
}

// The meeting is open: while this page is shown, it gives way to the window that suits
// the meeting; a terminal that projects itself has its projecting windows already.
void DovPersonHome::slot_onOpenConferenceSuccessed()
{
    // The buttons come back on even while the page is hidden, so a later return finds them usable.
    setButtonsEnabled(true);
    if (!isVisible())
        return;
    VokShowTipWidget::hideTip();
    showHomeContent();
    DovWindowsManage* windows = m_services.windows();
    windows->hideWindow(DovWindowsManage::eWindow_PersonHome);
    windows->hideWindow(DovWindowsManage::eWindow_LookScreen);

    DovControl* control = m_services.control();
    const int projector = control->projectorTerminalInfo().termId();
    // No projector (id 0 or less) shows the projecting window. Another terminal projecting shows
    // the share overlay if fullScreenOnMeeting is set, and the projecting window if not. This
    // terminal projecting shows nothing.
    if (projector <= 0) {
        windows->showWindow(DovWindowsManage::eWindow_Projecting);
    } else if (projector != control->currentTerminalInfo().termId()) {
        const bool fullScreen = m_services.config()->settingConfig()->fullScreenOnMeeting();
        windows->showWindow(fullScreen ? DovWindowsManage::eWindow_MeetingShare
                                       : DovWindowsManage::eWindow_Projecting);
    }
}

void DovPersonHome::slot_onDovError(DovControl::eDovError error)
{
    // A request error always brings the home content back and turns the buttons on; only the tip
    // needs the page to be visible.
    setButtonsEnabled(true);
    showHomeContent();
    if (isVisible())
        showTip(DovErrorText::ofDovError(error));
}

void DovPersonHome::slot_onConferenceError(VokPaas::eMeetingError error)
{
    setButtonsEnabled(true);
    // A meeting error while hidden only turns the buttons on and leaves the stack where it is.
    if (!isVisible())
        return;
    showHomeContent();
    showTip(DovErrorText::ofStartError(error));
}

void DovPersonHome::slot_onDovTimeout(RestfulConfig::eFuncType type)
{
    // A time-out of an entering request ends the entering page only while index 2 is up; a
    // time-out of eFunc_Dov_ScreenEnd only gives a tip.
    if (m_stack->currentIndex() == 2 && EnteringPageWatch::isEnteringRequest(type))
        enteringFailed(DovErrorText::timedOut());
    else if (type == RestfulConfig::eFunc_Dov_ScreenEnd && isVisible())
        showTip(DovErrorText::timedOut());
}

void DovPersonHome::enteringFailed(const QString& text)
{
    setButtonsEnabled(true);
    showHomeContent();
    if (isVisible())
        showTip(text);
}

// Network notices: a lost or recovered service or network disappears after a while, a
// network adapter notice stays until a button is pressed. They show only over the page
// while the user is on it.
void DovPersonHome::slot_NetTest(bool failed, DovNetTest::eNETERROR kind)
{
    QString message;
    bool timed = true;
    // Each kind gives one message for a failure and another for a recovery.
    switch (kind) {
    case DovNetTest::eNetError_Tcp:
        message = failed ? tr("服务器连接失败,请稍后重试") : tr("服务器已恢复");
        break;
    case DovNetTest::eNetError_Name:
        message = failed ? tr("网络异常,请检查网络") : tr("网络已恢复");
        // A name failure also greys the avatar, and its recovery brings it back, even while the
        // page is hidden.
        m_icon->setEnabled(!failed);
        break;
    case DovNetTest::eNetError_Online:
        message = failed ? tr("网卡异常") : tr("网卡已恢复");
        // An adapter notice starts no timer, so it stays until Accept or Reject hides it.
        timed = false;
        break;
    default:
        // Other kinds change nothing.
        return;
    }
    // A hidden or minimised page skips the notice; the avatar's state above still changes.
    if (!isVisible() || isMinimized())
        return;
    const QPoint centre = geometry().center();
    m_netNotify->move(centre - QPoint(m_netNotify->width() / 2, m_netNotify->height() / 2));
    if (timed)
        startNoticeTimer();
    m_netNotify->infoPanel()->setMessageText(message);
    m_netNotify->show();
}

// A notice of the page does not stay behind over the window that takes its place.
void DovPersonHome::hideEvent(QHideEvent* event)
{
    // Stops the notice timer as well, so no later time-out fires for a notice already gone.
    slot_HideNetNotify_TimeOUt();
    QWidget::hideEvent(event);
}

void DovPersonHome::slot_NetNotify_Accept()
{
    m_netNotify->hide();
}

void DovPersonHome::slot_NetNotify_Reject()
{
    m_netNotify->hide();
}

void DovPersonHome::slot_updateToken_TimeOUt()
{
    // Each tick asks the controller to renew the token, at the interval set through
    // setTokenInterval.
    m_services.control()->updateToken();
}

void DovPersonHome::slot_HideNetNotify_TimeOUt()
{
    // The timer is stopped so that it fires once for each timed notice.
    stopNoticeTimer();
    m_netNotify->hide();
}

void DovPersonHome::slot_onSettingHide()
{
    setButtonsEnabled(true);
}

void DovPersonHome::slot_onSettingShow()
{
    setButtonsEnabled(false);
}

void DovPersonHome::slot_linkJoinMeeting()
{
    // Only a visible page takes the link; it names the linked screen and its owner from the join
    // fields that the link stored in the account record.
    if (!isVisible())
        return;
    const DovAccountInfo* account = m_services.control()->accountInfo();
    m_enterMeeting->setInfo(account->joinScreenName(), account->joinOwnerNickName());
    m_stack->setCurrentIndex(2);
}
