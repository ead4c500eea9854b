/*
 * Writes the path table as one JSON object: the fixed Domain, Version, Module and Function
 * sections, with the service URL under Domain, plus optional Timeout and CaFile keys.
 */
#include "MeetingPathTable.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

bool MeetingPathTable::write(const QString& file, const QUrl& service, int timeoutMs,
                             const QString& caFile)
{
    QFile table(file);
    if (!table.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QJsonObject paths{{"Domain", QJsonObject{{"Velnor", service.toString()}}},
                      {"Version", QJsonObject{{"Version1", "v1"}}},
                      {"Module", QJsonObject{{"Conference", "conference"}}},
                      {"Function", QJsonObject{{"StartMeeting", "startmeeting"},
                                               {"JoinMeeting", "joinmeeting"}}}};
    // A zero timeout leaves the key out entirely rather than writing 0.
    if (timeoutMs != 0)
        paths.insert("Timeout", timeoutMs);
    if (!caFile.isEmpty())
        paths.insert("CaFile", caFile);
    const QByteArray bytes = QJsonDocument(paths).toJson();
    // A short write counts as a failure, and the truncated file stays behind.
    return table.write(bytes) == bytes.size();
}
