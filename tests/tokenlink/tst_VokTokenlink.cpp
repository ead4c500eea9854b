/*
 * Exercises VokTokenlink against a fake token library that initTestCase() copies into two
 * temporary folders, shown in the journal as "A" and "B". The library reads its answers from
 * g_script and reports every call to g_journal through the two exported functions. init() resets
 * both before each test. loadedWrapper() hands out a wrapper with folder A loaded and the journal
 * emptied. The tests then compare the order of journal entries (load, list, open, close, unload)
 * with what each operation should cause.
 */
#include "FakeTokenlinkScript.h"
#include "LogCapture.h"
#include "VokTokenlink.h"

#include <QtTest>

#include <memory>

namespace {

// Answers the fake library gives: results, device list, keys and texts. Its pointer fields point
// into buffers the test owns, so those buffers must outlive every call that reads them. Tests also
// change fields after loading and expect the next call to see the change.
FakeTokenlinkScript g_script;
// Every entry reads "<folder> <call and arguments>", with the folder already shortened by
// folderName().
QStringList g_journal;
QString g_folderA;
QString g_folderB;

// Maps the two temporary folders to "A" and "B" so expected journals do not depend on random
// paths; any other folder is kept as its full path.
QString folderName(const QString& folder)
{
    if (folder == g_folderA)
        return QStringLiteral("A");
    if (folder == g_folderB)
        return QStringLiteral("B");
    return folder;
}

// list must outlive the calls that read it.
void scriptDeviceList(const QByteArray& list)
{
    // Pointer plus size rather than a C string, because a list holds embedded NULs. For example,
    // "/dev/hidraw1\0/dev/hidraw2\0\0" is 27 bytes, which is why the rows build it with explicit
    // lengths.
    g_script.deviceList = list.constData();
    g_script.deviceListSize = list.size();
}

} // namespace

extern "C" {

// Each journal entry arrives here with the folder of the library copy that made it, and is stored
// as "<letter> <entry>".
Q_DECL_EXPORT void fakeTokenlinkJournal(const char* folder, const char* entry)
{
    g_journal.append(folderName(QString::fromUtf8(folder)) + QLatin1Char(' ')
                     + QString::fromUtf8(entry));
}

// Returns the global itself, not a copy, so field changes made between calls take effect.
Q_DECL_EXPORT const FakeTokenlinkScript* fakeTokenlinkScript()
{
    return &g_script;
}

} // extern "C"

class tst_VokTokenlink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void itemsBeforeLoadLibraryIsEmpty();
    void missingLibraryDoesNotLoad();
    void sameFolderDoesNotReload();
    void anotherFolderReloadsAfterClosingDevices();
    void listParsing_data();
    void listParsing();
    void deviceOpensOnFirstUseOnly();
    void failedOpenIsTriedAgain();
    void copiesShareOneHandleClosedOnce();
    void closedDeviceIsNotClosedAgain();
    void neverOpenedDeviceIsNotClosed();
    void heldCopyIsClosedBeforeTheLibraryGoes_data();
    void heldCopyIsClosedBeforeTheLibraryGoes();
    void makeKeyPairKeepsNoFailureText();
    void importPriKeyKeepsThePrivateKeyOutOfTheLog_data();
    void importPriKeyKeepsThePrivateKeyOutOfTheLog();
    void encryptInputRules_data();
    void encryptInputRules();
    void decryptInputRules_data();
    void decryptInputRules();
    void readSerialNum_data();
    void readSerialNum();

private:
    // A wrapper with folder A loaded and the journal cleared.
    std::unique_ptr<VokTokenlink> loadedWrapper();

    QTemporaryDir m_dirA;
    QTemporaryDir m_dirB;
};

