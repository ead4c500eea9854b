/*
 * Runs the program's start-up once the application object exists, in the fixed order that start()
 * calls its steps: core objects, then switches, translation and look, windows, command handlers,
 * the command line, and finally services. The steps share no state through this class. Each one
 * fetches the core singleton itself and relies on the earlier steps having run. followDesktopScale
 * runs before the application is built, because Qt reads the high-DPI attribute only at that
 * point.
 */
#include "DovStartup.h"

#include "DovProgramWindowFactory.h"

#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "command/DovSingleApp.h"
#include "controller/DovControl.h"
#include "home/DovLinkMeeting.h"
#include "net/DovNetTest.h"
#include "update/DovAutoUpdate.h"
#include "update/DovUpdateSingleton.h"

#include "FontSubstitution.h"
#include "VokModalHiding.h"
#include "VokParameter.h"
#include "VokReadQssFile.h"
#include "VokWindowPlacement.h"
#include "VokWithdrawnWindows.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLocale>
#include <QProcessEnvironment>
#include <QTranslator>

void DovStartup::followDesktopScale()
{
    if (followsDesktopScale(QProcessEnvironment::systemEnvironment()))
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
}

bool DovStartup::followsDesktopScale(const QProcessEnvironment& environment)
{
    // If any one of these variables is present, even with an empty value, Qt's own scaling is in
    // charge and the attribute stays off. Only an environment with none of them gives true.
    for (const char* variable :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
          "QT_ENABLE_HIGHDPI_SCALING", "QT_DEVICE_PIXEL_RATIO", "QT_FONT_DPI"}) {
        if (environment.contains(QLatin1String(variable)))
            return false;
    }
    return true;
}

void DovStartup::start(QApplication& app, QTranslator& translator, int argc, char** argv)
{
    // The order matters. Windows are created only after the translation and style sheets are
    // installed, so they come up translated and styled. The command line is dispatched only after
    // the link handler exists, so a meeting link given at start has a receiver.
    createCore();
    readSwitches(argc, argv);
    installLanguageAndLook(app, translator);
    createWindows();
    createCommandHandlers();
    handleCommandLine(argc, argv);
    startServices();
}

void DovStartup::createCore()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    // Registering the enum by name lets values of that type be carried across queued connections,
    // such as signals coming from the network test's own thread.
    qRegisterMetaType<DovNetTest::eNETERROR>("DovNetTest::eNETERROR");
    // The first call builds the core objects, and every later step assumes they exist.
    DovSingletonManage::instance();
}

void DovStartup::readSwitches(int argc, char** argv)
{
    DovSingletonManage* core = DovSingletonManage::instance();
    core->parameter()->dealCommandLine(argc, argv);
    core->control()->initVersion();
}

void DovStartup::installLanguageAndLook(QApplication& app, QTranslator& translator)
{
    installTranslation(translator, QLocale::system());
    installLook(app);
}

void DovStartup::createWindows()
{
    DovSingletonManage* core = DovSingletonManage::instance();
    DovWindowsManage* windows = core->windowsManage();
    // The unique_ptr passes ownership of the factory to the window manager, and this happens
    // before init().
    windows->setWindowFactory(std::make_unique<DovProgramWindowFactory>(core->services()));
    windows->init();
}

void DovStartup::createCommandHandlers()
{
    // The core keeps the link handler for the whole run.
    DovSingletonManage* core = DovSingletonManage::instance();
    new DovLinkMeeting(core->services(), core);
}

void DovStartup::handleCommandLine(int argc, char** argv)
{
    // argc counts the program name too, so a value below 2 means no arguments were given and
    // nothing is dispatched.
    if (argc < 2)
        return;
    DovSingleApp::dispatch(DovSingleApp::commandLineText(argc, argv));
}

void DovStartup::startServices()
{
    DovSingletonManage* core = DovSingletonManage::instance();
    core->control()->ensureLogin();
    DovUpdateSingleton::instance()->autoUpdate()->checkVersion();
    core->windowsManage()->showWindow(DovWindowsManage::eWindow_Login);
    core->netTest()->start();
}

QString DovStartup::translationFile(const QLocale& locale)
{
    // Only QLocale::English selects the English file. A German or a Chinese system, for example,
    // both get lumadock_zh.qm.
    return locale.language() == QLocale::English ? QStringLiteral(":/translations/lumadock_en.qm")
                                                 : QStringLiteral(":/translations/lumadock_zh.qm");
}

bool DovStartup::installTranslation(QTranslator& translator, const QLocale& locale)
{
    const bool loaded = translator.load(translationFile(locale));
    // If the load fails, the installed translator translates nothing, and the windows show their
    // source strings.
    QCoreApplication::installTranslator(&translator);
    return loaded;
}

QString DovStartup::styleSheetFolder()
{
    // With the application name set to "lumadock" in main, this gives ":/qss/lumadock/".
    return QStringLiteral(":/qss/") + QCoreApplication::applicationName() + QLatin1Char('/');
}

void DovStartup::installLook(QApplication& app)
{
    FontSubstitution::install();
    // Widgets whose style sheets name no font show the application's: the windows are
    // laid out for the 12-pixel YaHei, not for whatever font and size the desktop gives.
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    app.setWindowIcon(QIcon(QStringLiteral(":/image/image/dov_logo.ico")));
    VokReadQssFile reader;
    // All the sheets in the folder are joined into one string and set once, because each
    // setStyleSheet call replaces the application's whole sheet.
    app.setStyleSheet(reader.readAllQssFile(styleSheetFolder()));
    VokWindowPlacement::install();
    VokWithdrawnWindows::install();
    VokModalHiding::install();
}
