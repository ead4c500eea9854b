#pragma once

#include "vokconfig_export.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace Vok {

// One ini file, read and written through QSettings in ini format with UTF-8 text.
// A key "group/key" is the key in the section named after the group; a key without a
// group lives in the [General] section. Every read goes to the file, so a change made by
// another object or by hand is seen at the next read.
//
// A bare file name is resolved in the base folder (the user's application-data folder
// plus "config", settable for tests), or in a sub-folder of it named by the text given to
// the three-argument constructor. An absolute file name is used as it stands.
class VOKCONFIG_EXPORT VokIniConfig : public QObject
{
    Q_OBJECT

public:
    explicit VokIniConfig(const QString& fileName, QObject* parent = nullptr);
    VokIniConfig(const QString& fileName, const QString& text, QObject* parent = nullptr);
    ~VokIniConfig() override;

    static QString baseFolder();
    static void setBaseFolder(const QString& folder);

    QString fullFileName() const;

    // Keys given to value and setValue are relative to this group; empty for none.
    void setGroup(const QString& group);

    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    // Writes the value to the file at once; false, and a warning in the log, when the file
    // cannot be written (the value is then not kept).
    bool setValue(const QString& key, const QVariant& value);

protected:
    // Whether the file was there when this object was made.
    virtual bool exists() const;
    // A store's initial values for a new file; nothing here.
    virtual void writeDefaults();

    // Creates the file when missing and leaves it readable and writable by its owner only.
    bool restrictToOwner();

private:
    QString qualifiedKey(const QString& key) const;

    QString m_fullFileName;
    QString m_group;
    bool m_exists;
};

} // namespace Vok