// Both folders get the same fake library under the name libTokenlink.so; only the folder, and so
// the journal letter, tells them apart.
void tst_VokTokenlink::initTestCase()
{
    QVERIFY(m_dirA.isValid() && m_dirB.isValid());
    g_folderA = m_dirA.path();
    g_folderB = m_dirB.path();
    for (const QString& folder : {g_folderA, g_folderB})
        QVERIFY(QFile::copy(QStringLiteral(FAKE_TOKENLINK),
                            folder + QStringLiteral("/libTokenlink.so")));
}

void tst_VokTokenlink::init()
{
    // A fresh default script per test: by the expectations below, it lists /dev/hidraw1, opens it
    // as handle 17 and reads serial 0102030405060708.
    g_script = FakeTokenlinkScript();
    g_journal.clear();
}

// Returns null if folder A fails to load, so callers check with QVERIFY. Clearing the journal
// drops the "A load" entry, leaving only the calls the test itself causes.
std::unique_ptr<VokTokenlink> tst_VokTokenlink::loadedWrapper()
{
    auto wrapper = std::make_unique<VokTokenlink>();
    if (!wrapper->loadLibrary(g_folderA))
        return nullptr;
    g_journal.clear();
    return wrapper;
}

// With no library loaded, items() and readSerialNum() reach nothing: no signal and no journal
// entry.
void tst_VokTokenlink::itemsBeforeLoadLibraryIsEmpty()
{
    VokTokenlink wrapper;
    QVERIFY(wrapper.items().isEmpty());
    QSignalSpy spy(&wrapper, &VokTokenlink::sig_serialNum);
    wrapper.readSerialNum();
    QCOMPARE(spy.count(), 0);
    QVERIFY(g_journal.isEmpty());
}

void tst_VokTokenlink::missingLibraryDoesNotLoad()
{
    QTemporaryDir empty;
    VokTokenlink wrapper;
    QVERIFY(!wrapper.loadLibrary(empty.path()));
    QVERIFY(wrapper.items().isEmpty());
}

// Loading the same folder again still returns true but journals no second "A load"; items() then
// adds only the list call.
void tst_VokTokenlink::sameFolderDoesNotReload()
{
    {
        VokTokenlink wrapper;
        QVERIFY(wrapper.loadLibrary(g_folderA));
        QCOMPARE(g_journal, QStringList{"A load"});
        QVERIFY(wrapper.loadLibrary(g_folderA));
        QCOMPARE(wrapper.items().size(), 1);
        QCOMPARE(g_journal, QStringList({"A load", "A CSP_GetDeviceList"}));
    }
}

// The first load of B journals only "B load": no list is fetched until items() is called.
void tst_VokTokenlink::anotherFolderReloadsAfterClosingDevices()
{
    VokTokenlink wrapper;
    QVERIFY(wrapper.loadLibrary(g_folderB));
    QCOMPARE(g_journal, QStringList{"B load"});
    QList<VokTokenlink::Device> devices = wrapper.items();
    QCOMPARE(devices.size(), 1);
    QCOMPARE(devices[0].seriaNumber(), QStringLiteral("0102030405060708"));
    // Drops the test's copies so only the wrapper still holds the opened device when the folder
    // changes.
    devices.clear();
    g_journal.clear();

    // mid(0, 2) checks only the first two entries, so the entries for loading A may follow.
    QVERIFY(wrapper.loadLibrary(g_folderA));
    // The open token is closed by the library that opened it before that library goes.
    QCOMPARE(g_journal.mid(0, 2), QStringList({"B CSP_CloseDevice 17", "B unload"}));

    g_journal.clear();
    QCOMPARE(wrapper.items().size(), 1);
    QCOMPARE(g_journal, QStringList{"A CSP_GetDeviceList"});
}

