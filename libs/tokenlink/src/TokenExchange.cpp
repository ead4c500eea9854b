/*
 * One command exchange: send checks the hex command and writes it as one 256-byte report, receive
 * reads one report and checks its answer length and status word, and run joins them and copies the
 * hex answer into the caller's buffer.
 */
#include "TokenExchange.h"

#include "HexText.h"

#include <cstring>
#include <vector>

namespace {

const size_t kMinAnswer = 2;
// 253 is what a 256-byte report holds after the report id and the two length bytes.
const size_t kMaxAnswer = CSP_REPORT_SIZE - 3;

} // namespace

TokenExchange::TokenExchange(CspDevice& device)
    : m_device(device)
{
}

int TokenExchange::run(const std::string& command, char* out, size_t outSize)
{
    // Emptied first so a failure before the copy leaves an empty string.
    if (outSize > 0)
        out[0] = '\0';
    const int sent = send(command);
    if (sent != CSP_OK)
        return sent;

    std::string answer;
    bool accepted = false;
    const int received = receive(answer, accepted);
    if (received != CSP_OK)
        return received;
    if (answer.size() + 1 > outSize)
        return CSP_BAD_ANSWER;
    std::memcpy(out, answer.c_str(), answer.size() + 1);
    return accepted ? CSP_OK : CSP_STATUS_ERROR;
}

int TokenExchange::send(const std::string& command)
{
    if (command.empty() || command.size() % 2 != 0)
        return CSP_BAD_HANDLE;
    std::vector<uint8_t> bytes;
    if (!HexText::toBytes(command, bytes) || bytes.size() > CSP_MAX_COMMAND_BYTES)
        return CSP_BAD_ARGUMENT;

    uint8_t report[CSP_REPORT_SIZE] = {};
    // One length byte suffices: at most 254 command bytes, which with the id and length fill the
    // report.
    report[1] = static_cast<uint8_t>(bytes.size());
    std::memcpy(report + 2, bytes.data(), bytes.size());
    const CspTransport& transport = m_device.transport;
    if (transport.write(transport.context, m_device.io, report, sizeof report) != 0)
        return CSP_IO_FAILED;
    return CSP_OK;
}

int TokenExchange::receive(std::string& answer, bool& accepted)
{
    uint8_t report[CSP_REPORT_SIZE] = {};
    const CspTransport& transport = m_device.transport;
    const int read = transport.read(transport.context, m_device.io, report, sizeof report,
                                    CSP_READ_TIMEOUT_MS);
    if (read <= 0)
        return CSP_IO_FAILED;

    // High byte first: 00 04 gives 4, and the read must then have covered 3 + 4 bytes.
    const size_t length = (size_t(report[1]) << 8) | report[2];
    if (length < kMinAnswer || length > kMaxAnswer || 3 + length > size_t(read))
        return CSP_BAD_ANSWER;

    const uint8_t* data = report + 3;
    // For example, length 4 with bytes 12 34 90 00 is accepted and passed on as "1234".
    accepted = data[length - 2] == 0x90 && data[length - 1] == 0x00;
    // A bare status word 90 00 is passed on as "9000".
    const bool dataOnly = accepted && length > kMinAnswer;
    answer = HexText::fromBytes(data, dataOnly ? length - 2 : length);
    return CSP_OK;
}
