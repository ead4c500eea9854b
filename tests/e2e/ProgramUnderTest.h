#pragma once

#include "DriverClient.h"

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The real program as a user runs it, in a private profile: its own HOME and XDG folders,
// its own copy of the program beside an engine ini whose simulated peer joins every
// meeting (late enough for a meeting the program opens to be open before anyone projects)
// and which offers two speakers, service files pointing at a port, a wait for their
// answers that a busy machine does not outlast, and the test driver
// listening in the private runtime folder. The simulated peer takes orders from the test,
// writes down the conference requests the program makes and keeps a copy of the screen it
// projects.
class ProgramUnderTest
{
public:
    ProgramUnderTest();
    ~ProgramUnderTest();
    ProgramUnderTest(const ProgramUnderTest&) = delete;
    ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

    // Makes the profile with service files for the port; false with the reason.
    bool prepare(quint16 servicesPort, QString* error);
    // Starts the first instance and connects to its driver.
    bool start(QString* error);
    // Starts the program again with the arguments (a later start hands them over) and
    // waits for that start to end; its exit code, -1 if it did not end normally.
    int startAgain(const QStringList& arguments);
    // Waits for the first instance to end; its exit code, -1 if it did not end normally.
    int waitForEnd(int timeoutMs);

    DriverClient& driver() { return m_driver; }
    // The first instance's process id; 0 before it started.
    qint64 processId() const;
    // The host ends the meeting shown in the in-meeting window through its leave prompt;
    // false with the reason when a step does not come in time.
    bool endMeetingAsHost(int timeoutMs, QString* error);
    // With LUMADOCK_GALLERY set to a folder, saves pictures there named after the step: of
    // the whole screen as the monitor shows it ("<step>-screen") and, named after the window
    // as well, of every shown window's place on it or, given a widget's path, of that widget
    // alone as it paints itself, where other windows cover it on the screen; false with the
    // reason when one cannot be saved.
    bool snap(const QString& step, QString* error, const QString& painted = QString());
    // With LUMADOCK_GALLERY set, saves a picture there named after the step.
    bool keep(const QString& step, const QImage& picture, QString* error);
    QString folder(const QString& name) const;

    // Whether the simulated peer starts projecting as it joins the meetings that start
    // from now on (it does unless told otherwise), and how long after this terminal it
    // joins.
    bool setPeerProjectsAtJoin(bool projects, int joinDelayMs = kPeerJoinDelayMs);
    // Late enough for a meeting the program opens to be open before the peer projects.
    static constexpr int kPeerJoinDelayMs = 3000;
    // Gives the simulated peer an order: "share", "unshare", "chair" or "mark" with the
    // eleven numbers of a screen mark.
    bool orderPeer(const QString& order);
    // The conference requests the program made so far, one line each: the operation's
    // name, the conference id and the integer arguments.
    QStringList calls() const;
    // The next picture of the screen the program projects, as the peer gets it; a null
    // image when none comes in time.
    QImage nextProjectedPicture(int timeoutMs);
    // Everything the program's starts have written to their standard error so far.
    QString log() const;
    // The log's last lines, for a failure's message: a line said again and again in a row
    // (a message of every frame) shows once, with how often it came.
    QString logTail(int lines) const;

private:
    std::unique_ptr<QProcess> launch(const QStringList& arguments) const;

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_first;
    DriverClient m_driver;
};
