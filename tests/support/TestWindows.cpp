/*
 * Supplies windows to the window manager in a test: a type listed in m_realTypes gets the
 * program's real window, any other type a StandInWindow, and gotoHome calls are counted before
 * they are forwarded.
 */
#include "TestWindows.h"

#include "DovProgramWindowFactory.h"
#include "StandInWindow.h"
#include "TestServices.h"

TestWindows::TestWindows(const TestServices& fixture, QList<int> realTypes)
    : m_fixture(fixture)
    , m_realTypes(std::move(realTypes))
{
}

TestWindows::~TestWindows() = default;

QWidget* TestWindows::createWindow(int type, QWidget* parent)
{
    if (m_realTypes.contains(type))
        return DovProgramWindowFactory(m_fixture.services()).createWindow(type, parent);
    return new StandInWindow(type, parent);
}

void TestWindows::gotoHome(QWidget* loginWindow)
{
    ++m_guestHomes;
    DovProgramWindowFactory(m_fixture.services()).gotoHome(loginWindow);
}

int TestWindows::guestHomes() const
{
    return m_guestHomes;
}
