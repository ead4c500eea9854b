/*
 * Maps each store's integer ids to ini key texts and forwards reads and writes to the text-keyed
 * VokIniConfig calls, so an id missing from the map is caught before the file is touched.
 */
#include "config/ConfigStore.h"

#include "VokLogManage.h"

ConfigStore::ConfigStore(const QString& fileName, const QString& text, QMap<int, QString> keys,
                         QObject* parent)
    : Vok::VokIniConfig(fileName, text, parent)
    , m_keys(std::move(keys))
{
}

bool ConfigStore::setValue(int key, const QVariant& value)
{
    const QString text = keyText(key);
    // An unmapped id is logged with the file's path instead of being written under an empty key.
    if (text.isEmpty()) {
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("ConfigStore::setValue unknown key %1 for %2")
                .arg(key)
                .arg(fullFileName()));
        return false;
    }
    return setValue(text, value);
}

QString ConfigStore::keyText(int key) const
{
    return m_keys.value(key);
}

QVariant ConfigStore::value(int key) const
{
    const QString text = keyText(key);
    return text.isEmpty() ? QVariant() : value(text);
}

bool ConfigStore::flag(int key) const
{
    const QString text = keyText(key);
    return !text.isEmpty() && flag(text, false);
}
