#pragma once

#include "Tokenlink.h"

#include <QLibrary>
#include <QPointer>
#include <QString>

// The open state of one token, shared by the copies of its VokTokenlink::Device:
// opened once, closed once, by close() or when the last copy goes.
class VokTokenlinkSession
{
public:
    explicit VokTokenlinkSession(QLibrary* library);
    ~VokTokenlinkSession();

    VokTokenlinkSession(const VokTokenlinkSession&) = delete;
    VokTokenlinkSession& operator=(const VokTokenlinkSession&) = delete;

    // A function of a loaded library, or null.
    static QFunctionPointer resolve(QLibrary* library, const char* name);
    template <typename Function> Function resolve(const char* name) const
    {
        return reinterpret_cast<Function>(resolve(m_library.data(), name));
    }

    bool hasLibrary() const { return !m_library.isNull(); }
    // 1 open, 0 not open.
    int state() const;
    CSP_HANDLE handle() const { return m_handle; }
    bool open(const QString& path);
    bool close();

private:
    QPointer<QLibrary> m_library;
    QString m_openedWith; // file of the library that gave out the handle
    CSP_HANDLE m_handle = nullptr;
    int m_state = 0;
};
