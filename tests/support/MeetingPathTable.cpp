#include "MeetingPathTable.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

bool MeetingPathTable::write(const QString& file, const QUrl& service)
{
    QFile table(file);
    if (!table.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QJsonObject paths{
        {"Domain", QJsonObject{{"Velnor", service.toString()}}},
        {"Version", QJsonObject{{"Version1", "v1"}}},
        {"Module", QJsonObject{{"Conference", "conference"}}},
        {"Function", QJsonObject{{"StartMeeting", "startmeeting"}, {"JoinMeeting", "joinmeeting"}}},
        {"Timeout", kReplyWaitMs}};
    const QByteArray bytes = QJsonDocument(paths).toJson();
    return table.write(bytes) == bytes.size();
}
