/*
 * Maps each window type to a function that builds that window with the factory's services. The
 * table is built once, on first use, and shared by every factory. A type missing from the table
 * makes createWindow give null and canCreate give false.
 */
#include "DovProgramWindowFactory.h"

#include "home/DovPersonHome.h"
#include "login/LoginMainWindow.h"
#include "look/LookScreenWidget.h"
#include "projecting/ProjectingWidget.h"
#include "settings/settingManager.h"
#include "share/MeetingShareWindow.h"

#include "app/DovWindowsManage.h"

#include <QMap>
#include <QWidget>

namespace {

using Maker = QWidget* (*)(QWidget* parent, const DovServices& services);

// There is one instantiation per window class, so the table can hold plain function pointers that
// all share one signature. Each listed class must have a constructor taking (QWidget*, const
// DovServices&).
template <class Window> QWidget* make(QWidget* parent, const DovServices& services)
{
    return new Window(parent, services);
}

// One line per window type, {type, &make<WindowClass>}, with the window's header included
// above.
const QMap<int, Maker>& makers()
{
    using W = DovWindowsManage;
    // clang-format off
    static const QMap<int, Maker> table{
        {W::eWindow_Login,        &make<LoginMainWindow>},
        {W::eWindow_LookScreen,   &make<LookScreenWidget>},
        {W::eWindow_Projecting,   &make<ProjectingWidget>},
        {W::eWindow_MeetingShare, &make<MeetingShareWindow>},
        {W::eWindow_PersonHome,   &make<DovPersonHome>},
        {W::eWindow_Setting,      &make<settingManager>},
    };
    // clang-format on
    return table;
}

} // namespace

DovProgramWindowFactory::DovProgramWindowFactory(const DovServices& services)
    : m_services(services)
{
}

QWidget* DovProgramWindowFactory::createWindow(int type, QWidget* parent)
{
    // For a type that is not in the table, QMap::value gives a default-constructed Maker, which is
    // a null pointer. For example, type 9 finds no entry, so the call is skipped and null is
    // returned.
    const Maker maker = makers().value(type);
    return maker ? maker(parent, m_services) : nullptr;
}

void DovProgramWindowFactory::gotoHome(QWidget* loginWindow)
{
    // qobject_cast gives null for a null widget or one that is not a LoginMainWindow, and then
    // nothing happens.
    if (auto* login = qobject_cast<LoginMainWindow*>(loginWindow))
        login->gotoHome();
}

bool DovProgramWindowFactory::canCreate(int type)
{
    return makers().contains(type);
}
