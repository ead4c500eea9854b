/*
 * Turns the services' lasting state into one JSON document and back, and keeps that document in a
 * file. toJson writes a format number and four lists (users with their nested screens, reports,
 * meetings, meeting service user ids); fromJson reads them back through one reader per list,
 * checking every entry. load reads the file with a size bound and without blocking, parses it into
 * a fresh state, and renames a file it cannot use. save compares the state's revision with
 * m_saved, which load and save both set, and writes the whole file only when they differ.
 */
#include "StateFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Written by toJson and demanded by fromJson; a root without "format" reads as 0 and is refused.
const int kFormat = 1;
// The largest state file read: room for tens of thousands of users.
const qint64 kMaxBytes = 16 * 1024 * 1024;

// The texts of keys in object, or false naming the first that is missing or not a text.
bool texts(const QJsonObject& object, const QStringList& keys, QStringList* values, QString* error)
{
    // values is cleared first, so the list a caller reuses for several calls holds only this
    // call's texts, in the order of keys.
    values->clear();
    for (const QString& key : keys) {
        const QJsonValue value = object.value(key);
        // A missing key and a number both fail here, so "uid": 5 is refused rather than turned
        // into "5". An empty text passes, so callers check emptiness themselves.
        if (!value.isString()) {
            *error = QStringLiteral("\"%1\" is missing or not a text").arg(key);
            return false;
        }
        values->append(value.toString());
    }
    return true;
}

QString tooLarge()
{
    return QStringLiteral("larger than %1 bytes").arg(kMaxBytes);
}

// Sorted so that the same content always gives the same lists in the same order in the file.
template <class Hash> QStringList sortedKeys(const Hash& hash)
{
    QStringList keys = hash.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

StateFile::StateFile(const QString& path)
    : m_path(path)
{
}

QByteArray StateFile::toJson(const ServiceState& state)
{
    QJsonArray users;
    for (const auto& entry : state.m_users) {
        const ServiceState::User& user = entry.second;
        // The screen is looked up by the user's uid and nested in the user's entry, the shape
        // readUser reads back.
        const ServiceState::Screen& screen = state.m_screens.at(user.uid);
        users.append(QJsonObject{
            {QStringLiteral("uid"), user.uid},
            {QStringLiteral("phone"), user.phone},
            {QStringLiteral("pwdSalt"), user.password.saltHex()},
            {QStringLiteral("pwdKey"), user.password.keyHex()},
            {QStringLiteral("serviceId"), user.serviceId},
            {QStringLiteral("nickName"), user.nickName},
            {QStringLiteral("email"), user.email},
            {QStringLiteral("pic"), user.pic},
            {QStringLiteral("temporary"), user.temporary},
            {QStringLiteral("screen"),
             QJsonObject{{QStringLiteral("screenId"), screen.screenId},
                         {QStringLiteral("screenName"), screen.screenName},
                         {QStringLiteral("screenPwd"), screen.screenPwd},
                         {QStringLiteral("confId"), screen.confId}}},
        });
    }
    QJsonArray reports;
    for (const auto& entry : state.m_reports) {
        const ServiceState::Report& report = entry.second;
        reports.append(QJsonObject{{QStringLiteral("screenReportId"), report.screenReportId},
                                   {QStringLiteral("uid"), report.uid},
                                   {QStringLiteral("confId"), report.confId},
                                   {QStringLiteral("ended"), report.ended}});
    }
    QJsonArray meetings;
    for (const QString& confId : sortedKeys(state.m_meetings)) {
        const ServiceState::Meeting& meeting = state.m_meetings.value(confId);
        meetings.append(QJsonObject{{QStringLiteral("confId"), confId},
                                    {QStringLiteral("subject"), meeting.subject},
                                    {QStringLiteral("endTime"), meeting.endTime},
                                    {QStringLiteral("confType"), meeting.confType},
                                    {QStringLiteral("startType"), meeting.startType}});
    }
    QJsonArray paasUids;
    for (const QString& uid : sortedKeys(state.m_paasUids))
        paasUids.append(QJsonObject{{QStringLiteral("uid"), uid},
                                    {QStringLiteral("paasUid"), state.m_paasUids.value(uid)}});
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), kFormat},
                                     {QStringLiteral("users"), users},
                                     {QStringLiteral("reports"), reports},
                                     {QStringLiteral("meetings"), meetings},
                                     {QStringLiteral("paasUids"), paasUids}})
        .toJson(QJsonDocument::Indented);
}

