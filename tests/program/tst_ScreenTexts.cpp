#include "DovStartup.h"

#include "TestMeeting.h"
#include "TestServices.h"
#include "TestWindows.h"
#include "ScreenTextCheck.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "config/ConfigManage.h"
#include "config/RestfulConfig.h"
#include "config/UserConfig.h"
#include "controller/DovControl.h"
#include "controller/DovRequestTable.h"
#include "home/DovPersonHome.h"
#include "home/logoutPanel.h"
#include "login/LoginMainWindow.h"
#include "login/RegisterWidget.h"
#include "look/LookScreenWidget.h"
#include "profile/DovFeedBack.h"
#include "projecting/ProjectingWidget.h"
#include "prompt/DovErrorText.h"
#include "settings/settingManager.h"
#include "share/MeetingShareWindow.h"
#include "share/MeetingShareWlg.h"

#include "CallServerHarness.h"
#include "VokShowTipWidget.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

#include <functional>

namespace {

constexpr int kPeer = 7;
const QString kPeerName = QStringLiteral("李四");
const QString kPhone = QStringLiteral("13800000000");

const QLocale kChinese(QLocale::Chinese, QLocale::China);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// The language of the catalogue the windows were made under.
ScreenTextCheck::Language shownLanguage = ScreenTextCheck::Chinese;

using TestMeeting::control;
using TestMeeting::ownId;

DovWindowsManage* windows()
{
    return TestServices::program().windows();
}

template <class Window> Window* window(int type)
{
    return qobject_cast<Window*>(TestServices::program().windows()->window(type));
}

// Every window, prompt, tip and menu out of sight.
void hideEverything()
{
    VokShowTipWidget::hideTip();
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (shown->isVisible())
            shown->hide();
    }
}

// What the shown windows read once their layouts have placed every widget.
QStringList faultsAfter(const QString& what,
                        ScreenTextCheck::Monitor monitor = ScreenTextCheck::ReadTheMonitor)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList faults;
    for (const QString& fault : ScreenTextCheck::faultsOnScreen(shownLanguage, monitor))
        faults << what + QStringLiteral(": ") + fault;
    return faults;
}

// Every page of every stack of a shown window, one after the other; the stacks are left
// on the pages they showed.
QStringList pageFaults(QWidget* shown)
{
    QStringList faults;
    for (QStackedWidget* stack : shown->findChildren<QStackedWidget*>()) {
        if (!stack->isVisible())
            continue;
        const int before = stack->currentIndex();
        for (int page = 0; page < stack->count(); ++page) {
            stack->setCurrentIndex(page);
            faults << faultsAfter(QStringLiteral("%1 page %2").arg(stack->objectName()).arg(page));
        }
        stack->setCurrentIndex(before);
    }
    return faults;
}

// The context menus of the shown line edits and text boxes.
QStringList contextMenuFaults()
{
    QStringList faults;
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (!shown->isVisible())
            continue;
        QList<QMenu*> menus;
        for (QLineEdit* edit : shown->findChildren<QLineEdit*>()) {
            if (edit->isVisible())
                menus << edit->createStandardContextMenu();
        }
        for (QTextEdit* box : shown->findChildren<QTextEdit*>()) {
            if (box->isVisible())
                menus << box->createStandardContextMenu();
        }
        for (QMenu* menu : menus) {
            menu->popup(QPoint(10, 10));
            faults << ScreenTextCheck::faultsIn(menu, shownLanguage);
            delete menu;
        }
    }
    return faults;
}

