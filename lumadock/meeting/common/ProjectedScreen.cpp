#include "ProjectedScreen.h"

#include <QGuiApplication>
#include <QScreen>

QRect ProjectedScreen::geometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}
