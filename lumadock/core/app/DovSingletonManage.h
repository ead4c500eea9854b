#pragma once

#include "app/DovServices.h"

#include <QMap>
#include <QObject>
#include <QPixmap>

#include <atomic>
#include <mutex>

class ConfigManage;
class DovCmdManager;
class DovControl;
class DovNetTest;
class DovSqlite;
class DovWindowsManage;
class MeetingControlManage;
class SecretStore;
class VokCheckInput;
class VokParameter;

// Owns the program's core objects for the whole run and hands them out, and puts together
// the one set of services the program's windows are given. The first instance() creates
// them, in this order: window manager, meeting controls, configuration, controller,
// command-line parameters, input checker, screen history, network test (not started: the
// program starts it), command handler.
class DovSingletonManage : public QObject
{
    Q_OBJECT

public:
    // Safe from any thread; the first call belongs to the GUI thread.
    static DovSingletonManage* instance();

    // The secret store the configuration keeps the saved passwords in, for a run that must
    // not reach the system keychain (tests). Takes effect only before the first instance();
    // the store must live as long as the process.
    static void setSecretStore(SecretStore* secrets);

    DovWindowsManage* windowsManage() const;
    MeetingControlManage* meetingControl() const;
    ConfigManage* configManage() const;
    DovControl* control() const;
    VokParameter* parameter() const;
    VokCheckInput* checkInput() const;
    DovSqlite* sqlite() const;
    DovNetTest* netTest() const;
    DovCmdManager* commands() const;
    // The services of the program's windows: the objects above and the option table.
    const DovServices& services() const;

    // The picture for a voice level 0 to 18000: kind 0 the five share-bar pictures, kind 1
    // the seven microphone pictures (a null picture for silence); any other kind, null.
    static QPixmap pixmapForLevel(int level, int kind);

    DovSingletonManage(const DovSingletonManage&) = delete;
    DovSingletonManage& operator=(const DovSingletonManage&) = delete;

private:
    DovSingletonManage();

    static std::atomic<DovSingletonManage*> s_instance;
    static std::mutex s_mutex;
    static SecretStore* s_secretStore;

    DovWindowsManage* m_windowsManage;
    MeetingControlManage* m_meetingControl;
    ConfigManage* m_configManage;
    DovControl* m_control;
    VokParameter* m_parameter;
    VokCheckInput* m_checkInput;
    DovSqlite* m_sqlite;
    DovNetTest* m_netTest;
    DovCmdManager* m_commands = nullptr;
    DovServices m_services;
};
