#pragma once

#include <QString>
#include <QtGlobal>

// Where a local socket may live and who may stand at its other end: a folder of the
// user's that nobody else can enter or swap, and processes of the same user.
class VokLocalTrust
{
public:
    // The folder `name` inside `base`, made with user-only access when missing. It is
    // taken only when it is a real folder (not a link), owned by this user, that no one
    // else may enter; otherwise the result is empty and `problem` says why.
    static QString privateFolder(const QString& base, const QString& name, QString* problem);

    // True when the process at the other end of the connected local socket runs as this
    // process's user.
    static bool isSameUser(qintptr socketDescriptor);

    // This process's user id, as folder names and checks use it.
    static uint userId();
};
