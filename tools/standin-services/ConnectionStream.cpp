/*
 * Runs one connection over a fixed 4096-byte buffer that is filled only by non-blocking transfers,
 * every wait going through poll for at most the smaller of a per-call limit and the exchange
 * deadline. The reception thread calls receiveHead again and again until the head's end is
 * buffered or the buffer is full. After that, read, write, is_readable and awaitRequest serve the
 * HTTP library on one worker thread. transfer is the single non-blocking step for plain and TLS
 * sockets, and transferWaiting repeats it with waitFor, pushing the deadline on for every byte
 * moved.
 */
#include "ConnectionStream.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = ConnectionStream::Clock;

// The buffer never grows: a head longer than this counts as Complete once it fills the buffer, and
// the library then reads the rest through read.
constexpr size_t kBufferBytes = 4096;
// How long a closing connection still takes what its client sends.
constexpr auto kLingerTime = std::chrono::milliseconds(500);
// How often the wait for the next request asks whether the server stops.
constexpr auto kStopCheck = std::chrono::milliseconds(10);
// A transfer that would block.
constexpr ssize_t kWouldBlock = -2;

// Rounds up, so 0.2 ms left polls for 1 ms rather than 0; a past end clamps to 0, which makes poll
// return at once.
int millisecondsUntil(Clock::time_point end)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    return int(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

// For families other than IPv4 and IPv6, port is left as it was and ip becomes empty, since text
// stays zero-filled.
void addressOf(const sockaddr_storage& address, std::string& ip, int& port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

} // namespace

// This deadline covers only the time before receiveHead's first call, which sets it anew.
ConnectionStream::ConnectionStream(socket_t socket, SSL_CTX* tls, const Limits& limits)
    : m_socket(socket)
    , m_tls(tls)
    , m_limits(limits)
    , m_deadline(Clock::now() + limits.exchange)
    , m_buffer(kBufferBytes)
{
}

ConnectionStream::~ConnectionStream()
{
    if (m_ssl) {
        // Only a connection that went well is closed politely; that never waits.
        if (!m_failed && m_shaken)
            SSL_shutdown(m_ssl);
        SSL_free(m_ssl);
    }
    // A client may still be sending what was refused: closed with its bytes unread, the
    // connection would be reset and take the answer with it. After an answer, the end of
    // the answers is told and what still comes read and dropped, for a moment, before the
    // close.
    if (m_answered) {
        ::shutdown(m_socket, SHUT_WR);
        // Each pass drops up to 4096 bytes; the loop ends at the linger's end, on a poll time-out
        // or error, or when recv reports the client's close or an error.
        const auto end = Clock::now() + kLingerTime;
        char scratch[kBufferBytes];
        for (;;) {
            const int wait = millisecondsUntil(end);
            pollfd ready = {m_socket, POLLIN, 0};
            if (wait <= 0 || ::poll(&ready, 1, wait) <= 0
                || ::recv(m_socket, scratch, sizeof scratch, 0) <= 0)
                break;
        }
    }
    ::close(m_socket);
}

// The start time bounds the wait for the first bytes (receptionEnd). A plain connection counts as
// shaken at once, so receiveHead goes straight to reading.
bool ConnectionStream::start()
{
    m_started = Clock::now();
    const int flags = ::fcntl(m_socket, F_GETFL);
    if (flags < 0 || ::fcntl(m_socket, F_SETFL, flags | O_NONBLOCK) < 0)
        return false;
    if (!m_tls) {
        m_shaken = true;
        return true;
    }
    m_ssl = SSL_new(m_tls);
    if (!m_ssl || SSL_set_fd(m_ssl, int(m_socket)) != 1) {
        m_failed = true;
        return false;
    }
    return true;
}

ConnectionStream::Head ConnectionStream::receiveHead()
{
    // The first call, made once the socket shows activity or its time is up, starts the exchange
    // deadline; later calls keep it.
    if (!m_heard) {
        m_heard = true;
        m_deadline = Clock::now() + m_limits.exchange;
    }
    while (!m_shaken) {
        ERR_clear_error();
        const int result = SSL_accept(m_ssl);
        if (result == 1) {
            m_shaken = true;
            break;
        }
        const int error = SSL_get_error(m_ssl, result);
        if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
            m_failed = true;
            return Head::Ended;
        }
        // A handshake step may have to send first, and then the reception polls for POLLOUT
        // instead of POLLIN.
        m_wantsWrite = error == SSL_ERROR_WANT_WRITE;
        return Head::Incomplete;
    }
    static const char kHeadEnd[] = "\r\n\r\n";
    for (;;) {
        const auto begin = m_buffer.begin() + ptrdiff_t(m_begin);
        const auto end = m_buffer.begin() + ptrdiff_t(m_end);
        // This is checked before each read, so bytes already buffered are looked at again first;
        // the search goes from m_begin, which stays 0 here.
        if (std::search(begin, end, kHeadEnd, kHeadEnd + 4) != end || m_end == m_buffer.size())
            return Head::Complete;
        Ready blocked = Ready::Read;
        const ssize_t received = transfer(m_buffer.data() + m_end, m_buffer.size() - m_end, false,
                                          &blocked);
        if (received == kWouldBlock) {
            m_wantsWrite = blocked == Ready::Write;
            return Head::Incomplete;
        }
        // 0 is the client's close and ends without failure; a negative result is an error and
        // marks the stream failed.
        if (received <= 0) {
            m_failed = received < 0;
            return Head::Ended;
        }
        m_end += size_t(received);
        // At 1000 bytes per second, for example, 500 bytes received push the deadline 0.5 s
        // further.
        m_deadline += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(double(received) / double(m_limits.bytesPerSecond)));
    }
}

