/*
 * Creates the core objects once, wires them to each other and keeps them as children for the run.
 * instance() builds the manager under a mutex, and the constructor reads the secret store while
 * that lock is held, so setSecretStore counts only before the first call. Construction follows
 * dependencies: configuration before the controller that takes it, the option table before the
 * command handler. pixmapForLevel maps a voice level to a cached picture.
 */
#include "app/DovSingletonManage.h"

#include "app/DovWindowsManage.h"
#include "app/MeetingControlManage.h"
#include "command/DovCmdManager.h"
#include "config/ConfigManage.h"
#include "controller/DovControl.h"
#include "history/DovSqlite.h"
#include "net/DovNetTest.h"

#include "VokCheckInput.h"
#include "VokOptions.h"
#include "VokParameter.h"

#include <cmath>

std::atomic<DovSingletonManage*> DovSingletonManage::s_instance{nullptr};
std::mutex DovSingletonManage::s_mutex;
SecretStore* DovSingletonManage::s_secretStore = nullptr;

namespace {

const int kMaxLevel = 18000;

// Filled on first use, then only read (GUI thread).
const QMap<int, QPixmap>& levelPictures(int kind)
{
    static QMap<int, QPixmap> attendee;
    static QMap<int, QPixmap> microphone;
    if (kind == 0) {
        if (attendee.isEmpty()) {
            for (int key = 0; key <= 4; ++key)
                attendee.insert(
                    key,
                    QPixmap(QStringLiteral(":/image/image/meetingShare/share_attendee_mute_%1.png")
                                .arg(key, 2, 10, QLatin1Char('0'))));
        }
        return attendee;
    }
    if (microphone.isEmpty()) {
        // Key 0 maps to a null pixmap, so a level of 0 shows no microphone picture.
        microphone.insert(0, QPixmap());
        for (int key = 1; key <= 7; ++key)
            microphone.insert(key, QPixmap(QStringLiteral(":/image/image/look_mike_%1.png")
                                               .arg(key, 2, 10, QLatin1Char('0'))));
    }
    return microphone;
}

} // namespace

DovSingletonManage* DovSingletonManage::instance()
{
    // Fast path without the lock; this acquire load pairs with the release store below, so a
    // thread that sees the pointer also sees a fully built manager.
    DovSingletonManage* manager = s_instance.load(std::memory_order_acquire);
    if (!manager) {
        std::lock_guard<std::mutex> lock(s_mutex);
        // Checked again under the lock, so two threads racing here make only one manager.
        manager = s_instance.load(std::memory_order_relaxed);
        if (!manager) {
            manager = new DovSingletonManage;
            s_instance.store(manager, std::memory_order_release);
        }
    }
    return manager;
}

void DovSingletonManage::setSecretStore(SecretStore* secrets)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_secretStore = secrets;
}

DovSingletonManage::DovSingletonManage()
    : m_windowsManage(new DovWindowsManage(this))
    , m_meetingControl(new MeetingControlManage(this))
    , m_configManage(new ConfigManage(this, s_secretStore))
    , m_control(new DovControl(m_configManage, this))
    , m_parameter(new VokParameter(this))
    , m_checkInput(new VokCheckInput(this))
    , m_sqlite(new DovSqlite(this))
    , m_netTest(new DovNetTest(this))
    , m_services(m_control, m_windowsManage, m_configManage)
{
    m_windowsManage->setConfig(m_configManage);
    m_control->setParameter(m_parameter);
    m_control->setScreenHistory(m_sqlite);
    // The option table must be in the services before the command handler below, which connects to
    // it in its constructor.
    m_services.setNetTest(m_netTest).setScreenHistory(m_sqlite).setOptions(VokOptions::instance());
    m_commands = new DovCmdManager(m_control, m_services.options(), this);
    m_services.setCommands(m_commands);
}

DovWindowsManage* DovSingletonManage::windowsManage() const
{
    return m_windowsManage;
}

MeetingControlManage* DovSingletonManage::meetingControl() const
{
    return m_meetingControl;
}

ConfigManage* DovSingletonManage::configManage() const
{
    return m_configManage;
}

DovControl* DovSingletonManage::control() const
{
    return m_control;
}

VokParameter* DovSingletonManage::parameter() const
{
    return m_parameter;
}

VokCheckInput* DovSingletonManage::checkInput() const
{
    return m_checkInput;
}

DovSqlite* DovSingletonManage::sqlite() const
{
    return m_sqlite;
}

DovNetTest* DovSingletonManage::netTest() const
{
    return m_netTest;
}

DovCmdManager* DovSingletonManage::commands() const
{
    return m_commands;
}

const DovServices& DovSingletonManage::services() const
{
    return m_services;
}

QPixmap DovSingletonManage::pixmapForLevel(int level, int kind)
{
    if (kind != 0 && kind != 1)
        return QPixmap();
    const int clamped = qBound(0, level, kMaxLevel);
    // Kind 0 splits 0 to 18000 into steps of 4500 and kind 1 into steps of 2572, rounding up:
    // level 9000 with kind 0 gives key 2; 18000 with kind 1 gives ceil(6.998) = 7; level 1 with
    // kind 1 gives 1; only 0 gives key 0.
    const int index = int(std::ceil(double(clamped) / (kind == 0 ? 4500.0 : 2572.0)));
    return levelPictures(kind).value(index);
}
