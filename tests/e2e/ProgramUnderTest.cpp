/*
 * Runs the program in a private profile kept in a temporary folder, and gives the test its driver,
 * its log and the files it shares with the simulated peer. prepare must come first: it makes the
 * folders, copies the program's binary into bin and writes the engine ini and the service files.
 * start then launches the first instance and connects the DriverClient to the socket path passed
 * in the environment. Every launch gets the same environment, so later starts find the same
 * profile. The peer is steered and read through files beside the copied binary: an orders file the
 * test appends to, a journal of calls and a copy of the shared picture.
 */
#include "ProgramUnderTest.h"

#include "DesktopProbe.h"
#include "MeetingPathTable.h"
#include "ScreenClaims.h"

#include <QCoreApplication>
#include <QTest>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

namespace {

// Written into the privacy ini as the program's wait for service answers, in milliseconds.
const int kAnswerWaitMs = 20000;

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    // Empty text also gives false, since writing zero bytes does not count.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
}

} // namespace

ProgramUnderTest::ProgramUnderTest() = default;

ProgramUnderTest::~ProgramUnderTest()
{
    // Kills and then waits, so the process has ended before the temporary folder holding its
    // binary and profile is removed with m_dir.
    if (m_first && m_first->state() != QProcess::NotRunning) {
        m_first->kill();
        m_first->waitForFinished();
    }
}

QString ProgramUnderTest::folder(const QString& name) const
{
    return m_dir.filePath(name);
}

