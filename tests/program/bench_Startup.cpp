#include "ProgramProfile.h"
#include "ShownWindows.h"

#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

constexpr int kRuns = 5;
constexpr int kIdleMs = 5000;

// The title of the login window on its first page, in the program's two languages.
const QStringList kLoginTitles{QStringLiteral("首页-未登录"), QStringLiteral("DovHome")};

struct Sample
{
    qint64 shownMs = -1;
    qint64 idleKiB = -1;
};

qint64 median(QVector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

} // namespace

// Start-up to the first window shown (for the program: its login window) and resident
// memory after 5 s of idling, of the program against the smallest widgets program, each
// started the same way in the same run. Prints the medians and their ratios; asserts no
// time.
class bench_Startup : public QObject
{
    Q_OBJECT

private slots:
    void startupAndIdleMemoryAgainstMinimalProgram();

private:
    // shown: whether the titles of the windows the program shows tell it is up.
    Sample measure(const ProgramProfile& profile, const QString& program,
                   const std::function<bool(const QStringList&)>& shown);

    // One connection for the whole run, opened before any child process ends: a child
    // that ends while a connection is being opened can make the connect fail.
    ShownWindows m_windows;
};

Sample bench_Startup::measure(const ProgramProfile& profile, const QString& program,
                              const std::function<bool(const QStringList&)>& shown)
{
    Sample sample;
    QElapsedTimer clock;
    clock.start();
    const std::unique_ptr<QProcess> process = profile.start(program);
    if (!process->waitForStarted())
        return sample;
    while (clock.elapsed() < 120000 && process->state() == QProcess::Running) {
        if (shown(m_windows.titles(process->processId()))) {
            sample.shownMs = clock.elapsed();
            break;
        }
        process->waitForFinished(1);
    }
    if (sample.shownMs >= 0) {
        QTest::qWait(kIdleMs);
        sample.idleKiB = residentKiB(process->processId());
    }
    process->kill();
    process->waitForFinished();
    return sample;
}

void bench_Startup::startupAndIdleMemoryAgainstMinimalProgram()
{
    QVERIFY(m_windows.isConnected());
    ProgramProfile profile;
    QString error;
    QVERIFY2(profile.prepare(&error), qPrintable(error));

    QVector<qint64> programMs, programKiB, minimalMs, minimalKiB;
    for (int run = 0; run < kRuns; ++run) {
        const Sample minimal = measure(profile, "minimal-widgets-program",
                                       [](const QStringList& titles) { return !titles.isEmpty(); });
        const Sample program = measure(profile, "lumadock", [](const QStringList& titles) {
            return std::any_of(titles.begin(), titles.end(),
                               [](const QString& title) { return kLoginTitles.contains(title); });
        });
        QVERIFY2(minimal.shownMs >= 0, "the minimal program showed no window");
        QVERIFY2(program.shownMs >= 0, "the program showed no login window");
        minimalMs << minimal.shownMs;
        minimalKiB << minimal.idleKiB;
        programMs << program.shownMs;
        programKiB << program.idleKiB;
    }
    const qint64 startMs = median(programMs), startMinimalMs = median(minimalMs);
    const qint64 idleKiB = median(programKiB), idleMinimalKiB = median(minimalKiB);
    qInfo("start-up to the first window (lumadock: its login window): lumadock %lld ms, minimal "
          "program %lld ms, ratio %.2f",
          startMs, startMinimalMs, double(startMs) / double(std::max<qint64>(startMinimalMs, 1)));
    qInfo("resident memory after %d s idle: lumadock %lld KiB, minimal program %lld KiB, "
          "ratio %.2f",
          kIdleMs / 1000, idleKiB, idleMinimalKiB,
          double(idleKiB) / double(std::max<qint64>(idleMinimalKiB, 1)));
}

QTEST_GUILESS_MAIN(bench_Startup)
#include "bench_Startup.moc"
