/*
 * Wraps VokSingleApp so a test can watch it from outside. Texts from signal_new_connection and
 * argument lists from receiveNewConnect each go through report as one stdout line: a tag, then a
 * compact JSON array. setQuitAfterReport decides whether the first argument list also ends the
 * event loop.
 */
#include "SingleAppProbe.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

SingleAppProbe::SingleAppProbe(const QString& name, int& argc, char** argv)
    : VokSingleApp(name, argc, argv)
{
    connect(this, &VokSingleApp::signal_new_connection, this,
            [](const QString& text) { report("TEXT", {text}); });
}

bool SingleAppProbe::checkSharedMemory(const QString& name, int argc, char** argv)
{
    return verifySharedMemory(name, argc, argv);
}

void SingleAppProbe::setQuitAfterReport(bool quit)
{
    m_quitAfterReport = quit;
}

void SingleAppProbe::report(const QByteArray& tag, const QStringList& values)
{
    const QByteArray json =
        QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact);
    std::fprintf(stdout, "%s %s\n", tag.constData(), json.constData());
    // The flush sends each line out at once, since stdout to a pipe is block-buffered and the
    // reading test would otherwise wait.
    std::fflush(stdout);
}

void SingleAppProbe::receiveNewConnect(const QStringList& arguments)
{
    report("ARGS", arguments);
    if (m_quitAfterReport)
        QCoreApplication::exit(0);
}
