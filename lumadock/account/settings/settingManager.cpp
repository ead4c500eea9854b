/*
 * Assembles the settings dialog: a frameless, always-on-top window with a title bar over a
 * west-side tab widget that holds six pages. The window manager opens it on a chosen tab and
 * learns of show, hide and close through forwarded signals. Each show reloads the pages and each
 * hide stops the audio tests. A feedback draft left behind when the user leaves the feedback tab
 * or closes the dialog triggers a question; the answer either submits the draft or drops it.
 */
#include "settingManager.h"

#include "AudioSetting.h"
#include "CWestTabWdg.h"
#include "CommonSetting.h"
#include "ScreenSetting.h"

#include "profile/DovAbout.h"
#include "profile/DovFeedBack.h"
#include "profile/MyProfile.h"

#include "prompt/DovInfoPanel.h"
#include "prompt/DovInfoPopupWidget.h"
#include "titlebar/DovTopBarWidget.h"

#include "app/DovWindowsManage.h"
#include "controller/DovControl.h"

#include "VokButtonsBar.h"
#include "VokLog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The centre frame is fixed to kWidth by kHeight, and the title bar takes the full width.
const int kWidth = 720;
const int kHeight = 480;

} // namespace

settingManager::settingManager(QWidget* parent, const DovServices& services)
    : VokShadowBorderWidget(parent)
    , m_services(services)
    , m_leaveNotify(std::make_unique<DovInfoPopupWidget>(true))
{
    setObjectName(QStringLiteral("settingManager"));
    setWindowTitle(tr("settingManager"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowStaysOnTopHint);

    // The parts are made in the frame that lays them out: moved there later, every part
    // that has a style sheet of its own would take its style again.
    m_topBar = new DovTopBarWidget(centerFrame(), 0, 0);
    m_topBar->setObjectName(QStringLiteral("topBar"));
    m_topBar->setTitle(tr("设置"));
    m_topBar->setFixedWidth(kWidth);
    m_topBar->addBuddyWidget(this, false);

    auto* form = new QFrame(centerFrame());
    // setupUi creates m_tabWidget, so it must run before pageParent is asked for the page parent
    // below.
    setupUi(form);
    auto* layout = new QVBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_topBar);
    layout->addWidget(form);
    setCenterLayout(layout);
    setCenterFrameFixSize(kWidth, kHeight);

    QWidget* pages = m_tabWidget->pageParent();
    m_audioSetting = new AudioSetting(pages, m_services);
    auto* commonSetting = new CommonSetting(pages, m_services);
    m_myProfile = new MyProfile(pages, m_services);
    m_screenSetting = new ScreenSetting(pages, m_services);
    auto* about = new DovAbout(pages);
    m_feedBack = new DovFeedBack(pages, m_services);
    // The order of this table fixes each tab's index, which setCurrentTab receives and
    // slot_IndexChanged compares with eTab_FeedBack and eTab_Profile.
    const struct
    {
        QWidget* page;
        QString label;
        const char* normal;
        const char* hover;
    } tabs[] = {
        {m_audioSetting, tr("audio setting"), ":/image/image/set_left_audio_normal.png",
         ":/image/image/set_left_audio_hover.png"},
        {commonSetting, tr("common setting"), ":/image/image/set_left_routine_normal.png",
         ":/image/image/set_left_routine_hover.png"},
        {m_myProfile, tr("myprofile"), ":/image/image/set_left_my_normal.png",
         ":/image/image/set_left_my_hover.png"},
        {m_screenSetting, tr("screen setting"), ":/image/image/set_left_screenset_normal.png",
         ":/image/image/set_left_screenset_hover.png"},
        {about, tr("about"), ":/image/image/set_left_about_normal.png",
         ":/image/image/set_left_about_hover.png"},
        {m_feedBack, tr("FeedBack"), ":/image/image/set_left_feedback_normal.png",
         ":/image/image/set_left_feedback_hover.png"},
    };
    for (const auto& tab : tabs) {
        m_tabWidget->addTab(tab.page, tab.label);
        // The icons apply to the tab added last, so they are set right after each addTab.
        m_tabWidget->setTabIcons(QLatin1String(tab.normal), QLatin1String(tab.hover));
    }

    m_leaveNotify->infoPanel()->setPanelType(4);
    m_leaveNotify->buttonsBar()->setButtonAcceptText(tr("提交"));

    connect(m_topBar, &DovTopBarWidget::signal_close, this, &settingManager::slot_close_app);
    connect(m_tabWidget, &CWestTabWdg::signal_Indexchanged, this,
            &settingManager::slot_IndexChanged);
    connect(m_leaveNotify->buttonsBar(), &VokButtonsBar::signal_Accept, this,
            &settingManager::slot_LeaveNotify_Accept);
    connect(m_leaveNotify->buttonsBar(), &VokButtonsBar::signal_Reject, this,
            &settingManager::slot_LeaveNotify_Reject);
    // A feedback that went through removes its saved draft too.
    connect(m_services.control(), &DovControl::signal_userFeedbackSuccess, this,
            [this] { dropFeedbackDraft(); });
    // The windows that open the dialog know it only through the window manager.
    DovWindowsManage* windows = m_services.windows();
    connect(windows, &DovWindowsManage::signal_settingsPageRequested, this,
            [this](int tab, bool modifyDisabled) {
                enableTabs();
                // modifyDisabled reaches both the profile page and the screen page.
                setModifyDisabled(modifyDisabled);
                setCurrentTab(tab);
            });
    connect(this, &settingManager::signal_settingShow, windows,
            &DovWindowsManage::signal_settingsShown);
    connect(this, &settingManager::signal_settingHide, windows,
            &DovWindowsManage::signal_settingsHidden);
    connect(this, &settingManager::signal_settingManagerClose, windows,
            &DovWindowsManage::signal_settingsClosed);
}

