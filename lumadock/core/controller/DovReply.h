#pragma once

#include <QJsonObject>
#include <QString>

// An object of an account-service answer, read the way the service writes it: a value as
// text whether it came as a string or a number, a member object empty when it is missing.
class DovReply
{
public:
    explicit DovReply(const QJsonObject& object = QJsonObject());

    QString text(const char* key) const;
    DovReply child(const char* key) const;

private:
    QJsonObject m_object;
};