bool StateFile::readUser(const QJsonObject& entry, ServiceState& state, QString* error)
{
    QStringList values;
    // The order of these keys fixes the indexes read below: 0 is uid, 7 is pic.
    if (!texts(entry,
               {QStringLiteral("uid"), QStringLiteral("phone"), QStringLiteral("pwdSalt"),
                QStringLiteral("pwdKey"), QStringLiteral("serviceId"), QStringLiteral("nickName"),
                QStringLiteral("email"), QStringLiteral("pic")},
               &values, error))
        return false;
    ServiceState::User user;
    user.uid = values.at(0);
    user.phone = values.at(1);
    user.password = PasswordHash::fromHex(values.at(2), values.at(3));
    user.serviceId = values.at(4);
    user.nickName = values.at(5);
    user.email = values.at(6);
    user.pic = values.at(7);
    const QJsonValue temporary = entry.value(QStringLiteral("temporary"));
    // Only a JSON true or false is taken; a missing value or the text "true" is refused.
    if (!temporary.isBool()) {
        *error = QStringLiteral("\"temporary\" is missing or not true or false");
        return false;
    }
    user.temporary = temporary.toBool();
    if (user.uid.isEmpty() || user.serviceId.isEmpty()) {
        *error = QStringLiteral("a user has no uid or serviceId");
        return false;
    }
    // A lasting user needs a phone that ServiceState::isPhone accepts and a non-empty key; a
    // temporary one must have no phone at all.
    if (!user.temporary && (!ServiceState::isPhone(user.phone) || user.password.isEmpty())) {
        *error = QStringLiteral("user %1 has no mobile number or password key").arg(user.uid);
        return false;
    }
    if (user.temporary && !user.phone.isEmpty()) {
        *error = QStringLiteral("temporary user %1 has a phone").arg(user.uid);
        return false;
    }

    ServiceState::Screen screen;
    // A missing or non-object "screen" becomes an empty object, so the error then names
    // "screenId".
    if (!texts(entry.value(QStringLiteral("screen")).toObject(),
               {QStringLiteral("screenId"), QStringLiteral("screenName"),
                QStringLiteral("screenPwd"), QStringLiteral("confId")},
               &values, error))
        return false;
    screen.screenId = values.at(0);
    screen.screenName = values.at(1);
    screen.screenPwd = values.at(2);
    screen.confId = values.at(3);
    if (screen.screenId.isEmpty() || screen.screenName.isEmpty() || screen.confId.isEmpty()) {
        *error =
            QStringLiteral("the screen of user %1 lacks an id, name or conference").arg(user.uid);
        return false;
    }
    // Checked against the users read so far: of two entries sharing a uid, phone, screen id,
    // screen name or conference, the second fails the whole read.
    if (state.userByUid(user.uid) || state.userByPhone(user.phone)
        || state.screenById(screen.screenId) || state.screenByName(screen.screenName)
        || state.screenByConfId(screen.confId)) {
        *error = QStringLiteral("user %1 repeats an id, phone or screen of another").arg(user.uid);
        return false;
    }
    state.addUser(user, screen);
    return true;
}

bool StateFile::readReport(const QJsonObject& entry, ServiceState& state, QString* error)
{
    QStringList values;
    if (!texts(entry,
               {QStringLiteral("screenReportId"), QStringLiteral("uid"), QStringLiteral("confId")},
               &values, error))
        return false;
    ServiceState::Report report;
    report.screenReportId = values.at(0);
    report.uid = values.at(1);
    report.confId = values.at(2);
    const QJsonValue ended = entry.value(QStringLiteral("ended"));
    // A report id must be non-empty and not repeat an earlier report's; "ended" must be true or
    // false.
    if (report.screenReportId.isEmpty() || state.report(report.screenReportId) || !ended.isBool()) {
        *error = QStringLiteral("a meeting report has no id of its own or no \"ended\"");
        return false;
    }
    report.ended = ended.toBool();
    ServiceState::reserve(state.m_nextReportId, report.screenReportId);
    state.m_reports[report.screenReportId] = report;
    return true;
}

bool StateFile::readMeeting(const QJsonObject& entry, ServiceState& state, QString* error)
{
    QStringList values;
    if (!texts(entry,
               {QStringLiteral("confId"), QStringLiteral("subject"), QStringLiteral("endTime"),
                QStringLiteral("confType"), QStringLiteral("startType")},
               &values, error))
        return false;
    ServiceState::Meeting meeting;
    // Any texts are taken here, empty ones included; the confId is passed as the key and is not
    // stored in the Meeting.
    meeting.subject = values.at(1);
    meeting.endTime = values.at(2);
    meeting.confType = values.at(3);
    meeting.startType = values.at(4);
    state.setMeeting(values.at(0), meeting);
    return true;
}

bool StateFile::readPaasUid(const QJsonObject& entry, ServiceState& state, QString* error)
{
    const QJsonValue uid = entry.value(QStringLiteral("uid"));
    // A missing or non-number "paasUid" gives 0, which the check below refuses together with
    // negative numbers.
    const int paasUid = entry.value(QStringLiteral("paasUid")).toInt(0);
    if (!uid.isString() || paasUid <= 0) {
        *error = QStringLiteral("a meeting service user id is not a positive number");
        return false;
    }
    state.m_paasUids.insert(uid.toString(), paasUid);
    // The next id stays above every loaded one: loading 7 and then 3 leaves it at least 8.
    state.m_nextPaasUid = std::max(state.m_nextPaasUid, paasUid + 1);
    return true;
}

