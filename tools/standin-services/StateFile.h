#pragma once

#include "ServiceState.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The part of the services' state that outlives a run, kept in a JSON file: users with
// their screens (a password only as its salted key), meeting reports, the meetings
// started and the meeting service's user ids. Sign-ins, verification codes and feedback
// texts are not kept. The file is written whole to a temporary file that then replaces
// it, readable and writable by its owner only.
class StateFile
{
public:
    enum class LoadResult {
        Loaded,
        Missing,    // no file yet: the state stays empty
        MovedAside, // the file could not be read or is not a state; it was renamed
        Failed,     // ... and could not be renamed either
    };

    explicit StateFile(const QString& path);

    // Fills an empty state from the file. A file that cannot be read or does not hold a
    // state is never written over: it is renamed to "<path>.unreadable-<time>" and the
    // state stays empty (MovedAside); when even that fails, the services must not run
    // with this file (Failed). message tells what happened in both cases.
    LoadResult load(ServiceState& state, QString* message);
    // Writes the state unless the file already holds it; false with the reason.
    bool save(const ServiceState& state, QString* error);

private:
    static QByteArray toJson(const ServiceState& state);
    static bool fromJson(const QByteArray& json, ServiceState& state, QString* error);
    static bool readUser(const QJsonObject& entry, ServiceState& state, QString* error);
    static bool readReport(const QJsonObject& entry, ServiceState& state, QString* error);
    static bool readMeeting(const QJsonObject& entry, ServiceState& state, QString* error);
    static bool readPaasUid(const QJsonObject& entry, ServiceState& state, QString* error);
    LoadResult moveAside(const QString& problem, QString* message);

    QString m_path;
    QByteArray m_saved; // what the file holds now, as far as this object knows
};
