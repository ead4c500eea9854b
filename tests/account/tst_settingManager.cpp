/*
 * Drives the settings dialog with Qt Test against TestServices. init() builds and shows a fresh
 * dialog for each test function, with a known account and a canned reply for feedback posts.
 * cleanup() destroys that dialog and deletes the feedback draft file. Tests reach the dialog's
 * parts by object name and act through real mouse and key events on the tab bar. They check tab
 * labels and painting, page refreshes on show, the question about an unsent feedback draft, the
 * window manager's requests and notices, and that audio tests stop on hide.
 */
#include "TestServices.h"
#include "TestWindows.h"

#include "profile/DovFeedBack.h"
#include "settings/CWestTabBar.h"
#include "settings/CWestTabWdg.h"
#include "settings/settingManager.h"

#include "prompt/DovInfoPanel.h"
#include "prompt/DovInfoPopupWidget.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "config/ConfigManage.h"
#include "config/UserConfig.h"
#include "controller/DovControl.h"

#include "MedaloHarness.h"
#include "VokLineEditIcon.h"

#include "VokReadQssFile.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

namespace {

// The controller shared by every test function. Tests set the account on it and build the feedback
// draft file's path from it.
DovControl* control()
{
    return TestServices::program().control();
}

// Counts how often a widget is shown.
class ShowCounter : public QObject
{
public:
    // The filter is installed at construction, so only Show events that happen after this point
    // are counted.
    explicit ShowCounter(QWidget* widget) { widget->installEventFilter(this); }
    int shows = 0;

protected:
    // Counts every Show event, including each re-show after a hide. It returns false so the widget
    // still receives the event and behaves as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

} // namespace

// The settings dialog: its tabs, what showing and hiding do to the pages, the question
// about feedback not sent, and the audio tests that stop whenever it hides.
class tst_settingManager : public QObject
{
    Q_OBJECT

private:
    // Started once in initTestCase and shared by all test functions. Its server records requests
    // and serves the canned replies set with reply().
    TestServices m_services;
    // Replaced in init() and destroyed in cleanup(), so no dialog state carries from one test
    // function to the next.
    std::unique_ptr<settingManager> m_dialog;

    // Found by object name on each call, so the tests depend on the dialog keeping that name.
    CWestTabWdg* tabs() const
    {
        return m_dialog->findChild<CWestTabWdg*>(QStringLiteral("tabWidget"));
    }
    CWestTabBar* bar() const { return tabs()->westTabBar(); }
    QTextEdit* feedback() const
    {
        return m_dialog->findChild<QTextEdit*>(QStringLiteral("textEdit_content"));
    }
    // Sends a real mouse click to the centre of the tab, so the bar's own click handling runs. For
    // example, a 160×40 tab at (0,80) is clicked at (79,99).
    void clickTab(int index) const
    {
        QTest::mouseClick(bar(), Qt::LeftButton, Qt::NoModifier, bar()->tabRect(index).center());
    }
    // Gives the popup's "info" text while the popup is visible, and an empty string otherwise.
    // Comparing with QString() therefore means no question is open.
    QString question() const
    {
        DovInfoPopupWidget* popup = m_dialog->leaveQuestion();
        return popup->isVisible() ? popup->findChild<QLabel*>(QStringLiteral("info"))->text()
                                  : QString();
    }

private slots:
    void initTestCase()
    {
        // The dialog as the program shows it, with the program's style sheet.
        qApp->setStyleSheet(VokReadQssFile().readAllQssFile(QStringLiteral(":/qss/lumadock/")));
        // A failed start stops the whole run, since every test function needs the services.
        QVERIFY(m_services.start(std::make_unique<TestWindows>(m_services, QList<int>{4})));
        m_services.serveMeetings();
    }

