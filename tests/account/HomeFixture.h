#pragma once

#include "app/DovLinkLeaveReceiver.h"
#include "app/DovWindowFactory.h"
#include "controller/DovControl.h"

#include "TestHttpServer.h"

#include <QList>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

class DovPersonHome;

// A meeting window that records what it was told about a coming exit for a link.
class LinkLeaveWindow : public QWidget, public DovLinkLeaveReceiver
{
public:
    using QWidget::QWidget;
    void setLeavingForLink(bool leaving) override { told << leaving; }
    QList<bool> told;
};

// The window manager's windows in these tests: the real windows of the account library
// asked for (of the login window, type 0, the personal home page, type 4, and the settings
// dialog, type 5), recording stand-ins for the in-meeting window and the share overlay
// (types 2 and 3) and plain widgets for the others, each named "window<type>".
class HomeWindows : public DovWindowFactory
{
public:
    explicit HomeWindows(const QList<int>& realTypes = {4})
        : m_realTypes(realTypes)
    {
    }
    QWidget* createWindow(int type, QWidget* parent) override;
    void gotoHome(QWidget*) override { }

private:
    QList<int> m_realTypes;
};

// The program's singletons on a fresh in-memory secret store, with one test server as the
// account service and the meeting service (every request of a meeting's road answered),
// and the window manager's windows made by HomeWindows.
class HomeFixture
{
public:
    // timeoutMs: the account service's request time-out; windows: the window manager's
    // factory.
    bool start(int timeoutMs = 3000,
               std::unique_ptr<DovWindowFactory> windows = std::make_unique<HomeWindows>());

    // Every window hidden and enabled, the tip hidden, the controller idle and signed out
    // with an empty account record, the server's request log empty.
    void reset();

    // Stores an account with a screen of its own (name, meeting nickname and share link)
    // and sets the login and conference states; returns the account.
    static DovAccountInfo ownScreenAccount(int loginState, int conferenceState);
    // Ends the meeting when one is open; true once the conference is idle.
    static bool endMeeting();

    static DovControl* control();
    static QWidget* window(int type);
    // Shows the window of that type alone among types 0 to 5, reports the meeting open and
    // returns the types shown then.
    static QList<int> windowsShownAfterOpening(int shownType);
    static LinkLeaveWindow* leaveWindow(int type);
    static DovPersonHome* home();
    // The shared tip box when it is shown, else null.
    static QWidget* shownTip();
    static QString shownTipText();

    // The first item of a form body with that key, decoded.
    static QString formValue(const QByteArray& body, const QString& key);

    TestHttpServer server;
    QTemporaryDir folder;
};
