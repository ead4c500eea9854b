/*
 * Reacts to the controller's version answer: checkVersion sends the request with the running
 * version, the success slot compares the offered version with it and with the skipped one, and
 * startUpdater launches the updater beside the executable through a replaceable starter. The
 * starter is a single function shared by the whole process, so replacing it affects every later
 * start. A failed start is logged and shown in a non-blocking warning box that deletes itself when
 * closed.
 */
#include "update/DovAutoUpdate.h"

#include "config/ConfigManage.h"
#include "config/VersionConfig.h"
#include "controller/DovControl.h"
#include "controller/VersionInfo.h"

#include "VokLogManage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>

namespace {

DovAutoUpdate::Starter& starter()
{
    // Built on first use, so setStarter can replace it either before or after any start.
    static DovAutoUpdate::Starter start = [](const QString& program, const QStringList& args) {
        return QProcess::startDetached(program, args);
    };
    return start;
}

} // namespace

DovAutoUpdate::DovAutoUpdate(QObject* parent, const DovServices& services)
    : QObject(parent)
    , m_services(services)
{
    DovControl* control = m_services.control();
    connect(control, &DovControl::signal_CheckVersionSuccess, this,
            &DovAutoUpdate::slot_CheckVersionSuccess);
    connect(control, &DovControl::signal_CheckVersionFailed, this,
            &DovAutoUpdate::slot_CheckVersionFailed);
}

void DovAutoUpdate::slot_CheckVersionFailed(const QString&, const QString&) { }

void DovAutoUpdate::checkVersion()
{
    m_services.control()->checkVersion(m_services.config()->versionConfig()->currentVersion(),
                                       QStringLiteral("windows"));
}

QString DovAutoUpdate::updaterPath()
{
    return QFileInfo(QCoreApplication::applicationDirPath()).absoluteFilePath()
           + QStringLiteral("/Pentrel");
}

void DovAutoUpdate::setStarter(Starter start)
{
    starter() = std::move(start);
}

bool DovAutoUpdate::startUpdater(const QStringList& args)
{
    const QString program = updaterPath();
    if (starter()(program, args))
        return true;
    Vok::VokLogManage::instance()->warn(
        QStringLiteral("DovAutoUpdate::startUpdater cannot start %1").arg(program));
    auto* box = new QMessageBox(QMessageBox::Warning, tr("软件更新"),
                                tr("无法启动更新程序：%1").arg(program), QMessageBox::Ok);
    box->setObjectName(QStringLiteral("updaterStartFailed"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return false;
}

bool DovAutoUpdate::isNewer(const QString& offered, bool compareAll) const
{
    const QStringList current = m_services.config()->versionConfig()->currentVersion().split(
        QLatin1Char('.'));
    const QStringList next = offered.split(QLatin1Char('.'));
    // Only as many parts as both versions have are compared: against 1.2.5, an offer of 1.2 counts
    // as equal and so as not newer.
    int count = qMin(current.size(), next.size());
    if (!compareAll)
        count = qMin(count, 2);
    // For example, running 2.3.9 against an offer of 2.4.0 with compareAll false compares 2 with
    // 2, then 4 with 3, and returns true; an offer of 2.3.10 is equal in both parts and returns
    // false.
    for (int i = 0; i < count; ++i) {
        const int mine = current.at(i).toInt();
        const int theirs = next.at(i).toInt();
        if (theirs != mine)
            return theirs > mine;
    }
    return false;
}

bool DovAutoUpdate::isIgnored(const QString& offered) const
{
    return offered == m_services.config()->versionConfig()->ignoreVersion();
}

void DovAutoUpdate::slot_CheckVersionSuccess(const VersionInfo& info)
{
    const VersionConfig* version = m_services.config()->versionConfig();
    // Both update paths pass the config-file path and -auto; the forced path adds -forceupdate.
    QStringList args{QStringLiteral("-configfile  %1").arg(version->configFilePath()),
                     QStringLiteral("-auto")};
    const QString offered = info.versionNum();
    Vok::VokLogManage::instance()->debug(QStringLiteral("UpdateVersion %1").arg(offered));
    Vok::VokLogManage::instance()->debug(
        QStringLiteral("CurrentVersion %1").arg(version->currentVersion()));

    // A forced update ignores the skipped version, and a difference in any part, down to the last,
    // counts.
    if (info.isForce() == QLatin1String("1")) {
        if (!isNewer(offered, true))
            return;
        args << QStringLiteral("-forceupdate");
        // The program ends only for an updater that runs.
        if (startUpdater(args))
            QCoreApplication::exit(0);
        return;
    }
    // An optional update starts the updater but leaves the program running; startUpdater has
    // already told the user if the start failed.
    if (isNewer(offered, false) && !isIgnored(offered))
        startUpdater(args);
}
