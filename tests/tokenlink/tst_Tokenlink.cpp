/*
 * Tests the tokenlink API with FakeToken installed as its transport. init opens kPath through a
 * fresh FakeToken. cleanup closes that handle, removes the transport and message sink, and clears
 * TOKENLINK_SELFTEST. The table-driven operations test queues scripted answers and makes one API
 * call through callOperation with buffers from Call. It then compares the result, the output
 * texts, the exact output reports sent and every read timeout. The other tests cover write
 * failure, bad handles, device listing, single opening of a path and the Test() self-test.
 */
#include "FakeToken.h"
#include "Tokenlink.h"

#include <QtTest>

#include <memory>
#include <map>

namespace {

// The one device that init opens for every test.
const QByteArray kPath = "/dev/hidraw1";

// Repeats a two-digit hex pair: hex("AB", 32) is 64 digits, 32 bytes.
QByteArray hex(const char* pair, int bytes)
{
    return QByteArray(pair).repeated(bytes);
}

// The arguments of one call: "<null>" passes a null pointer, "<out>" an output buffer
// of exactly the size the API asks for, so a write past it is caught.
class Call
{
public:
    explicit Call(const QList<QByteArray>& args)
        : m_args(args)
    {
    }

    const char* in(int i) const
    {
        // "<null>" becomes a null pointer; any other argument is passed as its own text.
        return m_args.value(i) == "<null>" ? nullptr : m_args[i].constData();
    }

    char* out(int i, size_t size)
    {
        // A buffer of exactly size bytes replaces any earlier one for this index and starts as an
        // empty string, so an untouched buffer reads as "".
        if (m_args.value(i) == "<null>")
            return nullptr;
        std::unique_ptr<char[]>& buffer = m_buffers[i];
        buffer.reset(new char[size]);
        buffer[0] = '\0';
        return buffer.get();
    }

    // Texts of the output buffers in argument order, joined by "|".
    QByteArray outputs() const
    {
        // std::map orders buffers by argument index, and null arguments have no buffer. A key pair
        // with a null private buffer therefore shows only the public text, and two untouched
        // buffers show as "|".
        QList<QByteArray> texts;
        for (const auto& buffer : m_buffers)
            texts.append(QByteArray(buffer.second.get()));
        return texts.join('|');
    }

private:
    QList<QByteArray> m_args;
    std::map<int, std::unique_ptr<char[]>> m_buffers;
};

int callOperation(CSP_HANDLE handle, const QByteArray& operation, Call& call)
{
    if (operation == "serial")
        return CSP_GetDeviceSnr(handle, call.out(0, CSP_SERIAL_TEXT_SIZE));
    if (operation == "keypair")
        return CSP_GenerateKeyPair(handle, call.out(0, CSP_PRIVATE_KEY_TEXT_SIZE),
                                   call.out(1, CSP_PUBLIC_KEY_TEXT_SIZE));
    if (operation == "sign")
        return CSP_Signature(handle, call.in(0), call.out(1, CSP_SIGNATURE_TEXT_SIZE));
    if (operation == "verify")
        return CSP_Verify(handle, call.in(0), call.in(1), call.in(2));
    if (operation == "import")
        return CSP_ImportPrivateKey(handle, call.in(0));
    if (operation == "encrypt")
        return CSP_Encrypt(handle, call.in(0), call.in(1), call.out(2, CSP_ANSWER_TEXT_SIZE));
    if (operation == "decrypt")
        return CSP_Decrypt(handle, call.in(0), call.out(1, CSP_ANSWER_TEXT_SIZE));
    if (operation == "digest")
        return CSP_Digest(handle, call.in(0), call.out(1, CSP_ANSWER_TEXT_SIZE));
    // qFatal aborts, so an unknown name never reaches the end of the function.
    qFatal("unknown operation %s", operation.constData());
}

const QList<QPair<QByteArray, QList<QByteArray>>>& everyOperation()
{
    // One well-formed argument set per operation, so in the bad-handle test the handle is the only
    // thing wrong.
    static const QList<QPair<QByteArray, QList<QByteArray>>> operations = {
        {"serial", {"<out>"}},
        {"keypair", {"<out>", "<out>"}},
        {"sign", {hex("AB", 32), "<out>"}},
        {"verify", {hex("C1", 64), hex("AB", 32), hex("5A", 64)}},
        {"import", {hex("7E", 32)}},
        {"encrypt", {hex("C1", 64), "11223344", "<out>"}},
        {"decrypt", {"A0B1", "<out>"}},
        {"digest", {"0011", "<out>"}},
    };
    return operations;
}

struct Messages
{
    QStringList texts;
    // user is the Messages object given to CSP_SetMessageSink; each message is appended in arrival
    // order.
    static void sink(void* user, const char* text)
    {
        static_cast<Messages*>(user)->texts.append(QString::fromUtf8(text));
    }
};

} // namespace

