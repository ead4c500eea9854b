/*
 * Checks DovStartup: which translation a locale picks, when scaling follows the desktop given Qt's
 * environment variables, and the start-up steps run one by one in this single process.
 * initTestCase has to run first. It points the account service at a local test server through
 * RestfulConfig.ini and installs an in-memory secret store, so the login and version-check
 * requests of later rows reach that server. The step rows build on the singletons the earlier rows
 * left, so their order matters. StyledMoves watches reparenting while windows are made and reports
 * styled parts that moved.
 */
#include "DovProgramWindowFactory.h"
#include "DovStartup.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "command/DovSingleApp.h"
#include "config/ConfigManage.h"
#include "config/VersionConfig.h"
#include "controller/DovControl.h"
#include "net/DovNetTest.h"
#include "system/InMemorySecretStore.h"

#include "LogCapture.h"
#include "TestHttpServer.h"
#include "VokIniConfig.h"
#include "VokParameter.h"

#include <QtTest>

#include <QApplication>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTranslator>

namespace {

// Parts that move to another parent while windows are made, when they or a part inside them
// have a style sheet of their own: each of them then takes its style again, before the login
// window can show. Listed as "window class: part class".
class StyledMoves : public QObject
{
public:
    // Installed on the application, so it sees the events of every object. Removing it in the
    // destructor ends the recording when the local watcher goes out of scope.
    StyledMoves() { qApp->installEventFilter(this); }
    ~StyledMoves() override { qApp->removeEventFilter(this); }

    // Keeps the entries whose text before the first colon is one of the classes. For example,
    // "LoginMainWindow: QLabel" is kept for {"LoginMainWindow"}.
    QStringList in(const QStringList& windowClasses) const
    {
        QStringList moves;
        for (const QString& move : m_moves) {
            if (windowClasses.contains(move.section(QLatin1Char(':'), 0, 0)))
                moves << move;
        }
        return moves;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ParentChange comes after the new parent is set, so part->window() below names the window
        // the part moved into.
        if (event->type() == QEvent::ParentChange && watched->isWidgetType()) {
            auto* part = static_cast<QWidget*>(watched);
            // A part counts as styled when it or any widget inside it has a sheet of its own.
            // Sheets on its parents are not looked at.
            bool styled = !part->styleSheet().isEmpty();
            for (const QWidget* inner : part->findChildren<QWidget*>())
                styled = styled || !inner->styleSheet().isEmpty();
            if (styled)
                m_moves << QStringLiteral("%1: %2").arg(
                    QLatin1String(part->window()->metaObject()->className()),
                    QLatin1String(part->metaObject()->className()));
        }
        // Returns false so every event still reaches its object; the filter only watches.
        return false;
    }

private:
    // One entry per recorded move, duplicates kept, for the filter's whole life.
    QStringList m_moves;
};

} // namespace

class tst_DovStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void languageChoosesTheTranslation_data();
    void languageChoosesTheTranslation();
    void scaleFollowsTheDesktopUnlessQtVariablesChoose_data();
    void scaleFollowsTheDesktopUnlessQtVariablesChoose();
    void stepsLeaveTheirEffectsInOrder_data();
    void stepsLeaveTheirEffectsInOrder();

private:
    TestHttpServer m_server;
};

void tst_DovStartup::initTestCase()
{
    // main sets the name before the QApplication is made. This check fails when the test is
    // started some other way.
    QCOMPARE(QCoreApplication::applicationName(), QString("lumadock"));
    // The account service: a test server that answers nothing but records every request.
    QVERIFY(m_server.start());
    // The folder has to exist before QSettings can write the ini into it. Checking sync and status
    // makes sure the file is written before any step reads it.
    QVERIFY(QDir().mkpath(Vok::VokIniConfig::baseFolder()));
    QSettings restful(Vok::VokIniConfig::baseFolder() + "/RestfulConfig.ini", QSettings::IniFormat);
    // The port is the one the test server got at start, so the program's account requests go to
    // it.
    restful.setValue("dov/domain_ip", QString("127.0.0.1:%1").arg(m_server.port()));
    restful.sync();
    QCOMPARE(restful.status(), QSettings::NoError);
    // Static, so the pointer handed over stays valid for the whole run, through every later row.
    static InMemorySecretStore secrets;
    DovSingletonManage::setSecretStore(&secrets);
}

