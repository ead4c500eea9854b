/*
 * Reads a seed file of users into ServiceState. load parses the JSON and checks the root; readUser
 * reads each entry through readTexts, once for the user's keys and once for its "screen" object;
 * conflict checks given ids and names against the users added so far. All entries go into a copy
 * of the state, which replaces the real one only when every entry passed.
 */
#include "SeedLoader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

const QStringList kUserKeys = {QStringLiteral("phone"),    QStringLiteral("pwd"),
                               QStringLiteral("uid"),      QStringLiteral("nickName"),
                               QStringLiteral("email"),    QStringLiteral("pic"),
                               QStringLiteral("serviceId")};
const QString kScreenKey = QStringLiteral("screen");
const QStringList kScreenKeys = {QStringLiteral("screenId"), QStringLiteral("screenName"),
                                 QStringLiteral("screenPwd"), QStringLiteral("confId")};

// Accepts either case; readUser lowercases the digest before hashing, so signing in must present
// the digest in lower case.
bool isDigest(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-fA-F]{32}$"));
    return pattern.match(text).hasMatch();
}

} // namespace

bool SeedLoader::readTexts(const QJsonObject& object, const QStringList& names,
                           const QString& objectName, QStringList* values, QString* error)
{
    // The first pass refuses unknown keys before any value is read. objectName is the one extra
    // key allowed, for a nested object the caller reads itself.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!names.contains(it.key()) && (objectName.isEmpty() || it.key() != objectName)) {
            *error = QStringLiteral("unknown key \"%1\"").arg(it.key());
            return false;
        }
    }
    values->clear();
    for (const QString& name : names) {
        const QJsonValue value = object.value(name);
        if (!value.isUndefined() && !value.isString()) {
            *error = QStringLiteral("\"%1\" is not a text").arg(name);
            return false;
        }
        // A missing key gives an empty text, which addUser later fills with a generated value; the
        // values come back in the order of names.
        values->append(value.toString());
    }
    return true;
}

bool SeedLoader::readUser(const QJsonObject& entry, ServiceState::User* user,
                          ServiceState::Screen* screen, QString* error)
{
    QStringList texts;
    // The texts come back in kUserKeys order, so the indexes below must follow that list.
    if (!readTexts(entry, kUserKeys, kScreenKey, &texts, error))
        return false;
    user->phone = texts.at(0);
    const QString digest = texts.at(1);
    user->uid = texts.at(2);
    user->nickName = texts.at(3);
    user->email = texts.at(4);
    user->pic = texts.at(5);
    user->serviceId = texts.at(6);
    if (!ServiceState::isPhone(user->phone)) {
        *error = QStringLiteral("\"phone\" is not a mobile number of 11 digits");
        return false;
    }
    if (!isDigest(digest)) {
        *error = QStringLiteral("\"pwd\" is not the MD5 digest of a password (32 hex digits)");
        return false;
    }
    // Only the derived hash is kept, never the digest from the file.
    user->password = PasswordHash::of(digest.toLower());
    const QJsonValue screenValue = entry.value(kScreenKey);
    if (!screenValue.isUndefined() && !screenValue.isObject()) {
        *error = QStringLiteral("\"screen\" is not an object");
        return false;
    }
    // A missing "screen" becomes an empty object here, so all four screen texts are empty and are
    // generated later.
    if (!readTexts(screenValue.toObject(), kScreenKeys, QString(), &texts, error))
        return false;
    screen->screenId = texts.at(0);
    screen->screenName = texts.at(1);
    screen->screenPwd = texts.at(2);
    screen->confId = texts.at(3);
    return true;
}

QString SeedLoader::conflict(ServiceState& state, const ServiceState::User& user,
                             const ServiceState::Screen& screen)
{
    // Empty given values are skipped, since addUser generates those and they cannot clash.
    if (state.userByPhone(user.phone))
        return QStringLiteral("phone %1 is taken").arg(user.phone);
    if (!user.uid.isEmpty() && state.userByUid(user.uid))
        return QStringLiteral("uid %1 is taken").arg(user.uid);
    if (!screen.screenId.isEmpty() && state.screenById(screen.screenId))
        return QStringLiteral("screenId %1 is taken").arg(screen.screenId);
    if (!screen.screenName.isEmpty() && state.screenByName(screen.screenName))
        return QStringLiteral("screenName %1 is taken").arg(screen.screenName);
    if (!screen.confId.isEmpty() && state.screenByConfId(screen.confId))
        return QStringLiteral("confId %1 is taken").arg(screen.confId);
    return QString();
}

bool SeedLoader::load(const QString& path, ServiceState& state, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("%1: not a JSON object").arg(path);
        return false;
    }
    const QJsonObject root = document.object();
    const QJsonValue users = root.value(QStringLiteral("users"));
    // Exactly one key, "users", is allowed at the root.
    if (root.size() != 1 || !users.isArray()) {
        *error = QStringLiteral("%1: the object must hold only the array \"users\"").arg(path);
        return false;
    }

    // Users are added to a copy first, so ids generated for earlier users are seen by
    // the checks of later ones and a bad file changes nothing.
    ServiceState seeded = state;
    const QJsonArray entries = users.toArray();
    for (int i = 0; i < entries.size(); ++i) {
        ServiceState::User user;
        ServiceState::Screen screen;
        QString problem;
        const bool read = entries.at(i).isObject()
                          && readUser(entries.at(i).toObject(), &user, &screen, &problem);
        // A phone the state held before loading is skipped even if its entry differs. It is
        // checked against state, not seeded, so two entries with the same new phone still clash in
        // conflict.
        if (read && state.userByPhone(user.phone))
            continue;
        // When read failed, problem already holds readUser's description, unless the entry was not
        // an object at all.
        if (!entries.at(i).isObject())
            problem = QStringLiteral("not an object");
        else if (read)
            problem = conflict(seeded, user, screen);
        if (!problem.isEmpty()) {
            *error = QStringLiteral("%1: user %2: %3").arg(path).arg(i + 1).arg(problem);
            return false;
        }
        // addUser on the copy moves its id counters past given numeric ids, so ids generated for
        // later entries avoid them.
        seeded.addUser(user, screen);
    }
    state = seeded;
    return true;
}