void tst_VokTokenlink::listParsing_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("names");

    // Two 12-character paths: 12+1+12+1+1 = 27 bytes, ending in the empty entry that closes the
    // list.
    QTest::newRow("two paths") << QByteArray("/dev/hidraw1\0/dev/hidraw2\0\0", 27) << 0
                               << QStringList({"/dev/hidraw1", "/dev/hidraw2"});
    // 1+1+12+1+1 = 16 bytes; the one-character entry "x" is dropped while the next path is still
    // read, and "/a1" below shows three characters are enough.
    QTest::newRow("one-character path is skipped")
        << QByteArray("x\0/dev/hidraw2\0\0", 16) << 0 << QStringList({"/dev/hidraw2"});
    QTest::newRow("empty list") << QByteArray("\0\0", 2) << 0 << QStringList();
    // The list ends at the first empty entry, so "/b2" after "/a1\0\0" is never read.
    QTest::newRow("nothing after the closing NUL is read")
        << QByteArray("/a1\0\0/b2\0\0", 10) << 0 << QStringList({"/a1"});
    // 10240 bytes with no NUL at all: the unterminated path is not taken as a device.
    QTest::newRow("path without NUL up to the buffer end")
        << QByteArray(10240, 'p') << 0 << QStringList();
    // A nonzero list result yields no devices even though the buffer holds a valid path.
    QTest::newRow("failed list") << QByteArray("/dev/hidraw1\0\0", 14) << 8000 << QStringList();
}

void tst_VokTokenlink::listParsing()
{
    QFETCH(QByteArray, list);
    QFETCH(int, result);
    QFETCH(QStringList, names);
    scriptDeviceList(list);
    g_script.listResult = result;

    // The script must be set before this, because items() below makes the list call that reads it.
    auto wrapper = loadedWrapper();
    QVERIFY(wrapper);
    QStringList listed;
    for (const VokTokenlink::Device& device : wrapper->items())
        listed.append(device.name());
    QCOMPARE(listed, names);
}

// Listing does not open a device. The first seriaNumber() opens /dev/hidraw1 and the second reuses
// handle 17, so there is one open and two serial reads.
void tst_VokTokenlink::deviceOpensOnFirstUseOnly()
{
    auto wrapper = loadedWrapper();
    QVERIFY(wrapper);
    VokTokenlink::Device device = wrapper->items().value(0);
    QCOMPARE(g_journal, QStringList{"A CSP_GetDeviceList"});
    device.seriaNumber();
    device.seriaNumber();
    QCOMPARE(g_journal, QStringList({"A CSP_GetDeviceList", "A CSP_OpenDevice /dev/hidraw1",
                                     "A CSP_GetDeviceSnr 17", "A CSP_GetDeviceSnr 17"}));
}

// With every open failing, each use tries again: seriaNumber() and makeKeyPair() each journal an
// open. close() and destroying the wrapper add nothing, since no handle was ever obtained.
void tst_VokTokenlink::failedOpenIsTriedAgain()
{
    g_script.openFails = true;
    auto wrapper = loadedWrapper();
    QVERIFY(wrapper);
    VokTokenlink::Device device = wrapper->items().value(0);
    QCOMPARE(device.seriaNumber(), QString());
    QVERIFY(!device.makeKeyPair());
    QVERIFY(!device.close());
    wrapper.reset();
    QCOMPARE(g_journal, QStringList({"A CSP_GetDeviceList", "A CSP_OpenDevice /dev/hidraw1",
                                     "A CSP_OpenDevice /dev/hidraw1"}));
}

// Copies made by copy construction and by assignment share one handle: three copies, one open.
void tst_VokTokenlink::copiesShareOneHandleClosedOnce()
{
    auto wrapper = loadedWrapper();
    QVERIFY(wrapper);
    {
        VokTokenlink::Device first = wrapper->items().value(0);
        VokTokenlink::Device second = first;
        VokTokenlink::Device third;
        third = second;
        QVERIFY(!second.seriaNumber().isEmpty());
        QVERIFY(!third.seriaNumber().isEmpty());
        QCOMPARE(g_journal.filter("CSP_OpenDevice").size(), 1);
        // Refreshing the list drops the wrapper's own references, but the three live copies keep
        // the handle open and usable.
        wrapper->items(); // releases the held devices; the copies here still use the handle
        QCOMPARE(g_journal.filter("CSP_CloseDevice").size(), 0);
        QVERIFY(!first.seriaNumber().isEmpty());
    }
    // The close happens once, when the last copy leaves the block.
    QCOMPARE(g_journal.filter("CSP_CloseDevice"), QStringList{"A CSP_CloseDevice 17"});
}

