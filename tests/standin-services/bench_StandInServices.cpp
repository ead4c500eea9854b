// The stand-in services under load: 50 clients send 200 requests each, every client on a
// keep-alive connection of its own, while 8 slow clients stay attached, each sending a
// header line every 2 s (and connecting again whenever the services let it go). Reports
// the requests answered and not answered, the rate, the latencies, and how often the slow
// clients were let go. And the services with a large state file beside a small one: the
// start should take about as much longer as the file is larger, and a request no longer.
#include "BenchmarkHelpers.h"
#include "ServicesProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each iteration sends 50 × 200 = 10000 requests in all; that product is reported as "requests"
// and is the capacity reserved for the latencies.
constexpr int kClients = 50;
constexpr int kRequestsPerClient = 200;
constexpr int kSlowClients = 8;
// The slow clients send one header line per pace, and they never send the blank line that would
// end a request.
constexpr auto kSlowPace = std::chrono::seconds(2);

using Clock = std::chrono::steady_clock;

// The slow clients: each opens a request and adds one header line every two seconds.
class SlowClients
{
public:
    // The threads start in the constructor body, after every member, m_port included, is
    // constructed, so run() never sees a half-built object.
    SlowClients(int port, int count)
        : m_port(port)
    {
        for (int i = 0; i < count; ++i)
            m_threads.emplace_back([this] { run(); });
    }

    // m_stop is set under the mutex, so a thread that has just checked the predicate cannot miss
    // it before it waits. notify_all cuts short the waits of up to two seconds, and each thread
    // closes its own socket before join returns.
    ~SlowClients()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    // Counts every successful connect, reconnections included, so it can rise past the number of
    // threads when the services drop slow clients; the benchmark reports it as "slow_connections".
    int connections() const { return m_connections; }

private:
    // Returns a socket connected to the loopback address at m_port, or -1. A socket whose connect
    // fails is closed, so nothing leaks on refusal.
    int connect() const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(m_port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
        return -1;
    }

    // MSG_NOSIGNAL makes a write to a connection the peer has closed fail with an error instead of
    // raising SIGPIPE; only a complete write counts as success.
    static bool send(int fd, const std::string& text)
    {
        return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
    }

    // Each pass opens a connection and sends the request line if none is open, waits one pace,
    // then sends one more header. A failed send closes the socket, so the next pass reconnects and
    // counts again. The header number keeps rising across reconnections.
    void run()
    {
        int fd = -1;
        int line = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            // The mutex is released around connect and send, so a blocking network call never
            // holds up the destructor that sets m_stop.
            lock.unlock();
            if (fd < 0 && (fd = connect()) >= 0) {
                ++m_connections;
                if (!send(fd, "POST /dov/v1/user/info HTTP/1.1\r\n")) {
                    ::close(fd);
                    fd = -1;
                }
            }
            lock.lock();
            // Returns after kSlowPace, or as soon as m_stop is set.
            m_wake.wait_for(lock, kSlowPace, [this] { return m_stop; });
            // With no socket, the next pass tries to connect again, so a refused client keeps
            // retrying once per pace until stopped.
            if (m_stop || fd < 0)
                continue;
            if (!send(fd, "X-Slow: " + std::to_string(++line) + "\r\n")) {
                ::close(fd);
                fd = -1;
            }
        }
        if (fd >= 0)
            ::close(fd);
    }

    const int m_port;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<int> m_connections{0};
    std::vector<std::thread> m_threads;
};

// Takes the values by copy, so sorting leaves the caller's vector alone. The index is share ×
// size, clamped to the last element: with 10000 values, 0.99 gives index 9900, and 1.0 gives
// 10000, clamped to 9999, the maximum. An empty list gives 0.
double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

void BM_ServicesUnderLoad(benchmark::State& state)
{
    // One services process serves every iteration; each iteration builds its own slow clients,
    // which the SlowClients destructor stops at the end of the iteration.
    ServicesProcess services;
    if (!services.start()) {
        state.SkipWithError("the services did not start");
        return;
    }
    for (auto _ : state) {
        SlowClients slow(services.port(), kSlowClients);
        // The slow clients are attached before the load begins.
        BenchmarkHelpers::waitFor([&slow] { return slow.connections() >= kSlowClients; }, 10000);

        // The counters are atomic because all 50 threads bump them; latencies and firstFailure are
        // guarded by latencyMutex.
        std::atomic<int> answered{0};
        std::atomic<int> unanswered{0};
        std::mutex latencyMutex;
        std::vector<double> latencies;
        std::string firstFailure;
        latencies.reserve(size_t(kClients) * kRequestsPerClient);
        const Clock::time_point begin = Clock::now();
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            // Each thread has its own client with keep-alive, so its 200 requests reuse one
            // connection unless the services close it.
            clients.emplace_back([&] {
                httplib::Client client("127.0.0.1", services.port());
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                client.set_read_timeout(20, 0);
                // Latencies are gathered per thread and merged once under the lock, so the lock is
                // only taken on a failure and once at the end of each thread.
                std::vector<double> mine;
                for (int r = 0; r < kRequestsPerClient; ++r) {
                    const Clock::time_point sent = Clock::now();
                    const httplib::Result result = client.Post(
                        "/dov/v1/version/checkversion", "versionNum=1.0.0&clientType=windows",
                        "application/x-www-form-urlencoded");
                    // Failed requests are timed too, so a request that hits the 20 s read timeout
                    // shows up in the p99 and the maximum.
                    mine.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                    if (result && result->status == 200) {
                        ++answered;
                    } else {
                        ++unanswered;
                        std::lock_guard<std::mutex> lock(latencyMutex);
                        // Only the first failure is kept: its HTTP status if a reply came,
                        // otherwise the httplib error name.
                        if (firstFailure.empty())
                            firstFailure = result ? "status " + std::to_string(result->status)
                                                  : httplib::to_string(result.error());
                    }
                }
                std::lock_guard<std::mutex> lock(latencyMutex);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
            });
        }
        for (std::thread& client : clients)
            client.join();
        // The span runs from before the first thread starts until the last one joins;
        // requests_per_s divides only the answered requests by it.
        const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();

        state.counters["requests"] = double(kClients) * kRequestsPerClient;
        state.counters["answered"] = answered.load();
        state.counters["not_answered"] = unanswered.load();
        state.counters["requests_per_s"] = answered.load() / seconds;
        state.counters["latency_ms_median"] = percentile(latencies, 0.5);
        state.counters["latency_ms_p99"] = percentile(latencies, 0.99);
        state.counters["latency_ms_max"] = percentile(latencies, 1.0);
        state.counters["slow_clients"] = kSlowClients;
        state.counters["slow_connections"] = slow.connections();
        // The counters are set first, so a failed run still reports its figures alongside the
        // error.
        if (unanswered > 0)
            state.SkipWithError(("requests went unanswered, the first: " + firstFailure).c_str());
    }
    services.terminate();
}

