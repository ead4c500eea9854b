#pragma once

#include "ServiceState.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// Fills the state from a JSON file:
//   {"users": [{"phone": "13800000001", "pwd": "<MD5 hex digest of the password>",
//               "uid": "...", "nickName": "...", "email": "...", "pic": "icon_03",
//               "serviceId": "...",
//               "screen": {"screenId": "...", "screenName": "...", "screenPwd": "...",
//                          "confId": "..."}}]}
// Only "phone" and "pwd" are needed; what is left out is generated. Every value is text.
// A user whose phone the state already holds (kept from an earlier run) is left as the
// state holds it: the services may have changed it since.
class SeedLoader
{
public:
    // False with a description when the file cannot be read or does not describe
    // users the services can hold; the state is left untouched then.
    static bool load(const QString& path, ServiceState& state, QString* error);

private:
    static bool readUser(const QJsonObject& entry, ServiceState::User* user,
                         ServiceState::Screen* screen, QString* error);
    // The texts of names, in order; keys other than names and objectName are refused.
    static bool readTexts(const QJsonObject& object, const QStringList& names,
                          const QString& objectName, QStringList* values, QString* error);
    static QString conflict(ServiceState& state, const ServiceState::User& user,
                            const ServiceState::Screen& screen);
};