// Each error a window answers with a notice: the window shown in the state the error
// finds it in, the error, and what shows then. The monitor is not read for them: each
// message shows over a window the other rows read on the monitor, which would be read
// again under every one of the many messages.
QStringList errorFaults(const std::function<void()>& showWindow)
{
    const ScreenTextCheck::Monitor monitor = ScreenTextCheck::LayoutOnly;
    QStringList faults;
    // Every request's failures, as the controller tells them: the error, then the outcome.
    for (const DovRequestTable::Row& row : DovRequestTable::rows()) {
        const DovRequest request(row.type, 100000 + row.type);
        for (const DovControl::eDovError error :
             {row.refused, row.invalid, DovControl::eDovError_Network,
              row.looksUpScreen ? DovControl::eDovError_ScreenNameNotExist : row.refused}) {
            if (!error)
                continue;
            hideEverything();
            showWindow();
            DovRequestOutcome failure(request, DovRequestOutcome::eResult_Invalid);
            failure.setError(error);
            emit control()->signal_DovError(error);
            emit control()->signal_requestEnded(failure);
            faults << faultsAfter(
                QStringLiteral("request %1, controller error %2").arg(row.type).arg(error),
                monitor);
        }
        hideEverything();
        showWindow();
        emit control()->signal_DovTimeout(row.type);
        emit control()->signal_requestEnded(
            DovRequestOutcome(request, DovRequestOutcome::eResult_TimedOut));
        faults << faultsAfter(QStringLiteral("request %1, time-out").arg(row.type), monitor);
    }
    for (int code = VokPaas::eMeetingError_StackConnectError;
         code <= VokPaas::eMeetingError_CloseVideoFailed; ++code) {
        hideEverything();
        showWindow();
        emit control()->signal_meetingError(VokPaas::eMeetingError(code));
        faults << faultsAfter(QStringLiteral("meeting error %1").arg(code), monitor);
    }
    return faults;
}

// The settings pages that send a request of their own: the service path it goes to, and
// what a user types on the page (field and text) before clicking its button.
struct OwnRequestPage
{
    const char* name;
    int tab;
    RestfulConfig::eFuncType type;
    const char* module;
    const char* function;
    const char* page;
    TestServices::Items typed;
    const char* button;
};

const QList<OwnRequestPage>& ownRequestPages()
{
    static const QList<OwnRequestPage> pages{
        {"profile",
         settingManager::eTab_Profile,
         RestfulConfig::eFunc_Dov_UpdateUser,
         "user",
         "update",
         "MyProfile",
         {{"lineEdit_nickname", "张三"}, {"lineEdit", "Pass1234"}},
         "pushButton_modify"},
        {"screen",
         settingManager::eTab_Screen,
         RestfulConfig::eFunc_Dov_ScreenUpdate,
         "screen",
         "update",
         "ScreenSetting",
         {{"lineEdit_screenname", "新投影幕ab"}, {"lineEdit_password", "Np2"}},
         "pushButton_modify"},
        {"feedback",
         settingManager::eTab_FeedBack,
         RestfulConfig::eFunc_Dov_Feedback,
         "user",
         "feedback",
         "DovFeedBack",
         {{"textEdit_content", "很好用"}},
         "pushButton_feedback"},
    };
    return pages;
}

// What a user does to send the page's request.
void sendFrom(settingManager* settings, const OwnRequestPage& row)
{
    auto* page = settings->findChild<QWidget*>(QLatin1String(row.page));
    // The feedback box holds the text of the account signed in.
    if (auto* feedback = qobject_cast<DovFeedBack*>(page))
        feedback->loadForCurrentUser();
    for (const auto& typed : row.typed) {
        auto* field = page->findChild<QWidget*>(typed.first);
        if (auto* box = qobject_cast<QTextEdit*>(field))
            box->setPlainText(typed.second);
        else
            qobject_cast<QLineEdit*>(field)->setText(typed.second);
    }
    page->findChild<QPushButton*>(QLatin1String(row.button))->click();
}

// How the service ends a page's request; a refusal's description is what the page shows.
const QString kRefusal = QStringLiteral("名称已被占用");

const QList<QPair<QString, ServiceAnswer>>& requestEndings()
{
    static const QList<QPair<QString, ServiceAnswer>> endings{
        {QStringLiteral("refused"), ServiceAnswers::refused(QStringLiteral("10011"), kRefusal)},
        {QStringLiteral("time-out"), ServiceAnswers::tooLate()},
        {QStringLiteral("not an object"), ServiceAnswers::notAnObject()},
        {QStringLiteral("network error"), ServiceAnswers::httpError()},
    };
    return endings;
}

// Whether a shown label of a shown window reads text, alone or in a longer text.
bool labelShows(const QString& text)
{
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (!shown->isVisible())
            continue;
        for (QLabel* label : shown->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text().contains(text))
                return true;
        }
    }
    return false;
}

} // namespace