    void init()
    {
        DovAccountInfo account;
        account.setToken(QStringLiteral("tk-settings"));
        account.setPhone(QStringLiteral("13800000001"));
        account.setNickName(QStringLiteral("张三"));
        // The account is set before the dialog is built, so its pages start from this phone and
        // token.
        control()->setAccountInfo(account);
        // Clearing here makes formsTo() count only the requests made by the current test function.
        m_services.server.clearRequests();
        // Canned success reply, so a feedback sent from the question gets an answer.
        m_services.reply("user", "feedback", R"({"respCode":"200","token":"tk-2"})");
        m_dialog = std::make_unique<settingManager>(nullptr, m_services.services());
        m_dialog->show();
        // Waits until the window is exposed so mouse clicks and grabs reach a mapped window.
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    }

    void cleanup()
    {
        m_dialog.reset();
        // Deletes the saved draft so the next test's dialog does not load text left by this one.
        QFile::remove(DovFeedBack::feedbackFile(control()));
    }

    void dialogShowsItsTabs_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("title");
        // An empty catalogue installs no translator, so the source texts are expected.
        QTest::newRow("source texts")
            << "" << QStringList{"audio setting",  "common setting", "myprofile",
                                 "screen setting", "about",          "FeedBack"}
            << "settingManager";
        QTest::newRow("Chinese catalogue")
            << ":/translations/lumadock_zh.qm"
            << QStringList{"音频", "常规", "我的资料", "投影幕设置", "关于软件", "使用反馈"}
            << "设置";
    }

    void dialogShowsItsTabs()
    {
        QFETCH(QString, catalogue);
        QFETCH(QStringList, labels);
        QFETCH(QString, title);
        QTranslator translator;
        if (!catalogue.isEmpty()) {
            QVERIFY(translator.load(catalogue));
            // The translator is removed right after construction. The row therefore passes only if
            // labels and title are fixed when the dialog is built.
            QCoreApplication::installTranslator(&translator);
        }
        settingManager dialog(nullptr, m_services.services());
        QCoreApplication::removeTranslator(&translator);

        CWestTabWdg* tabs = dialog.findChild<CWestTabWdg*>(QStringLiteral("tabWidget"));
        QStringList shown;
        for (int i = 0; i < tabs->count(); ++i)
            shown << tabs->westTabBar()->tabLabel(i);
        QCOMPARE(shown, labels);
        QCOMPARE(dialog.windowTitle(), title);
        QCOMPARE(tabs->widget(0)->objectName(), QStringLiteral("AudioSetting"));
        QCOMPARE(tabs->widget(5)->objectName(), QStringLiteral("DovFeedBack"));
        // Expects the exact size 732×518.
        QCOMPARE(dialog.size(), QSize(720 + 12, 480 + 38));
        QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    }

    // The first tab is painted current: white, its hover icon and a blue label.
    void currentTabIsPainted()
    {
        // The tab size comes from the program's style sheet, which initTestCase installed.
        QCOMPARE(bar()->tabRect(0).size(), QSize(160, 40));
        // Setting the tab must move both the tab widget's current index and the index the bar
        // paints.
        m_dialog->setCurrentTab(3);
        QCOMPARE(tabs()->currentIndex(), 3);
        QCOMPARE(bar()->paintedIndex(), 3);
        const QImage image = bar()->grab().toImage();
        const QRect tab = bar()->tabRect(3);
        // A pixel just inside the tab's corner must be exactly white.
        QCOMPARE(image.pixelColor(tab.topLeft() + QPoint(3, 3)), QColor(Qt::white));
        bool blue = false;
        // Searches the area right of and below the offset for a pixel of exactly (40,180,215). The
        // !blue conditions stop both loops at the first match.
        for (int x = tab.left() + 52; x < tab.right() && !blue; ++x) {
            for (int y = tab.top() + 16; y < tab.bottom() && !blue; ++y)
                blue = image.pixelColor(x, y) == QColor(40, 180, 215);
        }
        QVERIFY(blue);
    }

