#pragma once

#include "AccountServiceSetup.h"
#include "ControlFixture.h"

#include "VokLineEditIcon.h"

#include <QList>
#include <QPushButton>
#include <QString>

#include <memory>

class DovControl;
class QWidget;
class UserConfig;

// The program's services as the windows reach them, DovSingletonManage, for the window
// suites: ini stores in a fresh folder, an in-memory secret store, the account service and
// the meeting service on one test server, and the window manager's windows of the home
// suites (the real personal home page, stand-ins for the others). One per process, made
// before anything else touches DovSingletonManage.
class AccountWindowsFixture
{
public:
    static AccountWindowsFixture& instance();

    // Starts the server and the services; false when the server could not start.
    bool start();

    static DovControl* control();
    static UserConfig* userConfig();
    static QWidget* window(int type);
    // The text of the shared tip bubble while it is shown, else empty.
    static QString shownTip();

    // The decoded form items of the requests that reached a path of the account service.
    QList<ControlFixture::Items> formsTo(const char* module, const char* function) const;
    void reply(const char* module, const char* function, const QByteArray& body);
    // Forgets the requests so far and scripts a refusal described as kAnswered for a path.
    // A test that sends there waits for that answer, so that no answer of its requests
    // reaches a later test.
    void replyAnswered(const char* module, const char* function);
    static const QString kAnswered;
    // The answer a path gives from now on, with the request time-out that makes a late one
    // come too late; answerAtOnce puts the path's timing and the time-out back.
    bool script(const char* module, const char* function, const ServiceAnswer& answer);
    bool answerAtOnce(const char* module, const char* function);

    ControlFixture services;

private:
    AccountWindowsFixture() = default;
};

// The page under test of a suite of a page that edits fields and submits them (profile,
// screen), with its fields and its submit button found by their designed names.
template <typename Page> class EditPageSuite
{
protected:
    static DovControl* control() { return AccountWindowsFixture::control(); }
    static UserConfig* userConfig() { return AccountWindowsFixture::userConfig(); }

    VokLineEditIcon* field(const char* name) const
    {
        return m_page->template findChild<VokLineEditIcon*>(QLatin1String(name));
    }
    QPushButton* modify() const
    {
        return m_page->template findChild<QPushButton*>(QStringLiteral("pushButton_modify"));
    }

    std::unique_ptr<Page> m_page;
};
