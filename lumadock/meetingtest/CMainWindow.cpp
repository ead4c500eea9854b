/*
 * A test window that drives the meeting SDK directly. Its buttons join a fixed conference as one
 * of two test accounts, start, project, stop, leave or end a meeting, and change the own
 * terminal's hand, camera, name, mute and host role. The constructor builds the UI, gives the SDK
 * the account and its REST config, then runs whatever test operation the command parameters ask
 * for. The remaining handlers take meeting events: a successful open may apply for sharing, an
 * exit or close quits the application, received frames go to the render widget and received marks
 * go to the share window.
 */
#include "CMainWindow.h"

#include "MeetingTestConfig.h"

#include "share/MeetingShareWindow.h"
#include "share/ScreenMarkConverter.h"

#include "app/DovSingletonManage.h"
#include "controller/DovControl.h"

#include "MeetingInfo.h"
#include "MeetingOptions.h"
#include "VokGLVideoRender.h"
#include "VokLogManage.h"
#include "VokPaasInfo.h"
#include "VokPaasSDK.h"
#include "VokParameter.h"

#include <QApplication>
#include <QDir>
#include <QDesktopWidget>
#include <QGraphicsItem>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// The conference the join buttons enter.
const char* const kTestConference = "80000001";

VokPaas::VokPaasSDK* sdk()
{
    return VokPaas::VokPaasSDK::instance();
}

// The roles and the terminals' records, as the meeting windows read them.
const DovMeetingState* meetingState()
{
    return DovSingletonManage::instance()->control()->meetingState();
}

void log(const QString& text)
{
    Vok::VokLogManage::instance()->info(text);
}

} // namespace

// The constructor logs in with the first account, and the auto-test join reuses its phone and
// email.
const CMainWindow::TestAccount CMainWindow::kFirstAccount{"90001", "13900000001", "ltest",
                                                          "ltest@example.com"};
const CMainWindow::TestAccount CMainWindow::kSecondAccount{"90002", "13900000002", "wtest",
                                                           "wtest@example.com"};

CMainWindow::CMainWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_config(new MeetingTestConfig(this))
{
    // setupUi comes first so that m_render exists. The share window has no parent and is deleted
    // in the destructor.
    setupUi();
    m_shareWindow = new MeetingShareWindow(nullptr, DovSingletonManage::instance()->services());

    VokPaas::VokPaasInfo info;
    info.setAppid(m_config->appId());
    info.setSecretKey(m_config->secretKey());
    info.setServerId(m_config->serviceId());
    info.setUid(QLatin1String(kFirstAccount.uid));
    info.setPhone(QLatin1String(kFirstAccount.phone));
    info.setNickName(QLatin1String(kFirstAccount.nickName));
    info.setEmail(QLatin1String(kFirstAccount.email));
    // The SDK holds the first account until a join button or the auto test replaces parts of it
    // through joinAs.
    sdk()->setPaasInfo(info);
    // The SDK's REST settings are read from config/PaasRestfulConfig.json under the application's
    // writable data folder.
    sdk()->setRestfulConfig(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                            + QDir::separator() + QStringLiteral("config") + QDir::separator()
                            + QStringLiteral("PaasRestfulConfig.json"));

    VokParameter* parameter = DovSingletonManage::instance()->parameter();
    connect(parameter, &VokParameter::signal_testQuitMeeting, this,
            &CMainWindow::slot_test_leaveMeeting);
    connect(parameter, &VokParameter::signal_testEndMeeting, this,
            &CMainWindow::slot_test_endMeeting);
    // Run last, once the SDK knows the account, since it may join or start a meeting at once.
    test_DoOperation();
}

CMainWindow::~CMainWindow()
{
    delete m_shareWindow;
}

MeetingShareWindow* CMainWindow::shareWindow() const
{
    return m_shareWindow;
}

Vok::VokGLVideoRender* CMainWindow::renderWidget() const
{
    return m_render;
}

// connectSlotsByName matches the object name to an on_<name>_clicked slot. The button gets its
// parent when its row is added to the central widget's layout.
QPushButton* CMainWindow::addButton(const char* objectName, const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(objectName));
    return button;
}