    void showingRefreshesThePages()
    {
        // State is changed while the dialog is hidden, so the next show must pick it up.
        m_dialog->hide();
        TestServices::program().config()->userConfig()->setScreenName(
            QStringLiteral("投影幕77777"));
        DovAccountInfo account = *control()->accountInfo();
        account.setPhone(QStringLiteral("13900000009"));
        control()->setAccountInfo(account);
        emit control()->signal_DovTimeout(RestfulConfig::eFunc_Dov_Feedback);
        // The spies are made after the hide, so they count only the show and hide that follow.
        QSignalSpy shown(m_dialog.get(), &settingManager::signal_settingShow);
        QSignalSpy hidden(m_dialog.get(), &settingManager::signal_settingHide);

        m_dialog->show();
        // Only one signal_settingShow is allowed per show.
        QCOMPARE(shown.count(), 1);
        QCOMPARE(m_dialog->findChild<QLabel*>(QStringLiteral("label_phone"))->text(),
                 QStringLiteral("13900000009"));
        QCOMPARE(
            m_dialog->findChild<VokLineEditIcon*>(QStringLiteral("lineEdit_screenname"))->text(),
            QStringLiteral("投影幕77777"));
        // The timeout signal emitted while the dialog was hidden must leave no message once it is
        // shown.
        QCOMPARE(m_dialog->findChild<QLabel*>(QStringLiteral("label_msg"))->text(), QString());
        m_dialog->hide();
        QCOMPARE(hidden.count(), 1);
    }

