#pragma once

#include "ControlFixture.h"

#include <QList>
#include <QString>

class DovControl;
class QWidget;

// The program's services as the windows reach them, DovSingletonManage, for the window
// suites: ini stores in a fresh folder, an in-memory secret store, the account service and
// the meeting service on one test server, and a plain window of every type in the window
// manager. One per process, made before anything else touches DovSingletonManage.
class AccountWindowsFixture
{
public:
    static AccountWindowsFixture& instance();

    // Starts the server and the services; false when the server could not start.
    bool start();

    static DovControl* control();
    static QWidget* window(int type);
    // The text of the shared tip bubble while it is shown, else empty.
    static QString shownTip();

    // The decoded form items of the requests that reached a path of the account service.
    QList<ControlFixture::Items> formsTo(const char* module, const char* function) const;
    void reply(const char* module, const char* function, const QByteArray& body);
    // Scripts a refusal described as kAnswered for a path. A test that sends there waits for
    // that answer, so that no answer of its requests reaches a later test.
    void replyAnswered(const char* module, const char* function);
    static const QString kAnswered;

    ControlFixture services;

private:
    AccountWindowsFixture() = default;
};
