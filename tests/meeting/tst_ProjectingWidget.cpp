// The in-meeting window in a meeting on the stand-ins: its reactions to the controller's
// signals (emitted directly or caused by the conference), and the calls that follow, seen
// in the controller's state and the conference stand-in's journal.
#include "TestMeeting.h"
#include "TestServices.h"
#include "TestWindows.h"

#include "common/ProjectScreenWidget.h"
#include "common/ProjectingStatusBar.h"
#include "projecting/ParticipantsListWidget.h"
#include "projecting/ProjectingWidget.h"

#include "prompt/DovInfoPanel.h"
#include "prompt/DovInfoPopupWidget.h"

#include "app/DovSingletonManage.h"
#include "config/ConfigManage.h"
#include "config/PrivacyConfig.h"
#include "config/SettingConfig.h"
#include "config/UserConfig.h"
#include "controller/DovControl.h"
#include "settings/settingManager.h"

#include "CallServerHarness.h"
#include "VokButtonsBar.h"
#include "VokShowTipWidget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

namespace {

using Op = CallServerHarness::Op;
using VokPaas::TerminalInfo;

// Returns the window TestMeeting keeps at index 2, cast to ProjectingWidget. The cast gives null
// for a window of another type, and initTestCase checks for that once. Elsewhere the tests read a
// shown-window list of {2} as "the meeting window stays".
ProjectingWidget* meeting()
{
    return qobject_cast<ProjectingWidget*>(TestMeeting::window(2));
}

// Searches the whole tree under the meeting window for a child of type T with this object name,
// and returns null if there is none. Callers use the result at once without a check, so each name
// passed here must match an objectName the window really sets.
template <typename T> T* part(const char* name)
{
    return meeting()->findChild<T*>(QLatin1String(name));
}

// The participants grid. It holds the tiles, paging, the projector picture and the invite signal.
ParticipantsListWidget* grid()
{
    return part<ParticipantsListWidget>("ParticipantsListWidget");
}

// Searches only inside the status bar, so a button with the same name somewhere else in the window
// is never picked up.
QAbstractButton* statusButton(const char* name)
{
    return part<ProjectingStatusBar>("ProjectingStatusBar")->findChild<QAbstractButton*>(name);
}

// Prompts are found by object name. The tests use leavePrompt, requestPrompt, projectPrompt and
// cardPopup.
DovInfoPopupWidget* prompt(const char* name)
{
    return part<DovInfoPopupWidget>(name);
}

// The buttons in a prompt's bar are named accept, stop and reject. The name goes through
// QLatin1String because findChild compares it with objectName.
QPushButton* promptButton(const char* promptName, const char* button)
{
    return prompt(promptName)->buttonsBar()->findChild<QPushButton*>(QLatin1String(button));
}

// The message of a prompt is the label named "info" in its info panel.
QString promptMessage(const char* name)
{
    return prompt(name)->infoPanel()->findChild<QLabel*>(QStringLiteral("info"))->text();
}

// The shown buttons of a prompt with their texts, in the order accept, stop, reject.
QStringList promptButtons(const char* name)
{
    // A prompt that hides its "stop" button, for example, gives only two texts: the accept text,
    // then the reject text.
    QStringList shown;
    for (const char* button : {"accept", "stop", "reject"}) {
        QPushButton* push = promptButton(name, button);
        // isHidden reads the button's own flag, not whether it is on screen. A button therefore
        // counts as shown even while its prompt is hidden.
        if (!push->isHidden())
            shown << push->text();
    }
    return shown;
}

// The window's timers are QObject children with object names, so a test can read isActive and
// remainingTime, or change the interval.
QTimer* timer(const char* name)
{
    return part<QTimer>(name);
}

// The projector picture lives inside the grid. Pressing it opens projectPrompt. The tests read its
// enabled state as "a request to project may be made now".
QLabel* projectorPicture()
{
    return grid()->findChild<QLabel*>(QStringLiteral("projector"));
}

// The texts of the warnings the window shows.
QStringList warnings()
{
    QStringList texts;
    // findChildren also returns message boxes that were closed but still exist. Only the visible
    // ones count as warnings now shown.
    for (QMessageBox* box : meeting()->findChildren<QMessageBox*>()) {
        if (box->isVisible())
            texts << box->text();
    }
    return texts;
}

void closeWarnings()
{
    // The boxes are deleted, not hidden, so the next test's warnings() starts from none.
    qDeleteAll(meeting()->findChildren<QMessageBox*>());
}

// The last request of that kind the conference stand-in received.
CallServerHarness::Request lastRequest(Op op)
{
    // If no request of that kind is in the journal, a value-initialised Request comes back.
    // Callers wait for the request with waitForRequest first.
    CallServerHarness::Request last{};
    // The journal keeps every request, so each match overwrites the one before. For a journal of
    // mute A, mute-all, mute B, asking for mute returns B.
    for (const CallServerHarness::Request& request : CallServerHarness::journal()) {
        if (request.op == op)
            last = request;
    }
    return last;
}

using TestMeeting::ownId;

// Builds the terminal that signal_applyShareRecieved carries when a test emits it directly instead
// of going through the conference harness.
TerminalInfo terminal(int id, const QString& nickName, bool master = false)
{
    TerminalInfo info;
    info.setTermId(id);
    info.setNickName(nickName);
    info.setbMaster(master);
    return info;
}

} // namespace

// QtTest runs the private slots in the order they are declared. Later tests rely on what earlier
// ones leave behind. For example, peers 2 to 8 are added in gridShowsTheMeetingsTerminals, and the
// next test removes 8 and expects 7. Also, the chair is handed back by becomeHost at the end of
// askingToProjectAsAGuest, and leaving must come last because it closes and reopens the meeting.
class tst_ProjectingWidget : public QObject
{
    Q_OBJECT

private:
    // The program's services and the recorder of the controller's events. They are started in
    // initTestCase.
    TestServices m_services{TestServices::Program, 5000};
    // Not owned: start() takes the TestWindows object. The pointer is kept to read the count of
    // guest home pages shown.
    TestWindows* m_windows = nullptr;