// Every window of the program, made by its window factory, walked under the Chinese and
// then the English catalogue and the program's style sheets: each page of each window, the
// prompts, the notices of every error, the account panel and the context menus. No text may
// be wider than the widget that shows it, cut off by the widgets around it or run into
// another, and in Chinese nowhere may a key, a class name or English words (beyond the
// error texts the design gives in English) reach the screen.
class tst_ScreenTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void readingFaultsAreNamed_data();
    void readingFaultsAreNamed();
    void clippedTextsAreFound_data();
    void clippedTextsAreFound();
    void noKeyEnglishOrClippedText_data();
    void noKeyEnglishOrClippedText();
    void nicknameRuleTextsAgreeWithTheCheck();

private:
    void loadLanguage(const QLocale& locale);
    QStringList loginWindow(const QString& page);
    QStringList watchingWindow(const QString& state);
    QStringList personalHome(const QString& state);
    QStringList settingsDialog(const QString& state);
    QStringList requestEnding(settingManager* settings, const QString& state);
    QStringList inMeetingWindow(const QString& state);
    QStringList shareOverlay(const QString& state);

    TestServices m_fixture{TestServices::Program, 5000};
    QTranslator m_translator;
};

void tst_ScreenTexts::initTestCase()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    QVERIFY(DovStartup::installTranslation(m_translator, kChinese));
    DovStartup::installLook(*app);
    QVERIFY(
        m_fixture.start(std::make_unique<TestWindows>(m_fixture, QList<int>{0, 1, 2, 3, 4, 5})));
    m_fixture.serveMeetings();
    CallServerHarness::reset();

    DovAccountInfo account;
    account.setPhone(kPhone);
    account.setNickName(QStringLiteral("张三"));
    account.setMeetingNickName(QStringLiteral("张三"));
    account.setScreenName(QStringLiteral("投影幕20001"));
    account.setJoinScreenName(QStringLiteral("投影幕20001"));
    account.setJoinOwnerNickName(QStringLiteral("张三"));
    account.setShareUrl(QStringLiteral("http://s/joinmeeting?id=20001"));
    account.setPic(QStringLiteral("icon_03"));
    control()->setAccountInfo(account);
    control()->setLoginState(DovControl::eLogin_Logined);
    QVERIFY(TestServices::program().config()->userConfig()->setIsRegister(true));
}

// The catalogue of the locale in place of the one before, and the windows made anew under
// it, as the program makes them once it has loaded its catalogue.
void tst_ScreenTexts::loadLanguage(const QLocale& locale)
{
    const ScreenTextCheck::Language language = locale.language() == QLocale::English
                                                   ? ScreenTextCheck::English
                                                   : ScreenTextCheck::Chinese;
    if (language == shownLanguage)
        return;
    hideEverything();
    QVERIFY(DovStartup::installTranslation(m_translator, locale));
    windows()->init();
    shownLanguage = language;
}

void tst_ScreenTexts::cleanupTestCase()
{
    hideEverything();
    QVERIFY(TestMeeting::close());
    QVERIFY(CallServerHarness::waitIdle());
}

void tst_ScreenTexts::readingFaultsAreNamed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fault");
    const QString key = QStringLiteral("key or class name");
    const QString english = QStringLiteral("English words");
    QTest::newRow("key") << "seeother" << key;
    QTest::newRow("class name") << "DovPersonHome" << key;
    QTest::newRow("form title") << "Form" << key;
    QTest::newRow("English label") << "I take" << english;
    QTest::newRow("English around a name") << QStringLiteral("李四 is sharing") << english;
    QTest::newRow("English in rich text")
        << R"(<html><body><p><span style=" font-weight:600;">File</span></p></body></html>)" << key;
    QTest::newRow("placeholder left") << QStringLiteral("%1正在共享") << "placeholder not filled";
    QTest::newRow("Chinese") << QStringLiteral("观看") << "";
    QTest::newRow("Chinese rich text") << QStringLiteral(
        R"(<html><body><p><span style=" font-weight:600;">文件</span></p></body></html>)")
                                       << "";
    QTest::newRow("figures") << QStringLiteral("投影幕20001") << "";
    QTest::newRow("the program's name") << QStringLiteral("开机时启动Lumadock") << "";
    QTest::newRow("unit") << QStringLiteral("•私家车碳排量 = 0.51～2.34kg/公里") << "";
    QTest::newRow("error text English by design") << "ConfPwd Error"
                                                  << "";
    QTest::newRow("blank") << "  "
                           << "";
}

