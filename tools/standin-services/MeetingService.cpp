/*
 * Answers the start and join meeting requests against the shared ServiceState. reply sends both
 * paths to openMeeting, which checks the form, finds the conference by confId among the screens
 * and checks its watch password. For a start it also records the meeting's subject and times.
 * Every reply, success or failure, carries "code" and "codeDesc", and resultCode reads the first
 * back. The success reply points the client at fixed loopback addresses for the media controller
 * and relay.
 */
#include "MeetingService.h"

#include <QJsonArray>

namespace {

const QString kStartPath = QStringLiteral("/api/v1/conference/startmeeting");
const QString kJoinPath = QStringLiteral("/api/v1/conference/joinmeeting");

// Result codes are kept as text, since clients read "code" as a string.
const char* const kOk = "200";
const char* const kBadRequest = "400";
const char* const kWrongPassword = "403";
const char* const kNoConference = "404";

// Where the conference's media controller and relay are: this machine. The packed form
// holds the four address bytes from bit 32 up, first byte lowest, and the port below.
const char* const kRelayAddress = "127.0.0.1:9000";
const char* const kRelayServer = "127.0.0.1";
const quint64 kPackedAddress = (quint64(127) << 32) | (quint64(0) << 40) | (quint64(0) << 48)
                               | (quint64(1) << 56) | 9000;

} // namespace

MeetingService::MeetingService(ServiceState& state)
    : m_state(state)
{
}

bool MeetingService::handles(const QString& path) const
{
    return path == kStartPath || path == kJoinPath;
}

QJsonObject MeetingService::reply(const QString& path, const FormDecoder::Form& form)
{
    return openMeeting(form, path == kStartPath);
}

QJsonObject MeetingService::malformedReply(const QString& description) const
{
    return failure(kBadRequest, description);
}

QString MeetingService::resultCode(const QJsonObject& reply) const
{
    return reply.value(QStringLiteral("code")).toString();
}

QJsonObject MeetingService::failure(const char* code, const QString& description)
{
    return QJsonObject{{QStringLiteral("code"), QLatin1String(code)},
                       {QStringLiteral("codeDesc"), description}};
}

QJsonObject MeetingService::openMeeting(const FormDecoder::Form& form, bool start)
{
    // The names the form is checked for on both paths; a start adds the five meeting fields below.
    QStringList items = {"appId",   "secretKey",         "uid",          "phone",
                         "email",   "nickName",          "confId",       "confPwd",
                         "livePwd", "thirdAudioVersion", "thirdAudioId", "serviceId"};
    if (start)
        items << "subject"
              << "startTime"
              << "endTime"
              << "confType"
              << "startType";
    // A non-empty result describes what the form lacks and becomes a "400" reply before any lookup
    // is done.
    const QString problem = form.missingItem(items, {"uid", "confId"});
    if (!problem.isEmpty())
        return failure(kBadRequest, problem);

    const QString confId = form.value(QStringLiteral("confId"));
    // The checks run in the order 400, 404, 403, so an unknown conference is reported before a
    // wrong password.
    const ServiceState::Screen* screen = m_state.screenByConfId(confId);
    if (!screen)
        return failure(kNoConference, QStringLiteral("no conference has that id"));
    // An exact comparison: a screen without a watch password accepts only an empty confPwd.
    if (form.value(QStringLiteral("confPwd")) != screen->screenPwd)
        return failure(kWrongPassword, QStringLiteral("the conference password is wrong"));

    // Only a start replaces the stored meeting; startTime is checked for but not kept.
    if (start) {
        ServiceState::Meeting meeting;
        meeting.subject = form.value(QStringLiteral("subject"));
        meeting.endTime = form.value(QStringLiteral("endTime"));
        meeting.confType = form.value(QStringLiteral("confType"));
        meeting.startType = form.value(QStringLiteral("startType"));
        m_state.setMeeting(confId, meeting);
    }
    // On a join to a conference that was never started, this is a default Meeting, so its four
    // fields go out empty.
    const ServiceState::Meeting meeting = m_state.meeting(confId);
    const QJsonObject conference{
        {QStringLiteral("confId"), confId},
        {QStringLiteral("subject"), meeting.subject},
        {QStringLiteral("endTime"), meeting.endTime},
        {QStringLiteral("confType"), meeting.confType},
        {QStringLiteral("startType"), meeting.startType},
        {QStringLiteral("thirdAudioKey"), QString()},
        {QStringLiteral("mcAddr"), QString::number(kPackedAddress)},
        {QStringLiteral("relaymcAddr"), QJsonArray{QLatin1String(kRelayAddress)}},
        {QStringLiteral("relayServer"), QJsonArray{QLatin1String(kRelayServer)}},
    };
    // paasToken is fresh random hex on every reply and is not stored; paasUid is made on the uid's
    // first meeting and raises the state's revision then.
    return QJsonObject{
        {QStringLiteral("code"), QLatin1String(kOk)},
        {QStringLiteral("codeDesc"), QStringLiteral("success")},
        {QStringLiteral("paasToken"), ServiceState::randomHex(16)},
        {QStringLiteral("paasUid"),
         QString::number(m_state.paasUid(form.value(QStringLiteral("uid"))))},
        {QStringLiteral("conference"), conference},
    };
}
