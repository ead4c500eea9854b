#include "command/DovUrlOption.h"

#include <QJsonObject>
#include <QStringList>

DovUrlOption::DovUrlOption()
{
    setOptionType(eOption_Url);
}

void DovUrlOption::parseUrlValue(const QString& text)
{
    QJsonObject pairs;
    const QStringList parts = text.split(QLatin1Char('&'), Qt::KeepEmptyParts);
    // A key without "=" has no value: "?id" names no screen called "id".
    for (const QString& part : parts) {
        const int equals = part.indexOf(QLatin1Char('='));
        if (equals < 0)
            pairs.insert(part, QString());
        else
            pairs.insert(part.left(equals), part.mid(equals + 1));
    }
    setValue(pairs);
}
