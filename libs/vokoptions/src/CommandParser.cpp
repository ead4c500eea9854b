/*
 * Finds "-name value" switches in an argument vector or in a blank-separated text. Both sources
 * are turned into a string list first, and then one shared scan looks for the switch and its
 * value. Presence checks use a separate test that ignores values. Nothing is kept between calls.
 */
#include "CommandParser.h"

#include "VokLogManage.h"

#include <algorithm>

CommandParser::CommandParser(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("CommandParser"));
}

QStringList CommandParser::argumentList(int argc, char** argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    return list;
}

QStringList CommandParser::splitText(const QString& text)
{
    QStringList list = text.split(QLatin1Char(' '));
    // Leading blanks would give empty parts and are dropped, but inner double blanks still give
    // empty parts: with "-u  x", the element after "-u" is "", and that empty text is the result.
    while (!list.isEmpty() && list.first().isEmpty())
        list.removeFirst();
    return list;
}

bool CommandParser::isSwitch(const QString& element, const QString& name)
{
    // Only the first dash is stripped, so for name "u" the element "-u" matches and "--u" does
    // not.
    return element.startsWith(QLatin1Char('-')) && element.midRef(1) == name;
}

bool CommandParser::containsSwitch(const QStringList& list, const QString& name)
{
    return std::any_of(list.cbegin(), list.cend(),
                       [&name](const QString& element) { return isSwitch(element, name); });
}

QString CommandParser::getParameterFromArgvs(int argc, char** argv, const QString& name) const
{
    // argv[0] plus a single argument cannot hold both a switch and its value.
    if (argc <= 2)
        return QString();
    return getParameterValue(argumentList(argc, argv), name);
}

QString CommandParser::getParameterFromQstring(const QString& text, const QString& name) const
{
    return getParameterValue(splitText(text), name);
}

QString CommandParser::getParameterValue(const QStringList& list, const QString& name) const
{
    for (int i = 0; i < list.size(); ++i) {
        if (!list.at(i).startsWith(QLatin1Char('-')))
            continue;
        Vok::VokLogManage::instance()->debug(QStringLiteral("check parameter"));
        if (!isSwitch(list.at(i), name))
            continue;
        // The next element counts as a value only when it does not start with '-'. With "-u -p x",
        // "-u" gets no value and the scan goes on, so a later "-u" can still supply one. A
        // negative number such as "-5" is taken as a switch, not a value.
        if (i + 1 < list.size() && !list.at(i + 1).startsWith(QLatin1Char('-')))
            return list.at(i + 1);
    }
    return QString();
}

bool CommandParser::isSetParameter(const QString& text, const QString& name) const
{
    // Unlike the value lookup, leading empty parts are kept here; they never start with '-', so
    // they never match.
    return containsSwitch(text.split(QLatin1Char(' ')), name);
}

bool CommandParser::isSetParameterFromargvs(int argc, char** argv, const QString& name) const
{
    if (argc <= 1)
        return false;
    return containsSwitch(argumentList(argc, argv), name);
}

QStringList CommandParser::getallCommandSeprate(const QString&) const
{
    return QStringList();
}
