#pragma once

#include <QString>
#include <QUrl>

// The meeting SDK's path table (PaasRestfulConfig.json) for a meeting service whose
// requests start at service: start and join go to <service>/v1/conference/startmeeting and
// .../joinmeeting.
class MeetingPathTable
{
public:
    // False when the file cannot be written.
    static bool write(const QString& file, const QUrl& service);
};
