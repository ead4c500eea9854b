#include "WindowPresenter.h"

#include "WindowPresenterX11.h"

#include <QGuiApplication>

WindowPresenter::~WindowPresenter() = default;

std::unique_ptr<WindowPresenter> WindowPresenter::create(WId parent, const QRect& geometry)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !parent)
        return nullptr;
    // The presenter's own connection must find the window the toolkit has just made.
    QGuiApplication::sync();
    return WindowPresenterX11::create(parent, geometry);
}