// close() reports true only the first time; the wrapper's later teardown does not close handle 17
// again.
void tst_VokTokenlink::closedDeviceIsNotClosedAgain()
{
    auto wrapper = loadedWrapper();
    QVERIFY(wrapper);
    {
        VokTokenlink::Device device = wrapper->items().value(0);
        device.seriaNumber();
        QVERIFY(device.close());
        QVERIFY(!device.close());
    }
    wrapper.reset();
    QCOMPARE(g_journal.filter("CSP_CloseDevice"), QStringList{"A CSP_CloseDevice 17"});
}

// A device that was listed but never used is never opened, so nothing after the list is journaled.
void tst_VokTokenlink::neverOpenedDeviceIsNotClosed()
{
    auto wrapper = loadedWrapper();
    QVERIFY(wrapper);
    QCOMPARE(wrapper->items().size(), 1);
    wrapper.reset();
    QCOMPARE(g_journal, QStringList{"A CSP_GetDeviceList"});
}

// Both ways a library can stop being the wrapper's: the wrapper is destroyed, or another folder
// replaces it.
void tst_VokTokenlink::heldCopyIsClosedBeforeTheLibraryGoes_data()
{
    QTest::addColumn<bool>("switchFolder");
    QTest::newRow("wrapper destroyed") << false;
    QTest::newRow("another folder loaded") << true;
}

// A handle means something only to the library that gave it out: once that library is
// gone or no longer the wrapper's, a copy the caller still holds can never close it,
// and the token stays taken.
void tst_VokTokenlink::heldCopyIsClosedBeforeTheLibraryGoes()
{
    QFETCH(bool, switchFolder);
    auto wrapper = loadedWrapper();
    QVERIFY(wrapper);
    VokTokenlink::Device device = wrapper->items().value(0);
    QVERIFY(!device.seriaNumber().isEmpty());

    // The filter keeps close and unload entries from both folders in journal order, so the first
    // one must be A's close of 17.
    if (switchFolder) {
        QVERIFY(wrapper->loadLibrary(g_folderB));
        // Closed before the library may be unloaded.
        const QStringList closeAndUnload = g_journal.filter(
            QRegularExpression("CSP_CloseDevice|unload"));
        QCOMPARE(closeAndUnload.value(0), QStringLiteral("A CSP_CloseDevice 17"));
        QCOMPARE(closeAndUnload.filter("CSP_CloseDevice").size(), 1);
        // The copy opens the token again through the library now loaded.
        QVERIFY(!device.seriaNumber().isEmpty());
        QCOMPARE(g_journal.filter("CSP_OpenDevice").last(),
                 QStringLiteral("B CSP_OpenDevice /dev/hidraw1"));
    } else {
        // Destroying the wrapper closes the handle the copy still shares.
        wrapper.reset();
        QCOMPARE(g_journal.filter("CSP_CloseDevice"), QStringList{"A CSP_CloseDevice 17"});
        // Without its wrapper the copy reaches no library any more.
        const QStringList journal = g_journal;
        // The copy must now neither open nor read anything: the journal stays unchanged.
        device.seriaNumber();
        QCOMPARE(g_journal, journal);
    }
}

