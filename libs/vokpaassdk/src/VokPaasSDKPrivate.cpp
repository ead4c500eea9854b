/*
 * A lazily built, process-wide holder of the REST path table and the meeting object that uses it.
 */
#include "VokPaasSDKPrivate.h"

namespace VokPaas {

std::atomic<VokPaasSDKPrivate*> VokPaasSDKPrivate::s_instance{nullptr};
std::mutex VokPaasSDKPrivate::s_mutex;

VokPaasSDKPrivate* VokPaasSDKPrivate::instance()
{
    VokPaasSDKPrivate* data = s_instance.load(std::memory_order_acquire);
    if (!data) {
        std::lock_guard<std::mutex> locker(s_mutex);
        data = s_instance.load(std::memory_order_relaxed);
        if (!data) {
            data = new VokPaasSDKPrivate;
            s_instance.store(data, std::memory_order_release);
        }
    }
    return data;
}

// m_table is declared before m_meeting, so the table exists before the meeting object receives its
// address.
VokPaasSDKPrivate::VokPaasSDKPrivate()
    : m_meeting(std::make_unique<MeetingObject>(&m_table))
{
    // The default config path is applied here, before any caller can set another.
    m_meeting->setRestfulConfig(VokPaasRestfulInfo::defaultConfigPath());
}

MeetingObject* VokPaasSDKPrivate::meeting()
{
    return m_meeting.get();
}

} // namespace VokPaas
