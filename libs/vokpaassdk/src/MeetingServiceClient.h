#pragma once

#include "vokpaassdk_export.h"
#include "MeetingInfo.h"
#include "VokPaasDataHelper.h"
#include "VokPaasEnums.h"
#include "VokPaasInfo.h"
#include "VokRestful.h"

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QSet>
#include <QSslError>
#include <QString>

#include <optional>

namespace VokPaas {

class VokPaasRestfulInfo;

// The meeting service's REST client: posts the start and join requests to the URLs of the
// path table, with the CA file the table names trusted, and reads their replies into the
// identity and the meeting record. It tells its owner of a finished request, which the
// owner hands to readReply, and of each failure to be reported: a request whose TLS
// failure was reported ends with a network error that is not. A failed request stays the
// dispatcher's, which deletes it on a later tick: it is read only while the signal is under
// way. GUI thread only.
class VOKPAASSDK_AUTOTEST_EXPORT MeetingServiceClient : public QObject
{
    Q_OBJECT

public:
    // What a finished request's reply said.
    struct Reply
    {
        VokPaasDataHelper::HelperType type;
        // Why the reply opens no conference; nothing when it names one.
        std::optional<eMeetingError> error;
    };

    // table: the path table, kept by the caller.
    explicit MeetingServiceClient(VokPaasRestfulInfo* table, QObject* parent = nullptr);

    // Loads the path table from path; the CA file it names is trusted from then on, and a
    // file that is refused is logged (the service is then verified by the system's CAs).
    void setRestfulConfig(const QString& path);

    // Posts the request of this kind; false when the dispatcher refused it (nothing sent).
    bool send(VokPaasDataHelper::HelperType type, const VokPaasInfo& identity,
              const MeetingInfo& meeting);

    // Reads a finished request's reply into the identity and the meeting, then deletes the
    // request.
    Reply readReply(Vok::VokRestfulRequest* request, VokPaasInfo& identity, MeetingInfo& meeting);

signals:
    void signal_requestFinished(Vok::VokRestfulRequest* request);
    void signal_error(Vok::VokRestfulRequest* request, QNetworkReply::NetworkError error);
    void signal_sslErrors(Vok::VokRestfulRequest* request, const QList<QSslError>& errors);

private:
    // Each logs the failure and passes it on when it is to be reported.
    void networkFailed(Vok::VokRestfulRequest* request, QNetworkReply::NetworkError error);
    void tlsFailed(Vok::VokRestfulRequest* request, const QList<QSslError>& errors);

    VokPaasRestfulInfo* m_table;
    Vok::VokRestful m_restful;
    // Requests whose TLS failure was reported.
    QSet<int> m_sslFailedRequests;
};

} // namespace VokPaas