class tst_Tokenlink : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void operations_data();
    void operations();
    void writeFailureIsAnIoError();
    void badHandleIsRefusedWithoutTouchingTheDevice_data();
    void badHandleIsRefusedWithoutTouchingTheDevice();
    void deviceListHoldsOnlyTokensAndCountsUsableOnes();
    void deviceListRefusesMissingOutputs();
    void pathIsOpenedByOneHandleAtATime();
    void selfTestIsOptIn();
    void selfTestRunsEveryStepWithoutShowingThePrivateKey();
    void selfTestReturnsFailingStepAndClosesDevice();

private:
    // Rebuilt in init so every test starts with empty queues and zeroed counters.
    std::unique_ptr<FakeToken> m_token;
    CSP_HANDLE m_handle = CSP_INVALID_HANDLE;
};

void tst_Tokenlink::init()
{
    m_token = std::make_unique<FakeToken>();
    m_token->addDevice(kPath);
    const CspTransport table = m_token->table();
    CSP_SetTransport(&table);
    m_handle = CSP_OpenDevice(kPath.constData());
    // Every test starts with kPath open once, so openCount() is 1.
    QVERIFY(m_handle != CSP_INVALID_HANDLE);
}

void tst_Tokenlink::cleanup()
{
    // Runs while the transport is still installed; the result is ignored because some tests have
    // already closed the handle.
    CSP_CloseDevice(m_handle);
    CSP_SetTransport(nullptr);
    CSP_SetMessageSink(nullptr, nullptr);
    qunsetenv("TOKENLINK_SELFTEST");
    m_token.reset();
}

void tst_Tokenlink::operations_data()
{
    QTest::addColumn<QByteArray>("operation");
    QTest::addColumn<QList<QByteArray>>("args");
    // A plain entry is answer bytes as hex; "N=254:..." sends those bytes but claims N = 254.
    QTest::addColumn<QList<QByteArray>>(
        "answers"); // answer bytes as hex; "N=<n>:" claims another N
    QTest::addColumn<QList<QByteArray>>("commands"); // commands expected in the output reports
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("output");

    using L = QList<QByteArray>;
    const QByteArray publicKey = hex("C1", 64);
    const QByteArray hash = hex("ab", 32);
    const QByteArray signature = hex("5A", 64);
    const QByteArray privateKey = hex("7E", 32);

    // Command 8018000008 asks for 8 bytes; 8 serial bytes plus 9000 come back as 16 hex digits.
    QTest::newRow("serial number")
        << QByteArray("serial") << L{"<out>"} << L{"01020304050607089000"} << L{"8018000008"} << 0
        << QByteArray("0102030405060708");
    // A 9-byte serial does not fit the serial text buffer, so the answer is refused and the buffer
    // stays empty.
    QTest::newRow("serial longer than its buffer is refused")
        << QByteArray("serial") << L{"<out>"} << L{"0102030405060708099000"} << L{"8018000008"}
        << int(CSP_BAD_ANSWER) << QByteArray("");
    // A failing status word is written into the output as text.
    QTest::newRow("refused serial keeps the status word")
        << QByteArray("serial") << L{"<out>"} << L{"6A82"} << L{"8018000008"}
        << int(CSP_STATUS_ERROR) << QByteArray("6A82");
    QTest::newRow("serial without output buffer") << QByteArray("serial") << L{"<null>"} << L{}
                                                  << L{} << int(CSP_BAD_ARGUMENT) << QByteArray();

    // Le 0x60 is 96 bytes: 32 of private key followed by 64 of public key.
    QTest::newRow("key pair split into private and public key")
        << QByteArray("keypair") << L{"<out>", "<out>"} << L{privateKey + hex("22", 64) + "9000"}
        << L{"8072000060"} << 0 << privateKey + "|" + hex("22", 64);
    // Both key buffers stay empty, shown as "|".
    QTest::newRow("refused key pair leaves no failure text in the keys")
        << QByteArray("keypair") << L{"<out>", "<out>"} << L{"6A82"} << L{"8072000060"}
        << int(CSP_STATUS_ERROR) << QByteArray("|");
    // 95 bytes is one short of the 96 expected.
    QTest::newRow("short key pair answer is refused")
        << QByteArray("keypair") << L{"<out>", "<out>"} << L{hex("11", 95) + "9000"}
        << L{"8072000060"} << int(CSP_BAD_ANSWER) << QByteArray("|");
    // A missing private key buffer fails before any command is sent.
    QTest::newRow("key pair without private key buffer")
        << QByteArray("keypair") << L{"<null>", "<out>"} << L{} << L{} << int(CSP_IO_FAILED)
        << QByteArray("");

    // P1P2 0200, Lc 0x20 carries the 32-byte hash, and Le 0x40 asks for a 64-byte signature.
    QTest::newRow("sign sends the hash as passed")
        << QByteArray("sign") << L{hash, "<out>"} << L{signature + "9000"}
        << L{"8074020020" + hash + "40"} << 0 << signature;
    // The hash must be exactly 64 digits; 63, 65 or none give CSP_BAD_HASH without sending
    // anything.
    QTest::newRow("sign with 63-digit hash") << QByteArray("sign") << L{hash.left(63), "<out>"}
                                             << L{} << L{} << int(CSP_BAD_HASH) << QByteArray("");
    QTest::newRow("sign with 65-digit hash") << QByteArray("sign") << L{hash + "0", "<out>"} << L{}
                                             << L{} << int(CSP_BAD_HASH) << QByteArray("");
    QTest::newRow("sign without hash") << QByteArray("sign") << L{"<null>", "<out>"} << L{} << L{}
                                       << int(CSP_BAD_HASH) << QByteArray("");
    // Unlike a bad hash, a missing signature buffer gives CSP_IO_FAILED.
    QTest::newRow("sign without output buffer") << QByteArray("sign") << L{hash, "<null>"} << L{}
                                                << L{} << int(CSP_IO_FAILED) << QByteArray();

    // Lc 0xA0 = 160 = 64 public key + 32 hash + 64 signature bytes.
    QTest::newRow("verify accepted")
        << QByteArray("verify") << L{publicKey, hash, signature} << L{"9000"}
        << L{"80760200A0" + publicKey + hash + signature} << 0 << QByteArray();
    QTest::newRow("verify of a wrong signature is rejected")
        << QByteArray("verify") << L{publicKey, hash, signature} << L{"6988"}
        << L{"80760200A0" + publicKey + hash + signature} << int(CSP_STATUS_ERROR) << QByteArray();
    // A 126-digit signature is 63 bytes and is refused before anything is sent.
    QTest::newRow("verify with short signature")
        << QByteArray("verify") << L{publicKey, hash, signature.left(126)} << L{} << L{}
        << int(CSP_BAD_ARGUMENT) << QByteArray();
    QTest::newRow("verify without public key")
        << QByteArray("verify") << L{"<null>", hash, signature} << L{} << L{}
        << int(CSP_BAD_ARGUMENT) << QByteArray();

    // P1P2 0100 and Lc 0x20 carry the 32-byte private key.
    QTest::newRow("import private key") << QByteArray("import") << L{privateKey} << L{"9000"}
                                        << L{"8009010020" + privateKey} << 0 << QByteArray();
    QTest::newRow("import of a 62-digit key")
        << QByteArray("import") << L{privateKey.left(62)} << L{} << L{} << int(CSP_BAD_ARGUMENT)
        << QByteArray();

    // 156 plaintext bytes plus the 64-byte public key give Lc 220 = 0xDC; one more byte (314
    // digits) is refused.
    const QByteArray plaintext312 = hex("3A", 156);
    QTest::newRow("encrypt of 312 digits has Lc DC")
        << QByteArray("encrypt") << L{publicKey, plaintext312, "<out>"}
        << L{hex("C3", 100) + "9000"} << L{"80780000DC" + publicKey + plaintext312} << 0
        << hex("C3", 100);
    QTest::newRow("encrypt of 314 digits")
        << QByteArray("encrypt") << L{publicKey, plaintext312 + "3A", "<out>"} << L{} << L{}
        << int(CSP_BAD_ARGUMENT) << QByteArray("");
    QTest::newRow("encrypt of odd plaintext")
        << QByteArray("encrypt") << L{publicKey, "112", "<out>"} << L{} << L{}
        << int(CSP_BAD_ARGUMENT) << QByteArray("");
    QTest::newRow("encrypt of empty plaintext")
        << QByteArray("encrypt") << L{publicKey, "", "<out>"} << L{} << L{} << int(CSP_BAD_ARGUMENT)
        << QByteArray("");
    QTest::newRow("encrypt with short public key")
        << QByteArray("encrypt") << L{publicKey.left(126), "11", "<out>"} << L{} << L{}
        << int(CSP_BAD_ARGUMENT) << QByteArray("");
    // Here a missing output buffer gives CSP_BAD_ARGUMENT, where sign and decrypt give
    // CSP_IO_FAILED.
    QTest::newRow("encrypt without output buffer")
        << QByteArray("encrypt") << L{publicKey, "11", "<null>"} << L{} << L{}
        << int(CSP_BAD_ARGUMENT) << QByteArray();
    // Plaintext "11" gives Lc 0x41 = 65 = 64 + 1; the refused answer leaves the buffer empty.
    QTest::newRow("refused encrypt leaves the output alone")
        << QByteArray("encrypt") << L{publicKey, "11", "<out>"} << L{"6A80"}
        << L{"8078000041" + publicKey + "11"} << int(CSP_STATUS_ERROR) << QByteArray("");

    // Lower-case ciphertext is sent as given; the two data bytes come back as "3132".
    QTest::newRow("decrypt") << QByteArray("decrypt") << L{"a0b1", "<out>"} << L{"31329000"}
                             << L{"8079000002a0b1"} << 0 << QByteArray("3132");
    // With no data before the status word, the output holds "9000".
    QTest::newRow("status word alone is returned as 9000")
        << QByteArray("decrypt") << L{"A0B1", "<out>"} << L{"9000"} << L{"8079000002A0B1"} << 0
        << QByteArray("9000");
    const QByteArray ciphertext498 = hex("E4", 249);
    // 5 header bytes plus 249 ciphertext bytes make 254, which with bytes 0 and 1 fills the
    // report; Lc is 0xF9 = 249.
    QTest::newRow("decrypt command of 254 bytes fills the report")
        << QByteArray("decrypt") << L{ciphertext498, "<out>"} << L{"009000"}
        << L{"80790000F9" + ciphertext498} << 0 << QByteArray("00");
    // 250 ciphertext bytes no longer fit a report and are refused.
    QTest::newRow("decrypt command longer than a report")
        << QByteArray("decrypt") << L{ciphertext498 + "E4", "<out>"} << L{} << L{}
        << int(CSP_BAD_ARGUMENT) << QByteArray("");
    QTest::newRow("decrypt of 512 digits") << QByteArray("decrypt") << L{hex("E4", 256), "<out>"}
                                           << L{} << L{} << int(CSP_BAD_ARGUMENT) << QByteArray("");
    QTest::newRow("decrypt of text that is not hex")
        << QByteArray("decrypt") << L{"A0G1", "<out>"} << L{} << L{} << int(CSP_BAD_ARGUMENT)
        << QByteArray("");
    QTest::newRow("decrypt of odd ciphertext") << QByteArray("decrypt") << L{"A0B", "<out>"} << L{}
                                               << L{} << int(CSP_BAD_HANDLE) << QByteArray("");
    QTest::newRow("decrypt without ciphertext")
        << QByteArray("decrypt") << L{"<null>", "<out>"} << L{} << L{} << int(CSP_BAD_ARGUMENT)
        << QByteArray("");
    QTest::newRow("decrypt without output buffer")
        << QByteArray("decrypt") << L{"A0B1", "<null>"} << L{} << L{} << int(CSP_IO_FAILED)
        << QByteArray();

    // N = 1 cannot even hold a status word.
    QTest::newRow("answer length 1 is refused")
        << QByteArray("decrypt") << L{"A0B1", "<out>"} << L{"N=1:90"} << L{"8079000002A0B1"}
        << int(CSP_BAD_ANSWER) << QByteArray("");
    // Answer bytes start at byte 3 of the input report, so 253 is the most N can be and 254 is
    // refused.
    QTest::newRow("answer length 254 is refused")
        << QByteArray("decrypt") << L{"A0B1", "<out>"} << L{"N=254:" + hex("11", 251) + "9000"}
        << L{"8079000002A0B1"} << int(CSP_BAD_ANSWER) << QByteArray("");
    QTest::newRow("answer length 253 is the longest")
        << QByteArray("decrypt") << L{"A0B1", "<out>"} << L{hex("11", 251) + "9000"}
        << L{"8079000002A0B1"} << 0 << hex("11", 251);
    QTest::newRow("answer length beyond the report is refused")
        << QByteArray("decrypt") << L{"A0B1", "<out>"} << L{"N=257:" + hex("11", 251) + "9000"}
        << L{"8079000002A0B1"} << int(CSP_BAD_ANSWER) << QByteArray("");
    // With nothing queued the read returns 0 bytes, which gives CSP_IO_FAILED.
    QTest::newRow("no answer times out")
        << QByteArray("decrypt") << L{"A0B1", "<out>"} << L{} << L{"8079000002A0B1"}
        << int(CSP_IO_FAILED) << QByteArray("");

    // One 64-byte block.
    const QByteArray block = hex("5C", 64);
    // Digest sends an opening 807E000000, then each full block with P1 01, then the rest with P1
    // 02; here the rest is empty.
    QTest::newRow("digest of one block ends with an empty last part")
        << QByteArray("digest") << L{block, "<out>"} << L{"9000", "9000", hex("D0", 32) + "9000"}
        << L{"807E000000", "807E010040" + block, "807E020000"} << 0 << hex("D0", 32);
    // 65 bytes are one block followed by a last part of 1 byte.
    QTest::newRow("digest of 130 digits sends the last byte alone")
        << QByteArray("digest") << L{block + "EE", "<out>"}
        << L{"9000", "9000", hex("D0", 32) + "9000"}
        << L{"807E000000", "807E010040" + block, "807E020001EE"} << 0 << hex("D0", 32);
    // Data shorter than a block goes straight into the last part.
    QTest::newRow("digest of a short text")
        << QByteArray("digest") << L{"0011", "<out>"} << L{"9000", hex("D0", 32) + "9000"}
        << L{"807E000000", "807E0200020011"} << 0 << hex("D0", 32);
    // The refused first block stops the run: the second block is never sent and the output holds
    // its status word.
    QTest::newRow("digest stops at the first refused block")
        << QByteArray("digest") << L{block + block, "<out>"} << L{"9000", "6A80", "9000"}
        << L{"807E000000", "807E010040" + block} << int(CSP_STATUS_ERROR) << QByteArray("6A80");
    QTest::newRow("digest of odd data") << QByteArray("digest") << L{"001", "<out>"} << L{} << L{}
                                        << int(CSP_BAD_ARGUMENT) << QByteArray("");
    QTest::newRow("digest of empty data") << QByteArray("digest") << L{"", "<out>"} << L{} << L{}
                                          << int(CSP_BAD_ARGUMENT) << QByteArray("");
}

void tst_Tokenlink::operations()
{
    QFETCH(QByteArray, operation);
    QFETCH(QList<QByteArray>, args);
    QFETCH(QList<QByteArray>, answers);
    QFETCH(QList<QByteArray>, commands);
    QFETCH(int, result);
    QFETCH(QByteArray, output);

    // Splits "N=<n>:<hex>": the digits between "N=" and the colon are the claimed length, the rest
    // is the answer.
    for (const QByteArray& answer : answers) {
        if (answer.startsWith("N=")) {
            const int colon = answer.indexOf(':');
            m_token->answerWithLength(answer.mid(2, colon - 2).toInt(),
                                      QByteArray::fromHex(answer.mid(colon + 1)));
        } else {
            m_token->answer(QByteArray::fromHex(answer));
        }
    }

    Call call(args);
    QCOMPARE(callOperation(m_handle, operation, call), result);
    QCOMPARE(call.outputs(), output);

    QList<QByteArray> expected;
    // Reports are compared in order, so a missing, extra or reordered command fails the row.
    for (const QByteArray& command : commands)
        expected.append(FakeToken::reportFor(command));
    QCOMPARE(m_token->outputReports(), expected);
    // Every read, including one that found no answer, must use CSP_READ_TIMEOUT_MS.
    for (int timeout : m_token->readTimeouts())
        QCOMPARE(timeout, int(CSP_READ_TIMEOUT_MS));
}

