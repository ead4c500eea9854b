/*
 * Holds the process-wide option table: heap-allocated VokOption entries in lists keyed by kind,
 * guarded by a mutex. setOptionsConfig validates and builds a new table without the lock and only
 * swaps it in under the lock, so readers never see a half-built table. lookup copies an entry's
 * fields into the caller's object while holding the lock. parseOption splits a command or a link,
 * looks up the name in the matching kind, lets the caller's object parse the value and emits it.
 */
#include "VokOptions.h"

#include "VokLogManage.h"
#include "VokPrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QMutexLocker>
#include <QStandardPaths>

namespace {

// A Qt resource path. It is not on disk, so readDocument skips the regular-file check for it.
const QString kDefaultOptions = QStringLiteral(":/config/Options.json");

void logInfo(const QString& text)
{
    Vok::VokLogManage::instance()->info(text);
}

} // namespace

VokOptions* VokOptions::instance()
{
    // Built on the first call and destroyed at exit, when the destructor frees the table.
    static VokOptions options;
    return &options;
}

VokOptions::VokOptions()
{
    // The table may be first used from any thread; it belongs to the application's.
    if (QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
    // Registered so that VokOption can be carried by queued signal connections to receivers in
    // other threads.
    qRegisterMetaType<VokOption>("VokOption");
    // Loading in the constructor means the table is ready by the time instance() first returns.
    setOptionsConfig(defaultConfigPath());
}

VokOptions::~VokOptions()
{
    deleteTable(m_table);
}

QString VokOptions::defaultConfigPath()
{
    // Built from the application and organisation names that are set when this runs, so those
    // names must be set before the first instance() call.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QDir::separator()
           + QStringLiteral("config") + QDir::separator() + QStringLiteral("Options.json");
}

void VokOptions::installDefault(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // QFile::copy refuses an existing destination. When the folder or the copy fails, the file
    // stays missing and the next start tries again.
    if (!Vok::VokPrivateFiles::makeFolder(folder) || !QFile::copy(kDefaultOptions, path)) {
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("VokOptions: cannot copy the default options to %1").arg(path));
        return;
    }
    // A copy of a resource is read-only; the user's table must stay editable.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOwner
                                    | QFileDevice::WriteOwner);
}

// A table file that is broken, holds no usable table, or is no regular file at all (a
// FIFO would block the start), gives way to the built-in table: the program's commands
// and links keep working.
void VokOptions::setOptionsConfig(const QString& path)
{
    QString source = path;
    // The copy is only for later runs; this run reads the resource directly, so a failed copy does
    // not leave it without a table.
    if (!QFileInfo::exists(path)) {
        installDefault(path);
        source = kDefaultOptions;
    }
    Table table;
    // The fallback applies only to a user file; a failing built-in source is not read a second
    // time.
    if (!loadTable(source, table) && source != kDefaultOptions) {
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("VokOptions: %1 cannot be used; the built-in option table is used")
                .arg(path));
        // A refused read may already have appended entries, and they must be freed before the
        // table is reused.
        deleteTable(table);
        if (!loadTable(kDefaultOptions, table)) {
            deleteTable(table);
            // When even the built-in table fails, the current table stays in use.
            return;
        }
    }
    {
        QMutexLocker lock(&m_mutex);
        // After the swap, table holds the old entries, and they are freed after the lock is
        // released so lookups do not wait on the deletion.
        m_table.swap(table);
    }
    deleteTable(table);
}

bool VokOptions::loadTable(const QString& source, Table& table)
{
    QJsonObject root;
    if (!readDocument(source, root))
        return false;
    if (!readTable(root, table)) {
        logInfo(QStringLiteral("VokOptions配置文件没有可用的选项表：%1").arg(source));
        return false;
    }
    return true;
}

bool VokOptions::readDocument(const QString& source, QJsonObject& root)
{
    QFile file(source);
    const bool builtIn = source == kDefaultOptions;
    if ((!builtIn && !Vok::VokPrivateFiles::isRegularFile(source))
        || !file.open(QIODevice::ReadOnly)) {
        logInfo(QStringLiteral("VokOptions配置文件打开失败：%1").arg(source));
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        logInfo(QStringLiteral("VokOptions配置文件不是正确的Json文件"));
        return false;
    }
    if (!document.isObject()) {
        logInfo(QStringLiteral("VokOptions配置文件内容不是正确的JsonObject"));
        return false;
    }
    root = document.object();
    return true;
}

bool VokOptions::isEntry(const QJsonValue& value)
{
    if (!value.isObject())
        return false;
    const QJsonObject entry = value.toObject();
    const QJsonValue id = entry.value(QStringLiteral("ID"));
    // A missing ID is allowed and reads as 0; an ID that is present but not a number, such as
    // "ID": "3", refuses the whole table.
    if (!id.isUndefined() && !id.isDouble())
        return false;
    for (const QString& key :
         {QStringLiteral("LongName"), QStringLiteral("ShortName"), QStringLiteral("Description")}) {
        const QJsonValue text = entry.value(key);
        if (!text.isUndefined() && !text.isString())
            return false;
    }
    return true;
}

