#include "WindowPresenter.h"

#include "WindowPresenterX11.h"

#include <QGuiApplication>
#include <QWidget>

WindowPresenter::~WindowPresenter() = default;

std::unique_ptr<WindowPresenter> WindowPresenter::create(QWidget& widget)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const WId window = widget.winId();
    // The presenter's own connection must find the window the toolkit has just made.
    QGuiApplication::sync();
    return WindowPresenterX11::create(window, widget.size());
}
