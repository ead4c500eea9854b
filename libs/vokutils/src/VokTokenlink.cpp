/*
 * Finds and lists USB tokens through a token library loaded at run time. loadLibrary points
 * m_library at the library file in a folder, and items reads the device list through
 * CSP_GetDeviceList and wraps each path in a Device bound to that same library. readSerialNum then
 * reads the first listed device. Because the devices work through m_library, they are closed
 * before it is swapped out or the object is destroyed.
 */
#include "VokTokenlink.h"

#include "VokLogManage.h"
#include "VokTokenlinkSession.h"

namespace {

using GetDeviceList = int (*)(int*, int*, char*);

const char kLibraryFile[] = "libTokenlink.so";
const int kDeviceListSize = 10240;

void debug(const QString& text)
{
    Vok::VokLogManage::instance()->debug(text);
}

} // namespace

VokTokenlink::VokTokenlink(QObject* parent)
    : QObject(parent)
{
}

VokTokenlink::~VokTokenlink()
{
    closeDevices();
}

bool VokTokenlink::loadLibrary(const QString& folder)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(kLibraryFile);
    // Loading the same path again keeps the library and its open devices. A different path first
    // closes the devices opened through the old library.
    if (m_library.isLoaded()) {
        if (m_library.fileName() == path) {
            debug(QStringLiteral("VokTokenlink::loadLibrary already loaded: %1").arg(path));
            return true;
        }
        closeDevices();
        m_library.unload();
        debug(QStringLiteral("VokTokenlink::loadLibrary unloaded: %1").arg(m_library.fileName()));
    }
    m_library.setFileName(path);
    const bool loaded = m_library.load();
    debug(QStringLiteral("VokTokenlink::loadLibrary %1: %2")
              .arg(path, loaded ? QStringLiteral("loaded") : m_library.errorString()));
    return loaded;
}

QList<VokTokenlink::Device> VokTokenlink::items()
{
    const QStringList paths = readDeviceList();
    m_devices.clear();
    for (const QString& path : paths) {
        // Empty entries are skipped, and the list is rebuilt from the library on each call.
        if (!path.isEmpty())
            m_devices.append(Device(&m_library, path));
    }
    return m_devices;
}

QStringList VokTokenlink::readDeviceList()
{
    const auto getDeviceList = reinterpret_cast<GetDeviceList>(
        VokTokenlinkSession::resolve(&m_library, "CSP_GetDeviceList"));
    if (!getDeviceList)
        return QStringList();
    QByteArray list(kDeviceListSize, '\0');
    int count = 0;
    int usableCount = 0;
    if (getDeviceList(&count, &usableCount, list.data()) != 0)
        return QStringList();

    // Paths one after another, each ended by a NUL, the list by a second NUL.
    QStringList paths;
    QByteArray path;
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i) != '\0') {
            path += list.at(i);
            continue;
        }
        // Entries shorter than two bytes are dropped. From ab NUL x NUL cd NUL NUL the list is ab
        // and cd, and the loop stops at the double NUL; since the buffer starts zeroed, a short
        // answer always ends in one.
        if (path.size() >= 2)
            paths.append(QString::fromUtf8(path));
        path.clear();
        if (i + 1 < list.size() && list.at(i + 1) == '\0')
            break;
    }
    return paths;
}

// A handle is good only with the library that gave it out, so the devices are closed
// while it is still there, also for the copies callers hold: those could not close
// them later.
void VokTokenlink::closeDevices()
{
    for (Device& device : m_devices)
        device.close();
    m_devices.clear();
}

void VokTokenlink::readSerialNum()
{
    if (m_devices.isEmpty())
        return;
    // Only the first device from the last items call is read. With no listed devices, or an empty
    // serial, nothing is emitted.
    const QString serial = m_devices.first().seriaNumber();
    if (!serial.isEmpty())
        emit sig_serialNum(serial);
}