    // QVERIFY only returns from this helper when it fails. The calling test is marked failed but
    // goes on running.
    void setRegistered(bool registered)
    {
        QVERIFY(TestServices::program().config()->userConfig()->setIsRegister(registered));
    }

    // The harness gives the chair to terminal 7, so terminal 7 must be in the meeting. The wait
    // lasts until the controller's own terminal has lost the master flag.
    void becomeGuest()
    {
        CallServerHarness::setChair(7);
        QTRY_VERIFY(!TestMeeting::control()->currentTerminalInfo().bMaster());
    }

    // This terminal was made the projector (a capture that cannot start may end it again).
    bool becameProjector() const
    {
        // The trailing space stops ids from running together: with own id 1, "projectorChanged 1
        // 0" counts but "projectorChanged 12 0" does not. Callers clear the recorder first, so an
        // earlier projection is not counted.
        return !m_services.recorder()
                    .events(QStringLiteral("projectorChanged %1 ").arg(ownId()))
                    .isEmpty();
    }

    void becomeHost()
    {
        // The counterpart of becomeGuest: it waits until the controller sees its own terminal as
        // master again.
        CallServerHarness::setChair(ownId());
        QTRY_VERIFY(TestMeeting::control()->currentTerminalInfo().bMaster());
    }

private slots:
    void initTestCase()
    {
        // Windows 1, 2 and 5 are built by TestWindows. Index 2 is the meeting window and index 5
        // is the settings dialog.
        auto windows = std::make_unique<TestWindows>(m_services, QList<int>{1, 2, 5});
        // The pointer is taken before std::move, because after the move the unique_ptr is empty.
        m_windows = windows.get();
        QVERIFY(m_services.start(std::move(windows)));
        // The order matters: the services must run and serve meetings before the harness is reset
        // and a meeting is opened. meeting() only finds a window once open() has succeeded.
        m_services.serveMeetings();
        TestMeeting::resetStandIns();
        QVERIFY(TestMeeting::open());
        QVERIFY(meeting());
    }

    void init()
    {
        // Each test starts with only the meeting window shown and exposed, no tip, an unregistered
        // user and full screen on projection turned off. Tests that change these settings
        // therefore do not leak into each other.
        TestMeeting::hideWindows();
        meeting()->show();
        QVERIFY(QTest::qWaitForWindowExposed(meeting()));
        VokShowTipWidget::hideTip();
        setRegistered(false);
        TestServices::program().config()->settingConfig()->setFullScreenOnMeeting(false);
    }

    void cleanup()
    {
        // Runs after every test, passed or failed, so that a prompt or warning left open cannot
        // change what the next test sees.
        closeWarnings();
        for (const char* name : {"leavePrompt", "requestPrompt", "projectPrompt", "cardPopup"})
            prompt(name)->hide();
    }

    void cleanupTestCase() { QVERIFY(TestMeeting::close()); }

    void windowSizeFollowsThePrimaryScreen_data()
    {
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<QSize>("size");
        // The step lies between 1079 and 1080. Below 1080 the size is 820x705; from 1080 up it is
        // 1000x839.
        QTest::newRow("768") << 768 << QSize(820, 705);
        QTest::newRow("1079") << 1079 << QSize(820, 705);
        QTest::newRow("1080") << 1080 << QSize(1000, 839);
        QTest::newRow("2160") << 2160 << QSize(1000, 839);
    }

    void windowSizeFollowsThePrimaryScreen()
    {
        QFETCH(int, screenHeight);
        // QTEST compares the computed size with the "size" column of the current row.
        QTEST(ProjectingWidget::windowSizeFor(screenHeight), "size");
    }

    void gridShowsTheMeetingsTerminals()
    {
        // Own id 1 lets slot index i be checked against terminal id i + 1 on the first page.
        QCOMPARE(ownId(), 1);
        for (int id = 2; id <= 8; ++id)
            QVERIFY(TestMeeting::addPeer(id, QStringLiteral("Peer%1").arg(id)));
        // Peers arrive asynchronously through the harness, so the count is polled until all eight
        // terminals are in.
        QTRY_COMPARE(part<QLabel>("totalLabel")->text(), QStringLiteral("参与人（8）"));
        // Eight terminals on seven tiles make two pages. The first page shows ids 1 to 7.
        QCOMPARE(grid()->pageCount(), 2);
        QCOMPARE(grid()->currentPage(), 0);
        for (int index = 0; index < 7; ++index)
            QCOMPARE(grid()->slotData(index, ParticipantsWidget::TerminalIdKey).toInt(), index + 1);
        // This terminal is named as the user is, not by the user's id.
        const QString ownName = TestMeeting::control()->accountInfo()->nickName();
        QVERIFY(!ownName.isEmpty());
        QCOMPARE(grid()->slotData(0, ParticipantsWidget::NickNameKey).toString(), ownName);
        // Clicking the picture layer of tile 0, this terminal, opens the card. Its master line
        // shows the user's own name followed by a fixed suffix.
        emit grid()->signal_participantClicked(0, ParticipantsWidget::UserImageLayer);
        QCOMPARE(prompt("cardPopup")->findChild<QLabel*>(QStringLiteral("masterNickName"))->text(),
                 ownName + QStringLiteral("(主持人)"));
        prompt("cardPopup")->hide();

        grid()->findChild<QToolButton*>(QStringLiteral("rightPage"))->click();
        // The second page starts again with this terminal in slot 0 and puts terminal 8 in slot 1.
        // Slots 2 to 6 hold id 0, meaning empty.
        QCOMPARE(grid()->currentPage(), 1);
        QCOMPARE(grid()->slotData(0, ParticipantsWidget::TerminalIdKey).toInt(), 1);
        QCOMPARE(grid()->slotData(1, ParticipantsWidget::TerminalIdKey).toInt(), 8);
        QCOMPARE(grid()->slotData(1, ParticipantsWidget::NickNameKey).toString(),
                 QStringLiteral("Peer8"));
        for (int index = 2; index < 7; ++index)
            QCOMPARE(grid()->slotData(index, ParticipantsWidget::TerminalIdKey).toInt(), 0);
        // Going back to the first page puts terminal 3 in the third tile, which the rename below
        // is checked against.
        grid()->findChild<QToolButton*>(QStringLiteral("leftPage"))->click();

        // A state change reaches the tile of its terminal.
        emit TestMeeting::control()->signal_terminalStateChanged(
            3, VokPaas::eTerminalState_NickName, QStringLiteral("Renamed"));
        QCOMPARE(grid()
                     ->findChild<ParticipantsWidget*>(QStringLiteral("itemThird"))
                     ->findChild<QLabel*>(QStringLiteral("NickNameLayer"))
                     ->toolTip(),
                 QStringLiteral("Renamed"));
    }

