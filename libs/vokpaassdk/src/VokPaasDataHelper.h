#pragma once

#include "vokpaassdk_export.h"
#include "MeetingInfo.h"
#include "VokPaasInfo.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QMetaType>
#include <QString>

namespace VokPaas {

// The meeting service's request bodies and replies.
class VOKPAASSDK_AUTOTEST_EXPORT VokPaasDataHelper
{
public:
    // The kind of meeting request, kept in the request under data role 2.
    enum HelperType { eHelperType_Start = 0, eHelperType_Join = 1 };

    enum ParseResult { eParse_Success, eParse_Illegal, eParse_Invalid };

    // An application/x-www-form-urlencoded body, every value percent-encoded as UTF-8:
    // appId, secretKey, uid, phone, email, nickName, confId, confPwd, livePwd,
    // thirdAudioVersion, thirdAudioId, serviceId and, to start, subject, startTime,
    // endTime, confType, startType.
    static QByteArray meetingBody(HelperType type, const VokPaasInfo& identity,
                                  const MeetingInfo& meeting);

    // Reads a reply into the identity (token, service user id) and the meeting (number,
    // addresses, options). Texts and arrays are taken from the "conference" object, else
    // from the top level; a number where text is expected is read as its text. The relay
    // lists keep only entries that can be addresses (not blank, at most 255 characters,
    // at most 32 of them), so a list of nothing usable is empty. code gets the reply's
    // "code".
    static ParseResult parseMeetingReply(const QJsonDocument& reply, VokPaasInfo& identity,
                                         MeetingInfo& meeting, QString* code = nullptr);
};

} // namespace VokPaas

Q_DECLARE_METATYPE(VokPaas::VokPaasDataHelper::HelperType)
