#include "DovProgramWindowFactory.h"

#include "home/DovPersonHome.h"
#include "login/LoginMainWindow.h"
#include "look/LookScreenWidget.h"
#include "projecting/ProjectingWidget.h"
#include "settings/settingManager.h"
#include "share/MeetingShareWindow.h"

#include <QMap>
#include <QWidget>

namespace {

using Maker = QWidget* (*)(QWidget* parent);

template <class Window> QWidget* make(QWidget* parent)
{
    return new Window(parent);
}

// One line per window type, {type, &make<WindowClass>}, with the window's header included
// above.
const QMap<int, Maker>& makers()
{
    // clang-format off
    static const QMap<int, Maker> table{
        {0, &make<LoginMainWindow>},
        {1, &make<LookScreenWidget>},
        {2, &make<ProjectingWidget>},
        {3, &make<MeetingShareWindow>},
        {4, &make<DovPersonHome>},
        {5, &make<settingManager>},
    };
    // clang-format on
    return table;
}

} // namespace

QWidget* DovProgramWindowFactory::createWindow(int type, QWidget* parent)
{
    const Maker maker = makers().value(type);
    return maker ? maker(parent) : nullptr;
}

void DovProgramWindowFactory::gotoHome(QWidget* loginWindow)
{
    if (auto* login = qobject_cast<LoginMainWindow*>(loginWindow))
        login->gotoHome();
}

bool DovProgramWindowFactory::canCreate(int type)
{
    return makers().contains(type);
}
