#pragma once

#include <QString>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>

class DovNetProbe;
class QTimer;

// Watches whether the network can be used and reports each change by signal_NetError.
// The running test resolves a public host's name every 3000 ms on its own thread; the
// ping, TCP and online checks report through the same signal with their own codes.
// Receivers on other threads get the signal queued.
//
// The checks and their counters belong to the test's thread: call the check methods
// there, or while the thread is not running.
class DovNetTest : public QThread
{
    Q_OBJECT

public:
    enum eNETERROR {
        eNetError_Name = 0,   // the public host's name does not resolve (the running test)
        eNetError_Online = 1, // the system has no network connection
        eNetError_Tcp = 2,    // no TCP connection to a host's port 80
        eNetError_Ping = 3,   // a host does not answer a ping
    };
    Q_ENUM(eNETERROR)

    static constexpr int kIntervalMs = 3000;

    // Reads the account service's address from RestfulConfig.ini.
    explicit DovNetTest(QObject* parent = nullptr);
    // A test of the given host in place of the public one; reads no configuration.
    explicit DovNetTest(const QString& hostName);
    // Stops the thread and waits for it.
    ~DovNetTest() override;

    // The probe the checks ask; the system's unless set. Set it before start().
    void setProbe(std::unique_ptr<DovNetProbe> probe);

    QString hostName() const;
    QString accountAddress() const;
    // The host the running test resolves: the given host, else the public one.
    QString testedHost() const;

    bool pingCheck(const QString& host);
    void tcpCheck(const QString& host);
    bool onlineCheck();
    bool nameCheck(const QString& host);

    // Restarts the running test's timer with the interval, which the test keeps; before
    // start() it only sets the interval the thread begins with.
    void startTest(int intervalMs);
    void stopTest();

    // Ends the thread's event loop and waits for the thread; the check under way, if
    // any, finishes first.
    void stop();

signals:
    void signal_NetError(bool fail, DovNetTest::eNETERROR e);
    // Not emitted: a recovery is signal_NetError with fail false.
    void signal_NetOk(DovNetTest::eNETERROR e);

public slots:
    void slot_ping_timeout();

protected:
    void run() override;

private:
    static constexpr int kPingWaitMs = 30000;
    static constexpr int kTcpWaitMs = 3000;
    static constexpr quint16 kTcpPort = 80;

    QString m_strHostName;
    QString m_strAccountAddress;

    std::unique_ptr<DovNetProbe> m_probe;
    std::atomic<int> m_intervalMs{kIntervalMs};
    std::mutex m_timerMutex;
    QTimer* m_timer = nullptr;

    int m_tcpFailures = 0;
    int m_nameFailures = 0;
    bool m_tcpOk = true;
    bool m_nameOk = true;
    bool m_onlineOk = true;
};

Q_DECLARE_METATYPE(DovNetTest::eNETERROR)