// Key texts of 64 and 128 characters. The QByteArrays hold the bytes g_script points to and live
// for the whole test.
void tst_VokTokenlink::makeKeyPairKeepsNoFailureText()
{
    const QString privateKey(64, QLatin1Char('7'));
    const QString publicKey(128, QLatin1Char('C'));
    const QByteArray privateUtf8 = privateKey.toUtf8();
    const QByteArray publicUtf8 = publicKey.toUtf8();
    g_script.privateKey = privateUtf8.constData();
    g_script.publicKey = publicUtf8.constData();
    auto wrapper = loadedWrapper();
    QVERIFY(wrapper);
    VokTokenlink::Device device = wrapper->items().value(0);

    QVERIFY(device.makeKeyPair());
    // The pair is (public, private), the reverse of the order the script fields were set in.
    QCOMPARE(device.getKeyPair(), qMakePair(publicKey, privateKey));

    // A failed call whose private-key output still holds text ("6A82") must leave both halves of
    // the pair empty.
    g_script.keyPairResult = 8005;
    g_script.privateKey = "6A82";
    g_script.publicKey = "";
    QVERIFY(!device.makeKeyPair());
    QCOMPARE(device.getKeyPair(), qMakePair(QString(), QString()));
}

void tst_VokTokenlink::importPriKeyKeepsThePrivateKeyOutOfTheLog_data()
{
    QTest::addColumn<QString>("privateKey");
    QTest::newRow("hex digits") << QStringLiteral("7E").repeated(32);
    QTest::newRow("over two lines") << QStringLiteral("7E7E7E7E\n5A715A71");
}

// The library must receive the whole key (the journal shows it), while the captured log has lines
// but contains neither its first nor its last eight characters. The second row checks a key with a
// line break in it.
void tst_VokTokenlink::importPriKeyKeepsThePrivateKeyOutOfTheLog()
{
    QFETCH(QString, privateKey);
    auto wrapper = loadedWrapper();
    QVERIFY(wrapper);
    VokTokenlink::Device device = wrapper->items().value(0);
    device.setKeyPair(qMakePair(QStringLiteral("C1").repeated(64), privateKey));

    LogCapture log;
    QVERIFY(device.importPriKey());
    QVERIFY(g_journal.contains("A CSP_ImportPrivateKey 17 " + privateKey));
    QVERIFY(!log.lines().isEmpty());
    QVERIFY(!log.contains(privateKey.left(8)));
    QVERIFY(!log.contains(privateKey.right(8)));

    // A nonzero import result turns into false.
    g_script.importResult = 8001;
    QVERIFY(!device.importPriKey());
}

void tst_VokTokenlink::encryptInputRules_data()
{
    QTest::addColumn<QString>("plaintext");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("called");
    QTest::addColumn<QString>("ciphertext");

    // Exactly 16 hex digits reach the token. The 14, 18 and empty inputs are refused before any
    // call, and a token refusal (8005) yields an empty ciphertext.
    QTest::newRow("16 digits") << "3132333435363738" << 0 << true << "C3C3C3";
    QTest::newRow("14 digits") << "31323334353637" << 0 << false << "";
    QTest::newRow("18 digits") << "313233343536373839" << 0 << false << "";
    QTest::newRow("empty") << "" << 0 << false << "";
    QTest::newRow("refused by the token") << "3132333435363738" << 8005 << true << "";
}

// The fake ciphertext is fixed, so only the input rules decide whether "C3C3C3" comes back.
void tst_VokTokenlink::encryptInputRules()
{
    QFETCH(QString, plaintext);
    QFETCH(int, result);
    QFETCH(bool, called);
    QFETCH(QString, ciphertext);
    g_script.ciphertext = "C3C3C3";
    g_script.encryptResult = result;
    auto wrapper = loadedWrapper();
    QVERIFY(wrapper);
    VokTokenlink::Device device = wrapper->items().value(0);
    const QString publicKey = QStringLiteral("C1").repeated(64);
    device.setKeyPair(qMakePair(publicKey, QString()));

    QCOMPARE(device.encrypt(plaintext), ciphertext);
    // When called, the token receives handle 17, the public key and the plaintext, separated by
    // spaces.
    QCOMPARE(g_journal.filter("CSP_Encrypt"),
             called ? QStringList{"A CSP_Encrypt 17 " + publicKey + " " + plaintext}
                    : QStringList());
    // Refused input does not even open the token.
    QCOMPARE(g_journal.filter("CSP_OpenDevice").size(), called ? 1 : 0);
}