void tst_Tokenlink::writeFailureIsAnIoError()
{
    // An answer is queued, yet no read may happen: the failed write must end the exchange.
    m_token->failWrites();
    m_token->answer(QByteArray::fromHex("01020304050607089000"));
    char serial[CSP_SERIAL_TEXT_SIZE];
    QCOMPARE(CSP_GetDeviceSnr(m_handle, serial), int(CSP_IO_FAILED));
    QVERIFY(m_token->readTimeouts().isEmpty());
    // The handle stays open after a failed exchange.
    QCOMPARE(CSP_CloseDevice(m_handle), 0);
}

void tst_Tokenlink::badHandleIsRefusedWithoutTouchingTheDevice_data()
{
    // The handles: null, the invalid constant, a handle already closed, and an address that
    // CSP_OpenDevice never returned.
    QTest::addColumn<int>("kind");
    QTest::newRow("null") << 0;
    QTest::newRow("invalid") << 1;
    QTest::newRow("closed") << 2;
    QTest::newRow("made up") << 3;
}

void tst_Tokenlink::badHandleIsRefusedWithoutTouchingTheDevice()
{
    QFETCH(int, kind);
    int somewhere = 0;
    CSP_HANDLE handle = nullptr;
    if (kind == 1) {
        handle = CSP_INVALID_HANDLE;
    } else if (kind == 2) {
        handle = m_handle;
        QCOMPARE(CSP_CloseDevice(m_handle), 0);
    } else if (kind == 3) {
        handle = reinterpret_cast<CSP_HANDLE>(&somewhere);
    }

    // Every operation must return CSP_BAD_HANDLE, and no report may reach the device.
    for (const auto& operation : everyOperation()) {
        Call call(operation.second);
        QCOMPARE(callOperation(handle, operation.first, call), int(CSP_BAD_HANDLE));
    }
    QCOMPARE(CSP_CloseDevice(handle), int(CSP_CLOSE_FAILED));
    QVERIFY(m_token->outputReports().isEmpty());
    // Only the "closed" case closed the device, once, through the explicit close above.
    QCOMPARE(m_token->closeCount(), kind == 2 ? 1 : 0);
}

