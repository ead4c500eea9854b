#pragma once

#include <QString>

class QApplication;
class QLocale;
class QTranslator;

// The program's start-up after the application object exists, in steps that each finish
// before the next; start() runs them in order. The steps are apart so that what each
// leaves behind can be checked.
class DovStartup
{
public:
    // The translation a system language gets: English the English one, every other
    // language the Chinese one.
    static QString translationFile(const QLocale& locale);
    // Loads the locale's translation into the translator and installs the translator on
    // the application whether or not it loaded; whether it loaded.
    static bool installTranslation(QTranslator& translator, const QLocale& locale);
    // The resource folder of the program's style sheets: ":/qss/<application name>/".
    static QString styleSheetFolder();
    // The window icon, the fonts the windows name and every style sheet of the folder.
    static void installLook(QApplication& app);
};
