/*
 * Keeps a map from window type to a guarded pointer and builds windows only through the installed
 * factory. createWindow registers each window and connects its destroyed signal, so
 * slot_onWindowDestroyed drops the entry and a later showWindow makes a new one. The request
 * methods only emit signals that the target windows connect to.
 */
#include "app/DovWindowsManage.h"

#include "app/DovWindowFactory.h"
#include "config/ConfigManage.h"
#include "config/UserConfig.h"

#include "VokLogManage.h"

namespace {

bool isCreatable(int type)
{
    return type >= DovWindowsManage::eWindow_Login && type <= DovWindowsManage::eWindow_Setting;
}

bool needsRestore(const QWidget* window)
{
    return window->isHidden() || window->isMinimized();
}

} // namespace

DovWindowsManage::DovWindowsManage(QObject* parent)
    : QObject(parent)
{
}

DovWindowsManage::~DovWindowsManage() = default;

void DovWindowsManage::setWindowFactory(std::unique_ptr<DovWindowFactory> factory)
{
    m_factory = std::move(factory);
}

void DovWindowsManage::setConfig(ConfigManage* config)
{
    m_config = config;
}

void DovWindowsManage::init()
{
    // The registry is cleared before deleting, and the walk goes over a copy, so the destroyed
    // slot fired by each delete does not erase from the map being walked; entries already null
    // delete nothing.
    const QMap<int, QPointer<QWidget>> old = m_windows;
    m_windows.clear();
    for (const QPointer<QWidget>& window : old)
        delete window.data();
    for (int type : {eWindow_Setting, eWindow_PersonHome, eWindow_LookScreen, eWindow_Projecting,
                     eWindow_MeetingShare, eWindow_Login})
        createWindow(type, nullptr);
    for (const QPointer<QWidget>& window : qAsConst(m_windows)) {
        if (window)
            window->setVisible(false);
    }
}

QWidget* DovWindowsManage::showWindow(int type, QWidget* parent)
{
    // Type 6 is never in the map: it always reuses the login window and returns null if there is
    // none.
    if (type == eWindow_GuestHome) {
        QWidget* login = window(eWindow_Login);
        if (!login)
            return nullptr;
        if (m_factory)
            m_factory->gotoHome(login);
        // showNormal brings a hidden or minimized window back at normal size; a window already
        // shown only needs to stay visible.
        if (needsRestore(login))
            login->showNormal();
        else
            login->setVisible(true);
        return login;
    }
    QWidget* registered = window(type);
    if (!registered)
        return createWindow(type, parent);
    if (needsRestore(registered)) {
        registered->showNormal();
        // Only a restored window is activated; a window already shown is not raised.
        registered->activateWindow();
    } else {
        registered->setVisible(true);
    }
    return registered;
}

void DovWindowsManage::hideWindow(int type)
{
    if (QWidget* registered = window(type))
        registered->hide();
}

QWidget* DovWindowsManage::window(int type) const
{
    return m_windows.value(type).data();
}

QWidget* DovWindowsManage::createWindow(int type, QWidget* parent)
{
    if (!isCreatable(type) || !m_factory)
        return nullptr;
    QWidget* created = m_factory->createWindow(type, parent);
    if (!created) {
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("DovWindowsManage::createWindow window %1 could not be made").arg(type));
        return nullptr;
    }
    // Setting the parent again would reset the window's kind (dialog, tool) that its
    // constructor chose; it is set only when the window does not have it yet.
    if (created->parentWidget() != parent)
        created->setParent(parent);
    connect(created, &QObject::destroyed, this, &DovWindowsManage::slot_onWindowDestroyed);
    // An existing entry of the same type is replaced; the earlier window is not deleted here.
    m_windows.insert(type, created);
    return created;
}

QWidget* DovWindowsManage::showHome(eHomeReason reason)
{
    // A registered user goes to the personal home whatever the reason; without a configuration the
    // user counts as unregistered.
    if (m_config && m_config->userConfig()->isRegister())
        return showWindow(eWindow_PersonHome);
    return showWindow(reason == eHome_ForcedOut ? eWindow_GuestHome : eWindow_Login);
}

void DovWindowsManage::requestSettingsPage(int tab, bool modifyDisabled)
{
    emit signal_settingsPageRequested(tab, modifyDisabled);
}

void DovWindowsManage::requestLoginPage()
{
    emit signal_loginPageRequested();
}

void DovWindowsManage::requestAccountRefresh()
{
    emit signal_accountRefreshRequested();
}

void DovWindowsManage::requestTokenRenewal()
{
    emit signal_tokenRenewalRequested();
}

// By the time destroyed() is emitted the sender is no longer a QWidget, so entries are
// matched by address.
void DovWindowsManage::slot_onWindowDestroyed()
{
    const QObject* gone = sender();
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        // Entries that already read null are dropped in the same pass, so the map keeps no dead
        // pointers.
        if (it.value().isNull() || static_cast<QObject*>(it.value().data()) == gone)
            it = m_windows.erase(it);
        else
            ++it;
    }
}
