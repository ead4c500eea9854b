/*
 * Routes command-line text, from this start or a later one, to the option table: first as a
 * command option, then as a link.
 */
#include "command/DovSingleApp.h"

#include "command/DovCmdOption.h"
#include "command/DovUrlOption.h"

#include "VokOptions.h"

DovSingleApp::DovSingleApp(const QString& name, int& argc, char** argv)
    : VokSingleApp(name, argc, argv)
{
}

QString DovSingleApp::commandLineText(int argc, char** argv)
{
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words.append(QString::fromUtf8(argv[i]));
    // Arguments are joined with single spaces, so one argument holding a space becomes two words
    // when the value is split.
    return words.join(QLatin1Char(' '));
}

bool DovSingleApp::dispatch(const QString& text)
{
    DovCmdOption command;
    if (VokOptions::instance()->parseOption(text, command))
        return true;
    DovUrlOption link;
    return VokOptions::instance()->parseOption(text, link);
}

void DovSingleApp::receiveNewConnect(const QStringList& arguments)
{
    // The first entry is this program's path, put in front of what the later start sent.
    if (arguments.size() < 2)
        return;
    dispatch(arguments.mid(1).join(QLatin1Char(' ')));
}
