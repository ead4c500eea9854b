#pragma once

#include "vokpaassdk_export.h"
#include "MeetingInfo.h"
#include "TerminalInfo.h"
#include "VokPaasEnums.h"
#include "VokSdk.h"

#include <QList>
#include <QMap>
#include <QVariant>

#include <optional>
#include <utility>

namespace VokPaas {

// Keeps a meeting record in step with the conference: the terminals as they join, leave
// and change, and which terminal is this one, the host, the projector and the speaker.
// Each call updates the record and returns what the application is to be told, so that
// the record is already up to date when the application hears of the change. The ids of
// the host and the projector change with the conference's own news of them (and a new
// terminal list), not with a terminal's flag, which comes just before that news.
class VOKPAASSDK_AUTOTEST_EXPORT ConferenceMirror
{
public:
    // One terminal's changed attribute as the application sees it.
    struct TerminalChange
    {
        int termId;
        // An eTerminalState, or a state of the conference that has none (picture).
        int state;
        QVariant value;
    };

    // meeting: the record, kept by the caller.
    explicit ConferenceMirror(MeetingInfo& meeting);

    QMap<int, TerminalInfo> setTerminals(const QList<Vok::VokSdkTerminalInfo>& terminals);
    TerminalInfo addTerminal(const Vok::VokSdkTerminalInfo& terminal);
    TerminalInfo removeTerminal(const Vok::VokSdkTerminalInfo& terminal);
    // Nothing for a terminal that is not (or no longer) in the meeting. An attribute the
    // record does not keep is passed on with no value.
    std::optional<TerminalChange> changeTerminal(int termId, Vok::VokSdk::eTerminalState state,
                                                 const QVariant& value);
    // After a control of this terminal that the conference accepted (projector, camera or
    // hand); nothing while this terminal is not in the record.
    std::optional<TerminalChange> changeCurrentTerminal(eTerminalState state, bool value);

    void setCurrentTerminal(int newId, int oldId);
    void setMaster(int newId, int oldId);
    void setProjector(int newId, int oldId);
    void setSpeaker(int newId);
    // Both states as this SDK's (an unknown state is none); the record takes the new one.
    std::pair<eProjectingState, eProjectingState> setProjectingState(
        Vok::VokSdk::eProjectingState now, Vok::VokSdk::eProjectingState before);
    // The applicant, when it is in the meeting.
    std::optional<TerminalInfo> applyForShare(int termId);
    // The conference was left: no terminals, no roles, no meeting.
    void clear();

private:
    MeetingInfo& m_meeting;
};

} // namespace VokPaas