void tst_Tokenlink::deviceListHoldsOnlyTokensAndCountsUsableOnes()
{
    // hidraw2 has the wrong vendor, hidraw3 the wrong product, hidraw4 matches but cannot be
    // opened, and hidraw5 uses the matching defaults.
    m_token->addDevice("/dev/hidraw2", 0x046D, 0x1234);
    m_token->addDevice("/dev/hidraw3", 0x0925, 0x1235);
    m_token->addDevice("/dev/hidraw4", 0x0925, 0x1234, false);
    m_token->addDevice("/dev/hidraw5");

    char list[CSP_DEVICE_LIST_SIZE];
    int count = -1;
    int usable = -1;
    QCOMPARE(CSP_GetDeviceList(&count, &usable, list), 0);
    // The ids filter the list, while openability does not: hidraw1, hidraw4 and hidraw5 appear as
    // NUL-ended paths in the order added.
    QCOMPARE(QByteArray(list, 39), QByteArray("/dev/hidraw1\0/dev/hidraw4\0/dev/hidraw5\0\0", 39));
    QCOMPARE(count, 3);
    // hidraw1 is held open by the fixture, hidraw4 cannot be opened.
    QCOMPARE(usable, 1);
    // The usability check closes what it opened.
    QCOMPARE(m_token->openCount() - m_token->closeCount(), 1);
}

