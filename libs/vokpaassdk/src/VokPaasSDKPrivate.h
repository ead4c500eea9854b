#pragma once

#include "vokpaassdk_export.h"
#include "MeetingObject.h"
#include "VokPaasRestfulInfo.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace VokPaas {

// What the facade works with: the path table and the meeting object, created on first
// use (on the GUI thread) and kept until the process ends.
class VOKPAASSDK_AUTOTEST_EXPORT VokPaasSDKPrivate
{
public:
    static VokPaasSDKPrivate* instance();

    MeetingObject* meeting();

private:
    VokPaasSDKPrivate();

    static std::atomic<VokPaasSDKPrivate*> s_instance;
    static std::mutex s_mutex;

    VokPaasRestfulInfo m_table;
    std::unique_ptr<MeetingObject> m_meeting;
};

} // namespace VokPaas