void CMainWindow::setupUi()
{
    setObjectName(QStringLiteral("CMainWindow"));
    setWindowTitle(QStringLiteral("CMainWindow"));
    resize(1000, 700);
    auto* startAction = new QAction(tr("我要投影"), this);
    startAction->setObjectName(QStringLiteral("actionStart"));
    auto* joinAction = new QAction(tr("我要入会"), this);
    joinAction->setObjectName(QStringLiteral("actionJoin"));
    menuBar()->addAction(startAction);
    menuBar()->addAction(joinAction);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* meetingRow = new QHBoxLayout();
    auto* terminalRow = new QHBoxLayout();
    // Seven meeting buttons go in the first row and six terminal buttons in the second.
    for (QPushButton* button :
         {addButton("startMeeting", tr("我要投影")), addButton("wjoinMeeting", tr("w要入会")),
          addButton("ljoinMeeting", tr("l要入会")), addButton("projecting", tr("投影")),
          addButton("stopShare", tr("结束投影")), addButton("exitMeeting", tr("离开会议")),
          addButton("closeMeeting", tr("结束会议"))})
        meetingRow->addWidget(button);
    for (QPushButton* button :
         {addButton("handup", tr("举手")), addButton("camera", tr("开关摄像头")),
          addButton("modifyTerminalName", tr("修改终端名称")), addButton("mute", tr("静音")),
          addButton("transferMaster", tr("主持人身份转移")), addButton("allMute", tr("全部静音"))})
        terminalRow->addWidget(button);
    m_render = new Vok::VokGLVideoRender(central);
    layout->addLayout(meetingRow, 0);
    layout->addLayout(terminalRow, 0);
    // With its stretch of 1, the render widget takes all the height the two button rows leave.
    layout->addWidget(m_render, 1);
    setCentralWidget(central);
    // Called after setCentralWidget, so the buttons are already descendants of this window and
    // their clicked signals reach the slots named after them.
    QMetaObject::connectSlotsByName(this);
}

void CMainWindow::warn(const QString& title, const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() shows the box without blocking, and the box deletes itself when closed.
    box->open();
}

// Returns the own terminal's id. When that id is 0 or less it warns and returns 0, so callers can
// test the result as a bool.
int CMainWindow::currentTerminalId()
{
    const DovMeetingState* state = meetingState();
    const int id = state->terminal(state->ownId()).termId();
    if (id <= 0) {
        warn(tr("警告"), tr("当前未登录"));
        return 0;
    }
    return id;
}

void CMainWindow::on_startMeeting_clicked()
{
    DovSingletonManage::instance()->control()->startMeeting();
}

void CMainWindow::slot_test_leaveMeeting()
{
    log(QStringLiteral("CMainWindow::slot_test_leaveMeeting"));
    // Sharing stops before the exit is sent.
    sdk()->stopSharing();
    sdk()->exitMeeting();
}

void CMainWindow::slot_test_endMeeting()
{
    log(QStringLiteral("CMainWindow::slot_test_endMeeting"));
    sdk()->endMeeting();
}

void CMainWindow::on_projecting_clicked()
{
    // The share window shows straight away, without waiting for the application to be answered.
    sdk()->applySharing(0);
    m_shareWindow->show();
}

void CMainWindow::on_exitMeeting_clicked()
{
    DovSingletonManage::instance()->control()->leaveConference();
}

void CMainWindow::on_closeMeeting_clicked()
{
    sdk()->endMeeting();
}

// Copies the SDK's current account, replaces its uid, phone, nickname and email, then joins. The
// uid is a separate argument, so the auto test can join with the parameters' username but the
// first account's phone and email. The watch password and the third-party audio key come from the
// test config.
void CMainWindow::joinAs(const TestAccount& account, const QString& uid, const QString& confId,
                         const QString& confPwd, const QString& nickName, const QString& subject)
{
    VokPaas::VokPaasInfo info = sdk()->paasInfo();
    info.setUid(uid);
    info.setPhone(QLatin1String(account.phone));
    info.setNickName(nickName);
    info.setEmail(QLatin1String(account.email));
    sdk()->setPaasInfo(info);

    VokPaas::MeetingOptions options;
    options.setThirdAudioKey(m_config->thirdAudioKey());
    VokPaas::MeetingInfo meeting;
    meeting.setConfId(confId);
    meeting.setConfPwd(confPwd);
    meeting.setLivePwd(m_config->watchPassword());
    meeting.setNickName(nickName);
    meeting.setSubject(subject);
    meeting.setOptions(options);
    sdk()->joinMeeting(meeting);
}

