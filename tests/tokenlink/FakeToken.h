#pragma once

#include "Tokenlink.h"

#include <QByteArray>
#include <QList>
#include <QQueue>
#include <QString>

// A token behind the transport table: lists its scripted HID devices, records every
// output report and answers each with the next scripted input report. With no answer
// left a read times out.
class FakeToken
{
public:
    struct HidDevice
    {
        QByteArray path;
        unsigned short vendorId;
        unsigned short productId;
        bool openable;
    };

    FakeToken();

    CspTransport table();

    void addDevice(const QByteArray& path, unsigned short vendorId = 0x0925,
                   unsigned short productId = 0x1234, bool openable = true);
    // Next input report carries these answer bytes (data and status word) with N = their count.
    void answer(const QByteArray& bytes);
    // Next input report claims N = length whatever bytes follow.
    void answerWithLength(int length, const QByteArray& bytes);
    void failWrites() { m_failWrites = true; }

    QList<QByteArray> outputReports() const { return m_outputs; }
    QList<int> readTimeouts() const { return m_readTimeouts; }
    int openCount() const { return m_opens; }
    int closeCount() const { return m_closes; }

    // The 256-byte output report that carries command (hex text).
    static QByteArray reportFor(const QByteArray& commandHex);

private:
    static FakeToken* self(void* context) { return static_cast<FakeToken*>(context); }
    static void enumerate(void* context, unsigned short, unsigned short, CspFoundDevice found,
                          void* user);
    static void* open(void* context, const char* path);
    static int write(void* context, void* device, const unsigned char* report, size_t length);
    static int read(void* context, void* device, unsigned char* report, size_t length,
                    int timeoutMs);
    static void close(void* context, void* device);

    QList<HidDevice> m_devices;
    QQueue<QByteArray> m_inputs;
    QList<QByteArray> m_outputs;
    QList<int> m_readTimeouts;
    bool m_failWrites = false;
    int m_opens = 0;
    int m_closes = 0;
};