// A state file of `users` temporary users, each with its screen.
bool writeState(const QString& path, int users)
{
    // Numbering from fixed bases keeps every uid, screenId and confId distinct within the file.
    // For example, user 3 gets uid "100003" and serviceId "svc-3". Every phone is empty.
    QJsonArray entries;
    for (int i = 0; i < users; ++i) {
        const QString n = QString::number(i);
        entries.append(
            QJsonObject{{"uid", QString::number(100000 + i)},
                        {"phone", ""},
                        {"pwdSalt", ""},
                        {"pwdKey", ""},
                        {"serviceId", "svc-" + n},
                        {"nickName", "guest " + n},
                        {"email", ""},
                        {"pic", "icon_01"},
                        {"temporary", true},
                        {"screen", QJsonObject{{"screenId", QString::number(200000 + i)},
                                               {"screenName", "screen " + n},
                                               {"screenPwd", ""},
                                               {"confId", QString::number(90000000 + i)}}}});
    }
    QFile file(path);
    // The top-level object holds the format number, the users, and empty arrays for the other
    // collections.
    const QByteArray json = QJsonDocument(QJsonObject{{"format", 1},
                                                      {"users", entries},
                                                      {"reports", QJsonArray()},
                                                      {"meetings", QJsonArray()},
                                                      {"paasUids", QJsonArray()}})
                                .toJson();
    // Succeeds only if the file opens and every byte is written; QFile closes when it goes out of
    // scope.
    return file.open(QIODevice::WriteOnly) && file.write(json) == json.size();
}

struct StateTimes
{
    double startMs = 0;
    // In milliseconds, like startMs, which times how long services.start takes with the state
    // file.
    double requestMs = 0; // the median of a sign-in of an unknown phone
};

bool timeState(int users, StateTimes* times)
{
    // The temporary directory and its state file live until this function returns, which is after
    // the services have terminated.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state.json"));
    if (!writeState(path, users))
        return false;
    ServicesProcess services;
    const Clock::time_point begin = Clock::now();
    // Only the start call is timed, so startMs includes loading the given state file.
    if (!services.start({QStringLiteral("--state"), path}))
        return false;
    times->startMs = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    std::vector<double> requests;
    // The account 13900000000 is not in the written file, whose phones are all empty. Each sign-in
    // is therefore refused inside an HTTP 200 reply, which is why only the status is checked.
    for (int i = 0; i < 30; ++i) {
        const Clock::time_point sent = Clock::now();
        const ServicesProcess::Reply reply = services.post(
            QStringLiteral("/dov/v1/user/login"),
            {{"account", "13900000000"}, {"pwd", ServicesProcess::md5("x")}});
        if (reply.status != 200)
            return false;
        requests.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    }
    times->requestMs = percentile(requests, 0.5);
    // A non-zero exit status of the services also fails the measurement.
    return services.terminate() == 0;
}

void BM_LargeState(benchmark::State& state)
{
    // The small file holds 4000 users and the large one 4 × 4000 = 16000.
    constexpr int kUsers = 4000;
    constexpr int kTimes = 4;
    for (auto _ : state) {
        StateTimes small;
        StateTimes large;
        // The small state is measured before the large one; if either fails, the iteration stops
        // with an error.
        if (!timeState(kUsers, &small) || !timeState(kTimes * kUsers, &large)) {
            state.SkipWithError("the services did not start or answer");
            return;
        }
        // For example, starts of 50 ms and 180 ms give a ratio of 3.6, which is within 2 × 4 = 8;
        // medians of 1.0 ms and 2.5 ms give 2.5, which exceeds 2.0.
        const double startRatio = large.startMs / small.startMs;
        const double requestRatio = large.requestMs / small.requestMs;
        state.counters["start_ms_small"] = small.startMs;
        state.counters["start_ms_large"] = large.startMs;
        state.counters["start_ratio"] = startRatio;
        state.counters["request_ms_small"] = small.requestMs;
        state.counters["request_ms_large"] = large.requestMs;
        state.counters["request_ratio"] = requestRatio;
        // Four times the users start in about four times as long, and a request takes as
        // long; twice that leaves room for a busy machine.
        if (startRatio > 2.0 * kTimes)
            state.SkipWithError("the start grows faster than the state file");
        else if (requestRatio > 2.0)
            state.SkipWithError("a request takes longer with a larger state");
    }
}

} // namespace

// One iteration each; real time is reported because the work happens in other threads and in the
// services process, not on the benchmark thread.
BENCHMARK(BM_LargeState)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ServicesUnderLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return BenchmarkHelpers::runWithApplication(argc, argv);
}
