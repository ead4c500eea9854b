#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

// Small helpers of the benchmarks, which run the program's event loop between readings.
namespace BenchmarkHelpers {

// Runs the calling thread's event loop for ms milliseconds.
inline void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until condition holds, at most timeoutMs; whether it holds.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        runEventLoop(10);
    return condition();
}

// The CPU time of a CPU-time clock (a process's, a thread's), in milliseconds.
inline double cpuMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1.0e6;
}

// The CPU time the calling thread has spent, in milliseconds.
inline double threadCpuMs()
{
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}

// The CPU time of another process's main thread (where an X server does its drawing),
// read from /proc with one system call and no allocation per reading.
class ProcessCpuClock
{
public:
    explicit ProcessCpuClock(pid_t process)
    {
        if (process <= 0)
            return;
        char path[64];
        std::snprintf(path, sizeof(path), "/proc/%d/schedstat", int(process));
        m_file = ::open(path, O_RDONLY | O_CLOEXEC);
    }
    ~ProcessCpuClock()
    {
        if (m_file >= 0)
            ::close(m_file);
    }
    ProcessCpuClock(const ProcessCpuClock&) = delete;
    ProcessCpuClock& operator=(const ProcessCpuClock&) = delete;

    bool isOpen() const { return m_file >= 0; }

    // Milliseconds so far; 0 when the process cannot be read.
    double ms() const
    {
        char text[96];
        const ssize_t length = m_file >= 0 ? ::pread(m_file, text, sizeof(text) - 1, 0) : -1;
        if (length <= 0)
            return 0;
        text[length] = '\0';
        // The first field is the time spent on a processor, in nanoseconds.
        return double(std::strtoull(text, nullptr, 10)) / 1.0e6;
    }

private:
    int m_file = -1;
};

// A benchmark program's main: the registered benchmarks, run with an application.
inline int runWithApplication(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchmarkHelpers
