#pragma once

#include "vokconfig_export.h"

#include <QObject>
#include <QSet>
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
//
// The file and its folders are the user's alone (0600, 0700). Something other than a
// regular file in the file's place (a FIFO, a device, a folder) is never opened: reads
// give the defaults and writes fail, and the log says so once.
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
    // A boolean as its designed values say it, "true" or "false" (what setValue writes);
    // a missing key, or any other text, is the default (the log names a text once).
    bool flag(const QString& key, bool defaultValue) const;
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
    bool isUsable() const;
    // Its folders made and the file created, all for the user alone.
    bool prepareFile() const;

    QString m_fullFileName;
    QString m_group;
    bool m_exists;
    mutable bool m_refusalReported = false;
    mutable QSet<QString> m_oddFlags; // keys whose odd text was reported
};

} // namespace Vok
