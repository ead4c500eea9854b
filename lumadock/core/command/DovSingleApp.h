#pragma once

#include "VokSingleApp.h"

// The program's application object: one instance per user. A later start hands its
// arguments to the running instance, which takes them as a command option or a meeting
// link, exactly as it takes its own command line.
class DovSingleApp : public VokSingleApp
{
    Q_OBJECT

public:
    DovSingleApp(const QString& name, int& argc, char** argv);

    // The arguments after the program's path, decoded as UTF-8 and joined by one blank;
    // empty when there are none.
    static QString commandLineText(int argc, char** argv);

    // Offers the text to the option table as a command option, and only when that fails
    // as a meeting link; true when either took it (its handlers have then run).
    static bool dispatch(const QString& text);

protected:
    void receiveNewConnect(const QStringList& arguments) override;
};