bool StateFile::fromJson(const QByteArray& json, ServiceState& state, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // A parse error and a root that is an array or a scalar both give this same message.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("not a JSON object");
        return false;
    }
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toInt() != kFormat) {
        *error = QStringLiteral("not a state of format %1").arg(kFormat);
        return false;
    }
    const struct
    {
        const char* key;
        bool (*read)(const QJsonObject&, ServiceState&, QString*);
    } parts[] = {
        {"users", &StateFile::readUser},
        {"reports", &StateFile::readReport},
        {"meetings", &StateFile::readMeeting},
        {"paasUids", &StateFile::readPaasUid},
    };
    // Each of the four keys must be present as a list, even an empty one. The first bad entry
    // stops the read with state partly filled, which is why load reads into a state of its own.
    for (const auto& part : parts) {
        const QJsonValue entries = root.value(QLatin1String(part.key));
        if (!entries.isArray()) {
            *error = QStringLiteral("\"%1\" is not a list").arg(QLatin1String(part.key));
            return false;
        }
        for (const QJsonValue entry : entries.toArray()) {
            if (!entry.isObject()) {
                *error = QStringLiteral("an entry of \"%1\" is not an object")
                             .arg(QLatin1String(part.key));
                return false;
            }
            if (!part.read(entry.toObject(), state, error))
                return false;
        }
    }
    return true;
}

StateFile::LoadResult StateFile::moveAside(const QString& problem, QString* message)
{
    // The stamp has whole seconds, so two files moved in the same second would share a name; the
    // loop then tries the suffixes -2, -3 and so on until a name is free.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.unreadable-%2").arg(m_path, stamp);
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = QStringLiteral("%1.unreadable-%2-%3").arg(m_path, stamp).arg(n);
    // When the rename fails, the file stays where it was and load reports Failed.
    if (!QFile::rename(m_path, aside)) {
        *message = QStringLiteral("the state file %1 cannot be used (%2) and cannot be moved "
                                  "aside; move or remove it")
                       .arg(m_path, problem);
        return LoadResult::Failed;
    }
    *message = QStringLiteral("the state file %1 cannot be used (%2); it was moved to %3 and the "
                              "services start with no accounts")
                   .arg(m_path, problem, aside);
    return LoadResult::MovedAside;
}

bool StateFile::read(QByteArray* content, QString* problem) const
{
    // Opened without blocking, so that a pipe at the path does not wait for a writer.
    const int fd = ::open(QFile::encodeName(m_path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // errno is read at once, before any other call can change it.
    if (fd < 0) {
        *problem = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat status = {};
    // fstat checks the descriptor already opened, so the file checked is the file read even if the
    // path is replaced in between.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        *problem = QStringLiteral("not a regular file");
        return false;
    }
    // The size is checked before anything is read, so an oversized file is never loaded into
    // memory.
    if (status.st_size > kMaxBytes) {
        ::close(fd);
        *problem = tooLarge();
        return false;
    }
    QFile file;
    // AutoCloseHandle hands the descriptor to the QFile, which closes it on return; until that
    // open succeeds, every exit closes it by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *problem = file.errorString();
        return false;
    }
    // One byte more than the limit tells a file that grew past it since.
    *content = file.read(kMaxBytes + 1);
    // A short read caused by an error is refused rather than parsed as a truncated state.
    if (file.error() != QFileDevice::NoError) {
        *problem = file.errorString();
        return false;
    }
    if (content->size() > kMaxBytes) {
        *problem = tooLarge();
        return false;
    }
    return true;
}

StateFile::LoadResult StateFile::load(ServiceState& state, QString* message)
{
    // A missing file leaves the caller's state as it was; m_saved stays empty, so the first save
    // writes.
    if (!QFileInfo::exists(m_path))
        return LoadResult::Missing;
    QByteArray json;
    QString problem;
    if (!read(&json, &problem))
        return moveAside(problem, message);
    // Reading into a fresh state keeps the caller's state untouched when any entry is refused.
    ServiceState loaded;
    if (!fromJson(json, loaded, &problem))
        return moveAside(problem, message);
    state = loaded;
    // Recording the loaded revision lets a save right after the load skip writing the same content
    // again.
    m_saved = state.revision();
    return LoadResult::Loaded;
}

bool StateFile::save(const ServiceState& state, QString* error)
{
    // An empty m_saved equals no revision, so a file never loaded or saved is always written.
    if (m_saved == state.revision())
        return true;
    const QByteArray json = toJson(state);
    QSaveFile file(m_path);
    // The chain stops at the first failing step. Without commit, QSaveFile discards its temporary
    // file and the old state file stays as it was; the owner-only permissions are set before any
    // content is written.
    const bool saved = QDir().mkpath(QFileInfo(m_path).absolutePath())
                       && file.open(QIODevice::WriteOnly)
                       && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                       && file.write(json) == json.size() && file.commit();
    if (!saved) {
        *error =
            QStringLiteral("cannot write the state file %1: %2").arg(m_path, file.errorString());
        return false;
    }
    // m_saved moves only after a successful commit, so a failed save is tried again on the next
    // call.
    m_saved = state.revision();
    return true;
}
