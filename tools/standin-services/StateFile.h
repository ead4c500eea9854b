#pragma once

#include "ServiceState.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The part of the services' state that outlives a run, kept in a JSON file: users with
// their screens (a password only as its salted key), meeting reports, the meetings
// started and the meeting service's user ids. Sign-ins, verification codes and feedback
// texts are not kept. The file is written whole to a temporary file that then replaces
// it, readable and writable by its owner only. Only a regular file of at most a few
// megabytes is read: anything else at the path is no state.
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
    // Writes the state unless the file already holds it (nothing kept changed since it was
    // read or written); false with the reason.
    bool save(const ServiceState& state, QString* error);

private:
    static QByteArray toJson(const ServiceState& state);
    static bool fromJson(const QByteArray& json, ServiceState& state, QString* error);
    static bool readUser(const QJsonObject& entry, ServiceState& state, QString* error);
    static bool readReport(const QJsonObject& entry, ServiceState& state, QString* error);
    static bool readMeeting(const QJsonObject& entry, ServiceState& state, QString* error);
    static bool readPaasUid(const QJsonObject& entry, ServiceState& state, QString* error);
    LoadResult moveAside(const QString& problem, QString* message);
    // The whole content of the file at the path if it is a regular file no larger than a
    // state may be, read without waiting for any writer; false with the reason.
    bool read(QByteArray* content, QString* problem) const;

    QString m_path;
    // The revision of the state the file holds now, as far as this object knows.
    std::optional<quint64> m_saved;
};