void CMainWindow::on_wjoinMeeting_clicked()
{
    joinAs(kSecondAccount, QLatin1String(kSecondAccount.uid), QLatin1String(kTestConference),
           QString(), QLatin1String(kSecondAccount.nickName), QStringLiteral("test"));
}

void CMainWindow::on_ljoinMeeting_clicked()
{
    joinAs(kFirstAccount, QLatin1String(kFirstAccount.uid), QLatin1String(kTestConference),
           QString(), QLatin1String(kFirstAccount.nickName), QStringLiteral("test"));
}

void CMainWindow::on_stopShare_clicked()
{
    sdk()->stopSharing();
}

void CMainWindow::on_handup_clicked()
{
    // Toggles the hand from the terminal's record in the meeting state. Nothing happens when
    // currentTerminalId warned and returned 0.
    if (const int id = currentTerminalId())
        sdk()->setHandup(!meetingState()->terminal(id).bHandUp());
}

void CMainWindow::on_camera_clicked()
{
    if (const int id = currentTerminalId())
        sdk()->setCameraOn(!meetingState()->terminal(id).bCameraOn());
}

void CMainWindow::on_modifyTerminalName_clicked()
{
    if (!currentTerminalId())
        return;
    auto* dialog = new QInputDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("修改终端名称"));
    dialog->setLabelText(tr("新终端名称"));
    connect(dialog, &QInputDialog::textValueSelected, this,
            [](const QString& name) { sdk()->setTerminalName(name); });
    dialog->open();
}

void CMainWindow::on_mute_clicked()
{
    const int id = currentTerminalId();
    if (!id)
        return;
    const VokPaas::TerminalInfo own = meetingState()->terminal(id);
    // A terminal without a microphone only gets a warning.
    if (own.muteState() == VokPaas::eMicState_NoExist) {
        warn(QString(), tr("当前终端没有音频采集设备"));
        return;
    }
    // Mutes unless already muted: a muted terminal is unmuted, and any other mic state is muted.
    sdk()->setTerminalMute(id, own.muteState() != VokPaas::eMicState_Muted);
}

void CMainWindow::on_transferMaster_clicked()
{
    const int id = currentTerminalId();
    if (!id)
        return;
    // The host role goes to the first record in this list whose id differs from the own.
    const QList<VokPaas::TerminalInfo> terminals = meetingState()->terminals().values();
    // With one record or none, there is nobody to hand the role to.
    if (terminals.size() <= 1) {
        warn(QString(), tr("当前只有一个用户，不能进行转移"));
        return;
    }
    for (const VokPaas::TerminalInfo& terminal : terminals) {
        if (terminal.termId() != id) {
            sdk()->transferMaster(terminal.termId());
            return;
        }
    }
    // Reached only when every record carries the own id.
    warn(QString(), tr("未找到其他用户"));
}

void CMainWindow::on_allMute_clicked() { }

void CMainWindow::test_DoOperation()
{
    log(QStringLiteral("CMainWindow::test_DoOperation"));
    VokParameter* parameter = DovSingletonManage::instance()->parameter();
    const QString number = parameter->getJionMeetingNumber();
    // Both tests may run: first a join when a meeting number was given, then a start when the
    // start flag is set.
    if (!number.isEmpty()) {
        test_JionMeeting(number, QString());
        log(QStringLiteral("加入会议") + number);
    }
    if (parameter->getStartMeeting())
        test_StartMeeting();
}

void CMainWindow::test_JionMeeting(const QString& confId, const QString& confPwd)
{
    log(QStringLiteral("CMainWindow::test_JionMeeting"));
    log(QStringLiteral("测试开启"));
    const QString uid = DovSingletonManage::instance()->parameter()->getUsername();
    log(QStringLiteral("strUid:") + uid);
    // Joins with the parameters' username as uid and the first account's phone and email, under a
    // fixed auto-test nickname and subject.
    joinAs(kFirstAccount, uid, confId, confPwd, QStringLiteral("auto-test"),
           QStringLiteral("auto-test"));
}

