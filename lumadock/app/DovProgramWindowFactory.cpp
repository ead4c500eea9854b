#include "DovProgramWindowFactory.h"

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
    static const QMap<int, Maker> table{
        {3, &make<MeetingShareWindow>},
    };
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
    // With the login window (type 0) in the table, this becomes
    // static_cast<LoginMainWindow*>(loginWindow)->gotoHome();
    Q_UNUSED(loginWindow);
}

bool DovProgramWindowFactory::canCreate(int type)
{
    return makers().contains(type);
}