    void departuresAndScreenNameShow()
    {
        // Removing terminal 8 goes through the harness, so the grid sees it only after the
        // controller's list changes. Seven terminals then fit on one page.
        CallServerHarness::removeTerminal(8);
        QTRY_COMPARE(part<QLabel>("totalLabel")->text(), QStringLiteral("参与人（7）"));
        QCOMPARE(grid()->pageCount(), 1);

        DovAccountInfo account = *TestMeeting::control()->accountInfo();
        account.setJoinScreenName(QStringLiteral("Renamed screen"));
        TestMeeting::control()->setAccountInfo(account);
        // The label takes the screen name from the controller's account info, set just above. It
        // does not take the signal's argument.
        emit TestMeeting::control()->signal_updateScreenInformationSuccess(QStringLiteral("tk"));
        QCOMPARE(part<QLabel>("projectionScreenName")->text(), QStringLiteral("Renamed screen"));
    }

    void hostSpeakerAndProjectorShow()
    {
        // The first argument is the new master. When terminal 5 takes the chair, this terminal's
        // leave button gets the guest text and mute-all disappears. Swapping the arguments gives
        // the host text and mute-all back.
        emit TestMeeting::control()->signal_masterChanged(5, ownId());
        QCOMPARE(statusButton("leave")->text(), QStringLiteral("离开"));
        QVERIFY(statusButton("allMute")->isHidden());
        emit TestMeeting::control()->signal_masterChanged(ownId(), 5);
        QCOMPARE(statusButton("leave")->text(), QStringLiteral("结束"));
        QVERIFY(!statusButton("allMute")->isHidden());

        // The speaker label names the new speaker by nickname (Peer4). Passing 0 as the new
        // speaker clears it.
        emit TestMeeting::control()->signal_speakerChanged(4, 0);
        QCOMPARE(part<QLabel>("speaker")->text(), QStringLiteral("Peer4 is speaking..."));
        emit TestMeeting::control()->signal_speakerChanged(0, 4);
        QCOMPARE(part<QLabel>("speaker")->text(), QString());

        // Another terminal projects: the picture, or full screen when the setting says so.
        auto* fullScreen = part<QToolButton>("fullScreen");
        auto* picture = part<QWidget>("renderWidget");
        // When another terminal projects, the full-screen button and the picture are shown, but
        // the meeting window stays the only window shown. When this terminal is the projector, no
        // full-screen button is shown.
        emit TestMeeting::control()->signal_projectorChanged(4, 0);
        QVERIFY(!fullScreen->isHidden());
        QVERIFY(!picture->isHidden());
        QCOMPARE(TestMeeting::shownWindows(), QList<int>{2});
        emit TestMeeting::control()->signal_projectorChanged(0, 4);
        QVERIFY(fullScreen->isHidden());
        QVERIFY(picture->isHidden());
        emit TestMeeting::control()->signal_projectorChanged(ownId(), 0);
        QVERIFY(fullScreen->isHidden());

        // With the setting on, the same projection by terminal 4 replaces the meeting window with
        // window 3.
        TestServices::program().config()->settingConfig()->setFullScreenOnMeeting(true);
        emit TestMeeting::control()->signal_projectorChanged(4, 0);
        QCOMPARE(TestMeeting::shownWindows(), QList<int>{3});
    }

    void projectingStateNamesTheProjector()
    {
        // peerProjects makes terminal 7 the projector through the harness, so the line names
        // Peer7. The signal takes the new state first and the old state second.
        QVERIFY(TestMeeting::peerProjects(7));
        auto* line = part<QLabel>("projectionUserName");
        emit TestMeeting::control()->signal_projectingStateChanged(
            VokPaas::eProjectingState_Paused, VokPaas::eProjectingState_Projecting);
        QCOMPARE(line->text(), QStringLiteral("Peer7 is pause sharing"));
        // Each state also sets its own text colour through the line's style sheet. The test checks
        // that the colour changes along with the text.
        QVERIFY(line->styleSheet().contains(QStringLiteral("#ef812e")));
        emit TestMeeting::control()->signal_projectingStateChanged(
            VokPaas::eProjectingState_Projecting, VokPaas::eProjectingState_Paused);
        QCOMPARE(line->text(), QStringLiteral("Peer7 is sharing"));
        QVERIFY(line->styleSheet().contains(QStringLiteral("#6f7475")));
        // Once nobody projects, the line is emptied.
        QVERIFY(TestMeeting::nobodyProjects());
        QCOMPARE(line->text(), QString());
    }

