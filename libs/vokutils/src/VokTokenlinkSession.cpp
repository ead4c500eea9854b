/*
 * Holds one token's device handle, opened through a library loaded at run time. open() resolves
 * CSP_OpenDevice and records which library file gave out the handle. state() reports 1 only while
 * that same library is still loaded. close() resolves CSP_CloseDevice and clears the handle only
 * when it returns 0, and the destructor closes a handle that is still open.
 */
#include "VokTokenlinkSession.h"

namespace {

using OpenDevice = CSP_HANDLE (*)(const char*);
using CloseDevice = int (*)(CSP_HANDLE);

} // namespace

VokTokenlinkSession::VokTokenlinkSession(QLibrary* library)
    : m_library(library)
{
}

VokTokenlinkSession::~VokTokenlinkSession()
{
    if (state() == 1)
        close();
}

QFunctionPointer VokTokenlinkSession::resolve(QLibrary* library, const char* name)
{
    if (!library || !library->isLoaded())
        return nullptr;
    return library->resolve(name);
}

// A handle is only good with the library that gave it out.
int VokTokenlinkSession::state() const
{
    if (m_state == 1 && m_library && m_library->isLoaded() && m_library->fileName() == m_openedWith)
        return 1;
    return 0;
}

bool VokTokenlinkSession::open(const QString& path)
{
    const auto openDevice = resolve<OpenDevice>("CSP_OpenDevice");
    if (!openDevice)
        return false;
    m_handle = openDevice(path.toUtf8().constData());
    // A null handle and CSP_INVALID_HANDLE both fail, and m_state stays 0, so close() and the
    // destructor do nothing.
    if (!m_handle || m_handle == CSP_INVALID_HANDLE)
        return false;
    m_openedWith = m_library->fileName();
    m_state = 1;
    return true;
}

bool VokTokenlinkSession::close()
{
    if (state() != 1)
        return false;
    const auto closeDevice = resolve<CloseDevice>("CSP_CloseDevice");
    if (!closeDevice || closeDevice(m_handle) != 0)
        return false;
    m_state = 0;
    m_handle = nullptr;
    return true;
}
