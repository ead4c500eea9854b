/*
 * Runs a periodic name check on its own thread and reports state changes. run() creates the timer
 * on the test's thread, and the timer calls slot_ping_timeout() there, which resolves testedHost()
 * through nameCheck(). startTest() and stopTest() reach the timer only under m_timerMutex, and
 * only by posting calls to its thread. Each check keeps a state flag and emits signal_NetError
 * only when that state changes; the ping check is the exception.
 */
#include "net/DovNetTest.h"

#include "config/RestfulConfig.h"
#include "net/DovSystemNetProbe.h"

#include "VokLogManage.h"

#include <QTimer>

namespace {

// A public web host that is always there: when its name resolves, the network works.
const QString kPublicHost = QStringLiteral("www.example.com");

} // namespace

DovNetTest::DovNetTest(QObject* parent)
    : QThread(parent)
    , m_probe(std::make_unique<DovSystemNetProbe>())
{
    qRegisterMetaType<DovNetTest::eNETERROR>("DovNetTest::eNETERROR");
    // hostName stays empty, so this test resolves the public host.
    const RestfulConfig config(QStringLiteral("RestfulConfig.ini"));
    m_strAccountAddress = config.domainIp();
}

DovNetTest::DovNetTest(const QString& hostName)
    : m_strHostName(hostName)
    , m_probe(std::make_unique<DovSystemNetProbe>())
{
    qRegisterMetaType<DovNetTest::eNETERROR>("DovNetTest::eNETERROR");
}

DovNetTest::~DovNetTest()
{
    stop();
}

void DovNetTest::setProbe(std::unique_ptr<DovNetProbe> probe)
{
    // A null probe is ignored and the current one is kept.
    if (probe)
        m_probe = std::move(probe);
}

QString DovNetTest::hostName() const
{
    return m_strHostName;
}

QString DovNetTest::accountAddress() const
{
    return m_strAccountAddress;
}

QString DovNetTest::testedHost() const
{
    return m_strHostName.isEmpty() ? kPublicHost : m_strHostName;
}

void DovNetTest::run()
{
    {
        const std::lock_guard<std::mutex> lock(m_timerMutex);
        // The timer is created inside run() so that it belongs to the test's thread.
        // DirectConnection runs the slot there: this QThread object lives in the creating thread,
        // where an automatic connection would queue the slot.
        m_timer = new QTimer;
        connect(m_timer, &QTimer::timeout, this, &DovNetTest::slot_ping_timeout,
                Qt::DirectConnection);
        // m_intervalMs may already have been changed by startTest() before start().
        m_timer->start(m_intervalMs);
    }
    exec();
    // The lock is taken before the delete, so that startTest() and stopTest() never post to a
    // deleted timer; once m_timer is null they do nothing.
    const std::lock_guard<std::mutex> lock(m_timerMutex);
    delete m_timer;
    m_timer = nullptr;
}

void DovNetTest::startTest(int intervalMs)
{
    // Stored even when there is no timer; it is atomic because the slot reads it on the test's
    // thread.
    m_intervalMs = intervalMs;
    const std::lock_guard<std::mutex> lock(m_timerMutex);
    // With the timer as context, the lambda is queued to the timer's thread, where a QTimer has to
    // be started.
    if (m_timer)
        QMetaObject::invokeMethod(m_timer,
                                  [timer = m_timer, intervalMs] { timer->start(intervalMs); });
}

void DovNetTest::stopTest()
{
    const std::lock_guard<std::mutex> lock(m_timerMutex);
    if (m_timer)
        QMetaObject::invokeMethod(m_timer, &QTimer::stop);
}

void DovNetTest::stop()
{
    // quit() ends exec() in run(), and wait() returns after run() has deleted the timer.
    quit();
    wait();
    // The thread's last step releases this lock: taking it orders all the thread did before
    // what follows here, in a way the thread sanitizer sees too (QThread::wait's own
    // synchronisation is hidden from it).
    const std::lock_guard<std::mutex> lock(m_timerMutex);
}

void DovNetTest::slot_ping_timeout()
{
    // Runs on the test's thread, where the timer lives.
    m_timer->stop();
    // The timer is stopped while the resolve blocks, so a slow answer does not pile up timeouts;
    // it is restarted with the current interval.
    nameCheck(testedHost());
    m_timer->start(m_intervalMs);
}

bool DovNetTest::nameCheck(const QString& host)
{
    const bool reachable = m_probe->resolves(host);
    if (reachable) {
        // Emits only on a change of state: a resolve after a reported failure emits fail false.
        if (!m_nameOk) {
            m_nameOk = true;
            emit signal_NetError(false, eNetError_Name);
        }
    } else if (m_nameOk) {
        // Five failures are forgiven once; after the first report every first failure
        // counts.
        if (m_nameFailures++ > 4) {
            emit signal_NetError(true, eNetError_Name);
            m_nameOk = false;
        }
    }
    return reachable;
}

void DovNetTest::tcpCheck(const QString& host)
{
    if (m_probe->connects(host, kTcpPort, kTcpWaitMs)) {
        if (!m_tcpOk) {
            m_tcpOk = true;
            emit signal_NetError(false, eNetError_Tcp);
            m_tcpFailures = 0;
        }
    } else if (m_tcpOk) {
        if (m_tcpFailures++ >= 3) {
            m_tcpOk = false;
            emit signal_NetError(true, eNetError_Tcp);
        }
    }
}

bool DovNetTest::pingCheck(const QString& host)
{
    // This blocks the thread for up to 30 s. There is no state: every unanswered ping emits a
    // failure, and an answer emits nothing.
    const bool reachable = m_probe->answersPing(host, kPingWaitMs);
    Vok::VokLogManage::instance()->debug(
        (reachable ? QStringLiteral("可以ping通 ") : QStringLiteral("无法ping通 ")) + host);
    if (!reachable)
        emit signal_NetError(true, eNetError_Ping);
    return reachable;
}

bool DovNetTest::onlineCheck()
{
    const bool online = m_probe->isOnline();
    // Both directions emit once per change, with no failure count.
    if (online && !m_onlineOk) {
        m_onlineOk = true;
        emit signal_NetError(false, eNetError_Online);
    } else if (!online && m_onlineOk) {
        m_onlineOk = false;
        emit signal_NetError(true, eNetError_Online);
    }
    return online;
}
