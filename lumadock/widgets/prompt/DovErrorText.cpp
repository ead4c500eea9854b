/*
 * Maps controller error codes and meeting error codes to translated texts through two static
 * tables. kDovErrors is searched with std::find_if and falls back to the server error.
 * kMeetingErrors holds one column per kind of window, and each getter picks its column through a
 * member pointer with its own fallback. Texts are only marked with QT_TRANSLATE_NOOP in the
 * DovErrorText context and are translated when a getter runs, so the translator installed at call
 * time decides the language.
 */
#include "DovErrorText.h"

#include "controller/DovRequestOutcome.h"

#include <algorithm>
#include <iterator>

namespace {

using Error = DovControlTypes::eDovError;

// Shared source texts are defined once, so several rows and getters use the same text and
// translation.
const char* const kServerError = QT_TRANSLATE_NOOP("DovErrorText", "Server Error");
const char* const kNetworkError = QT_TRANSLATE_NOOP("DovErrorText", "Network error");
const char* const kNotStarted = QT_TRANSLATE_NOOP("DovErrorText", "Conference has not start");
const char* const kStartFailed = QT_TRANSLATE_NOOP("DovErrorText", "startMeeting Failed");

struct DovErrorRow
{
    Error error;
    const char* text;
};

// ofDovError scans these rows in order and stops at the first matching code, so a code listed
// twice would only ever show its first text.
const DovErrorRow kDovErrors[] = {
    {DovControlTypes::eDovError_ScreenNameNotExist,
     QT_TRANSLATE_NOOP("DovErrorText", "ScrrenName is not exit")},
    {DovControlTypes::eDovError_Network, kNetworkError},
    {DovControlTypes::eDovError_TmpUser,
     QT_TRANSLATE_NOOP("DovErrorText", "Login tempUser Failed")},
    {DovControlTypes::eDovError_ReportMeeting,
     QT_TRANSLATE_NOOP("DovErrorText", "Report Conference Failed")},
    {DovControlTypes::eDovError_ScreenConfId,
     QT_TRANSLATE_NOOP("DovErrorText", "Get conferenceId by screenName Failed")},
};

// A meeting error's text for each kind of window; null where that kind has none of its own
// (a home window and the watching window then tell their default, the meeting windows
// nothing).
struct MeetingErrorRow
{
    VokPaas::eMeetingError error;
    const char* start;   // home windows, a start or join ended
    const char* watch;   // the screen-watching window
    const char* warning; // the in-meeting window's warning box
    const char* tip;     // the in-meeting window's tip
    const char* overlay; // the share overlay's tip
};

// Used in both the tip column and the overlay column of the stack connection error.
const char* const kConnectError = QT_TRANSLATE_NOOP("DovErrorText", "Paas server connect error");

// clang-format off
const MeetingErrorRow kMeetingErrors[] = {
    {VokPaas::eMeetingError_StackConnectError,
     QT_TRANSLATE_NOOP("DovErrorText", "onStackConnectError"), nullptr, nullptr,
     kConnectError, kConnectError},
    {VokPaas::eMeetingError_ServerConnetError, nullptr, nullptr, kServerError, nullptr, nullptr},
    {VokPaas::eMeetingError_NetworkError, kNetworkError, nullptr, nullptr, nullptr, nullptr},
    {VokPaas::eMeetingError_ServerReplyIllegal,
     nullptr, QT_TRANSLATE_NOOP("DovErrorText", "ServerReplyIllegal"), kServerError,
     nullptr, nullptr},
    {VokPaas::eMeetingError_ServerReplyInvalid,
     nullptr, QT_TRANSLATE_NOOP("DovErrorText", "ServerReplyInvalid"), nullptr, nullptr, nullptr},
    {VokPaas::eMeetingError_OpenConferenceError,
     nullptr, QT_TRANSLATE_NOOP("DovErrorText", "OpenConferenceError"), nullptr, nullptr, nullptr},
    {VokPaas::eMeetingError_ExitMeetingError,
     nullptr, nullptr, QT_TRANSLATE_NOOP("DovErrorText", "LeaveConference Error"),
     nullptr, QT_TRANSLATE_NOOP("DovErrorText", "离开会议错误")},
    {VokPaas::eMeetingError_CloseMeetingError,
     nullptr, nullptr, QT_TRANSLATE_NOOP("DovErrorText", "EndConference Error"),
     nullptr, QT_TRANSLATE_NOOP("DovErrorText", "结束会议错误")},
    {VokPaas::eMeetingError_JoinChairFirst, kNotStarted, kNotStarted, nullptr, nullptr, nullptr},
    {VokPaas::eMeetingError_ControlError,
     nullptr, nullptr, QT_TRANSLATE_NOOP("DovErrorText", "MeetingError ControlError"),
     nullptr, nullptr},
    {VokPaas::eMeetingError_ModifyTerminalNameError,
     nullptr, nullptr, QT_TRANSLATE_NOOP("DovErrorText", "ModifyTerminalNameError"),
     nullptr, nullptr},
    {VokPaas::eMeetingError_MuteTerminalError,
     nullptr, nullptr, QT_TRANSLATE_NOOP("DovErrorText", "MuteTerminalError"), nullptr, nullptr},
    {VokPaas::eMeetingError_TransferMasterError,
     nullptr, nullptr, QT_TRANSLATE_NOOP("DovErrorText", "TransferMasterError"), nullptr, nullptr},
    {VokPaas::eMeetingError_DropTerminalError,
     nullptr, nullptr, QT_TRANSLATE_NOOP("DovErrorText", "DropTerminalError"), nullptr, nullptr},
    {VokPaas::eMeetingError_ApplySharingFailed,
     nullptr, nullptr, QT_TRANSLATE_NOOP("DovErrorText", "Apply share Failed"), nullptr, nullptr},
};
// clang-format on

// A code may be one no enumerator has: it is compared as a number.
const MeetingErrorRow* meetingRow(int error)
{
    // Linear scan; the first row with the code wins, and a code missing from the table gives null.
    for (const MeetingErrorRow& row : kMeetingErrors) {
        if (int(row.error) == error)
            return &row;
    }
    return nullptr;
}

// The column's text of a code, or the fallback when the column has none.
QString meetingText(VokPaas::eMeetingError error, const char* MeetingErrorRow::*column,
                    const char* fallback)
{
    const MeetingErrorRow* row = meetingRow(error);
    // Example: ExitMeetingError with the warning column gives its row's text. With the tip column
    // that row holds null, so the fallback is used; for meetingTip the fallback is null, which
    // yields an empty QString.
    const char* text = row && row->*column ? row->*column : fallback;
    return text ? DovErrorText::tr(text) : QString();
}

} // namespace