void tst_ScreenTexts::readingFaultsAreNamed()
{
    QFETCH(QString, text);
    QFETCH(QString, fault);
    QCOMPARE(ScreenTextCheck::readingFault(text), fault);
}

void tst_ScreenTexts::clippedTextsAreFound_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("clipped");
    QTest::newRow("label too narrow") << "label" << 40 << true;
    QTest::newRow("label wide enough") << "label" << 200 << false;
    QTest::newRow("wrapped label too small") << "wrapped label" << 40 << true;
    QTest::newRow("wrapped label large enough") << "wrapped label" << 200 << false;
    QTest::newRow("button too narrow") << "button" << 40 << true;
    QTest::newRow("button wide enough") << "button" << 200 << false;
    QTest::newRow("placeholder too long") << "line edit" << 60 << true;
    QTest::newRow("placeholder fits") << "line edit" << 200 << false;
    QTest::newRow("label cut by its frame") << "label in a frame" << 40 << true;
    QTest::newRow("label inside its frame") << "label in a frame" << 200 << false;
    QTest::newRow("label running into the next") << "label beside another" << 40 << true;
    QTest::newRow("label clear of the next") << "label beside another" << 100 << false;
    QTest::newRow("label elided") << "elided label" << 60 << true;
    QTest::newRow("label whole") << "elided label" << 200 << false;
}

// A text of eight ideographs, 96 pixels at the 12-pixel font, in widgets of that width, in
// a frame of that width, beside another text that far from its start, or elided to that
// width.
void tst_ScreenTexts::clippedTextsAreFound()
{
    QFETCH(QString, kind);
    QFETCH(int, width);
    QFETCH(bool, clipped);
    hideEverything();
    const QString text = QStringLiteral("投影幕名称不存在");
    QWidget window;
    window.setWindowTitle(QStringLiteral("投影幕"));
    QWidget* shown = nullptr;
    if (kind == "label" || kind == "wrapped label") {
        auto* label = new QLabel(text, &window);
        label->setWordWrap(kind == "wrapped label");
        shown = label;
    } else if (kind == "label in a frame") {
        auto* frame = new QFrame(&window);
        frame->setGeometry(0, 0, width, 20);
        shown = new QLabel(text, frame);
        width = 200;
    } else if (kind == "label beside another") {
        shown = new QLabel(text, &window);
        (new QLabel(QStringLiteral("投影幕"), &window))->setGeometry(width, 0, 100, 20);
        width = 100;
    } else if (kind == "elided label") {
        auto* label = new QLabel(&window);
        label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, width));
        shown = label;
        width = 200;
    } else if (kind == "button") {
        shown = new QPushButton(text, &window);
    } else {
        auto* edit = new QLineEdit(&window);
        edit->setPlaceholderText(text);
        shown = edit;
    }
    shown->setObjectName(QStringLiteral("shown"));
    shown->setStyleSheet(QStringLiteral("font: 12px \"Microsoft YaHei\";"));
    shown->setGeometry(0, 0, width, 20);
    window.resize(220, 40);
    window.show();
    const QStringList faults = ScreenTextCheck::faultsIn(&window);
    QCOMPARE(faults.size(), clipped ? 1 : 0);
    if (clipped)
        QVERIFY2(faults.first().contains(QStringLiteral("/shown")), qPrintable(faults.first()));
    if (!ScreenTextCheck::onDesktop())
        return;
    // The monitor shows each of these but the elided text, which fits where it shows.
    const QStringList seen = ScreenTextCheck::faultsOnMonitor(&window);
    QCOMPARE(seen.isEmpty(), !clipped || kind == "elided label");
    for (const QString& fault : seen)
        QVERIFY2(fault.contains(QStringLiteral("/shown")), qPrintable(fault));
}