void tst_Tokenlink::deviceListRefusesMissingOutputs()
{
    char list[CSP_DEVICE_LIST_SIZE];
    int count = 0;
    int usable = 0;
    // Each missing output pointer gives CSP_BAD_HANDLE.
    QCOMPARE(CSP_GetDeviceList(&count, &usable, nullptr), int(CSP_BAD_HANDLE));
    QCOMPARE(CSP_GetDeviceList(nullptr, &usable, list), int(CSP_BAD_HANDLE));
    QCOMPARE(CSP_GetDeviceList(&count, nullptr, list), int(CSP_BAD_HANDLE));
}

void tst_Tokenlink::pathIsOpenedByOneHandleAtATime()
{
    // Refused: a path that is already open, a path with no device behind it, and a null path.
    QCOMPARE(CSP_OpenDevice(kPath.constData()), CSP_INVALID_HANDLE);
    QCOMPARE(CSP_OpenDevice("/dev/hidraw9"), CSP_INVALID_HANDLE);
    QCOMPARE(CSP_OpenDevice(nullptr), CSP_INVALID_HANDLE);

    QCOMPARE(CSP_CloseDevice(m_handle), 0);
    // A second close fails and does not close the device again.
    QCOMPARE(CSP_CloseDevice(m_handle), int(CSP_CLOSE_FAILED));
    QCOMPARE(m_token->closeCount(), 1);

    m_handle = CSP_OpenDevice(kPath.constData());
    QVERIFY(m_handle != CSP_INVALID_HANDLE);
    // After closing, the path can be opened again, making two opens in all.
    QCOMPARE(m_token->openCount(), 2);
}