short ConnectionStream::receptionEvents() const
{
    return m_wantsWrite ? POLLOUT : POLLIN;
}

Clock::time_point ConnectionStream::receptionEnd() const
{
    return m_heard ? m_deadline : m_started + m_limits.read;
}

bool ConnectionStream::awaitRequest(const std::function<bool()>& stopping)
{
    // The first request's head was taken by receiveHead already, so the first call only asks
    // whether the server stops.
    if (!m_awaited) {
        m_awaited = true;
        return !stopping();
    }
    const auto end = Clock::now() + m_limits.idle;
    for (;;) {
        if (stopping())
            return false;
        pollfd ready = {m_socket, POLLIN, 0};
        // Polls in slices of at most 10 ms so stopping is asked often: an idle time of 5 s takes
        // up to 500 polls.
        const int polled = ::poll(&ready, 1,
                                  std::min(millisecondsUntil(end), int(kStopCheck.count())));
        if (polled > 0) {
            // A new request starts a fresh exchange deadline.
            m_deadline = Clock::now() + m_limits.exchange;
            return true;
        }
        if ((polled < 0 && errno != EINTR) || Clock::now() >= end)
            return false;
    }
}

bool ConnectionStream::failed() const
{
    return m_failed;
}

bool ConnectionStream::is_readable() const
{
    // Buffered bytes and TLS's decrypted pending bytes count first, since poll sees only what
    // still waits on the socket.
    return m_begin < m_end || (m_ssl && SSL_pending(m_ssl) > 0)
           || waitFor(Ready::Read, m_limits.read);
}

bool ConnectionStream::is_writable() const
{
    return waitFor(Ready::Write, m_limits.write);
}

ssize_t ConnectionStream::read(char* ptr, size_t size)
{
    // Refills only when the buffer is used up, then hands out at most size bytes: with 100
    // buffered and size 40, it returns 40 and m_begin moves on by 40.
    if (m_begin == m_end) {
        const ssize_t received = transferWaiting(m_buffer.data(), m_buffer.size(), false,
                                                 m_limits.read);
        if (received <= 0)
            return received;
        m_begin = 0;
        m_end = size_t(received);
    }
    const size_t taken = std::min(size, m_end - m_begin);
    std::copy_n(m_buffer.data() + m_begin, taken, ptr);
    m_begin += taken;
    return ssize_t(taken);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size)
{
    // Set before any byte moves, so even a failed answer makes the destructor linger.
    m_answered = true;
    // transfer only reads from data when sending, so the cast never leads to a write into the
    // caller's bytes.
    return transferWaiting(const_cast<char*>(ptr), size, true, m_limits.write);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage address = {};
    socklen_t length = sizeof address;
    if (::getpeername(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        addressOf(address, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const
{
    sockaddr_storage address = {};
    socklen_t length = sizeof address;
    if (::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        addressOf(address, ip, port);
}

socket_t ConnectionStream::socket() const
{
    return m_socket;
}

bool ConnectionStream::waitFor(Ready ready, Clock::duration limit) const
{
    // Once the deadline has passed, poll runs once with no wait, so only a socket ready at that
    // moment counts.
    const auto end = std::min(Clock::now() + limit, m_deadline);
    // The socket is looked at once more when the time is up, so that a while in which this
    // thread was not run (a loaded machine) is not taken for the client's silence.
    for (;;) {
        pollfd wanted = {m_socket, short(ready == Ready::Read ? POLLIN : POLLOUT), 0};
        const int polled = ::poll(&wanted, 1, millisecondsUntil(end));
        if (polled > 0)
            return true;
        if ((polled < 0 && errno != EINTR) || Clock::now() >= end)
            return false;
    }
}

ssize_t ConnectionStream::transfer(char* data, size_t size, bool sending, Ready* blocked)
{
    if (m_ssl) {
        // TLS calls take an int length; a larger size moves at most INT_MAX bytes, and the caller
        // gets the count moved.
        const int length = int(std::min<size_t>(size, INT_MAX));
        ERR_clear_error();
        const int done = sending ? SSL_write(m_ssl, data, length) : SSL_read(m_ssl, data, length);
        if (done > 0)
            return done;
        // Under TLS either direction may be wanted, whichever way the data goes.
        switch (SSL_get_error(m_ssl, done)) {
        case SSL_ERROR_WANT_READ:
            *blocked = Ready::Read;
            return kWouldBlock;
        case SSL_ERROR_WANT_WRITE:
            *blocked = Ready::Write;
            return kWouldBlock;
        // The peer's TLS close is reported like a plain close, as 0.
        case SSL_ERROR_ZERO_RETURN:
            return 0;
        default:
            return -1;
        }
    }
    for (;;) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE.
        const ssize_t done = sending ? ::send(m_socket, data, size, MSG_NOSIGNAL)
                                     : ::recv(m_socket, data, size, 0);
        if (done >= 0)
            return done;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            *blocked = sending ? Ready::Write : Ready::Read;
            return kWouldBlock;
        }
        if (errno != EINTR)
            return -1;
    }
}

ssize_t ConnectionStream::transferWaiting(char* data, size_t size, bool sending,
                                          Clock::duration limit)
{
    for (;;) {
        Ready blocked = Ready::Read;
        const ssize_t done = transfer(data, size, sending, &blocked);
        // Sent and received bytes extend the deadline at the same rate as in receiveHead.
        if (done > 0)
            m_deadline += std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(double(done) / double(m_limits.bytesPerSecond)));
        if (done != kWouldBlock) {
            // Failure is sticky; the peer's close (0) alone does not set it.
            m_failed = m_failed || done < 0;
            return done;
        }
        // Waiting past the limit or the deadline counts as a failure of the stream.
        if (!waitFor(blocked, limit)) {
            m_failed = true;
            return -1;
        }
    }
}
