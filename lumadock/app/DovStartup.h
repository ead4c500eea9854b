#pragma once

#include <QString>

class QApplication;
class QLocale;
class QProcessEnvironment;
class QTranslator;

// The program's start-up: what must be chosen before the application object exists, then
// the steps once it exists, each finishing before the next; start() runs them in order. The
// steps are apart so that what each one leaves behind can be checked.
class DovStartup
{
public:
    // Before the application object exists: the windows take their scale from the desktop
    // as a whole, from its screens' DPI, which a desktop set to 2x through its font DPI
    // (Xft.dpi 192) doubles: twice as large windows with fonts of their usual size, not
    // windows of the usual size with doubled fonts. Not where the user chose Qt's scaling.
    static void followDesktopScale();
    // Whether the windows take their scale from the desktop in an environment: they do
    // unless it sets one of Qt's scaling variables, which then decide alone.
    static bool followsDesktopScale(const QProcessEnvironment& environment);

    static void start(QApplication& app, QTranslator& translator, int argc, char** argv);

    // The version "1.0.0", the network test's signal type, and every core object.
    static void createCore();
    // The old single-letter switches, and the version recorded in Version.ini.
    static void readSwitches(int argc, char** argv);
    // The system language's translation, the window icon, the fonts the windows name, the
    // style sheets and where windows open.
    static void installLanguageAndLook(QApplication& app, QTranslator& translator);
    // Every top-level window the program has, made hidden.
    static void createWindows();
    // The handler of meeting links (the core's command handler exists already), before
    // anything is parsed.
    static void createCommandHandlers();
    // The command line as a command option, else as a meeting link; nothing without
    // arguments.
    static void handleCommandLine(int argc, char** argv);
    // The login, the update check, the login window and the network test.
    static void startServices();

    // The translation a system language gets: English the English one, every other
    // language the Chinese one.
    static QString translationFile(const QLocale& locale);
    // Loads the locale's translation into the translator and installs the translator on
    // the application whether or not it loaded; whether it loaded.
    static bool installTranslation(QTranslator& translator, const QLocale& locale);
    // The resource folder of the program's style sheets: ":/qss/<application name>/".
    static QString styleSheetFolder();
    // The window icon, the fonts the windows name and the one they show where they name
    // none, every style sheet of the folder, where windows open on the screen, and that a
    // window hidden stays off it.
    static void installLook(QApplication& app);
};
