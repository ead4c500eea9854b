#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// lumadock-services as the end-to-end tests run it: seeded with the test's users, on a
// port of its own that stays the same when the services are stopped and started again,
// with its request log in a file.
class StandInServices
{
public:
    explicit StandInServices(const QString& folder);
    ~StandInServices();
    StandInServices(const StandInServices&) = delete;
    StandInServices& operator=(const StandInServices&) = delete;

    // Starts the services (on the port of the last start, if any); false with the reason.
    bool start(QString* error);
    void stop();
    quint16 port() const { return m_port; }

    // The logged requests of a path ("/dov/v1/user/login"), each as its log line.
    QStringList requests(const QString& path) const;
    // The result code of the last logged request of a path; empty without one.
    QString lastCode(const QString& path) const;

private:
    QString m_folder;
    QProcess m_process;
    quint16 m_port = 0;
};
