/*
 * Sets up a throwaway profile under a temporary folder for running the build's programs. prepare
 * makes the HOME and XDG folders, starts lumadock-services on a port the system picks, reads that
 * port back from the services' output and writes the two config files that point the program at
 * it. environment() hands the same folders to every process that start() launches, so programs
 * started before a successful prepare find no services. The destructor stops the services process;
 * residentKiB reads any process's resident memory from /proc.
 */
#include "ProgramProfile.h"

#include "MeetingPathTable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

ProgramProfile::ProgramProfile() = default;

ProgramProfile::~ProgramProfile()
{
    // Terminate first so the services can shut down by themselves, kill only after ten seconds
    // without an exit, and wait once more so the process is reaped before the QProcess member is
    // destroyed.
    if (m_services.state() != QProcess::NotRunning) {
        m_services.terminate();
        if (!m_services.waitForFinished(10000))
            m_services.kill();
        m_services.waitForFinished();
    }
}

QString ProgramProfile::programPath(const QString& program) const
{
    // Programs are looked up beside the test binary, never on PATH.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + program;
}

QString ProgramProfile::appDataFolder() const
{
    return m_dir.filePath(QStringLiteral("data/lumadock"));
}

QProcessEnvironment ProgramProfile::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test runner keeps Qt's GL integration out of the tests; the program loads what a
    // user's start would.
    environment.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    // Every process started from this profile gets these folders in place of the user's own, so
    // nothing it reads or writes touches the real home.
    environment.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                       m_dir.filePath(QStringLiteral("runtime")));
    return environment;
}

bool ProgramProfile::prepare(QString* error)
{
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // mkpath also makes missing parents; its result is not checked, so a folder that cannot be
    // made only shows up when the files are written below.
    for (const char* folder :
         {"home", "config", "data", "cache", "runtime", "data/lumadock/config"})
        QDir().mkpath(m_dir.filePath(QString::fromLatin1(folder)));
    // Owner-only access, the mode the XDG base directory rules ask of XDG_RUNTIME_DIR.
    QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    m_services.setProcessEnvironment(environment());
    m_services.setProcessChannelMode(QProcess::SeparateChannels);
    // Only standard error goes to the log file; standard output stays on the pipe, where the
    // listening line is read below.
    m_services.setStandardErrorFile(m_dir.filePath(QStringLiteral("services.log")));
    // Port 0 lets the services pick a free port themselves, which is why the real port has to be
    // read back from their output.
    m_services.start(programPath(QStringLiteral("lumadock-services")), {"--port", "0"});
    if (!m_services.waitForStarted()) {
        *error = QStringLiteral("lumadock-services did not start: ") + m_services.errorString();
        return false;
    }
    const QRegularExpression listening(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)$"));
    const QDeadlineTimer deadline(30000);
    while (m_port == 0 && !deadline.hasExpired()) {
        if (!m_services.canReadLine()
            && !m_services.waitForReadyRead(int(deadline.remainingTime())))
            break;
        while (m_services.canReadLine()) {
            const QRegularExpressionMatch match = listening.match(
                QString::fromUtf8(m_services.readLine()).trimmed());
            if (match.hasMatch())
                m_port = quint16(match.captured(1).toUInt());
        }
    }
    if (m_port == 0) {
        *error = QStringLiteral("lumadock-services did not say where it listens");
        return false;
    }

    // appDataFolder is data/lumadock, whose config subfolder was made above.
    const QString config = appDataFolder() + QStringLiteral("/config/");
    QFile restful(config + QStringLiteral("RestfulConfig.ini"));
    const bool written =
        restful.open(QIODevice::WriteOnly)
        && restful.write(QStringLiteral("[dov]\ndomain_ip=127.0.0.1:%1\n").arg(m_port).toUtf8()) > 0
        && MeetingPathTable::write(config + QStringLiteral("PaasRestfulConfig.json"),
                                   QUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(m_port)));
    if (!written)
        *error = QStringLiteral("cannot write the service files");
    return written;
}

std::unique_ptr<QProcess> ProgramProfile::start(const QString& program,
                                                const QStringList& arguments) const
{
    // QProcess::start returns before the program runs, so the caller, who owns the process, has to
    // wait for it to start and check that it did.
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment());
    process->start(programPath(program), arguments);
    return process;
}

qint64 residentKiB(qint64 pid)
{
    // Linux only: a process that has ended, or whose status cannot be opened, gives -1.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // MultilineOption lets ^ match at the start of each line, since VmRSS is one line among many;
    // a status without that line also gives -1.
    const QRegularExpression rss(QStringLiteral("^VmRSS:\\s+(\\d+) kB"),
                                 QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = rss.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}