void tst_ScreenTexts::noKeyEnglishOrClippedText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("state");
    QList<QPair<QString, QString>> states;
    for (const char* page : {"guest home", "login", "password reset", "new password",
                             "registration", "pages", "notes", "errors"})
        states.append({QStringLiteral("login"), QLatin1String(page)});
    for (const char* state : {"watch page", "password prompt", "errors"})
        states.append({QStringLiteral("watch"), QLatin1String(state)});
    for (const char* state :
         {"home", "account panel", "logout question", "help", "network notices", "errors"})
        states.append({QStringLiteral("home"), QLatin1String(state)});
    for (const char* state : {"pages", "feedback question", "context menus"})
        states.append({QStringLiteral("settings"), QLatin1String(state)});
    for (const OwnRequestPage& page : ownRequestPages()) {
        for (const auto& ending : requestEndings())
            states.append({QStringLiteral("settings"),
                           QLatin1String(page.name) + QStringLiteral(", ") + ending.first});
    }
    for (const char* state :
         {"host", "host leaving", "project prompt", "request prompt", "participant card",
          "peer projects", "guest leaving", "notes", "errors"})
        states.append({QStringLiteral("meeting"), QLatin1String(state)});
    for (const char* state : {"watching", "share bar", "marking", "screenshot", "projecting",
                              "leave prompts", "request prompt", "notes", "errors"})
        states.append({QStringLiteral("overlay"), QLatin1String(state)});
    const QMap<QString, QString> windowNames{
        {QStringLiteral("login"), QStringLiteral("login window")},
        {QStringLiteral("watch"), QStringLiteral("screen watching")},
        {QStringLiteral("home"), QStringLiteral("personal home")},
        {QStringLiteral("settings"), QStringLiteral("settings")},
        {QStringLiteral("meeting"), QStringLiteral("in meeting")},
        {QStringLiteral("overlay"), QStringLiteral("share overlay")},
    };
    for (const QLocale& locale : {kChinese, kEnglish}) {
        for (const auto& state : states) {
            QTest::newRow(
                qPrintable(QStringLiteral("%1: %2: %3")
                               .arg(locale.name(), windowNames.value(state.first), state.second)))
                << locale << state.first << state.second;
        }
    }
}

void tst_ScreenTexts::noKeyEnglishOrClippedText()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, window);
    QFETCH(QString, state);
    loadLanguage(locale);
    if (QTest::currentTestFailed())
        return;
    hideEverything();
    QStringList faults;
    if (window == "login")
        faults = loginWindow(state);
    else if (window == "watch")
        faults = watchingWindow(state);
    else if (window == "home")
        faults = personalHome(state);
    else if (window == "settings")
        faults = settingsDialog(state);
    else if (window == "meeting")
        faults = inMeetingWindow(state);
    else if (window == "overlay")
        faults = shareOverlay(state);
    if (QTest::currentTestFailed())
        return;
    faults.removeDuplicates();
    for (const QString& fault : faults)
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(),
             qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
}

QStringList tst_ScreenTexts::loginWindow(const QString& page)
{
    auto* login = window<LoginMainWindow>(DovWindowsManage::eWindow_Login);
    login->show();
    if (page == "guest home")
        login->gotoHome();
    else if (page == "login")
        login->slot_goto_login();
    else if (page == "password reset")
        login->slot_goto_forget();
    else if (page == "new password")
        login->slot_ResetPasswordVerifyCodeResult(true, kPhone, QStringLiteral("1234"));
    else if (page == "registration")
        login->slot_goto_reg();
    else if (page == "pages")
        return pageFaults(login);
    else if (page == "notes") {
        login->slot_goto_login();
        login->slot_OnDovTimeout(RestfulConfig::eFunc_Dov_Login);
        QStringList faults = faultsAfter(QStringLiteral("login timed out"));
        login->slot_goto_reg();
        auto* registration = login->findChild<RegisterWidget*>();
        registration->findChild<QLineEdit*>(QStringLiteral("phoneNumber"))
            ->setText(QStringLiteral("2380000000"));
        registration->on_btnGetVerifyCode_clicked();
        faults << faultsAfter(QStringLiteral("phone number refused"));
        login->slot_UserRegSuccess(kPhone);
        return faults << faultsAfter(QStringLiteral("registered"));
    } else if (page == "errors") {
        return errorFaults([login] {
            login->show();
            login->slot_gotoEnterMeetingWlg(true);
        });
    }
    return faultsAfter(page);
}

