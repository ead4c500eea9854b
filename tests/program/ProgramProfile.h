#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A private profile for starting the real program: its own HOME and XDG folders, the
// stand-in services running on a free port, and the program's two service files
// pointing at them. The services stop when the profile goes.
class ProgramProfile
{
public:
    ProgramProfile();
    ~ProgramProfile();

    // Starts the services and writes the service files; false with the reason in error.
    bool prepare(QString* error);

    // A program of the build's bin folder (beside the test), started in this profile.
    std::unique_ptr<QProcess> start(const QString& program,
                                    const QStringList& arguments = {}) const;

    QString programPath(const QString& program) const;
    // The program's application-data folder in this profile.
    QString appDataFolder() const;
    QProcessEnvironment environment() const;
    quint16 servicesPort() const { return m_port; }

private:
    QTemporaryDir m_dir;
    QProcess m_services;
    quint16 m_port = 0;
};

// The resident memory of a running process, in KiB; -1 when it cannot be read.
qint64 residentKiB(qint64 pid);