QString DovErrorText::ofDovError(int error)
{
    const auto found = std::find_if(std::begin(kDovErrors), std::end(kDovErrors),
                                    [error](const DovErrorRow& row) { return row.error == error; });
    // The found text and the fallback are both source texts, so one tr call translates whichever
    // was chosen; any unlisted code gives Server Error.
    return tr(found == std::end(kDovErrors) ? kServerError : found->text);
}

QString DovErrorText::ofStartError(VokPaas::eMeetingError error)
{
    // An unlisted code, or one whose start column is null such as ServerConnetError, shows the
    // startFailed text.
    return meetingText(error, &MeetingErrorRow::start, kStartFailed);
}

QString DovErrorText::startFailed()
{
    return tr(kStartFailed);
}

QString DovErrorText::ofWatchError(VokPaas::eMeetingError error)
{
    // Unlike the meeting windows' columns, a missing watch text falls back to Server Error instead
    // of an empty string.
    return meetingText(error, &MeetingErrorRow::watch, kServerError);
}

QString DovErrorText::meetingWarning(VokPaas::eMeetingError error)
{
    return meetingText(error, &MeetingErrorRow::warning, nullptr);
}

QString DovErrorText::meetingTip(VokPaas::eMeetingError error)
{
    return meetingText(error, &MeetingErrorRow::tip, nullptr);
}

QString DovErrorText::overlayTip(VokPaas::eMeetingError error)
{
    return meetingText(error, &MeetingErrorRow::overlay, nullptr);
}

QString DovErrorText::serverError()
{
    return tr(kServerError);
}

QString DovErrorText::timedOut()
{
    // Passed to tr as a literal, so it is marked for translation without a QT_TRANSLATE_NOOP
    // entry.
    return tr("server time out");
}

QString DovErrorText::ofFailedRequest(const DovRequestOutcome& outcome)
{
    // The time-out is checked first, so a timed-out request never shows its error code's text.
    return outcome.timedOut() ? timedOut() : ofDovError(outcome.error());
}
