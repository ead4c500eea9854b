#pragma once

#include "VokSingleApp.h"

// A single-instance application that reports on stdout, one JSON line each, every
// text and argument list that later starts hand over to it.
class SingleAppProbe : public VokSingleApp
{
    Q_OBJECT

public:
    SingleAppProbe(const QString& name, int& argc, char** argv);

    bool checkSharedMemory(const QString& name, int argc, char** argv);
    // Ends the event loop after the first argument list has been reported.
    void setQuitAfterReport(bool quit);
    static void report(const QByteArray& tag, const QStringList& values);

protected:
    void receiveNewConnect(const QStringList& arguments) override;

private:
    bool m_quitAfterReport = false;
};