QStringList tst_ScreenTexts::watchingWindow(const QString& state)
{
    auto* watch = window<LookScreenWidget>(DovWindowsManage::eWindow_LookScreen);
    watch->show();
    if (state == "watch page")
        return faultsAfter(state) << pageFaults(watch) << contextMenuFaults();
    if (state == "password prompt") {
        DovAccountInfo account = *control()->accountInfo();
        account.setJoinConfId(QStringLiteral("80000009"));
        account.setJoinScreenPwd(QStringLiteral("Sp-9"));
        account.setConfId(QStringLiteral("80000001"));
        control()->setAccountInfo(account);
        watch->slot_onScreenConfIdSuccessed();
        QStringList faults = faultsAfter(state);
        watch->slot_onAccept();
        faults << faultsAfter(QStringLiteral("wrong password"));
        watch->slot_onReject();
        return faults;
    }
    QStringList faults = errorFaults([watch] { watch->show(); });
    hideEverything();
    watch->show();
    watch->findChild<QLineEdit*>(QStringLiteral("screenName"))->clear();
    watch->slot_onLookScreen();
    faults << faultsAfter(QStringLiteral("nothing typed"));
    watch->slot_onDovTimeout(RestfulConfig::eFunc_Dov_ScreenConfId);
    return faults << faultsAfter(QStringLiteral("no answer"));
}

QStringList tst_ScreenTexts::personalHome(const QString& state)
{
    auto* home = window<DovPersonHome>(DovWindowsManage::eWindow_PersonHome);
    home->show();
    home->refreshUserInfo();
    auto* panel = home->findChild<logoutPanel*>();
    if (state == "home")
        return faultsAfter(state) << pageFaults(home);
    if (state == "account panel") {
        home->on_pushButton_logoutpanel_clicked();
        if (!panel->isVisible())
            home->on_pushButton_logoutpanel_clicked();
        return faultsAfter(state);
    }
    if (state == "logout question") {
        panel->on_pushButton_logout_clicked();
        const QStringList faults = faultsAfter(state);
        panel->slot_Reject();
        return faults;
    }
    if (state == "help") {
        panel->on_pushButton_help_clicked();
        return faultsAfter(state);
    }
    if (state == "network notices") {
        QStringList faults;
        for (bool failed : {true, false}) {
            for (int kind = DovNetTest::eNetError_Name; kind <= DovNetTest::eNetError_Ping;
                 ++kind) {
                home->slot_NetTest(failed, DovNetTest::eNETERROR(kind));
                faults << faultsAfter(QStringLiteral("network %1 kind %2").arg(failed).arg(kind));
                home->slot_NetNotify_Accept();
            }
        }
        return faults;
    }
    return errorFaults([home] { home->show(); });
}

QStringList tst_ScreenTexts::settingsDialog(const QString& state)
{
    auto* home = window<DovPersonHome>(DovWindowsManage::eWindow_PersonHome);
    auto* settings = window<settingManager>(DovWindowsManage::eWindow_Setting);
    home->show();
    home->on_btn_setting_clicked();
    if (state == "pages") {
        QStringList faults;
        for (int tab = settingManager::eTab_Audio; tab <= settingManager::eTab_FeedBack; ++tab) {
            settings->setCurrentTab(tab);
            faults << faultsAfter(QStringLiteral("tab %1").arg(tab));
        }
        return faults;
    }
    if (state == "feedback question") {
        settings->setCurrentTab(settingManager::eTab_FeedBack);
        settings->slot_IndexChanged(settingManager::eTab_FeedBack);
        settings->findChild<QTextEdit*>()->setPlainText(QStringLiteral("很好用"));
        settings->setCurrentTab(settingManager::eTab_Audio);
        settings->slot_IndexChanged(settingManager::eTab_Audio);
        const QStringList faults = faultsAfter(state);
        settings->slot_LeaveNotify_Reject();
        settings->findChild<QTextEdit*>()->clear();
        return faults;
    }
    if (state != "context menus")
        return requestEnding(settings, state);
    QStringList faults;
    for (int tab = settingManager::eTab_Audio; tab <= settingManager::eTab_FeedBack; ++tab) {
        settings->setCurrentTab(tab);
        faults << contextMenuFaults();
    }
    return faults;
}