bool ProgramUnderTest::prepare(quint16 servicesPort, QString* error)
{
    if (!m_dir.isValid()) {
        *error = "no temporary folder";
        return false;
    }
    // mkpath also makes parent folders; the last entry is the nested config folder the service
    // files are written into.
    for (const char* name :
         {"home", "config", "data", "cache", "runtime", "bin", "data/lumadock/config"})
        QDir().mkpath(folder(name));
    // The runtime folder is made owner-only, the mode XDG_RUNTIME_DIR is expected to have; the
    // driver's socket lives in it.
    QFile::setPermissions(folder("runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The engine reads its ini beside the program, so the program gets a folder of its own.
    if (!QFile::copy(QCoreApplication::applicationDirPath() + "/lumadock",
                     folder("bin/lumadock"))) {
        *error = "cannot copy the program";
        return false;
    }
    // setPeerProjectsAtJoin runs first and writes the engine ini with the default join delay; the
    // chain stops at the first file that cannot be written.
    const QString config = folder("data/lumadock/config/");
    // The program's wait for an answer of the account services before it tells the user
    // that none came: a program under the sanitizers on a busy machine may hear its answer
    // later than a user's would, and no road here is about an answer that never comes (a
    // page that waits for one is pictured well within it).
    const bool written = setPeerProjectsAtJoin(true)
                         && writeFile(config + "PrivacyConfig.ini",
                                      QString("[restful]\ntimeout=%1\n").arg(kAnswerWaitMs))
                         && writeFile(config + "RestfulConfig.ini",
                                      QString("[dov]\ndomain_ip=127.0.0.1:%1\n").arg(servicesPort))
                         && MeetingPathTable::write(
                             config + "PaasRestfulConfig.json",
                             QUrl(QString("http://127.0.0.1:%1/api").arg(servicesPort)));
    if (!written)
        *error = "cannot write the profile's files";
    return written;
}

std::unique_ptr<QProcess> ProgramUnderTest::launch(const QStringList& arguments) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        environment.remove(name);
    environment.insert("HOME", folder("home"));
    environment.insert("XDG_CONFIG_HOME", folder("config"));
    environment.insert("XDG_DATA_HOME", folder("data"));
    environment.insert("XDG_CACHE_HOME", folder("cache"));
    environment.insert("XDG_RUNTIME_DIR", folder("runtime"));
    // The socket path goes through the environment, and start connects to the same
    // folder("runtime/driver").
    environment.insert("LUMADOCK_TEST_DRIVER", folder("runtime/driver"));
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    // Standard output is dropped, and standard error is appended, so program.log keeps what every
    // start wrote for log and logTail to read.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(folder("program.log"), QIODevice::Append);
    // start does not wait; callers check waitForStarted, and the caller owns the returned process.
    process->start(folder("bin/lumadock"), arguments);
    return process;
}

bool ProgramUnderTest::start(QString* error)
{
    m_first = launch({});
    if (!m_first->waitForStarted()) {
        *error = "the program did not start: " + m_first->errorString();
        return false;
    }
    // The driver gets two minutes, and a failure carries the whole log written so far.
    if (!m_driver.connectTo(folder("runtime/driver"), 120000)) {
        *error = "the program's test driver did not answer: " + log();
        return false;
    }
    return true;
}

int ProgramUnderTest::startAgain(const QStringList& arguments)
{
    const std::unique_ptr<QProcess> later = launch(arguments);
    // -1 covers a start that failed, one still running after two minutes, and a crash; a process
    // still running is killed when later is destroyed.
    if (!later->waitForStarted() || !later->waitForFinished(120000))
        return -1;
    return later->exitStatus() == QProcess::NormalExit ? later->exitCode() : -1;
}

bool ProgramUnderTest::snap(const QString& step, QString* error, const QString& painted)
{
    // Without the gallery variable nothing is pictured and the call succeeds.
    const QString gallery = qEnvironmentVariable("LUMADOCK_GALLERY");
    if (gallery.isEmpty())
        return true;
    if (!painted.isEmpty()) {
        // The driver writes the widget's own painting as <gallery>/<step>-<painted>.png.
        if (m_driver.save(painted, gallery, step + "-" + painted))
            return true;
        *error = m_driver.lastError();
        return false;
    }
    // The screen and the windows on it as the monitor shows them.
    const QImage screen = ScreenClaims::wholeScreen();
    QStringList pictures{step + "-screen"};
    // The first place is the whole screen; each window's place is clipped to it, so a window
    // partly off the screen is pictured only where it shows.
    QList<QRect> places{QRect(QPoint(0, 0), screen.size())};
    ScreenClaims claims(m_driver);
    // A window wholly off the screen shows nothing.
    for (const QString& window : m_driver.windows()) {
        const QRect place = deviceArea(claims.place(window)).intersected(places.first());
        // Windows without a name are skipped, as their picture would carry the step's name alone.
        if (!window.isEmpty() && !place.isEmpty()) {
            pictures << step + "-" + window;
            places << place;
        }
    }
    for (int i = 0; i < pictures.size(); ++i) {
        // pictures and places grow together, so index i pairs a name with its area; the first save
        // that fails stops the rest.
        if (!keep(pictures.at(i), screen.copy(places.at(i)), error))
            return false;
    }
    return true;
}

bool ProgramUnderTest::keep(const QString& step, const QImage& picture, QString* error)
{
    // Reads the variable again, so keep works alone as well as when called from snap.
    const QString gallery = qEnvironmentVariable("LUMADOCK_GALLERY");
    if (gallery.isEmpty())
        return true;
    const QString file = QDir(gallery).filePath(step + ".png");
    if (picture.save(file))
        return true;
    *error = "cannot save " + file;
    return false;
}

bool ProgramUnderTest::endMeetingAsHost(int timeoutMs, QString* error)
{
    // The host's buttons show once the program knows this terminal is the host; the leave
    // prompt offers the host's choices only then.
    if (!QTest::qWaitFor(
            [this] { return m_driver.isShown("ProjectingWidget/ProjectingStatusBar/allMute"); },
            timeoutMs)) {
        *error = "the host's buttons did not show";
        return false;
    }
    // The steps run in order: click leave, wait for the prompt, then accept. The prompt needs its
    // own wait because the click's answer does not mean it showed, and the first step that fails
    // ends the chain with the driver's error.
    if (!m_driver.click("ProjectingWidget/ProjectingStatusBar/leave")
        || !QTest::qWaitFor([this] { return m_driver.isShown("ProjectingWidget/leavePrompt"); },
                            timeoutMs)
        || !m_driver.click("ProjectingWidget/leavePrompt/buttonsBar/accept")) {
        *error = "the leave prompt did not end the meeting: " + m_driver.lastError();
        return false;
    }
    return true;
}

qint64 ProgramUnderTest::processId() const
{
    // 0 before start; after it, QProcess gives 0 again once the process is no longer running.
    return m_first ? m_first->processId() : 0;
}

int ProgramUnderTest::waitForEnd(int timeoutMs)
{
    // Needs start to have run, as m_first is used without a check.
    if (!m_first->waitForFinished(timeoutMs))
        return -1;
    return m_first->exitStatus() == QProcess::NormalExit ? m_first->exitCode() : -1;
}

bool ProgramUnderTest::setPeerProjectsAtJoin(bool projects, int joinDelayMs)
{
    // The ini sits beside the copied binary. project and delay come from the arguments and the
    // rest is fixed, turning on the peer's orders, call journal and share copies and naming two
    // output devices.
    return writeFile(folder("bin/vokengine.ini"),
                     QString("[simpeer]\nenabled=1\nid=9001\nname=演示终端\nproject=%1\n"
                             "delay=%2\njournal=1\norders=1\nshare_copy=1\n"
                             "[devices]\noutput=Stand-in Speaker,Stand-in Headset\n")
                         .arg(projects ? 1 : 0)
                         .arg(joinDelayMs));
}

bool ProgramUnderTest::orderPeer(const QString& order)
{
    QFile orders(folder("bin/simpeer-orders.txt"));
    // Each order is one appended line, so orders given in a row stay in the file in the order
    // given.
    return orders.open(QIODevice::Append) && orders.write((order + '\n').toUtf8()) > 0;
}

QStringList ProgramUnderTest::calls() const
{
    QFile journal(folder("bin/simpeer-calls.log"));
    if (!journal.open(QIODevice::ReadOnly))
        return {};
    // A missing journal reads as no calls, and empty lines, such as the one after the last
    // newline, are dropped.
    return QString::fromUtf8(journal.readAll()).split('\n', Qt::SkipEmptyParts);
}

QImage ProgramUnderTest::nextProjectedPicture(int timeoutMs)
{
    // The peer makes a new copy once the last one is gone.
    const QString copy = folder("bin/simpeer-share.ppm");
    // Removing first means the wait cannot return a picture that was already there; a file that
    // exists but cannot be read gives a null image.
    QFile::remove(copy);
    if (!QTest::qWaitFor([&copy] { return QFile::exists(copy); }, timeoutMs))
        return QImage();
    return QImage(copy, "PPM");
}

QString ProgramUnderTest::log() const
{
    QFile file(folder("program.log"));
    // A missing or unreadable log reads as empty, so failure messages can still be built.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString ProgramUnderTest::logTail(int lines) const
{
    // A line begins with its time, "2026-01-31 12:00:00.000 ", which a repeat does not share.
    static const int kTimeLength = 24;
    QStringList runs;
    QString previous;
    int repeats = 0;
    // endRun adds to the last kept line how many identical lines followed and the time prefix of
    // the last of them; with no repeats it does nothing.
    const auto endRun = [&] {
        if (repeats > 0)
            runs.last() += QString(" (%1 times more until %2)")
                               .arg(repeats)
                               .arg(previous.left(kTimeLength).trimmed());
    };
    for (const QString& line : log().split('\n')) {
        // Lines are compared without their first kTimeLength characters, and the first line is
        // never a repeat. E.g. three lines with one message keep the first and add " (2 times more
        // until <third's time>)".
        if (!runs.isEmpty() && line.mid(kTimeLength) == previous.mid(kTimeLength)) {
            ++repeats;
            previous = line;
            continue;
        }
        endRun();
        runs << line;
        previous = line;
        repeats = 0;
    }
    endRun();
    // Counts kept entries after collapsing, so a run counts as one; the empty entry after the
    // log's final newline is one of them, and a count above the total gives them all.
    return runs.mid(qMax(0, runs.size() - lines)).join('\n');
}
