#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>

// lumadock-services as the end-to-end tests run it: seeded with the test's users, on a
// port of its own that stays the same when the services are stopped and started again,
// with its request log in a file. The test can hold the services still, so that the
// program's requests wait for an answer, and talk to them itself as another user would.
class StandInServices
{
public:
    explicit StandInServices(const QString& folder);
    ~StandInServices();
    StandInServices(const StandInServices&) = delete;
    StandInServices& operator=(const StandInServices&) = delete;

    // Starts the services (on the port of the last start, if any) with extra options of
    // lumadock-services; false with the reason.
    bool start(QString* error, const QStringList& options = QStringList());
    void stop();
    // Holds the services still: requests are taken but not answered until resume().
    void pause();
    void resume();
    // Takes the services off the network, as when their host cannot be reached: their port
    // refuses connections until bringOnline(). Unlike a stop, they keep what they know
    // (users, sign-ins, screens). False with the reason when they do not follow.
    bool takeOffline(QString* error);
    bool bringOnline(QString* error);
    quint16 port() const { return m_port; }

    // The logged requests of a path ("/dov/v1/user/login"), each as its log line.
    QStringList requests(const QString& path) const;
    // The result code of the last logged request of a path; empty without one.
    QString lastCode(const QString& path) const;
    // The next verification code the services issue for the phone; empty when none comes
    // in time.
    QString nextVerificationCode(const QString& phone);
    // Sends a form to a service as another client would; its JSON answer, empty when none
    // comes in time.
    QJsonObject post(const QString& path, const QList<QPair<QString, QString>>& items);

private:
    // Sends the services the signal that switches them between on and off the network and
    // waits for the line they print when they have.
    bool switchNetwork(const QString& expectedLine, QString* error);

    QString m_folder;
    QProcess m_process;
    quint16 m_port = 0;
};
