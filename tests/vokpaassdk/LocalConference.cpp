/*
 * Fills a conference info with a fixed relay address, the given conference id and a fixed port
 * value. It then opens that conference through the VokSdk singleton with 42 and the name "Me" in
 * eStartConference mode, and returns the SDK's result.
 */
#include "LocalConference.h"

#include "VokSdk.h"

bool LocalConference::open(unsigned long long confId)
{
    Vok::VokSdkConferenceInfo info;
    info.setRelayAddr({QStringLiteral("10.0.0.1:5000")});
    info.setConferenceId(confId);
    info.setPandPort(42949673035060ULL);
    return Vok::VokSdk::instance()->openConference(42, QStringLiteral("Me"), info,
                                                   Vok::VokSdk::eStartConference);
}