void tst_VokTokenlink::decryptInputRules_data()
{
    QTest::addColumn<QString>("ciphertext");
    QTest::addColumn<QByteArray>("plaintextHex");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("plaintext");

    // The fake returns the hex digits "3132333435363738", which decode to the eight bytes
    // "12345678".
    QTest::newRow("short plaintext is padded with zero bytes")
        << "A0B1C2" << QByteArray("3132333435363738") << 0 << "12345678";
    // The fake returns 36 digits; the first 32 decode to the 16 letters A–P, and the last two
    // bytes are ignored.
    QTest::newRow("only the first 32 digits count")
        << "A0B1C2" << QByteArray("4142434445464748494A4B4C4D4E4F505152") << 0
        << "ABCDEFGHIJKLMNOP";
    // A 500-character ciphertext reaches the token uncut, and the journal comparison checks all of
    // it.
    QTest::newRow("long ciphertext is passed on whole")
        << QString(500, QLatin1Char('E')) << QByteArray("3132") << 0 << "12";
    QTest::newRow("refused by the token") << "A0B1C2" << QByteArray("6A80") << 8005 << "";
    // Output that is not valid hex, or is empty, gives an empty string even with result 0.
    QTest::newRow("plaintext that is not hex") << "A0B1C2" << QByteArray("31ZZ") << 0 << "";
    QTest::newRow("empty plaintext") << "A0B1C2" << QByteArray() << 0 << "";
}

// Every row expects exactly one decrypt call with the whole ciphertext, failures included, so the
// ciphertext itself is never refused.
void tst_VokTokenlink::decryptInputRules()
{
    QFETCH(QString, ciphertext);
    QFETCH(QByteArray, plaintextHex);
    QFETCH(int, result);
    QFETCH(QString, plaintext);
    g_script.plaintext = plaintextHex.constData();
    g_script.decryptResult = result;
    auto wrapper = loadedWrapper();
    QVERIFY(wrapper);
    VokTokenlink::Device device = wrapper->items().value(0);

    QCOMPARE(device.decrypt(ciphertext), plaintext);
    QCOMPARE(g_journal.filter("CSP_Decrypt"), QStringList{"A CSP_Decrypt 17 " + ciphertext});
}

void tst_VokTokenlink::readSerialNum_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("emitted");

    // With two tokens listed, only the first token's serial is emitted.
    QTest::newRow("first token's serial")
        << QByteArray("/dev/hidraw1\0/dev/hidraw2\0\0", 27) << 0 << QStringList{"0102030405060708"};
    QTest::newRow("no token present") << QByteArray("\0\0", 2) << 0 << QStringList();
    // Serial read refused: the device was opened, but nothing is emitted.
    QTest::newRow("serial not read") << QByteArray("/dev/hidraw1\0\0", 14) << 8005 << QStringList();
}

void tst_VokTokenlink::readSerialNum()
{
    QFETCH(QByteArray, list);
    QFETCH(int, result);
    QFETCH(QStringList, emitted);
    scriptDeviceList(list);
    g_script.serialResult = result;
    auto wrapper = loadedWrapper();
    QVERIFY(wrapper);
    // The list is fetched before the spy is attached.
    wrapper->items();

    QSignalSpy spy(wrapper.get(), &VokTokenlink::sig_serialNum);
    wrapper->readSerialNum();
    QStringList serials;
    for (const QList<QVariant>& arguments : spy)
        serials.append(arguments.at(0).toString());
    QCOMPARE(serials, emitted);
    // The only row with no open is the empty list. Even with two tokens, just /dev/hidraw1 is
    // opened.
    QCOMPARE(g_journal.filter("CSP_OpenDevice"),
             emitted.isEmpty() && result == 0 ? QStringList()
                                              : QStringList{"A CSP_OpenDevice /dev/hidraw1"});
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(tst_VokTokenlink)
#include "tst_VokTokenlink.moc"
