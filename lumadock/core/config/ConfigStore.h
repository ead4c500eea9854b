#pragma once

#include "VokIniConfig.h"

#include <QMap>
#include <QString>
#include <QVariant>

// What every program store shares: keys named by a small integer id, each mapped to its
// ini key text "group/key". A key the file lacks reads as an empty QVariant, which the
// getters turn into an empty text, false, 0 or a null time; a boolean reads true only
// from "true".
class ConfigStore : public Vok::VokIniConfig
{
    Q_OBJECT

public:
    using Vok::VokIniConfig::flag;
    using Vok::VokIniConfig::setValue;
    using Vok::VokIniConfig::value;

    // The value under the key's text; an empty QVariant for an id that names no key.
    QVariant value(int key) const;
    // The key's boolean: "true" or "false"; false for anything else.
    bool flag(int key) const;

    // Writes the value under the key's text; false when the id names no key or the file
    // cannot be written.
    virtual bool setValue(int key, const QVariant& value);

    // The ini key text of an id; empty for an id that names no key.
    QString keyText(int key) const;

protected:
    ConfigStore(const QString& fileName, const QString& text, QMap<int, QString> keys,
                QObject* parent);

private:
    const QMap<int, QString> m_keys;
};
