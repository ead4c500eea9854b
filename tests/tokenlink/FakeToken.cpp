/*
 * Scripted HID token that the tokenlink tests hand to the library as its transport. table() packs
 * this object as the context together with five static callbacks. Each callback casts that context
 * back to reach the device list, the queue of input reports, the recorded output reports and the
 * counters. Tests add devices and queue answers first, then let the library enumerate, open, write
 * and read through the table. Afterwards they inspect the sent reports, the read timeouts and the
 * open and close counts.
 */
#include "FakeToken.h"

#include <cstring>

FakeToken::FakeToken() = default;

CspTransport FakeToken::table()
{
    // The table keeps only this raw pointer, so the FakeToken must outlive every use of the table.
    return CspTransport{this, enumerate, open, write, read, close};
}

void FakeToken::addDevice(const QByteArray& path, unsigned short vendorId, unsigned short productId,
                          bool openable)
{
    m_devices.append(HidDevice{path, vendorId, productId, openable});
}

void FakeToken::answer(const QByteArray& bytes)
{
    answerWithLength(bytes.size(), bytes);
}

void FakeToken::answerWithLength(int length, const QByteArray& bytes)
{
    // Input layout: byte 0 is zero, bytes 1 and 2 hold N big-endian, and the answer starts at byte
    // 3, cut to what fits. A 10-byte serial answer gives 0x00 and 0x0A in bytes 1 and 2.
    QByteArray report(CSP_REPORT_SIZE, '\0');
    report[1] = char(length >> 8);
    report[2] = char(length & 0xFF);
    report.replace(3, qMin(bytes.size(), CSP_REPORT_SIZE - 3), bytes.left(CSP_REPORT_SIZE - 3));
    m_inputs.enqueue(report);
}

QByteArray FakeToken::reportFor(const QByteArray& commandHex)
{
    // Output layout: byte 0 is zero, byte 1 holds the command length, and the command starts at
    // byte 2. "8018000008" is 5 bytes, so byte 1 is 5.
    const QByteArray command = QByteArray::fromHex(commandHex);
    QByteArray report(CSP_REPORT_SIZE, '\0');
    report[1] = char(command.size());
    report.replace(2, command.size(), command);
    return report;
}

// Reports every device whatever the ids asked for, so the caller's own filter shows.
void FakeToken::enumerate(void* context, unsigned short, unsigned short, CspFoundDevice found,
                          void* user)
{
    // Calls found once per device, in the order the devices were added.
    for (const HidDevice& device : self(context)->m_devices)
        found(user, device.path.constData(), device.vendorId, device.productId);
}

void* FakeToken::open(void* context, const char* path)
{
    FakeToken* token = self(context);
    for (HidDevice& device : token->m_devices) {
        // Paths are compared by content; a device added as not openable yields null and is not
        // counted as an open.
        if (device.path == path && device.openable) {
            ++token->m_opens;
            return &device;
        }
    }
    return nullptr;
}

int FakeToken::write(void* context, void*, const unsigned char* report, size_t length)
{
    FakeToken* token = self(context);
    // Once failWrites is set, every write fails and records nothing.
    if (token->m_failWrites)
        return -1;
    token->m_outputs.append(QByteArray(reinterpret_cast<const char*>(report), int(length)));
    return 0;
}

int FakeToken::read(void* context, void*, unsigned char* report, size_t length, int timeoutMs)
{
    FakeToken* token = self(context);
    // Recorded even when nothing is queued, so tests can check the timeout of a read that finds no
    // answer.
    token->m_readTimeouts.append(timeoutMs);
    if (token->m_inputs.isEmpty())
        return 0;
    const QByteArray input = token->m_inputs.dequeue();
    // Copies no more than the caller's buffer holds.
    const size_t count = qMin(length, size_t(input.size()));
    std::memcpy(report, input.constData(), count);
    return int(count);
}

void FakeToken::close(void* context, void*)
{
    ++self(context)->m_closes;
}
