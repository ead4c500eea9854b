#pragma once

#include "ControlRecorder.h"
#include "ServiceAnswer.h"
#include "StoreFolder.h"
#include "TestHttpServer.h"

#include "app/DovServices.h"
#include "app/DovWindowFactory.h"
#include "config/ConfigManage.h"
#include "controller/DovAccountInfo.h"
#include "system/InMemorySecretStore.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class DovControl;
class DovWindowsManage;
class QWidget;

// The program's services on a test server: ini stores in a fresh folder, an in-memory
// secret store, and one TestHttpServer on loopback as the account service and the meeting
// service, with the window manager's windows made by a factory the suite gives.
//
// Program: the services are the program's own (DovSingletonManage), made once a process and
// kept for the run; make the fixture before anything reaches DovSingletonManage. Own: a
// controller and configuration of the fixture's own, and a window manager of its own when
// a factory is given; no network test, screen history or command handler then.
class TestServices
{
public:
    enum Kind { Program, Own };
    using Items = QList<QPair<QString, QString>>;

    // timeoutMs: how long a request waits for its answer.
    explicit TestServices(Kind kind = Program, int timeoutMs = 3000);
    ~TestServices();

    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    // Starts the server and points the services at it; the window manager makes its windows
    // anew with windows, when given. Unscripted paths answer 404: a request fails at once.
    bool start(std::unique_ptr<DovWindowFactory> windows = nullptr);
    // Own: the configuration and the controller made anew on the same files and secrets.
    void makeController();

    // What the windows are given.
    DovServices services() const;
    // The program's own services (DovSingletonManage's), for helpers of a suite on the
    // program's services.
    static DovServices program();
    DovControl* control() const;
    ConfigManage* config() const;
    // Null for a fixture of its own that was given no windows.
    DovWindowsManage* windows() const;
    QWidget* window(int type) const;
    InMemorySecretStore& secrets() const;
    // Every signal of the controller since start() or the last makeController().
    ControlRecorder& recorder() const;

    // Every window hidden and enabled, the tip hidden, the controller idle and signed out
    // with an empty account record, the request log empty.
    void reset();
    // Stores an account with a screen of its own (name, meeting nickname and share link)
    // and sets the login and conference states; returns the account.
    DovAccountInfo ownScreenAccount(int loginState, int conferenceState);
    // Shows the window of that type alone among types 0 to 5, reports the meeting open and
    // returns the types shown then.
    QList<int> windowsShownAfterOpening(int shownType);
    // The types 0 to 5 whose windows are shown.
    static QList<int> shownWindows(const DovWindowsManage* windows);
    // The shared tip bubble while it is shown, else null; its text, else empty.
    static QWidget* shownTip();
    static QString shownTipText();

    // ---- the meeting service
    // Every request of a meeting's road answered: temporary user, start and join
    // (conference 80000001), report (report id "R1") and end.
    void serveMeetings();
    // The meeting SDK's path table, pointing at the server, written to file and read.
    bool writeMeetingTable(const QString& file);
    // A start or join answer that opens the conference.
    static QByteArray opened(const QString& confId);
    static const QString startPath;
    static const QString joinPath;
    // The temporary user's sign-in answer: screen 20001, conference 80000001.
    static const QByteArray signedInTemporary;

    // ---- the account service
    // "/dov/v1/<module>/<function>"
    static QString path(const char* module, const char* function);
    // The form items of a body, decoded, in their order.
    static Items decode(const QByteArray& body);
    // The first item of a form body with that key, decoded.
    static QString formValue(const QByteArray& body, const QString& key);
    // The decoded form items of the requests that reached a path.
    QList<Items> formsTo(const char* module, const char* function) const;
    void reply(const char* module, const char* function, const QByteArray& body);
    // How long the next requests wait for an answer.
    bool setTimeout(int ms);
    // The answer a path gives from now on, with the time-out that makes a late one come too
    // late (300 ms, the answer after 3 s); answerAtOnce puts the path's timing and the
    // fixture's time-out back.
    bool script(const char* module, const char* function, const ServiceAnswer& answer);
    bool answerAtOnce(const char* module, const char* function);
    // Forgets the requests so far and scripts a refusal described as kAnswered for a path.
    // A test that sends there waits for that answer, so that no answer of its requests
    // reaches a later test.
    void replyAnswered(const char* module, const char* function);
    static const QString kAnswered;
    // The code request is answered with the code from now on.
    void answerCode(const QString& code);
    // No request seen yet, and the code "4321" and the user function's request answered at
    // once.
    bool answerAllAtOnce(const char* function);
    // Another request of the controller fails for the network: the profile read, answered
    // with status 500. True once its error has been reported.
    bool anotherRequestFails();

    StoreFolder folder;
    TestHttpServer server;

private:
    // The account service is the server, and requests wait the fixture's time-out.
    bool pointAtServer();

    Kind m_kind;
    int m_timeoutMs;
    std::unique_ptr<InMemorySecretStore> m_ownSecrets;
    std::unique_ptr<ConfigManage> m_ownConfig;
    std::unique_ptr<DovControl> m_ownControl;
    std::unique_ptr<DovWindowsManage> m_ownWindows;
    std::unique_ptr<ControlRecorder> m_recorder;
    bool m_windowsGiven = false;
};
