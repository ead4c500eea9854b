#include "TestWindows.h"

#include "DovProgramWindowFactory.h"
#include "StandInWindow.h"

TestWindows::TestWindows(QList<int> realTypes)
    : m_program(std::make_unique<DovProgramWindowFactory>())
    , m_realTypes(std::move(realTypes))
{
}

TestWindows::~TestWindows() = default;

QWidget* TestWindows::createWindow(int type, QWidget* parent)
{
    if (m_realTypes.contains(type))
        return m_program->createWindow(type, parent);
    return new StandInWindow(type, parent);
}

void TestWindows::gotoHome(QWidget* loginWindow)
{
    ++m_guestHomes;
    m_program->gotoHome(loginWindow);
}

int TestWindows::guestHomes() const
{
    return m_guestHomes;
}
