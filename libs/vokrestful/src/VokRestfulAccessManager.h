#pragma once

#include <QNetworkAccessManager>

namespace Vok {

// A network manager whose HTTP and HTTPS replies read their connection on this thread, a
// bounded piece at a time (VokRestfulReply): a reply holds no more than its reader has been
// told of, however busy the thread. Other schemes go to Qt's own handling.
class VokRestfulAccessManager : public QNetworkAccessManager
{
    Q_OBJECT
public:
    explicit VokRestfulAccessManager(QObject* parent = nullptr);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;
};

} // namespace Vok