void tst_DovStartup::languageChoosesTheTranslation_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("home"); // how the login window titles its home page
    // English of any country picks the English file. Every other locale, French and the C locale
    // included, falls back to Chinese.
    const QString zh = ":/translations/lumadock_zh.qm";
    const QString en = ":/translations/lumadock_en.qm";
    QTest::newRow("English (US)") << QLocale(QLocale::English, QLocale::UnitedStates) << en
                                  << "Home - not signed in";
    QTest::newRow("English (UK)") << QLocale(QLocale::English, QLocale::UnitedKingdom) << en
                                  << "Home - not signed in";
    QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China) << zh << "首页-未登录";
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << zh << "首页-未登录";
    QTest::newRow("C locale") << QLocale::c() << zh << "首页-未登录";
}

void tst_DovStartup::languageChoosesTheTranslation()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, file);
    QFETCH(QString, home);
    QCOMPARE(DovStartup::translationFile(locale), file);

    QTranslator translator;
    QVERIFY(DovStartup::installTranslation(translator, locale));
    // Translating the login window's "DovHome" shows which file was loaded. For French it yields
    // the Chinese title.
    QCOMPARE(QCoreApplication::translate("LoginMainWindow", "DovHome"), home);
    // Removed so the next row starts with no translator installed; the local translator ends with
    // the row.
    QCoreApplication::removeTranslator(&translator);
}

void tst_DovStartup::scaleFollowsTheDesktopUnlessQtVariablesChoose_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("follows");
    // Only variables that set a scale, ratio or DPI stop the desktop scale from being followed,
    // and their mere presence counts. Even "0" for the automatic factor or for scaling gives
    // false, while QT_QPA_PLATFORM alone does not.
    QTest::newRow("none") << QString() << QString() << true;
    QTest::newRow("platform only") << "QT_QPA_PLATFORM"
                                   << "xcb" << true;
    QTest::newRow("scale factor") << "QT_SCALE_FACTOR"
                                  << "2" << false;
    QTest::newRow("screen factors") << "QT_SCREEN_SCALE_FACTORS"
                                    << "1.5;1" << false;
    QTest::newRow("automatic on") << "QT_AUTO_SCREEN_SCALE_FACTOR"
                                  << "1" << false;
    QTest::newRow("automatic off") << "QT_AUTO_SCREEN_SCALE_FACTOR"
                                   << "0" << false;
    QTest::newRow("scaling off") << "QT_ENABLE_HIGHDPI_SCALING"
                                 << "0" << false;
    QTest::newRow("pixel ratio") << "QT_DEVICE_PIXEL_RATIO"
                                 << "2" << false;
    QTest::newRow("font DPI") << "QT_FONT_DPI"
                              << "120" << false;
}

void tst_DovStartup::scaleFollowsTheDesktopUnlessQtVariablesChoose()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(bool, follows);
    // A fresh environment holding only HOME, so variables on the machine running the test cannot
    // sway the result.
    QProcessEnvironment environment;
    environment.insert("HOME", "/home/user");
    if (!variable.isEmpty())
        environment.insert(variable, value);
    QCOMPARE(DovStartup::followsDesktopScale(environment), follows);
}

void tst_DovStartup::stepsLeaveTheirEffectsInOrder_data()
{
    QTest::addColumn<QString>("step");
    // The rows are the start-up steps in the program's order, and each row calls one step.
    for (const char* step :
         {"createCore", "readSwitches", "installLanguageAndLook", "createWindows",
          "createCommandHandlers", "handleCommandLine", "startServices"})
        QTest::newRow(step) << QString(step);
}

