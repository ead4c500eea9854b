#pragma once

#include "vokgui_export.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTimer>

class QLocalServer;
class QSharedMemory;

// The application object of a program that runs once per user. At construction it
// asks a running instance (a local socket under the given name, in a folder private to
// the user) to take over this start's arguments; isRunning() then tells the caller to
// leave. Otherwise it listens under the name and passes the arguments of every later
// start to receiveNewConnect(). A single word "forcequit" ends the running instance.
// Only processes of the same user are spoken to or listened to; each message is framed
// by its length and read without blocking. Where no private folder can be had, the
// program runs on its own and its log says so.
class VOKGUI_EXPORT VokSingleApp : public QApplication
{
    Q_OBJECT

public:
    VokSingleApp(const QString& name, int& argc, char** argv);
    ~VokSingleApp() override;

    bool isRunning() const;
    // Hands this start's arguments to the instance listening under the name;
    // true when one answered.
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
    // Where the socket of a name lives; empty, with the reason, when there is no safe
    // place.
    static QString userServerName(const QString& name, QString* problem);
    void initVariable();
    void startServer(const QString& name);
    void takeMessage(const QString& text);

    bool m_bIsRunning = false;
    QLocalServer* m_pServer = nullptr;
    QSharedMemory* m_pSharedMemory = nullptr;
    QTimer m_timer;
};
