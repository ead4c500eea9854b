/*
 * Sends HTTP and HTTPS requests to VokRestfulReply, which reads its own connection one bounded
 * piece at a time. Every other scheme goes to QNetworkAccessManager's own handling.
 */
#include "VokRestfulAccessManager.h"

#include "VokRestfulReply.h"

namespace Vok {

VokRestfulAccessManager::VokRestfulAccessManager(QObject* parent)
    : QNetworkAccessManager(parent)
{
}

QNetworkReply* VokRestfulAccessManager::createRequest(Operation operation,
                                                      const QNetworkRequest& request,
                                                      QIODevice* outgoingData)
{
    // The scheme is lower-cased first, so a URL written with HTTPS still gets the bounded reply.
    const QString scheme = request.url().scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    // The manager hands a body over as a buffer that holds it whole.
    const QByteArray body = outgoingData ? outgoingData->readAll() : QByteArray();
    return new VokRestfulReply(operation, request, body, this);
}

} // namespace Vok