// The rows run in order on one process, each after the one before, as the program does.
void tst_DovStartup::stepsLeaveTheirEffectsInOrder()
{
    QFETCH(QString, step);
    // Static, so the pointers built from these arrays stay valid in every row that passes argv on.
    static const QByteArrayList arguments{"lumadock", "-login", "13800000000", "pw", "-u", "alice"};
    static QVector<char*> argv = [] {
        QVector<char*> pointers;
        for (const QByteArray& argument : arguments)
            pointers << const_cast<char*>(argument.constData());
        return pointers;
    }();
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Static, so the translation installLanguageAndLook installs stays loaded for the rows after
    // it.
    static QTranslator translator;
    if (step == "createCore") {
        // The type is unknown before createCore and known after, which shows createCore registers
        // it.
        QVERIFY(QMetaType::type("DovNetTest::eNETERROR") == QMetaType::UnknownType);
        DovStartup::createCore();
        DovSingletonManage* made = DovSingletonManage::instance();
        QCOMPARE(QCoreApplication::applicationVersion(), QString("1.0.0"));
        QVERIFY(QMetaType::type("DovNetTest::eNETERROR") != QMetaType::UnknownType);
        QVERIFY(made->control() && made->configManage() && made->sqlite() && made->netTest());
        QVERIFY(!made->netTest()->isRunning());
        // None of the window types 0 to 6 exists yet, and no sheet is set until
        // installLanguageAndLook.
        for (int type = 0; type <= 6; ++type)
            QVERIFY(!made->windowsManage()->window(type));
        QVERIFY(app->styleSheet().isEmpty());
        return;
    }
    DovSingletonManage* const core = DovSingletonManage::instance();
    if (step == "readSwitches") {
        QVERIFY(core->parameter()->getUsername().isEmpty());
        // The "-u alice" pair in the arguments sets the user name.
        DovStartup::readSwitches(argv.size(), argv.data());
        QCOMPARE(core->parameter()->getUsername(), QString("alice"));
        QCOMPARE(core->configManage()->versionConfig()->value(VersionConfig::eKey_CurrentVersion),
                 QVariant("1.0.0"));
    } else if (step == "installLanguageAndLook") {
        DovStartup::installLanguageAndLook(*app, translator);
        QCOMPARE(QCoreApplication::translate("LoginMainWindow", "DovHome"),
                 QLocale::system().language() == QLocale::English ? QString("Home - not signed in")
                                                                  : QString("首页-未登录"));
        QVERIFY(!app->windowIcon().pixmap(48, 48).isNull());
        QFile sheet(DovStartup::styleSheetFolder() + "application.qss");
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        QVERIFY(app->styleSheet().contains(QString::fromUtf8(sheet.readAll()).trimmed()));
        QCOMPARE(QFont::substitute("Microsoft YaHei").toLower(), QString("wenquanyi micro hei"));
    } else if (step == "createWindows") {
        // A local watcher, so only reparenting done while createWindows runs is recorded.
        StyledMoves moves;
        DovStartup::createWindows();
        // The account and home windows make every part where it is laid out.
        QCOMPARE(moves.in({"LoginMainWindow", "DovPersonHome", "settingManager", "logoutPanel",
                           "DovHelp", "LookScreenWidget"}),
                 QStringList());
        // So do the meeting windows' share bar, projecting window and participant card.
        QCOMPARE(moves.in({"MeetingShareWlg", "ProjectingWidget", "ParticipantCardPopup"}),
                 QStringList());
        // Every window the program has, and none shown.
        for (int type = 0; type <= 5; ++type) {
            // Types 0 to 5 exist exactly when the factory can make them; type 6 never does.
            QWidget* window = core->windowsManage()->window(type);
            QCOMPARE(window != nullptr, DovProgramWindowFactory::canCreate(type));
            QVERIFY(!window || !window->isVisible());
        }
        QVERIFY(!core->windowsManage()->window(6));
    } else if (step == "createCommandHandlers") {
        DovStartup::createCommandHandlers();
        // The capture has to exist before dispatch to catch the line dispatch logs.
        LogCapture log;
        QVERIFY(DovSingleApp::dispatch("-quitmeeting"));
        QVERIFY(log.contains("Receive cmdOption:leavemeeting"));
    } else if (step == "handleCommandLine") {
        QCOMPARE(core->control()->loginState(), DovControl::eLogin_None);
        // An argc of 1 passes only the program name, so the login state stays none.
        DovStartup::handleCommandLine(1, argv.data()); // no arguments: nothing
        QCOMPARE(core->control()->loginState(), DovControl::eLogin_None);
        // The full arguments include "-login", so a login request goes out. It reaches the server
        // set in initTestCase, and the wait allows up to 30 s.
        DovStartup::handleCommandLine(argv.size(), argv.data());
        QCOMPARE(core->control()->loginState(), DovControl::eLogin_LoginSent);
        QVERIFY(m_server.waitForRequest("/dov/v1/user/login", 30000));
    } else if (step == "startServices") {
        DovStartup::startServices();
        QVERIFY(m_server.waitForRequest("/dov/v1/version/checkversion", 30000));
        QVERIFY(core->netTest()->isRunning());
        // Window 0 is looked at only when the factory can make it; otherwise window(0) would be
        // null.
        if (DovProgramWindowFactory::canCreate(0))
            QVERIFY(core->windowsManage()->window(0)->isVisible());
        // The net test is stopped so it does not run past the last row.
        core->netTest()->stop();
    }
}

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName("lumadock");
    // The name is set before the QApplication is made, as initTestCase checks. argc and argv go to
    // qExec so QtTest's options still apply.
    QApplication app(argc, argv);
    tst_DovStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DovStartup.moc"