settingManager::~settingManager() = default;

void settingManager::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("settingManager"));
    form->resize(kWidth, 455);
    auto* outer = new QHBoxLayout(form);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout();
    column->setSpacing(0);
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    m_tabWidget = new CWestTabWdg(form);
    m_tabWidget->setObjectName(QStringLiteral("tabWidget"));
    m_tabWidget->setTabPosition(QTabWidget::West);
    m_tabWidget->setTabShape(QTabWidget::Rounded);
    m_tabWidget->setIconSize(QSize(16, 16));
    m_tabWidget->setElideMode(Qt::ElideNone);
    row->addWidget(m_tabWidget);
    column->addLayout(row);
    outer->addLayout(column);
}

DovInfoPopupWidget* settingManager::leaveQuestion() const
{
    // The popup stays owned by the dialog; the pointer is valid only while the dialog exists.
    return m_leaveNotify.get();
}

void settingManager::setModifyDisabled(bool disabled)
{
    m_myProfile->setModifyDisabled(disabled);
    m_screenSetting->setModifyDisabled(disabled);
}

void settingManager::setCurrentTab(int index)
{
    m_tabWidget->setCurrentIndex(index);
    // refreshTabBar makes the painted highlight follow an index set in code.
    m_tabWidget->refreshTabBar();
}

void settingManager::enableTabs()
{
    m_tabWidget->setEnabled(true);
}

void settingManager::showEvent(QShowEvent* event)
{
    // Every page is brought back to the stored user and device state before the dialog is
    // announced as shown.
    m_myProfile->initUserInfo();
    m_screenSetting->refresh();
    m_audioSetting->refreshDevices();
    m_feedBack->loadForCurrentUser();
    m_feedBack->clearTip();
    emit signal_settingShow();
    VokShadowBorderWidget::showEvent(event);
}

// However the dialog goes out of sight, no test sound or microphone test is left running.
void settingManager::hideEvent(QHideEvent* event)
{
    emit signal_settingHide();
    m_audioSetting->stopSpeakerTest();
    m_audioSetting->stopMicTest();
    VokShadowBorderWidget::hideEvent(event);
}

// Only a left click on a tab gets here; the arrow keys do not.
void settingManager::slot_IndexChanged(int index)
{
    Vok::logDebug(QStringLiteral("settingManager::slot_IndexChanged %1").arg(index));
    if (index == eTab_FeedBack) {
        // Entering the feedback tab only sets the flag; the question comes when a later click
        // leaves it.
        m_bFeedbackClicked = true;
        return;
    }
    // Example: click FeedBack, type text, then click the audio tab. The flag is cleared and, with
    // text present, the question opens; leaving the tab with no text asks nothing.
    if (m_bFeedbackClicked) {
        m_bFeedbackClicked = false;
        if (m_feedBack->textLength() > 0)
            askAboutFeedback();
    }
    // The profile tip is reset on each arrival at that tab, also right after leaving feedback.
    if (index == eTab_Profile)
        m_myProfile->resetTip();
}

// The question stands over the middle of the dialog, even when the dialog is hidden.
void settingManager::askAboutFeedback()
{
    m_leaveNotify->infoPanel()->setMessageText(tr("您输入了反馈信息,是否提交?"));
    const QRect area = geometry();
    // Centres the popup on the dialog: with left 100 and width 720 the right edge is 819 and the
    // middle 459, so a 300-wide popup goes to x 309.
    m_leaveNotify->move((area.left() + area.right()) / 2 - m_leaveNotify->width() / 2,
                        (area.top() + area.bottom()) / 2 - m_leaveNotify->height() / 2);
    m_leaveNotify->show();
}

void settingManager::slot_LeaveNotify_Accept()
{
    m_leaveNotify->hide();
    // The popup is hidden first, then the feedback page's own submit action runs on the draft.
    m_feedBack->on_pushButton_feedback_clicked();
}

void settingManager::slot_LeaveNotify_Reject()
{
    m_leaveNotify->hide();
    dropFeedbackDraft();
}

// A draft that was sent or thrown away leaves its file at once, not at the next close of
// the dialog: a program ended before then would bring it back at its next start.
void settingManager::dropFeedbackDraft()
{
    // Clearing before saving is what empties the stored draft.
    m_feedBack->clearText();
    m_feedBack->saveContent();
}

void settingManager::slot_close_app()
{
    // The draft is saved before anything else, so it survives even if the question below is never
    // answered.
    m_feedBack->saveContent();
    m_audioSetting->stopSpeakerTest();
    m_audioSetting->stopMicTest();
    m_audioSetting->restoreSpeakerVolume();
    // The close signal goes out before hide(), whose hideEvent stops the tests again and also
    // emits signal_settingHide.
    emit signal_settingManagerClose();
    hide();
    // Asked after hiding; askAboutFeedback positions the popup from the hidden dialog's geometry.
    if (m_feedBack->textLength() > 0)
        askAboutFeedback();
}
