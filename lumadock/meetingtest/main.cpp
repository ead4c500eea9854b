#include "CMainWindow.h"

#include "FontSubstitution.h"

#include "app/DovSingletonManage.h"

#include "VokParameter.h"

#include <QApplication>

// The developer meeting window as a program of its own: the core's services, the command
// line's test switches, and the window.
int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("lumadock"));
    QApplication app(argc, argv);
    FontSubstitution::install();
    DovSingletonManage::instance()->parameter()->dealCommandLine(argc, argv);
    CMainWindow window;
    window.show();
    return app.exec();
}