// A settings page's own request, sent as a user sends it and ended by the service as the
// state names ("<page>, <ending>"): what the page shows then, which must be the text of
// that ending.
QStringList tst_ScreenTexts::requestEnding(settingManager* settings, const QString& state)
{
    const QStringList named = state.split(QStringLiteral(", "));
    const OwnRequestPage* page = nullptr;
    for (const OwnRequestPage& candidate : ownRequestPages()) {
        if (named.first() == QLatin1String(candidate.name))
            page = &candidate;
    }
    ServiceAnswer answer;
    for (const auto& ending : requestEndings()) {
        if (named.last() == ending.first)
            answer = ending.second;
    }
    // The outcomes of the page's type: the page's request is the one sent now.
    QList<DovRequestOutcome> outcomes;
    const QMetaObject::Connection heard = QObject::connect(
        control(), &DovControl::signal_requestEnded,
        [&outcomes, page](const DovRequestOutcome& outcome) {
            if (page && outcome.request().type() == page->type)
                outcomes << outcome;
        });
    [&] {
        QVERIFY(page);
        QVERIFY(m_fixture.script(page->module, page->function, answer));
        settings->setCurrentTab(page->tab);
        settings->slot_IndexChanged(page->tab);
        sendFrom(settings, *page);
        QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 1, 10000);
        QVERIFY(m_fixture.answerAtOnce(page->module, page->function));
    }();
    QObject::disconnect(heard);
    if (QTest::currentTestFailed())
        return {};
    const DovRequestOutcome& outcome = outcomes.first();
    const QString expected = outcome.result() == DovRequestOutcome::eResult_Refused
                                 ? kRefusal
                                 : DovErrorText::ofFailedRequest(outcome);
    QStringList faults = faultsAfter(state);
    if (!labelShows(expected))
        faults << QStringLiteral("%1: \"%2\" is not shown").arg(state, expected);
    return faults;
}

QStringList tst_ScreenTexts::inMeetingWindow(const QString& state)
{
    [&] {
        QVERIFY(TestMeeting::open());
        QVERIFY(TestMeeting::addPeer(kPeer, kPeerName));
        QVERIFY(TestMeeting::setMaster(state == "guest leaving" ? kPeer : ownId()));
        QVERIFY(state == "peer projects" ? TestMeeting::peerProjects(kPeer)
                                         : TestMeeting::nobodyProjects());
    }();
    if (QTest::currentTestFailed())
        return {};
    hideEverything();
    auto* meeting = window<ProjectingWidget>(DovWindowsManage::eWindow_Projecting);
    windows()->showWindow(DovWindowsManage::eWindow_Projecting);
    if (state == "host")
        return faultsAfter(state) << pageFaults(meeting);
    if (state == "host leaving" || state == "guest leaving") {
        meeting->slot_onLeave();
        const QStringList faults = faultsAfter(state);
        meeting->slot_onCancelLeaveConference();
        return faults;
    }
    if (state == "project prompt") {
        meeting->slot_onProjectorClicked();
        const QStringList faults = faultsAfter(state);
        meeting->slot_onRejectApplyShare();
        return faults;
    }
    if (state == "request prompt") {
        meeting->slot_onApplyShareRecieved(control()->meetingInfo().terminalInfo(kPeer));
        return faultsAfter(state);
    }
    if (state == "participant card") {
        meeting->slot_onItemClicked(1, 2);
        return faultsAfter(state);
    }
    if (state == "peer projects") {
        meeting->slot_onSpeakerChanged(kPeer, 0);
        QStringList faults = faultsAfter(state);
        meeting->slot_onProjectingStateChanged(VokPaas::eProjectingState_Paused,
                                               VokPaas::eProjectingState_Projecting);
        faults << faultsAfter(QStringLiteral("paused"));
        meeting->slot_onProjectingStateChanged(VokPaas::eProjectingState_Projecting,
                                               VokPaas::eProjectingState_Paused);
        return faults;
    }
    if (state == "notes") {
        meeting->slot_onInvite();
        QStringList faults = faultsAfter(QStringLiteral("invitation"));
        meeting->slot_onApplyShareReplay(false, QString());
        faults << faultsAfter(QStringLiteral("request refused"));
        hideEverything();
        windows()->showWindow(DovWindowsManage::eWindow_Projecting);
        meeting->slot_onJoinOnOtherTerminal();
        return faults << faultsAfter(QStringLiteral("joined elsewhere"));
    }
    return errorFaults([] { windows()->showWindow(DovWindowsManage::eWindow_Projecting); });
}