    void feedbackQuestion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("clicks"); // -1: the Up key on the bar
        QTest::addColumn<int>("asked");
        // "asked" is how often the question shows. Leaving the feedback tab by a click with real
        // text asks once, and clicking the feedback tab again while on it adds nothing. Blank-only
        // text, never visiting that tab, and leaving by the Up key ask nothing.
        QTest::newRow("feedback, then another tab") << "想法" << QList<int>{5, 1} << 1;
        QTest::newRow("feedback twice, then another") << "想法" << QList<int>{5, 5, 1} << 1;
        QTest::newRow("blanks only") << "  \n " << QList<int>{5, 1} << 0;
        QTest::newRow("never on the feedback tab") << "想法" << QList<int>{1, 2} << 0;
        QTest::newRow("left by a key") << "想法" << QList<int>{5, -1} << 0;
    }

    void feedbackQuestion()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, clicks);
        QFETCH(int, asked);
        feedback()->setPlainText(text);
        // The counter is made before the clicks, so it counts only the shows this row causes.
        ShowCounter counter(m_dialog->leaveQuestion());
        for (int click : clicks) {
            if (click < 0) {
                // The bar needs focus for the key event to reach it.
                bar()->setFocus();
                QTest::keyClick(bar(), Qt::Key_Up);
            } else {
                clickTab(click);
            }
        }
        QCOMPARE(counter.shows, asked);
        QCOMPARE(question(), asked ? QStringLiteral("您输入了反馈信息,是否提交?") : QString());
        if (asked) {
            const QRect area = m_dialog->geometry();
            const DovInfoPopupWidget* popup = m_dialog->leaveQuestion();
            // The popup must be centred on the dialog, using integer halves. For example, left
            // 100, right 831, top 50, bottom 567 gives centre (465,308), and a 300×150 popup goes
            // to (315,233).
            QCOMPARE(popup->pos(), QPoint((area.left() + area.right()) / 2 - popup->width() / 2,
                                          (area.top() + area.bottom()) / 2 - popup->height() / 2));
            // Panel type 4, a one-line message: of the panel's parts only the message shows.
            const DovInfoPanel* panel = popup->infoPanel();
            QStringList shown;
            for (const QWidget* part :
                 panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (part->isVisibleTo(panel))
                    shown << part->objectName();
            }
            QCOMPARE(shown, QStringList{"info"});
        }
    }

    void profileTipClearedOnlyByAClick()
    {
        auto* profileTip = tabs()->widget(2)->findChild<QLabel*>(QStringLiteral("label"));
        profileTip->setText(QStringLiteral("old message"));
        bar()->setFocus();
        // Two Down keys from the first tab reach tab 2. A keyboard change must keep the tip, and
        // only clicking away and back clears it.
        QTest::keyClick(bar(), Qt::Key_Down);
        QTest::keyClick(bar(), Qt::Key_Down);
        QCOMPARE(tabs()->currentIndex(), 2);
        QCOMPARE(profileTip->text(), QStringLiteral("old message"));
        clickTab(1);
        clickTab(2);
        QCOMPARE(profileTip->text(), QString());
    }

    void closing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("answer"); // accept, reject, or none
        QTest::newRow("no text") << ""
                                 << "none";
        QTest::newRow("text sent") << "想法"
                                   << "accept";
        QTest::newRow("text thrown away") << "想法"
                                          << "reject";
    }

    void closing()
    {
        QFETCH(QString, text);
        QFETCH(QString, answer);
        feedback()->setPlainText(text);
        // The spy is made before the click so it sees the close signal.
        QSignalSpy closed(m_dialog.get(), &settingManager::signal_settingManagerClose);
        m_dialog->findChild<QToolButton*>(QStringLiteral("toolBtnClose"))->click();

        QCOMPARE(closed.count(), 1);
        QVERIFY(!m_dialog->isVisible());
        QFile saved(DovFeedBack::feedbackFile(control()));
        // The file holds exactly the typed text in every row, including the empty one. Closing
        // therefore writes the draft before any answer is given.
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(saved.readAll()), text);
        QCOMPARE(question(),
                 text.isEmpty() ? QString() : QStringLiteral("您输入了反馈信息,是否提交?"));
        // The no-text row ends here, since no question was shown.
        if (answer == "none")
            return;
        // The button is found by an object name equal to the row's answer.
        m_dialog->leaveQuestion()
            ->findChild<QPushButton*>(QLatin1String(answer == "accept" ? "accept" : "reject"))
            ->click();
        QCOMPARE(question(), QString());
        if (answer == "accept") {
            // Sending is awaited with QTRY. Exactly one form must go out, and the value of its
            // second field must be the draft.
            QTRY_COMPARE(m_services.formsTo("user", "feedback").size(), 1);
            QCOMPARE(m_services.formsTo("user", "feedback").value(0).value(1).second, text);
            QTRY_COMPARE(feedback()->toPlainText(), QString());
        } else {
            // Throwing the draft away clears the editor at once, without waiting.
            QCOMPARE(feedback()->toPlainText(), QString());
        }
    }

    // A draft sent or thrown away from the question at the close is gone from its file at
    // once: a program that ends before the dialog closes again does not ask about it at its
    // next start.
    void answeredDraftDoesNotComeBackAtTheNextStart_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("sent") << "accept";
        QTest::newRow("thrown away") << "reject";
    }

    void answeredDraftDoesNotComeBackAtTheNextStart()
    {
        QFETCH(QString, answer);
        feedback()->setPlainText(QStringLiteral("上次的想法"));
        m_dialog->findChild<QToolButton*>(QStringLiteral("toolBtnClose"))->click();
        m_dialog->leaveQuestion()->findChild<QPushButton*>(answer)->click();
        // The answer must clear the editor before the file is checked.
        QTRY_COMPARE(feedback()->toPlainText(), QString());

        QFile saved(DovFeedBack::feedbackFile(control()));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The draft file must already be empty, without the dialog being closed again.
        QCOMPARE(QString::fromUtf8(saved.readAll()), QString());
        // The first dialog is destroyed before the next is built, so the new one can only learn of
        // a draft from the file.
        m_dialog.reset();
        settingManager nextStart(nullptr, m_services.services());
        nextStart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&nextStart));
        QCOMPARE(nextStart.findChild<QTextEdit*>(QStringLiteral("textEdit_content"))->toPlainText(),
                 QString());
        nextStart.findChild<QToolButton*>(QStringLiteral("toolBtnClose"))->click();
        // With no draft loaded, closing must not ask the question.
        QVERIFY(!nextStart.leaveQuestion()->isVisible());
    }

    void audioTestsStopWhenTheDialogHides_data()
    {
        QTest::addColumn<bool>("closeButton");
        QTest::newRow("closed by its button") << true;
        QTest::newRow("hidden by another window") << false;
    }

    void audioTestsStopWhenTheDialogHides()
    {
        QFETCH(bool, closeButton);
        QWidget* audio = tabs()->widget(0);
        auto* speakerButton = audio->findChild<QPushButton*>(
            QStringLiteral("btnCheckAutdioOutput"));
        auto* micButton = audio->findChild<QPushButton*>(QStringLiteral("btnCheckMic"));
        speakerButton->click();
        micButton->click();
        // QTRY waits because the audio tests may start asynchronously.
        QTRY_VERIFY(MedaloHarness::state().speakerTest && MedaloHarness::state().micTest);

        if (closeButton)
            m_dialog->findChild<QToolButton*>(QStringLiteral("toolBtnClose"))->click();
        else
            m_dialog->hide();
        // Read straight after the hide with no waiting, so both tests must stop during the hide or
        // close itself.
        const MedaloHarness::State media = MedaloHarness::state();
        QVERIFY(!media.speakerTest);
        QVERIFY(!media.micTest);
        QCOMPARE(speakerButton->text(), QStringLiteral("check audio"));
        QCOMPARE(micButton->text(), QStringLiteral("check Mic"));
    }

    // The windows that open the dialog know it only through the window manager: a request
    // turns it to a tab, its tabs usable and its modify buttons as asked, and the manager
    // tells when it shows, hides and is closed by the user. A dialog hears only its own
    // manager.
    void windowManagerCarriesRequestsAndNotices()
    {
        // A window manager of its own, so requests here reach only the dialog built with it.
        DovWindowsManage windows;
        settingManager dialog(nullptr,
                              DovServices(m_services.control(), &windows, m_services.config()));
        auto* dialogTabs = dialog.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        const QList<QPushButton*> modify = dialog.findChildren<QPushButton*>(
            QStringLiteral("pushButton_modify"));
        QCOMPARE(modify.size(), 2);
        // m_dialog is moved to About so the test can later show it ignored this manager's
        // requests.
        m_dialog->setCurrentTab(settingManager::eTab_About);
        // Tabs are disabled first to prove the request enables them again.
        dialogTabs->setEnabled(false);

        // Passing true must disable both modify buttons, and false enables them again.
        windows.requestSettingsPage(settingManager::eTab_Screen, true);
        QCOMPARE(dialogTabs->currentIndex(), int(settingManager::eTab_Screen));
        QVERIFY(dialogTabs->isEnabled());
        for (QPushButton* button : modify)
            QVERIFY(!button->isEnabled());
        windows.requestSettingsPage(settingManager::eTab_Audio, false);
        QCOMPARE(dialogTabs->currentIndex(), int(settingManager::eTab_Audio));
        for (QPushButton* button : modify)
            QVERIFY(button->isEnabled());
        // The dialog built in init() uses another manager, so it must still be on About.
        QCOMPARE(tabs()->currentIndex(), int(settingManager::eTab_About));

        QSignalSpy shown(&windows, &DovWindowsManage::signal_settingsShown);
        QSignalSpy hidden(&windows, &DovWindowsManage::signal_settingsHidden);
        QSignalSpy closed(&windows, &DovWindowsManage::signal_settingsClosed);
        dialog.show();
        QCOMPARE(shown.count(), 1);
        dialog.hide();
        QCOMPARE(hidden.count(), 1);
        QCOMPARE(closed.count(), 0);
        dialog.show();
        // The close button must emit the closed notice and also hide the dialog, so hidden reaches
        // 2.
        dialog.findChild<QToolButton*>(QStringLiteral("toolBtnClose"))->click();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(hidden.count(), 2);
    }

    void openersSetThePages()
    {
        // Both modify buttons follow setModifyDisabled.
        m_dialog->setModifyDisabled(true);
        const QList<QPushButton*> modify = m_dialog->findChildren<QPushButton*>(
            QStringLiteral("pushButton_modify"));
        QCOMPARE(modify.size(), 2);
        for (QPushButton* button : modify)
            QVERIFY(!button->isEnabled());
        m_dialog->setModifyDisabled(false);
        for (QPushButton* button : modify)
            QVERIFY(button->isEnabled());
        tabs()->setEnabled(false);
        // enableTabs must re-enable a tab widget that was disabled from outside.
        m_dialog->enableTabs();
        QVERIFY(tabs()->isEnabled());
    }
};

QTEST_MAIN(tst_settingManager)
#include "tst_settingManager.moc"
