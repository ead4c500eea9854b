#pragma once

#include "app/DovWindowFactory.h"

#include <QList>

class QWidget;
class TestServices;

// The window manager's windows in a test: the program's own windows of the types a suite
// asks for, as the program makes them, given the fixture's services as they are when the
// window is made, and a StandInWindow for every other type. Counts how
// often the login window was sent to its guest home page.
class TestWindows : public DovWindowFactory
{
public:
    explicit TestWindows(const TestServices& fixture, QList<int> realTypes = {});
    ~TestWindows() override;

    QWidget* createWindow(int type, QWidget* parent) override;
    void gotoHome(QWidget* loginWindow) override;
    int guestHomes() const;

private:
    const TestServices& m_fixture;
    QList<int> m_realTypes;
    int m_guestHomes = 0;
};
