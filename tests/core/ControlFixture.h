#pragma once

#include "ControlRecorder.h"
#include "StoreFolder.h"
#include "TestHttpServer.h"

#include "config/ConfigManage.h"
#include "controller/DovControl.h"
#include "system/InMemorySecretStore.h"

#include <QList>
#include <QPair>

#include <memory>

// A controller on fresh ini stores and an in-memory secret store, whose account service
// is a TestHttpServer on loopback.
class ControlFixture
{
public:
    using Items = QList<QPair<QString, QString>>;

    // timeoutMs: the requests' time-out. Call start() before use.
    explicit ControlFixture(int timeoutMs = 3000);
    ~ControlFixture();

    bool start();
    // The stores and the controller, made anew on the same files and secrets.
    void makeController();
    // The meeting SDK's service is the same test server, and every request of a meeting's
    // road is answered: temporary user, start and join (conference 80000001), report
    // (report id "R1") and end.
    bool serveMeetings();
    // The same for any server, with the meeting SDK's path table written to tableFile.
    static bool serveMeetings(TestHttpServer& server, const QString& tableFile);

    // "/dov/v1/<module>/<function>"
    static QString path(const char* module, const char* function);
    // The form items of a body, decoded, in their order.
    static Items decode(const QByteArray& body);

    static const QString startPath;
    static const QString joinPath;
    static const QByteArray signedInTemporary;

    StoreFolder folder;
    TestHttpServer server;
    InMemorySecretStore secrets;
    std::unique_ptr<ConfigManage> config;
    std::unique_ptr<DovControl> control;
    std::unique_ptr<ControlRecorder> recorder;

private:
    int m_timeoutMs;
};