void CMainWindow::test_StartMeeting()
{
    log(QStringLiteral("CMainWindow::test_StartMeeting"));
    log(QStringLiteral("测试创建会议"));
    VokPaas::MeetingOptions options;
    options.setThirdAudioKey(m_config->thirdAudioKey());
    VokPaas::MeetingInfo meeting;
    meeting.setNickName(QStringLiteral("auto-test"));
    meeting.setSubject(QStringLiteral("auto-test"));
    meeting.setOptions(options);
    // Only the nickname, the subject and the audio key are set before the meeting starts.
    sdk()->startMeeting(meeting);
}

void CMainWindow::onOpenConferenceSuccessed()
{
    const QString confId = sdk()->meetingInfo().confId();
    log(QStringLiteral("加入会议或者生成会议---+++strConfID--") + confId);
    VokParameter* parameter = DovSingletonManage::instance()->parameter();
    // The conference id is saved whether the meeting was joined or started. Sharing is applied for
    // only when the start-apply flag is set.
    parameter->saveParameter(confId, QStringLiteral("加入会议成功"));
    if (parameter->getStartApplyShare()) {
        parameter->writeMyrecord(QStringLiteral("start applySharing!"));
        sdk()->applySharing(0);
    }
}

void CMainWindow::onExitConferenceSuccessed()
{
    // Leaving or closing the conference ends the test application.
    QApplication::quit();
}

void CMainWindow::onCloseConferenceSuccessed()
{
    QApplication::quit();
}

void CMainWindow::onShareApplyRecieved(const VokPaas::TerminalInfo& applicant)
{
    auto* box = new QMessageBox(QMessageBox::Question, tr("申请共享"),
                                tr("终端：%1 正在申请共享，是否同意").arg(applicant.nickName()),
                                QMessageBox::Yes | QMessageBox::No, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // On yes, this terminal's own sharing stops before the application is granted. On no, nothing
    // is sent.
    connect(box, &QMessageBox::accepted, this, [] {
        sdk()->stopSharing();
        sdk()->replySharingApply(true, QStringLiteral("default"));
    });
    box->open();
}

void CMainWindow::onShareDataRecieved(int, unsigned char* y, unsigned char* u, unsigned char* v,
                                      int width, int height)
{
    // The first argument is ignored. The Y, U and V planes go to the render widget with the
    // frame's size.
    m_render->setYUVData(y, u, v, width, height);
}

void CMainWindow::onScreenDrawLabel(const VokPaas::VokPaasMarkInfo& mark)
{
    log(QStringLiteral("CMainWindow::onScreenDrawLabel "));
    log(QStringLiteral("CMainWindow::onScreenDrawLabel  color")
        + QString::number(mark.lableColor()));
    // An undo is only logged. Of all other operations, only added marks are drawn.
    if (mark.operateType() == VokPaas::VokPaasMarkInfo::eOperateType_Undo) {
        if (mark.lableType() == VokPaas::VokPaasMarkInfo::eMarkType_Line)
            log(QStringLiteral("cancel line"));
        return;
    }
    if (mark.operateType() != VokPaas::VokPaasMarkInfo::eOperateType_Add)
        return;
    // Mark coordinates are converted against the whole desktop's size. A mark that the converter
    // cannot turn into an item is dropped.
    const QSize desktop = QApplication::desktop()->geometry().size();
    QGraphicsItem* item = ScreenMarkConverter::toItem(mark, desktop);
    if (!item)
        return;
    if (mark.lableType() == VokPaas::VokPaasMarkInfo::eMarkType_Line)
        log(QStringLiteral("CMainWindow::onScreenDrawLabel add line"));
    const QLine points = ScreenMarkConverter::points(mark, desktop);
    // The converted end points and the item go to the share window together.
    m_shareWindow->addMarkItem(points.x1(), points.y1(), points.x2(), points.y2(), item);
}