QStringList tst_ScreenTexts::shareOverlay(const QString& state)
{
    const bool projecting = state == "projecting";
    [&] {
        QVERIFY(TestMeeting::open());
        QVERIFY(TestMeeting::addPeer(kPeer, kPeerName));
        QVERIFY(TestMeeting::setMaster(state == "leave prompts" ? kPeer : ownId()));
        QVERIFY(projecting ? TestMeeting::ownProjects() : TestMeeting::peerProjects(kPeer));
    }();
    if (QTest::currentTestFailed())
        return {};
    hideEverything();
    auto* overlay = window<MeetingShareWindow>(DovWindowsManage::eWindow_MeetingShare);
    windows()->showWindow(DovWindowsManage::eWindow_MeetingShare);
    if (state == "watching" || state == "projecting") {
        QStringList faults = faultsAfter(state);
        overlay->slot_speakerChanged(kPeer, 0);
        faults << faultsAfter(QStringLiteral("peer speaks"));
        overlay->slot_onProjectingStateChanged(VokPaas::eProjectingState_Paused,
                                               VokPaas::eProjectingState_Projecting);
        faults << faultsAfter(QStringLiteral("paused"));
        overlay->slot_onProjectingStateChanged(VokPaas::eProjectingState_Projecting,
                                               VokPaas::eProjectingState_Paused);
        return faults;
    }
    if (state == "share bar") {
        overlay->slot_iconClicked(true);
        MeetingShareWlg* bar = nullptr;
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<MeetingShareWlg*>(shown))
                bar = found;
        }
        [bar] { QVERIFY(bar && bar->isVisible()); }();
        if (QTest::currentTestFailed())
            return {};
        QStringList faults;
        for (int mode = 0; mode <= 3; ++mode) {
            bar->setToolbarMode(mode);
            faults << faultsAfter(QStringLiteral("toolbar mode %1").arg(mode)) << pageFaults(bar);
        }
        return faults;
    }
    if (state == "marking") {
        overlay->slot_changeMarkType(1);
        const QStringList faults = faultsAfter(state);
        overlay->slot_stopMark();
        return faults;
    }
    if (state == "screenshot") {
        overlay->slot_screenCapture();
        const QStringList faults = faultsAfter(state);
        overlay->slot_screenQuit();
        return faults;
    }
    if (state == "leave prompts") {
        overlay->slot_leaveMeeting();
        QStringList faults = faultsAfter(QStringLiteral("guest leaving"));
        overlay->slot_onCancelLeave();
        [&] { QVERIFY(TestMeeting::setMaster(ownId())); }();
        overlay->slot_leaveMeeting();
        faults << faultsAfter(QStringLiteral("host leaving"));
        overlay->slot_onCancelLeave();
        return faults;
    }
    if (state == "request prompt") {
        overlay->slot_onApplyShareRecieved(control()->meetingInfo().terminalInfo(kPeer));
        return faultsAfter(state);
    }
    if (state == "notes") {
        overlay->slot_inviteOther();
        QStringList faults = faultsAfter(QStringLiteral("invitation"));
        overlay->slot_screenSaveFinished();
        return faults << faultsAfter(QStringLiteral("screenshot saved"));
    }
    return errorFaults([] { windows()->showWindow(DovWindowsManage::eWindow_MeetingShare); });
}

// The registration page's tip and the profile page's rule name the length the checks
// apply: at least 2 and at most 16 characters.
void tst_ScreenTexts::nicknameRuleTextsAgreeWithTheCheck()
{
    hideEverything();
    auto* login = window<LoginMainWindow>(DovWindowsManage::eWindow_Login);
    login->show();
    login->slot_goto_reg();
    auto* settings = window<settingManager>(DovWindowsManage::eWindow_Setting);
    settings->show();
    settings->setCurrentTab(settingManager::eTab_Profile);
    const QRegularExpression range(QStringLiteral("(\\d+)-(\\d+)"));
    for (QLabel* rule : {login->findChild<QLabel*>(QStringLiteral("labelNickNameHint")),
                         settings->findChild<QLabel*>(QStringLiteral("label_nicknamehelp"))}) {
        QVERIFY(rule);
        const QRegularExpressionMatch match = range.match(rule->text());
        QVERIFY2(match.hasMatch(), qPrintable(rule->text()));
        QCOMPARE(match.captured(1), QStringLiteral("2"));
        QCOMPARE(match.captured(2), QStringLiteral("16"));
    }
}

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName("lumadock");
    QApplication app(argc, argv);
    tst_ScreenTexts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ScreenTexts.moc"
