#include "DovStartup.h"

#include "app/DovSingletonManage.h"
#include "command/DovSingleApp.h"
#include "crash/DovCrashHandler.h"
#include "net/DovNetTest.h"
#ifdef LUMADOCK_WITH_TEST_DRIVER
#include "testdriver/TestDriverServer.h"
#endif

#include <QTranslator>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("lumadock"));
    DovCrashHandler::install(DovCrashHandler::defaultFolder());
    // The windows draw with the CPU; without this every top-level window would load the
    // OpenGL integration and its software renderer, for nothing but start-up time and
    // memory.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    DovStartup::followDesktopScale();

    // A later start hands its arguments to the running instance and ends here, saying
    // what became of them.
    DovSingleApp app(QCoreApplication::applicationName(), argc, argv);
    if (app.isRunning()) {
        if (!app.isHandedOver()) {
            std::fprintf(stderr,
                         "lumadock: already running; the arguments are longer than %d bytes "
                         "and were not handed over\n",
                         DovSingleApp::kMaxMessageBytes);
            return 1;
        }
        std::puts(argc > 1 ? "lumadock: already running; the arguments were handed to it"
                           : "lumadock: already running");
        return 0;
    }

    QTranslator translator;
    DovStartup::start(app, translator, argc, argv);
#ifdef LUMADOCK_WITH_TEST_DRIVER
    // Only in a tree built with the test driver, and only when the variable names its socket.
    TestDriverServer::startIfAsked(&app);
#endif
    const int result = app.exec();

    // The network test runs on the one thread the program starts itself; it ends with it.
    DovSingletonManage::instance()->netTest()->stop();
    return result;
}
