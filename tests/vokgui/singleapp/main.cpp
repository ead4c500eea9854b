// Runs one single-instance application for tst_VokSingleApp.
// SINGLEAPP_NAME names the instance; SINGLEAPP_MODE=shm uses the shared-memory check;
// SINGLEAPP_OPEN_FILES lowers the number of files the process may hold open.
// Prints "READY" with the path it listens on (empty when it has no server) once it is
// the first instance; a later start exits with code 0, or 3 when its arguments were too
// long to hand over.
#include "SingleAppProbe.h"

#include <QCoreApplication>
#include <QLocalServer>

#include <sys/resource.h>

int main(int argc, char* argv[])
{
    bool limited = false;
    const int openFiles = qEnvironmentVariableIntValue("SINGLEAPP_OPEN_FILES", &limited);
    if (limited) {
        rlimit files = {};
        if (::getrlimit(RLIMIT_NOFILE, &files) != 0)
            return 125;
        files.rlim_cur = rlim_t(openFiles);
        if (::setrlimit(RLIMIT_NOFILE, &files) != 0)
            return 125;
    }
    const QString name = qEnvironmentVariable("SINGLEAPP_NAME",
                                              QStringLiteral("lumadock-singleapp-test"));
    const bool sharedMemory = qEnvironmentVariable("SINGLEAPP_MODE") == QLatin1String("shm");
    // The shared-memory check runs beside the socket one; a socket of its own keeps
    // the two apart.
    const QString socketName = sharedMemory
                                   ? name + QString::number(QCoreApplication::applicationPid())
                                   : name;
    SingleAppProbe app(socketName, argc, argv);
    const bool running = sharedMemory ? app.checkSharedMemory(name, argc, argv) : app.isRunning();
    if (running)
        return sharedMemory || app.isHandedOver() ? 0 : 3;
    app.setQuitAfterReport(sharedMemory);
    const QLocalServer* server = app.findChild<QLocalServer*>();
    SingleAppProbe::report("READY", {server ? server->fullServerName() : QString()});
    return app.exec();
}
