// lumadock-services: the account-and-screen service and the meeting service on one
// local port, for running the program on one machine and for end-to-end tests.
//
//   lumadock-services --port N [--state FILE] [--seed FILE] [--cert FILE --key FILE]
//                     [--fail-once PATH]...
//
// Prints "listening on 127.0.0.1:<port>" once it accepts requests, and for each
// verification code issued "verification code <phone> <code>", each on one line of
// standard output; a state file that could not be used or written is told there too,
// after the first line. The request log goes to standard error. SIGTERM or SIGINT stops it
// with exit status 0; a start that fails ends with status 1, a bad command line with 2.
// With --state the accounts, screens and meeting reports are read from FILE at the start
// and written back after every request that changed them; --seed then adds the users of
// its file that the state does not hold yet.
// Each --fail-once makes one more request on PATH get status 500 instead of an answer.
// SIGUSR2 takes the services off the network, as when their host is unreachable: the port
// refuses connections ("not listening" is printed) while users, sign-ins and screens are
// kept; the next SIGUSR2 listens on the same port again ("listening on ..." once more).
#include "AccountService.h"
#include "MeetingService.h"
#include "SavingService.h"
#include "SeedLoader.h"
#include "ServiceState.h"
#include "StandInServer.h"
#include "StateFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace {

void printLine(const QString& line)
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

void printError(const QString& message)
{
    std::fputs(QStringLiteral("lumadock-services: %1\n").arg(message).toLocal8Bit().constData(),
               stderr);
}

int fail(int status, const QString& message)
{
    printError(message);
    return status;
}

// A problem of the state file goes to the log and to whoever watches standard output.
void tellStateProblem(const QString& problem)
{
    printError(problem);
    printLine(problem);
}

} // namespace

int main(int argc, char* argv[])
{
    // Stop requests are taken by sigwait below; every thread started later inherits the
    // mask, so no thread is interrupted by them. A client that hangs up is not fatal.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGUSR1); // the server thread ended by itself
    sigaddset(&stopSignals, SIGUSR2); // off the network, or back on it
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumadock-services"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Local account-and-screen service and meeting service."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1; 0 picks a free one."),
                                        QStringLiteral("N"));
    const QCommandLineOption stateOption(
        QStringLiteral("state"),
        QStringLiteral("JSON file that keeps accounts, screens and meeting reports."),
        QStringLiteral("FILE"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("JSON file of users to start with."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption certOption(QStringLiteral("cert"),
                                        QStringLiteral("PEM certificate: serve HTTPS."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption keyOption(QStringLiteral("key"),
                                       QStringLiteral("PEM private key of the certificate."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption failOption(
        QStringLiteral("fail-once"),
        QStringLiteral("Answer the next request on PATH with status 500; repeatable."),
        QStringLiteral("PATH"));
    parser.addOptions({portOption, stateOption, seedOption, certOption, keyOption, failOption});
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(2, parser.errorText());
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        printLine(parser.helpText());
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(
            2, QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
    bool portIsNumber = false;
    const int port = parser.value(portOption).toInt(&portIsNumber);
    if (!parser.isSet(portOption) || !portIsNumber || port < 0 || port > 65535)
        return fail(2, QStringLiteral("--port takes a port number from 0 to 65535"));
    if (parser.isSet(certOption) != parser.isSet(keyOption))
        return fail(2, QStringLiteral("--cert and --key go together"));

    ServiceState state;
    QString error;
    QString stateNotice;
    std::unique_ptr<StateFile> stateFile;
    if (parser.isSet(stateOption)) {
        stateFile = std::make_unique<StateFile>(parser.value(stateOption));
        if (stateFile->load(state, &stateNotice) == StateFile::LoadResult::Failed)
            return fail(1, stateNotice);
    }
    if (parser.isSet(seedOption) && !SeedLoader::load(parser.value(seedOption), state, &error))
        return fail(1, error);
    // The seeded users are kept at once, and a file that cannot be written shows now.
    if (stateFile && !stateFile->save(state, &error))
        return fail(1, error);

    StandInServer server(parser.value(certOption), parser.value(keyOption));
    if (!server.isValid())
        return fail(1, QStringLiteral("cannot load the certificate or its key"));
    const int bound = server.bind(port);
    if (bound < 0)
        return fail(1, QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port));

    AccountService account(state, server.baseUrl(), [](const QString& phone, const QString& code) {
        printLine(QStringLiteral("verification code %1 %2").arg(phone, code));
    });
    MeetingService meeting(state);
    std::unique_ptr<SavingService> savingAccount;
    std::unique_ptr<SavingService> savingMeeting;
    if (stateFile) {
        savingAccount = std::make_unique<SavingService>(account, state, *stateFile,
                                                        &tellStateProblem);
        savingMeeting = std::make_unique<SavingService>(meeting, state, *stateFile,
                                                        &tellStateProblem);
        server.addService(savingAccount.get());
        server.addService(savingMeeting.get());
    } else {
        server.addService(&account);
        server.addService(&meeting);
    }
    for (const QString& path : parser.values(failOption))
        server.failOnce(path);

    for (;;) {
        std::atomic<bool> stopping{false};
        std::atomic<bool> ended{false};
        std::thread serving([&] {
            server.serve();
            ended = true;
            if (!stopping)
                kill(getpid(), SIGUSR1);
        });
        // A stop signal is taken once the server serves, or it would be lost and the wait
        // for the serving thread below would never end; until then it stays pending.
        while (!server.isServing() && !ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        printLine(QStringLiteral("listening on 127.0.0.1:%1").arg(bound));
        if (!stateNotice.isEmpty()) {
            tellStateProblem(stateNotice);
            stateNotice.clear();
        }

        int signal = 0;
        sigwait(&stopSignals, &signal);
        stopping = true;
        server.stop();
        serving.join();
        if (signal == SIGUSR1)
            return fail(1, QStringLiteral("the server stopped serving"));
        if (signal != SIGUSR2)
            return 0;
        printLine(QStringLiteral("not listening"));
        sigwait(&stopSignals, &signal);
        if (signal != SIGUSR2)
            return 0;
        if (server.bind(bound) < 0)
            return fail(1, QStringLiteral("cannot listen on 127.0.0.1:%1 again").arg(bound));
    }
}
