/*
 * Reads an answer object leniently: text() turns a number into its text through QVariant and any
 * other non-string into an empty string, and child() gives an empty reply for a member that is
 * missing or not an object.
 */
#include "controller/DovReply.h"

#include <QJsonValue>
#include <QVariant>

DovReply::DovReply(const QJsonObject& object)
    : m_object(object)
{
}

QString DovReply::text(const char* key) const
{
    const QJsonValue value = m_object.value(QLatin1String(key));
    if (value.isDouble())
        return value.toVariant().toString();
    return value.toString();
}

DovReply DovReply::child(const char* key) const
{
    return DovReply(m_object.value(QLatin1String(key)).toObject());
}
