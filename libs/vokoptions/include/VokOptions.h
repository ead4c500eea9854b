#pragma once

#include "vokoptions_export.h"
#include "VokOption.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>

class QJsonObject;
class QJsonValue;

// The process-wide option table, loaded from Options.json in the "config" folder of the
// user's application data (a copy of the compiled-in default is made there when the
// file is missing). parseOption recognises a command text or a link and announces the
// option it names.
class VOKOPTIONS_EXPORT VokOptions : public QObject
{
    Q_OBJECT

public:
    static VokOptions* instance();

    // Reloads the table from path. A file that is no regular file, cannot be opened, is
    // not JSON, is not a JSON object or holds no usable table is reported with a warning,
    // and the compiled-in table is loaded in its place.
    void setOptionsConfig(const QString& path);

    bool opetionExist(const QString& name) const;

    // Copies the first option named name (long or short name, any kind) into out,
    // except its value.
    bool option(const QString& name, VokOption& out) const;

    // A command option's text starts with "-" and is "name value"; a link's name is its
    // path and its value the query. Each form only matches options of its own kind.
    // On a match option takes the entry's fields, parses the value and is announced.
    bool parseOption(const QString& text, VokOption& option);

signals:
    void signal_optionRecieved(const VokOption& option);

private:
    using Table = QMap<eOptionType, QList<VokOption*>>;

    VokOptions();
    ~VokOptions() override;

    static QString defaultConfigPath();
    static void installDefault(const QString& path);
    // Reads the table of a file into table; false when the file cannot be used: neither
    // table nor JSON object, or no usable table in it.
    static bool loadTable(const QString& source, Table& table);
    // Reads the two arrays into table. False when an array or an entry has the wrong type
    // (entries: objects whose "ID" is a number and whose names and description are
    // texts, each where present) or no option has a name: such a table would silently
    // disable every command.
    static bool readTable(const QJsonObject& root, Table& table);
    static bool isEntry(const QJsonValue& value);
    // The JSON object of a table file; false, with its line in the log, when there is none.
    static bool readDocument(const QString& source, QJsonObject& root);
    static void deleteTable(Table& table);
    static void splitCommand(const QString& text, QString& name, QString& value);
    static void splitLink(const QString& text, QString& name, QString& value);

    // An empty name never names an option.
    static bool hasName(const VokOption& option, const QString& name);
    // kind eOption_Unset searches every kind.
    bool lookup(const QString& name, eOptionType kind, VokOption& out) const;

    mutable QMutex m_mutex;
    Table m_table;
};
