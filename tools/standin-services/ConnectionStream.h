#pragma once

#include <httplib.h>

#include <chrono>
#include <functional>
#include <vector>

// One accepted connection of the stand-in server, as the stream the HTTP library reads
// requests from and writes answers to: plain or TLS, over a non-blocking socket. Every
// wait is bounded twice: by the time-out of one read or write, and by the deadline of the
// exchange as a whole (a request from its first byte to its answer's last, or the TLS
// handshake). The deadline is a few seconds plus the time the bytes moved would take at
// a low rate, so a large body sent at any usual speed gets through, while a client that
// sends a byte now and then is let go at the deadline, as one that sends nothing is at
// its time-out: no client holds a server thread for long. Used by one thread at a time;
// owns and closes the socket. A connection's first request is received without waiting
// (receiveHead, by a ConnectionReception), so that no thread waits for a slow client's
// head.
class ConnectionStream : public httplib::Stream
{
public:
    using Clock = std::chrono::steady_clock;

    struct Limits
    {
        Clock::duration idle;     // for the next request on a connection kept open
        Clock::duration read;     // for one read, and for a new connection's first request
        Clock::duration write;    // for one write
        Clock::duration exchange; // for a request and its answer, or the handshake...
        size_t bytesPerSecond;    // ...and each byte moved adds its time at this rate
    };

    // With a TLS context the connection speaks TLS.
    ConnectionStream(socket_t socket, SSL_CTX* tls, const Limits& limits);
    ~ConnectionStream() override;

    ConnectionStream(const ConnectionStream&) = delete;
    ConnectionStream& operator=(const ConnectionStream&) = delete;

    enum class Head {
        Incomplete, // more is to come
        Complete,   // the first request's head is in, or as much of it as is buffered
        Ended,      // the client closed the connection, or it failed
    };

    // Makes the socket non-blocking and, for TLS, readies the handshake; false when that
    // fails.
    bool start();
    // Takes what has arrived of the first request, shaking hands first for TLS, without
    // waiting. Its first bytes start its deadline.
    Head receiveHead();
    // What the socket must be ready for before receiveHead can go on.
    short receptionEvents() const;
    // When the first request's head is given up: a read's time-out after the start until
    // its first bytes come, its deadline after.
    Clock::time_point receptionEnd() const;
    // The first request is there already when its head was received. Later ones are waited
    // for on the socket, up to the idle time, or until `stopping` answers true (it is asked
    // every few milliseconds), and start their deadline; false when no request comes.
    // Bytes already read past the last request, as the HTTP library's own stream does, are
    // not waited for.
    bool awaitRequest(const std::function<bool()>& stopping);
    // Whether a read or write failed, past its time-out or on an error: what still comes
    // on the connection is no longer in step with its requests, so none is taken from it.
    bool failed() const;

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override;

private:
    enum class Ready { Read, Write };
    // Waits until the socket is ready, up to `limit` and the deadline.
    bool waitFor(Ready ready, Clock::duration limit) const;
    // One send or receive, through TLS or not, that never blocks: the bytes moved (0 when
    // the peer closed), -1 on an error, or -2 when it would block (`blocked` then says
    // for what).
    ssize_t transfer(char* data, size_t size, bool sending, Ready* blocked);
    // A transfer that waits as it must, for up to `limit` each time; -1 past that.
    ssize_t transferWaiting(char* data, size_t size, bool sending, Clock::duration limit);

    socket_t m_socket;
    SSL_CTX* m_tls;
    SSL* m_ssl = nullptr;
    const Limits m_limits;
    Clock::time_point m_deadline;
    Clock::time_point m_started;
    bool m_failed = false;
    bool m_heard = false;       // whether the first request's first bytes came
    bool m_shaken = false;      // whether a TLS connection's handshake is done
    bool m_wantsWrite = false;  // whether receiveHead waits to send (TLS)
    bool m_answered = false;    // whether anything was sent to the client
    bool m_awaited = false;     // whether a request was waited for already
    std::vector<char> m_buffer; // bytes received and not yet read
    size_t m_begin = 0;
    size_t m_end = 0;
};