bool VokOptions::readTable(const QJsonObject& root, Table& table)
{
    const QList<QPair<QString, eOptionType>> arrays = {
        {QStringLiteral("VokClientCMD"), eOption_Cmd},
        {QStringLiteral("URL"), eOption_Url},
    };
    bool wellFormed = true;
    bool named = false;
    for (const auto& array : arrays) {
        // operator[] creates an empty list for each kind, even when its array is absent.
        QList<VokOption*>& list = table[array.second];
        const QJsonValue entries = root.value(array.first);
        // An absent array is allowed. A present array of the wrong type clears wellFormed, and
        // toArray then gives an empty array, so no entries are read from it.
        if (entries.isUndefined())
            continue;
        wellFormed = wellFormed && entries.isArray();
        for (const QJsonValue& value : entries.toArray()) {
            if (!isEntry(value)) {
                // Reading goes on after a bad entry, but readTable will still return false; the
                // caller frees what was built.
                wellFormed = false;
                continue;
            }
            const QJsonObject entry = value.toObject();
            auto* option = new VokOption;
            option->setOptionType(array.second);
            option->setId(entry.value(QStringLiteral("ID")).toInt());
            option->setLongName(entry.value(QStringLiteral("LongName")).toString());
            option->setShortName(entry.value(QStringLiteral("ShortName")).toString());
            option->setDescription(entry.value(QStringLiteral("Description")).toString());
            // Example: {"VokClientCMD":[{"ID":1}]} is well formed but has no name, so the table is
            // refused.
            named = named || !option->longName().isEmpty() || !option->shortName().isEmpty();
            list.append(option);
        }
    }
    return wellFormed && named;
}

void VokOptions::deleteTable(Table& table)
{
    // The table owns its entries; after this the lists are empty and the map has no keys.
    for (QList<VokOption*>& list : table)
        qDeleteAll(list);
    table.clear();
}

bool VokOptions::opetionExist(const QString& name) const
{
    VokOption found;
    return lookup(name, eOption_Unset, found);
}

bool VokOptions::option(const QString& name, VokOption& out) const
{
    return lookup(name, eOption_Unset, out);
}

bool VokOptions::hasName(const VokOption& option, const QString& name)
{
    // Entries without a short name hold an empty one, and an empty query would otherwise match
    // them.
    return !name.isEmpty() && (option.longName() == name || option.shortName() == name);
}

bool VokOptions::lookup(const QString& name, eOptionType kind, VokOption& out) const
{
    QMutexLocker lock(&m_mutex);
    // QMap iterates in ascending key order, so with eOption_Unset the command entries (1) are
    // searched before the link entries (2).
    for (auto it = m_table.cbegin(); it != m_table.cend(); ++it) {
        if (kind != eOption_Unset && it.key() != kind)
            continue;
        for (const VokOption* entry : it.value()) {
            if (!hasName(*entry, name))
                continue;
            // The value is not copied: out keeps its own value and its own dynamic type.
            out.setId(entry->id());
            out.setDescription(entry->description());
            out.setLongName(entry->longName());
            out.setShortName(entry->shortName());
            out.setOptionType(entry->optionType());
            return true;
        }
    }
    return false;
}

void VokOptions::splitCommand(const QString& text, QString& name, QString& value)
{
    // Text without a leading '-' leaves name empty, and an empty name never matches.
    if (!text.startsWith(QLatin1Char('-')))
        return;
    const int blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        name = text;
        return;
    }
    // The name keeps its dash: "-join 123" gives name "-join" and value "123". A table entry only
    // matches if it is written with the dash.
    name = text.left(blank);
    value = text.mid(blank + 1);
}

void VokOptions::splitLink(const QString& text, QString& name, QString& value)
{
    if (text.startsWith(QLatin1Char('-')))
        return;
    const int scheme = text.indexOf(QStringLiteral("://"));
    if (scheme < 0)
        return;
    const int query = text.indexOf(QLatin1Char('?'));
    // The search starts past "://", so the scheme's own slashes are not taken as the path.
    const int slash = text.indexOf(QLatin1Char('/'), scheme + 3);
    // No path before the query: the link names nothing.
    if (slash < 0 || (query >= 0 && slash > query))
        return;
    name = query < 0 ? text.mid(slash + 1) : text.mid(slash + 1, query - slash - 1);
    // When there is no '?', query is -1 and mid(0) makes the value the whole text.
    value = text.mid(query + 1);
}

bool VokOptions::parseOption(const QString& text, VokOption& option)
{
    QString name;
    QString value;
    eOptionType kind;
    // Only eOption_Cmd selects the command form; an unset or link kind is read as a link.
    if (option.optionType() == eOption_Cmd) {
        splitCommand(text, name, value);
        kind = eOption_Cmd;
    } else {
        splitLink(text, name, value);
        kind = eOption_Url;
    }
    if (!lookup(name, kind, option))
        return false;
    // Dispatches on the kind just copied from the entry, to the parser of the caller's own,
    // possibly derived, object.
    option.parseValue(value);
    // Emitted on the caller's thread; a receiver in another thread gets a queued copy, which needs
    // the registration made in the constructor.
    emit signal_optionRecieved(option);
    return true;
}
