#pragma once

#include <QString>
#include <QUrl>

// The meeting SDK's path table (PaasRestfulConfig.json) for a meeting service whose
// requests start at service: start and join go to <service>/v1/conference/startmeeting and
// .../joinmeeting.
class MeetingPathTable
{
public:
    // The table's wait for a reply: a program under the sanitizers on a busy machine may
    // hear its answer later than a user's would, and no test that writes this table is
    // about an answer that never comes.
    static constexpr int kReplyWaitMs = 20000;

    // False when the file cannot be written. The table names the wait (none when 0) and,
    // when not empty, a CA file.
    static bool write(const QString& file, const QUrl& service, int timeoutMs = kReplyWaitMs,
                      const QString& caFile = QString());
};