    void meetingErrors_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("visible");
        // The windows column is the list of shown windows afterwards: {2} means the meeting stays,
        // {0} means window 0 took over. The two hidden rows expect no reaction at all: no warning,
        // no window and no tip.
        QTest::addColumn<QString>("warning"); // empty: none
        QTest::addColumn<QList<int>>("windows");
        QTest::addColumn<QString>("tip");
        const QList<int> stays{2};
        const QList<int> login{0};
        QTest::newRow("1 lost") << 1 << true << "" << login << "Paas server connect error";
        QTest::newRow("3") << 3 << true << "" << stays << "";
        QTest::newRow("4") << 4 << true << "Server Error" << stays << "";
        QTest::newRow("5") << 5 << true << "" << stays << "";
        QTest::newRow("6") << 6 << true << "Server Error" << stays << "";
        QTest::newRow("10") << 10 << true << "LeaveConference Error" << login << "";
        QTest::newRow("11") << 11 << true << "EndConference Error" << login << "";
        QTest::newRow("13") << 13 << true << "MeetingError ControlError" << stays << "";
        QTest::newRow("14") << 14 << true << "ModifyTerminalNameError" << stays << "";
        QTest::newRow("15") << 15 << true << "MuteTerminalError" << stays << "";
        QTest::newRow("16") << 16 << true << "TransferMasterError" << stays << "";
        QTest::newRow("17") << 17 << true << "DropTerminalError" << stays << "";
        QTest::newRow("18") << 18 << true << "Apply share Failed" << stays << "";
        QTest::newRow("19") << 19 << true << "" << stays << "";
        QTest::newRow("4, hidden") << 4 << false << "" << QList<int>{} << "";
        QTest::newRow("1, hidden") << 1 << false << "" << QList<int>{} << "";
    }

    void meetingErrors()
    {
        QFETCH(int, code);
        QFETCH(bool, visible);
        QFETCH(QString, warning);
        meeting()->setVisible(visible);
        // Both controls are disabled first, so the test can see which errors give them back. They
        // are enabled again at the end of the row.
        statusButton("selfMute")->setEnabled(false);
        grid()->setProjectEnabled(false);
        // Only code 1 on a visible window opens the guest home page, so the count must rise by
        // exactly one for that row alone.
        const int guestHomes = m_windows->guestHomes();

        emit TestMeeting::control()->signal_meetingError(VokPaas::eMeetingError(code));
        QCOMPARE(warnings(), warning.isEmpty() ? QStringList() : QStringList{warning});
        QTEST(TestMeeting::shownWindows(), "windows");
        QTEST(TestMeeting::shownTip(), "tip");
        // The expectations are derived from the row. Row "15" expects the mute button enabled; row
        // "4, hidden" expects it still disabled. The picture is expected enabled in the rows for
        // codes 18, 10 and 11.
        QCOMPARE(m_windows->guestHomes(), guestHomes + (code == 1 && visible ? 1 : 0));
        // A mute error gives the own microphone buttons back; a failed request to project
        // the project picture.
        QCOMPARE(statusButton("selfMute")->isEnabled(), code == 15 && visible);
        QCOMPARE(projectorPicture()->isEnabled(), code == 18 || code == 10 || code == 11);
        statusButton("selfMute")->setEnabled(true);
        grid()->setProjectEnabled(true);
    }

    void networkErrorKeepsTheMeetingOpen_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("tip");
        // Only code 2 on a visible window shows a tip. Code 8 shows nothing. In every row the
        // meeting window and the conference state stay as they were.
        QTest::newRow("network") << 2 << true << "Network error";
        QTest::newRow("network, hidden") << 2 << false << "";
        QTest::newRow("another request") << 8 << true << "";
    }

    void networkErrorKeepsTheMeetingOpen()
    {
        QFETCH(int, code);
        QFETCH(bool, visible);
        meeting()->setVisible(visible);
        emit TestMeeting::control()->signal_DovError(DovControl::eDovError(code));
        QTEST(TestMeeting::shownTip(), "tip");
        QCOMPARE(TestMeeting::shownWindows(), visible ? QList<int>{2} : QList<int>{});
        QCOMPARE(TestMeeting::control()->conferenceState(), DovControl::eConference_In);
    }

    void anotherTerminalAsksToProject()
    {
        // A long wait keeps the request timer from running out during the checks below. The value
        // 300 used later lets it run out within QTRY's wait.
        TestServices::program().config()->privacyConfig()->setValue(
            PrivacyConfig::eKey_WaitShareReplayTime, 60000);
        CallServerHarness::remoteShareRequest(5);
        QTRY_VERIFY(prompt("requestPrompt")->isVisible());
        QCOMPARE(prompt("requestPrompt")->infoPanel()->findChild<QLabel*>("applyNickName")->text(),
                 QStringLiteral("Peer5"));
        QCOMPARE(promptMessage("requestPrompt"), QStringLiteral("请求投影，是否同意"));
        QCOMPARE(promptButtons("requestPrompt"), (QStringList{"同意", "拒绝"}));
        QVERIFY(timer("requestTimer")->isActive());

        // A second request while the first is asked changes nothing.
        const int left = timer("requestTimer")->remainingTime();
        emit TestMeeting::control()->signal_applyShareRecieved(
            terminal(6, QStringLiteral("Peer6")));
        QCOMPARE(prompt("requestPrompt")->infoPanel()->findChild<QLabel*>("applyNickName")->text(),
                 QStringLiteral("Peer5"));
        QVERIFY(timer("requestTimer")->remainingTime() <= left);

        promptButton("requestPrompt", "accept")->click();
        QVERIFY(!prompt("requestPrompt")->isVisible());
        QVERIFY(!timer("requestTimer")->isActive());
        // The answer carries own id, applicant id and 1 for accepted, with a fixed reason text.
        // After acceptance the applicant becomes the projector. nobodyProjects ends the projection
        // again for the next case.
        QVERIFY(CallServerHarness::waitForRequest(Op::RspAssistVideoProxy));
        CallServerHarness::Request answer = lastRequest(Op::RspAssistVideoProxy);
        QCOMPARE(answer.ints, (std::vector<long long>{ownId(), 5, 1}));
        QCOMPARE(answer.texts.at(0), std::string("Accept Reason"));
        QTRY_COMPARE(TestMeeting::control()->projectorTerminalInfo().termId(), 5);
        QVERIFY(TestMeeting::nobodyProjects());

        // Nobody answers in time: refused, in this terminal's name.
        TestServices::program().config()->privacyConfig()->setValue(
            PrivacyConfig::eKey_WaitShareReplayTime, 300);
        CallServerHarness::remoteShareRequest(6);
        QTRY_VERIFY(prompt("requestPrompt")->isVisible());
        QTRY_VERIFY(!prompt("requestPrompt")->isVisible());
        // The count argument rises with each answer because the journal keeps the earlier ones.
        // This call waits for the second answer.
        QVERIFY(CallServerHarness::waitForRequest(Op::RspAssistVideoProxy, 2));
        answer = lastRequest(Op::RspAssistVideoProxy);
        // A timeout answers 0, with a reason made of this terminal's nickname directly followed by
        // a fixed English phrase, with no space between them.
        QCOMPARE(answer.ints, (std::vector<long long>{ownId(), 6, 0}));
        QCOMPARE(QString::fromStdString(answer.texts.at(0)),
                 TestMeeting::control()->currentTerminalInfo().nickName()
                     + "has not respond for long time");

        // Refused by the user.
        CallServerHarness::remoteShareRequest(6);
        QTRY_VERIFY(prompt("requestPrompt")->isVisible());
        // Closing the prompt counts as a refusal. The answer carries "Reject Share" and no
        // projector is set.
        emit prompt("requestPrompt")->signal_close();
        QVERIFY(!prompt("requestPrompt")->isVisible());
        QVERIFY(CallServerHarness::waitForRequest(Op::RspAssistVideoProxy, 3));
        QCOMPARE(lastRequest(Op::RspAssistVideoProxy).texts.at(0), std::string("Reject Share"));
        QCOMPARE(TestMeeting::control()->projectorTerminalInfo().termId(), 0);
    }

    void agreementReasonIsNeverTranslated_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::newRow("Chinese") << ":/translations/lumadock_zh.qm";
        QTest::newRow("English") << ":/translations/lumadock_en.qm";
    }

    // The applicant's terminal reads the reason of an agreement in its own words: it goes in
    // the same words whatever catalogue this terminal loaded when its window was made.
    void agreementReasonIsNeverTranslated()
    {
        QFETCH(QString, catalogue);
        // The catalogue is installed only while the widget is built, so every text the widget
        // translates at construction time comes from that catalogue.
        QTranslator translator;
        QVERIFY(translator.load(catalogue));
        QCoreApplication::installTranslator(&translator);
        ProjectingWidget translated(nullptr, TestServices::program());
        QCoreApplication::removeTranslator(&translator);
        // The test window is hidden so that the new widget, which lives only for this row, is the
        // one shown. Its prompt is found in the widget itself, not in meeting().
        meeting()->hide();
        translated.show();
        auto* asked = translated.findChild<DovInfoPopupWidget*>(QStringLiteral("requestPrompt"));
        // The journal already holds answers from earlier tests, so the wait below is for one more
        // than this count.
        const int answers = CallServerHarness::requestCount(Op::RspAssistVideoProxy);

        CallServerHarness::remoteShareRequest(5);
        QTRY_VERIFY(asked->isVisible());
        asked->buttonsBar()->findChild<QPushButton*>(QStringLiteral("accept"))->click();
        CallServerHarness::Request answer;
        QVERIFY(
            CallServerHarness::waitForRequest(Op::RspAssistVideoProxy, answers + 1, 5000, &answer));
        QCOMPARE(answer.texts.at(0), std::string("Accept Reason"));
        QTRY_COMPARE(TestMeeting::control()->projectorTerminalInfo().termId(), 5);
        QVERIFY(TestMeeting::nobodyProjects());
    }

    void askingToProjectAsTheHost()
    {
        // Pressing the picture opens the prompt and disables the picture until the prompt is
        // answered. Rejecting gives the picture back at once.
        QTest::mousePress(projectorPicture(), Qt::LeftButton);
        QVERIFY(prompt("projectPrompt")->isVisible());
        QVERIFY(!projectorPicture()->isEnabled());
        QCOMPARE(promptMessage("projectPrompt"),
                 QStringLiteral("确定要开始投影吗?\n开始投影后,其他人会同步看到您的电脑屏幕"));
        QCOMPARE(promptButtons("projectPrompt"), (QStringList{"确定", "取消"}));
        promptButton("projectPrompt", "reject")->click();
        QVERIFY(!prompt("projectPrompt")->isVisible());
        QVERIFY(projectorPicture()->isEnabled());

        // Granted at once: this terminal projects and the picture comes back for later.
        QTest::mousePress(projectorPicture(), Qt::LeftButton);
        // The recorder is cleared so becameProjector sees only the projection this click causes.
        m_services.recorder().clear();
        promptButton("projectPrompt", "accept")->click();
        QVERIFY(!projectorPicture()->isEnabled());
        // While the request is pending, the picture stays disabled and applyShareTimer runs. Both
        // end when this terminal becomes the projector.
        QVERIFY(timer("applyShareTimer")->isActive());
        QTRY_VERIFY(becameProjector());
        QVERIFY(projectorPicture()->isEnabled());
        QVERIFY(!timer("applyShareTimer")->isActive());
        // The projection is ended so later tests start with nobody projecting.
        QVERIFY(TestMeeting::nobodyProjects());
    }

    void askingToProjectAsAGuest()
    {
        // As a guest with terminal 7 projecting, this terminal's request goes to the projector.
        // The prompt text therefore differs from the host's.
        becomeGuest();
        QVERIFY(TestMeeting::peerProjects(7));

        // The projector never answers: the picture comes back with a notice.
        CallServerHarness::setChairDecision(CallServerHarness::ChairDecision::Hold);
        // A 300 ms interval lets the timer run out within QTRY's wait. When it does, the "failed"
        // tip replaces the waiting tip and the picture is enabled again.
        timer("applyShareTimer")->setInterval(300);
        QTest::mousePress(projectorPicture(), Qt::LeftButton);
        QCOMPARE(promptMessage("projectPrompt"),
                 QStringLiteral("确定要申请投影吗?\n开始投影后,其他人会同步看到您的电脑屏幕"));
        promptButton("projectPrompt", "accept")->click();
        QCOMPARE(TestMeeting::shownTip(), QStringLiteral("等待投影人同意中..."));
        QVERIFY(!projectorPicture()->isEnabled());
        QTRY_COMPARE(TestMeeting::shownTip(), QStringLiteral("ApplyShare failed"));
        QVERIFY(projectorPicture()->isEnabled());

        // Refused.
        CallServerHarness::setChairDecision(CallServerHarness::ChairDecision::Refuse);
        // The long interval is set back so that only the refusal can end this request. The timer
        // must be stopped when it does.
        timer("applyShareTimer")->setInterval(30000);
        QTest::mousePress(projectorPicture(), Qt::LeftButton);
        promptButton("projectPrompt", "accept")->click();
        QTRY_COMPARE(TestMeeting::shownTip(), QStringLiteral("ApplyShare has been reject"));
        QVERIFY(projectorPicture()->isEnabled());
        QVERIFY(!timer("applyShareTimer")->isActive());

        // Agreed: the share overlay takes over.
        CallServerHarness::setChairDecision(CallServerHarness::ChairDecision::Agree);
        QTest::mousePress(projectorPicture(), Qt::LeftButton);
        m_services.recorder().clear();
        promptButton("projectPrompt", "accept")->click();
        // After agreement the share overlay, window 3, is shown and this terminal becomes the
        // projector.
        QTRY_COMPARE(TestMeeting::shownWindows(), QList<int>{3});
        QTRY_VERIFY(becameProjector());
        QVERIFY(TestMeeting::nobodyProjects());
        // The chair is taken back, because later tests expect this terminal to be the host.
        becomeHost();
    }

    void theMeetingsEndStopsPromptsAndGoesHome_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<int>("home");
        // A registered user goes home to window 4. A guest goes to window 0.
        QTest::newRow("registered") << true << 4;
        QTest::newRow("guest") << false << 0;
    }

    void theMeetingsEndStopsPromptsAndGoesHome()
    {
        QFETCH(bool, registered);
        setRegistered(registered);
        // Every pending item is set up at once: a share request, the project prompt, the leave
        // prompt, a running apply timer, the waiting tip and an open card. The end of the meeting
        // must clear all of them together.
        emit TestMeeting::control()->signal_applyShareRecieved(
            terminal(6, QStringLiteral("Peer6")));
        QTest::mousePress(projectorPicture(), Qt::LeftButton);
        statusButton("leave")->click();
        timer("applyShareTimer")->start();
        VokShowTipWidget::showTip(QStringLiteral("等待投影人同意中..."),
                                  meeting()->geometry().center(), 30000, QString(), QPixmap());
        QVERIFY(!projectorPicture()->isEnabled());
        // The terminal list is sent again so the grid has tiles for the card click below, after
        // the earlier tests changed it.
        emit TestMeeting::control()->signal_terminalListChanged(
            TestMeeting::control()->meetingInfo().terminalMap());
        emit grid()->signal_participantClicked(1, ParticipantsWidget::UserImageLayer);
        auto* cardName = prompt("cardPopup")->findChild<QLabel*>(QStringLiteral("nickeName"));
        QVERIFY(!cardName->text().isEmpty());

        // Only the controller's signal is emitted; the controller does not leave. So the grid
        // empties (page count -1) and the home window shows, while the conference state stays In.
        emit TestMeeting::control()->signal_exitConferenceSuccessed();
        for (const char* name : {"leavePrompt", "requestPrompt", "projectPrompt", "cardPopup"})
            QVERIFY2(!prompt(name)->isVisible(), name);
        // Terminal ids come again in the next meeting: the card keeps nobody of this one.
        QVERIFY(cardName->text().isEmpty());
        QVERIFY(!timer("requestTimer")->isActive());
        QVERIFY(!timer("applyShareTimer")->isActive());
        QCOMPARE(TestMeeting::shownTip(), QString());
        QVERIFY(projectorPicture()->isEnabled());
        QCOMPARE(grid()->pageCount(), -1);
        QFETCH(int, home);
        QCOMPARE(TestMeeting::shownWindows(), QList<int>{home});
        QCOMPARE(TestMeeting::control()->conferenceState(), DovControl::eConference_In);
    }

    void joinedElsewhereGoesHome_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<int>("guestHomes");
        QTest::addColumn<QList<int>>("windows");
        // A registered user goes to window 4 with no guest page. A guest goes to window 0, and the
        // guest home count rises by one. Both see the same tip.
        QTest::newRow("registered") << true << 0 << QList<int>{4};
        QTest::newRow("guest") << false << 1 << QList<int>{0};
    }

    void joinedElsewhereGoesHome()
    {
        QFETCH(bool, registered);
        QFETCH(int, guestHomes);
        setRegistered(registered);
        const int before = m_windows->guestHomes();
        emit TestMeeting::control()->signal_joinOnOtherTerminal();
        QTEST(TestMeeting::shownWindows(), "windows");
        QCOMPARE(m_windows->guestHomes() - before, guestHomes);
        QCOMPARE(TestMeeting::shownTip(),
                 QStringLiteral("您的账号正在另一地点加入本投影室,您被迫离开"));
    }

    void participantCardOpensForPictureClicks_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("layer");
        QTest::addColumn<bool>("opens");
        // Only the picture and voice-level layers open the card. Clicks on the background or on
        // the microphone, and any click on an empty seat, leave it closed.
        QTest::newRow("picture") << 2 << int(ParticipantsWidget::UserImageLayer) << true;
        QTest::newRow("voice level") << 2 << int(ParticipantsWidget::VoiceLevelLayer) << true;
        QTest::newRow("background") << 2 << int(ParticipantsWidget::BackgroundLayer) << false;
        QTest::newRow("microphone") << 2 << int(ParticipantsWidget::MicStateLayer) << false;
        QTest::newRow("empty seat") << 6 << int(ParticipantsWidget::UserImageLayer) << false;
    }

    void participantCardOpensForPictureClicks()
    {
        QFETCH(int, index);
        QFETCH(int, layer);
        // The list is sent again to refill the tiles, then slot 6 is emptied, so the "empty seat"
        // row has a seat with no terminal.
        emit TestMeeting::control()->signal_terminalListChanged(
            TestMeeting::control()->meetingInfo().terminalMap());
        grid()->clearSlot(6);
        emit grid()->signal_participantClicked(index, ParticipantsWidget::FeatureLayer(layer));
        QTEST(prompt("cardPopup")->isVisible(), "opens");
        if (prompt("cardPopup")->isVisible())
            QCOMPARE(prompt("cardPopup")->findChild<QLabel*>(QStringLiteral("nickeName"))->text(),
                     grid()->slotData(index, ParticipantsWidget::NickNameKey).toString());
    }

    void ownMicrophoneButtonsWaitForTheAnswer()
    {
        QAbstractButton* mute = statusButton("selfMute");
        QAbstractButton* unmute = statusButton("selfUnMute");
        QVERIFY(!mute->isHidden());
        mute->click();
        // The clicked button stays disabled until the conference answers. Then the pair swaps,
        // with unmute shown, and both buttons are enabled again.
        QVERIFY(!mute->isEnabled());
        QVERIFY(CallServerHarness::waitForRequest(Op::ReqTerMute));
        QCOMPARE(lastRequest(Op::ReqTerMute).ints.at(1), ownId()); // own id, target id, value
        QTRY_VERIFY(!unmute->isHidden());
        QVERIFY(mute->isHidden());
        QVERIFY(mute->isEnabled() && unmute->isEnabled());

        unmute->click();
        QVERIFY(!unmute->isEnabled());
        QTRY_VERIFY(!mute->isHidden());
        QVERIFY(unmute->isEnabled());

        statusButton("allMute")->click();
        QVERIFY(CallServerHarness::waitForRequest(Op::ReqMuteAll));
        // The last int of the mute-all request is 1 when muting. The answer swaps mute-all for
        // unmute-all, and unmute-all swaps it back.
        QCOMPARE(lastRequest(Op::ReqMuteAll).ints.back(), 1);
        QTRY_VERIFY(!statusButton("allUnMute")->isHidden());
        statusButton("allUnMute")->click();
        QTRY_VERIFY(!statusButton("allMute")->isHidden());
    }

    void settingsDialogDisablesTheControls()
    {
        auto* settings = qobject_cast<settingManager*>(TestMeeting::window(5));
        QVERIFY(settings);
        auto* tabs = settings->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        // The dialog is put on the screen tab and made editable first, so the test sees that
        // opening it from the meeting moves it to audio and locks both modify buttons.
        settings->setModifyDisabled(false);
        settings->setCurrentTab(settingManager::eTab_Screen);
        statusButton("setting")->click();
        QVERIFY(settings->isVisible());
        // Profile and screen stay as they are during a meeting; the dialog opens on audio.
        QCOMPARE(tabs->currentIndex(), int(settingManager::eTab_Audio));
        const QList<QPushButton*> modify = settings->findChildren<QPushButton*>(
            QStringLiteral("pushButton_modify"));
        QCOMPARE(modify.size(), 2);
        for (QPushButton* button : modify)
            QVERIFY(!button->isEnabled());
        // While the dialog is open, the top bar and the status bar are disabled. A full-screen
        // click emits nothing and pressing the picture opens no prompt.
        QVERIFY(!part<QWidget>("topBar")->isEnabled());
        QVERIFY(!part<QWidget>("ProjectingStatusBar")->isEnabled());
        QSignalSpy fullScreen(part<ProjectScreenWidget>("ProjectScreenWidget"),
                              &ProjectScreenWidget::signal_fullScreen);
        part<QToolButton>("fullScreen")->click();
        QCOMPARE(fullScreen.count(), 0);
        QTest::mousePress(projectorPicture(), Qt::LeftButton);
        QVERIFY(!prompt("projectPrompt")->isVisible());

        // Hiding the dialog enables the bars again. One click then emits signal_fullScreen once
        // and shows window 3.
        settings->hide();
        QVERIFY(part<QWidget>("topBar")->isEnabled());
        QVERIFY(part<QWidget>("ProjectingStatusBar")->isEnabled());
        part<QToolButton>("fullScreen")->click();
        QCOMPARE(fullScreen.count(), 1);
        QCOMPARE(TestMeeting::shownWindows(), QList<int>{3});
    }

    void invitationGoesToTheClipboard()
    {
        // The clipboard is emptied first, so non-empty text afterwards shows the window wrote the
        // invitation there.
        QGuiApplication::clipboard()->clear();
        emit grid()->signal_inviteClick();
        QVERIFY(!QGuiApplication::clipboard()->text().isEmpty());
        QCOMPARE(TestMeeting::shownTip(), QStringLiteral("邀请信息已经复制到粘贴板"));
    }

    // The controller refuses to leave (the meeting is no longer open): the user is told, as
    // the share overlay tells it.
    void refusedLeaveIsWarned_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("end") << "accept";
        QTest::newRow("step away") << "stop";
    }

    void refusedLeaveIsWarned()
    {
        QFETCH(QString, button);
        QVERIFY(TestMeeting::open());
        becomeHost();
        statusButton("leave")->click();
        // With the state forced to Leaving, the controller refuses both end and leave. The window
        // must warn, show no tip and keep the meeting window.
        TestMeeting::control()->updateConferenceState(DovControl::eConference_Leaving);
        // The guard sets the state back to In even when a check fails and returns early, so later
        // tests find the meeting open.
        auto backIn = qScopeGuard(
            [] { TestMeeting::control()->updateConferenceState(DovControl::eConference_In); });
        promptButton("leavePrompt", button.toLatin1().constData())->click();
        QVERIFY(!prompt("leavePrompt")->isVisible());
        QCOMPARE(warnings(), QStringList{"Conference current state is not In"});
        QCOMPARE(TestMeeting::shownTip(), QString());
        QCOMPARE(TestMeeting::shownWindows(), QList<int>{2});
    }

    // The conference is lost: the window says so while it still shows the meeting, then
    // takes the user home (the guest home page for a user without an account); the meeting
    // is over after that.
    void lostConferenceIsToldBeforeTheMeetingEnds_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<int>("guestHomes");
        QTest::addColumn<QList<int>>("windows");
        QTest::newRow("registered") << true << 0 << QList<int>{4};
        QTest::newRow("guest") << false << 1 << QList<int>{0};
    }

    void lostConferenceIsToldBeforeTheMeetingEnds()
    {
        QFETCH(bool, registered);
        QFETCH(int, guestHomes);
        QVERIFY(TestMeeting::open());
        setRegistered(registered);
        const int before = m_windows->guestHomes();
        m_services.recorder().clear();
        // The controller's own handler runs here, unlike the signal emitted in meetingErrors, so
        // the conference is really left. Reaching Idle can take up to 20 s.
        TestMeeting::control()->onMeetingError(VokPaas::eMeetingError_StackConnectError);
        QCOMPARE(TestMeeting::shownTip(), QStringLiteral("Paas server connect error"));
        QTEST(TestMeeting::shownWindows(), "windows");
        QCOMPARE(m_windows->guestHomes() - before, guestHomes);
        QTRY_COMPARE_WITH_TIMEOUT(TestMeeting::control()->conferenceState(),
                                  DovControl::eConference_Idle, 20000);
        QVERIFY(m_services.recorder().waitFor(QStringLiteral("exitConferenceSuccessed")));
        const QStringList events = m_services.recorder().events();
        // In the recorded order, the error must come before the exit succeeded. The user is told
        // while the meeting window still belongs to a meeting.
        const int told = events.indexOf(QStringLiteral("meetingError 1"));
        QVERIFY(told >= 0);
        QVERIFY(told < events.indexOf(QStringLiteral("exitConferenceSuccessed")));
        // The home window shown at once must still be the one shown after the exit.
        QTEST(TestMeeting::shownWindows(), "windows");
        // Waiting for the harness to settle keeps its late work out of the next test.
        QVERIFY(CallServerHarness::waitIdle());
    }

    // Last: every row ends or leaves a meeting and opens a new one.
    void leaving_data()
    {
        QTest::addColumn<bool>("host");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("sign"); // while the meeting is being left
        // The buttons column lists the shown prompt buttons in accept, stop, reject order. The
        // host prompt has three buttons, the guest prompt two. state is the controller state right
        // after the click.
        QTest::newRow("host ends")
            << true << "accept" << QStringList{"结束投影", "暂时离开", "取消"}
            << int(DovControl::eConference_Ending) << "正在结束投影...";
        QTest::newRow("host leaves for a while")
            << true << "stop" << QStringList{"结束投影", "暂时离开", "取消"}
            << int(DovControl::eConference_Leaving) << "正在离开投影室...";
        QTest::newRow("host stays")
            << true << "reject" << QStringList{"结束投影", "暂时离开", "取消"}
            << int(DovControl::eConference_In) << "";
        QTest::newRow("guest leaves")
            << false << "accept" << QStringList{"离开", "取消"}
            << int(DovControl::eConference_Leaving) << "正在离开投影室...";
        QTest::newRow("guest closes the prompt") << false << "close" << QStringList{"离开", "取消"}
                                                 << int(DovControl::eConference_In) << "";
    }

    void leaving()
    {
        QFETCH(bool, host);
        QFETCH(QString, button);
        QFETCH(int, state);
        // Each row closes the meeting, resets the harness and opens a fresh meeting, so rows do
        // not depend on one another.
        QVERIFY(TestMeeting::close());
        CallServerHarness::reset();
        QVERIFY(TestMeeting::open());
        // A guest row needs terminal 7 in the meeting, since becomeGuest gives the chair to 7.
        if (!host) {
            QVERIFY(TestMeeting::addPeer(7, QStringLiteral("Peer7")));
            becomeGuest();
        }

        statusButton("leave")->click();
        QVERIFY(prompt("leavePrompt")->isVisible());
        QTEST(promptButtons("leavePrompt"), "buttons");
        if (!host)
            QCOMPARE(promptMessage("leavePrompt"), QStringLiteral("确定要离开该投影室吗"));
        // "close" is not a button name. It stands for closing the prompt through its signal, and
        // is handled like rejecting.
        if (button == QLatin1String("close"))
            emit prompt("leavePrompt")->signal_close();
        else
            promptButton("leavePrompt", button.toLatin1().constData())->click();
        QVERIFY(!prompt("leavePrompt")->isVisible());
        QCOMPARE(int(TestMeeting::control()->conferenceState()), state);
        QTEST(TestMeeting::shownTip(), "sign");
        QVERIFY(warnings().isEmpty());
        // Rows that stay in the meeting are finished here. The rest wait for Idle below.
        if (state == DovControl::eConference_In)
            return;
        QTRY_COMPARE_WITH_TIMEOUT(TestMeeting::control()->conferenceState(),
                                  DovControl::eConference_Idle, 20000);
        // init left the user unregistered, so window 0 is the home shown once the meeting has
        // ended. By then the leaving tip is gone.
        QCOMPARE(TestMeeting::shownWindows(), QList<int>{0});
        QCOMPARE(TestMeeting::shownTip(), QString());
    }
};

QTEST_MAIN(tst_ProjectingWidget)
#include "tst_ProjectingWidget.moc"
