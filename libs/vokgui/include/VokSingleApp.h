#pragma once

#include "vokgui_export.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTimer>

class QLocalServer;
class QLocalSocket;
class QSharedMemory;

// The application object of a program that runs once per user. At construction it
// asks a running instance (a local socket under the given name, in a folder private to
// the user) to take over this start's arguments; isRunning() then tells the caller to
// leave. The instance answers once it has taken them: a start that gets no answer (the
// instance ended meanwhile) asks again or becomes the running instance itself, so no
// start leaves with its arguments lost. Starts look for an instance one at a time (a
// lock file beside the socket), so two at once never both listen. Otherwise it listens
// under the name and passes the arguments of every later start to receiveNewConnect().
// A single word "forcequit" ends the running instance, which then takes nothing more.
// Only processes of the same user are spoken to or listened to; each message is framed
// by its length and read without blocking, by a bounded number of readers at a time
// (the other connections wait their turn), so no flood of connections can use up the
// process's files. Where no private folder can be had, the program runs on its own and
// its log says so. Everything runs on the GUI thread.
class VOKGUI_EXPORT VokSingleApp : public QApplication
{
    Q_OBJECT

public:
    VokSingleApp(const QString& name, int& argc, char** argv);
    ~VokSingleApp() override;

    // A message holds one command line. No single argument the system passes on is
    // longer than 128 KiB; a program's own commands and links are a few hundred bytes.
    static constexpr int kMaxMessageBytes = 128 * 1024;

    bool isRunning() const;
    // The running instance took this start's arguments. False with isRunning() when they
    // were longer than kMaxMessageBytes and were not handed over.
    bool isHandedOver() const;
    // Hands this start's arguments to the instance listening under the name;
    // true when one answered that it took them.
    bool verifyRunningState(const QString& name);
    // The joined style sheets of a folder (see VokReadQssFile).
    QString readQssFiles(const QString& folder);

signals:
    void signal_new_connection(const QString& text);

protected:
    virtual void receiveNewConnect(const QStringList& arguments);
    // The shared-memory form of the check: true when another instance holds the
    // segment (this start's arguments are then written into it), false when this is
    // the first instance, which then polls the segment every second.
    bool verifySharedMemory(const QString& name, int argc, char** argv);

private slots:
    void newLocalConnection();
    void slot_timeout();

private:
    // What became of this start's arguments, once connected to an instance.
    enum class HandOver {
        Taken,     // the running instance answered that it took them
        TooLong,   // past the message cap: not handed over, this start leaves all the same
        Ended,     // the instance ended before it took them
        Unanswered // the instance neither took them nor ended in time
    };

    // Where the socket of a name lives; empty, with the reason, when there is no safe
    // place.
    static QString userServerName(const QString& name, QString* problem);
    // Connects to the instance of this user listening at the socket; false when none
    // does.
    static bool connectToInstance(QLocalSocket& socket, const QString& serverName);
    void initVariable();
    HandOver handOver(QLocalSocket& socket);
    void startServer(const QString& serverName);
    void takeMessage(const QString& text);

    bool m_bIsRunning = false;
    bool m_bHandedOver = false;
    bool m_bQuitting = false;
    int m_readers = 0;
    QLocalServer* m_pServer = nullptr;
    QSharedMemory* m_pSharedMemory = nullptr;
    QTimer m_timer;
};
