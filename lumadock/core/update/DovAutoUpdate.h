#pragma once

#include "app/DovServices.h"

#include <QObject>
#include <QStringList>

#include <functional>

class VersionInfo;

// Asks the account service for the newest version and starts the updater when it offers
// a newer one: a forced update when the offered version is newer in any part (the program
// then ends), an optional one when it is newer in its major or minor number and is not
// the version the user chose to skip. The updater "Pentrel" is started from the program's
// own folder, detached; a start that fails is shown to the user, and the program then
// keeps running.
class DovAutoUpdate : public QObject
{
    Q_OBJECT

public:
    // Starts a program detached with an argument list; true when it started.
    using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;

    DovAutoUpdate(QObject* parent, const DovServices& services);

    // Sends the version request; the answer arrives through the controller's signals.
    void checkVersion();

    // Starts the updater with the arguments; false, after telling the user, when it does
    // not start.
    static bool startUpdater(const QStringList& args);
    // The program that starts the updater; QProcess::startDetached unless replaced (tests).
    static void setStarter(Starter starter);
    static QString updaterPath();

    // Whether the offered version is newer than the running one, comparing the dotted
    // numbers in turn (a part that is no number counts 0): all of them, or only major and
    // minor.
    bool isNewer(const QString& offered, bool compareAll) const;
    // Whether the offered version is the one the user chose to skip.
    bool isIgnored(const QString& offered) const;

public slots:
    void slot_CheckVersionSuccess(const VersionInfo& info);
    // A failed check is left alone: no message, no retry.
    void slot_CheckVersionFailed(const QString& code, const QString& description);

private:
    DovServices m_services;
};