// Without TOKENLINK_SELFTEST, Test() opens nothing and sends nothing.
void tst_Tokenlink::selfTestIsOptIn()
{
    // The fixture's handle is closed so that Test() can open kPath itself.
    CSP_CloseDevice(m_handle);
    const int opens = m_token->openCount();
    QCOMPARE(Test(), int(CSP_BAD_ARGUMENT));
    QCOMPARE(m_token->openCount(), opens);
    QVERIFY(m_token->outputReports().isEmpty());
}

void tst_Tokenlink::selfTestRunsEveryStepWithoutShowingThePrivateKey()
{
    CSP_CloseDevice(m_handle);
    qputenv("TOKENLINK_SELFTEST", "1");
    Messages messages;
    CSP_SetMessageSink(&Messages::sink, &messages);
    const QByteArray privateKey = hex("7E", 32);
    const QByteArray publicKey = hex("C1", 64);
    const QByteArray signature = hex("5A", 64);
    // Seven answers, one per exchange in the order Test() makes them; the third exchange is the
    // key import.
    m_token->answer(QByteArray::fromHex("01020304050607089000"));
    m_token->answer(QByteArray::fromHex(privateKey + publicKey + "9000"));
    m_token->answer(QByteArray::fromHex("9000"));
    m_token->answer(QByteArray::fromHex(signature + "9000"));
    m_token->answer(QByteArray::fromHex("9000"));
    m_token->answer(QByteArray::fromHex(hex("C3", 100) + "9000"));
    m_token->answer(QByteArray::fromHex("112233449000"));

    QCOMPARE(Test(), 0);

    // The private key is shown only as ***, while the public key and signature appear in full. The
    // next messages are the 100-byte ciphertext and then the decrypted "11223344".
    QCOMPARE(messages.texts, QStringList({"PrivateKey = *** \r\nPublicKey = " + publicKey
                                              + " \r\nSignature = " + signature + "\r\n",
                                          QString(hex("C3", 100)), "11223344"}));
    QCOMPARE(m_token->outputReports().size(), 7);
    // The import still carries the real private key to the token.
    QCOMPARE(m_token->outputReports().at(2), FakeToken::reportFor("8009010020" + privateKey));
    // Every device Test() opened was closed again.
    QCOMPARE(m_token->closeCount(), m_token->openCount());
}

void tst_Tokenlink::selfTestReturnsFailingStepAndClosesDevice()
{
    CSP_CloseDevice(m_handle);
    qputenv("TOKENLINK_SELFTEST", "1");
    Messages messages;
    CSP_SetMessageSink(&Messages::sink, &messages);
    m_token->answer(QByteArray::fromHex("01020304050607089000"));
    m_token->answer(QByteArray::fromHex(hex("7E", 32) + hex("C1", 64) + "9000"));
    m_token->answer(QByteArray::fromHex("9000"));
    m_token->answer(QByteArray::fromHex(hex("5A", 64) + "9000"));
    // The fifth answer refuses the verification step, so Test() stops there.
    m_token->answer(QByteArray::fromHex("6988"));

    QCOMPARE(Test(), int(CSP_STATUS_ERROR));
    QCOMPARE(messages.texts.last(), QStringLiteral("签名验证错误"));
    // Only the five exchanges before the stop were sent.
    QCOMPARE(m_token->outputReports().size(), 5);
    QCOMPARE(m_token->closeCount(), m_token->openCount());

    // With no token present the first step fails.
    messages.texts.clear();
    // A token with no devices, so opening fails and Test() reports CSP_BAD_HANDLE with its
    // open-error message as the only text.
    FakeToken empty;
    const CspTransport table = empty.table();
    CSP_SetTransport(&table);
    QCOMPARE(Test(), int(CSP_BAD_HANDLE));
    QCOMPARE(messages.texts, QStringList{QStringLiteral("打开设备错误")});
}

QTEST_GUILESS_MAIN(tst_Tokenlink)
#include "tst_Tokenlink.moc"
