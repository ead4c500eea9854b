// The conference value classes: engine records in, terminal states, flag moves and reset.
#include "VokEngine.h"
#include "VokSdk.h"
#include "VokSdkInfo.h"

#include <QtTest>

#include <cstring>

using Vok::VokSdk;

namespace {

// Opens the protected setters to the tests.
class TerminalInfo : public Vok::VokSdkTerminalInfo
{
public:
    using VokSdkTerminalInfo::setState;
    using VokSdkTerminalInfo::setTermId;
};

// Does the same for the meeting state, so the tests can move the master, projector and
// current-terminal flags and fill the fields that reset() is expected to keep.
class SdkInfo : public Vok::VokSdkInfo
{
public:
    using VokSdkInfo::setAudioCaptureDevices;
    using VokSdkInfo::setConferenceInfo;
    using VokSdkInfo::setCurrentNickName;
    using VokSdkInfo::setCurrentTerminal;
    using VokSdkInfo::setMaster;
    using VokSdkInfo::setProjector;
    using VokSdkInfo::setTerminalState;
};

// Exposes the relay-address builder, so the tests can read the C string array it returns and
// compare it between copies.
class ConferenceInfo : public Vok::VokSdkConferenceInfo
{
public:
    using VokSdkConferenceInfo::toStdRelayAddr;
};

// Builds an engine terminal record for a given id, name text and flags, so each test controls the
// exact bytes the conversion reads.
_VokTermInfo record(int id, const QByteArray& text, bool muted = false, bool camera = false,
                    bool hand = false)
{
    // Value-initialising zeroes every field. A text shorter than the name buffer therefore ends
    // with a zero byte, and every flag not passed in stays 0.
    _VokTermInfo r{};
    r.termId = id;
    // Copies at most sizeof(name) bytes and adds no terminator of its own. For example,
    // "u1:Bob:p.png" fills 12 bytes and relies on the zeroed rest of the buffer.
    std::memcpy(r.name, text.constData(), size_t(qMin(text.size(), int(sizeof(r.name)))));
    r.isMuted = muted;
    r.isCameraOn = camera;
    r.isHandUp = hand;
    return r;
}

// Makes a terminal value that carries only an id, which is what terminalJoined needs to create a
// map entry; every other field keeps its default.
Vok::VokSdkTerminalInfo terminal(int id)
{
    TerminalInfo info;
    info.setTermId(id);
    return info;
}

} // namespace

class tst_VokSdkValues : public QObject
{
    Q_OBJECT

private slots:
    void terminalTextSplit_data();
    void terminalTextSplit();
    void terminalRecordFlags_data();
    void terminalRecordFlags();
    void terminalTextWithoutTerminatorStaysInside();
    void conversionKeepsRoleFlags();
    void setState_data();
    void setState();
    void projectorMovesFlagAndLeavesMaster();
    void currentTerminalFlagFollowsId();
    void resetKeepsIdentityAndDevices();
    void markFromRecord();
    void markAssignmentKeepsTargetId();
    void relayArrayBelongsToItsBuilder();
};

// Each row gives the record's name text and the three parts the conversion should split it into on
// colons: uId, nick and pic.
void tst_VokSdkValues::terminalTextSplit_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("uId");
    QTest::addColumn<QString>("nick");
    QTest::addColumn<QString>("pic");

    // Text without a colon is taken as the nick alone, so uId and pic come back empty.
    QTest::newRow("bare nick") << QByteArray("Alice") << ""
                               << "Alice"
                               << "";
    QTest::newRow("three parts") << QByteArray("u1:Bob:p.png") << "u1"
                                 << "Bob"
                                 << "p.png";
    QTest::newRow("two parts leave pic empty") << QByteArray("u2:Carol") << "u2"
                                               << "Carol"
                                               << "";
    QTest::newRow("empty parts kept") << QByteArray("::pic") << ""
                                      << ""
                                      << "pic";
    // Only the first three parts are used: "a:b:c:d" gives a, b and c, and "d" is dropped.
    QTest::newRow("more parts: first three") << QByteArray("a:b:c:d") << "a"
                                             << "b"
                                             << "c";
    QTest::newRow("empty text") << QByteArray("") << ""
                                << ""
                                << "";
    // Names are sent as UTF-8: a Chinese nick name comes back as it was sent.
    QTest::newRow("utf-8 name") << QByteArray("u:游客7:") << "u" << QString::fromUtf8("游客7")
                                << "";
}

// The record uses id 5 so the test can also check that the terminal id passes through the
// conversion unchanged.
void tst_VokSdkValues::terminalTextSplit()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, uId);
    QFETCH(QString, nick);
    QFETCH(QString, pic);
    const _VokTermInfo r = record(5, text);
    Vok::VokSdkTerminalInfo info;
    info.fromUnderlieTerminalInfo(&r);
    QCOMPARE(info.termId(), 5);
    QCOMPARE(info.uId(), uId);
    QCOMPARE(info.nickName(), nick);
    QCOMPARE(info.pic(), pic);
}

// Camera and hand are set opposite to muted in each row, so a mix-up between the three bytes would
// show up as a mismatch.
void tst_VokSdkValues::terminalRecordFlags_data()
{
    QTest::addColumn<bool>("muted");
    QTest::addColumn<bool>("camera");
    QTest::addColumn<bool>("hand");
    QTest::addColumn<int>("muteState");

    QTest::newRow("muted byte 1") << true << false << false << int(VokSdk::eMicMuted);
    QTest::newRow("muted byte 0") << false << true << true << int(VokSdk::eMicUnMuted);
}

void tst_VokSdkValues::terminalRecordFlags()
{
    QFETCH(bool, muted);
    QFETCH(bool, camera);
    QFETCH(bool, hand);
    QFETCH(int, muteState);
    const _VokTermInfo r = record(9, "u:n:p", muted, camera, hand);
    Vok::VokSdkTerminalInfo info;
    info.fromUnderlieTerminalInfo(&r);
    QCOMPARE(int(info.muteState()), muteState);
    QCOMPARE(info.isCameraOn(), camera);
    QCOMPARE(info.isHandUp(), hand);
    // The record carries no level, so after the conversion the speak level is expected to be 0.
    QCOMPARE(info.speakLevel(), 0);
}

// The whole name buffer is filled with 'x' and has no zero byte. The resulting nick must be
// exactly sizeof(name) characters long, so the conversion has to limit its read to the buffer
// rather than search for a terminator.
void tst_VokSdkValues::terminalTextWithoutTerminatorStaysInside()
{
    _VokTermInfo r = record(1, "");
    std::memset(r.name, 'x', sizeof(r.name));
    r.isMuted = 1;
    Vok::VokSdkTerminalInfo info;
    info.fromUnderlieTerminalInfo(&r);
    QCOMPARE(info.nickName(), QString(int(sizeof(r.name)), QLatin1Char('x')));
}

// The engine record has no master or projector fields, so converting into a terminal that already
// carries those flags must leave them set while the nick is replaced.
void tst_VokSdkValues::conversionKeepsRoleFlags()
{
    SdkInfo meeting;
    meeting.terminalJoined(terminal(4));
    meeting.setMaster(4);
    meeting.setProjector(4);
    Vok::VokSdkTerminalInfo info = meeting.terminalInfo(4);
    const _VokTermInfo r = record(4, "Nick");
    info.fromUnderlieTerminalInfo(&r);
    QVERIFY(info.isMaster());
    QVERIFY(info.isProjector());
    QCOMPARE(info.nickName(), QStringLiteral("Nick"));
}

// The base terminal comes from the text "U:N:P" with isMuted 0, so before the change the dump
// shows mic2, nick N and pic P. Each row changes one state and gives the full dump expected after
// the change.
void tst_VokSdkValues::setState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected"); // the terminal after the change, as dump() gives it

    QTest::newRow("0 mic muted") << 0 << QVariant(1)
                                 << QStringLiteral("mic1 lvl0 cam0 hand0 nickN master0 proj0 picP");
    QTest::newRow("0 mic no device")
        << 0 << QVariant(0) << QStringLiteral("mic0 lvl0 cam0 hand0 nickN master0 proj0 picP");
    // A value that is not a number, or a number outside the mic states, leaves the dump at mic2,
    // the value the terminal already had.
    QTest::newRow("0 mic not a number")
        << 0 << QVariant(QStringLiteral("loud"))
        << QStringLiteral("mic2 lvl0 cam0 hand0 nickN master0 proj0 picP");
    QTest::newRow("0 mic out of range")
        << 0 << QVariant(7) << QStringLiteral("mic2 lvl0 cam0 hand0 nickN master0 proj0 picP");
    QTest::newRow("1 level") << 1 << QVariant(42)
                             << QStringLiteral("mic2 lvl42 cam0 hand0 nickN master0 proj0 picP");
    QTest::newRow("2 camera") << 2 << QVariant(true)
                              << QStringLiteral("mic2 lvl0 cam1 hand0 nickN master0 proj0 picP");
    QTest::newRow("3 hand") << 3 << QVariant(true)
                            << QStringLiteral("mic2 lvl0 cam0 hand1 nickN master0 proj0 picP");
    QTest::newRow("4 nick") << 4 << QVariant(QStringLiteral("Zed"))
                            << QStringLiteral("mic2 lvl0 cam0 hand0 nickZed master0 proj0 picP");
    QTest::newRow("5 master") << 5 << QVariant(true)
                              << QStringLiteral("mic2 lvl0 cam0 hand0 nickN master1 proj0 picP");
    QTest::newRow("6 projector") << 6 << QVariant(true)
                                 << QStringLiteral("mic2 lvl0 cam0 hand0 nickN master0 proj1 picP");
    // States 7 and 8 change none of the dumped fields. In particular, pic stays P after state 8.
    QTest::newRow("7 busy kept nowhere")
        << 7 << QVariant(true) << QStringLiteral("mic2 lvl0 cam0 hand0 nickN master0 proj0 picP");
    QTest::newRow("8 picture kept nowhere")
        << 8 << QVariant(QStringLiteral("new.png"))
        << QStringLiteral("mic2 lvl0 cam0 hand0 nickN master0 proj0 picP");
}

// The first half checks the terminal value directly; the second half checks the meeting-level
// setter on a map that holds that terminal.
void tst_VokSdkValues::setState()
{
    QFETCH(int, state);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    const _VokTermInfo r = record(2, "U:N:P");
    TerminalInfo info;
    info.fromUnderlieTerminalInfo(&r);
    info.setState(VokSdk::eTerminalState(state), value);
    // The fields are printed in the same order as the expected strings, and the flags print as 0
    // or 1.
    const QString dump = QStringLiteral("mic%1 lvl%2 cam%3 hand%4 nick%5 master%6 proj%7 pic%8")
                             .arg(info.muteState())
                             .arg(info.speakLevel())
                             .arg(info.isCameraOn())
                             .arg(info.isHandUp())
                             .arg(info.nickName())
                             .arg(info.isMaster())
                             .arg(info.isProjector())
                             .arg(info.pic());
    QCOMPARE(dump, expected);

    // The meeting state applies the same change to its entry, and to nothing when absent.
    SdkInfo meeting;
    meeting.terminalJoined(info);
    // The map holds only id 2, and id 3 is not in it. A size of exactly 1 afterwards shows that no
    // entry is created for the unknown id.
    meeting.setTerminalState(3, VokSdk::eTerminalState(state), value);
    QCOMPARE(meeting.terminalMap().size(), 1);
}

// Only one terminal holds the projector flag at a time. Moving it clears the previous holder and
// never touches the master.
void tst_VokSdkValues::projectorMovesFlagAndLeavesMaster()
{
    SdkInfo meeting;
    for (int id : {3, 5, 8})
        meeting.terminalJoined(terminal(id));
    meeting.setMaster(3);
    meeting.setProjector(5);
    QVERIFY(meeting.terminalInfo(5).isProjector());
    meeting.setProjector(8);
    QVERIFY(!meeting.terminalInfo(5).isProjector());
    QVERIFY(meeting.terminalInfo(8).isProjector());
    // No terminal in this map has id 0, so every projector flag is cleared and the stored
    // projector id becomes 0.
    meeting.setProjector(0);
    for (const auto& t : meeting.terminalMap())
        QVERIFY2(!t.isProjector(), qPrintable(QString::number(t.termId())));
    QCOMPARE(meeting.projectorId(), 0);
    QVERIFY(meeting.terminalInfo(3).isMaster());
    QCOMPARE(meeting.masterId(), 3);
}

// The current-terminal flag moves with the id: setting a new id clears the flag on the previous
// holder before the new one is marked.
void tst_VokSdkValues::currentTerminalFlagFollowsId()
{
    SdkInfo meeting;
    meeting.terminalJoined(terminal(1));
    meeting.terminalJoined(terminal(2));
    meeting.setCurrentTerminal(1);
    meeting.setCurrentTerminal(2);
    QVERIFY(!meeting.terminalInfo(1).isCurrentTerminal());
    QVERIFY(meeting.terminalInfo(2).isCurrentTerminal());
    meeting.setCurrentTerminal(9); // not in the map: the old entry still loses its flag
    QVERIFY(!meeting.terminalInfo(2).isCurrentTerminal());
    QCOMPARE(meeting.currentTerminalId(), 9);
}

// reset() clears the ids and the terminal map but keeps the nick name, the capture devices and the
// conference info. Each of these is set beforehand so the test can check it afterwards.
void tst_VokSdkValues::resetKeepsIdentityAndDevices()
{
    SdkInfo meeting;
    meeting.setCurrentNickName(QStringLiteral("Me"));
    meeting.setAudioCaptureDevices({QStringLiteral("Mic")});
    Vok::VokSdkConferenceInfo conference;
    conference.setConferenceId(77);
    meeting.setConferenceInfo(conference);
    for (int id : {1, 2})
        meeting.terminalJoined(terminal(id));
    meeting.setCurrentTerminal(1);
    meeting.setMaster(1);
    meeting.setProjector(2);

    meeting.reset();
    QCOMPARE(meeting.currentTerminalId(), 0);
    QCOMPARE(meeting.masterId(), 0);
    QCOMPARE(meeting.projectorId(), 0);
    QVERIFY(meeting.terminalMap().isEmpty());
    QCOMPARE(meeting.currentNickName(), QStringLiteral("Me"));
    QCOMPARE(meeting.audioCaptureDevices(), QStringList{QStringLiteral("Mic")});
    QCOMPARE(meeting.conferenceInfo().conferenceId(), quint64(77));
    QCOMPARE(meeting.terminalInfo(1).termId(), 0); // absent: a default terminal
}

// Converts a screen-mark record and checks each getter. The label id and the terminal id are
// expected to come back as 0, and so is the conference id.
void tst_VokSdkValues::markFromRecord()
{
    // The fields are given by position. The third value, 99, is the one that is not read back.
    const ScreenLableAttr attr{7, 1, 99, 2, 3, 255000, 1, 10, 20, 30, 40, 1920, 1080};
    Vok::VokSdkMarkInfo mark;
    mark.fromUnderlieMarkInfo(&attr);
    const QList<int> got{mark.labelterId(),        mark.operateType(),
                         mark.lableId(),           mark.lableType(),
                         mark.lableSize(),         mark.lableColor(),
                         mark.lineType(),          mark.leftupPoints_x(),
                         mark.leftupPoints_y(),    mark.rightdownPoints_x(),
                         mark.rightdownPoints_y(), mark.resolution_x(),
                         mark.resolution_y(),      mark.termId()};
    // This matches the record except for the third entry, which is 0 where the record has 99, and
    // a trailing 0 for termId, which the record does not set.
    const QList<int> want{7, 1, 0, 2, 3, 255000, 1, 10, 20, 30, 40, 1920, 1080, 0};
    QCOMPARE(got, want);
    QCOMPARE(mark.conferenceId(), quint64(0));
}

// The conversion does not read the 5 given as the label id, so both source and target hold 0
// there. The other fields must all arrive in the target through assignment.
void tst_VokSdkValues::markAssignmentKeepsTargetId()
{
    const ScreenLableAttr attr{7, 2, 5, 3, 4, 1, 2, 1, 2, 3, 4, 800, 600};
    Vok::VokSdkMarkInfo source;
    source.fromUnderlieMarkInfo(&attr);
    Vok::VokSdkMarkInfo target;
    target = source;
    QCOMPARE(target.labelterId(), 7);
    QCOMPARE(target.lableType(), 3);
    QCOMPARE(target.lableColor(), 1);
    QCOMPARE(target.rightdownPoints_y(), 4);
    QCOMPARE(target.resolution_x(), 800);
    QCOMPARE(target.lableId(), 0);
}

// The builder returns null for an empty list. Otherwise it returns an array of C strings tied to
// the object that built it.
void tst_VokSdkValues::relayArrayBelongsToItsBuilder()
{
    ConferenceInfo empty;
    QVERIFY(empty.toStdRelayAddr() == nullptr);

    ConferenceInfo info;
    info.setRelayAddr({QStringLiteral("10.0.0.1:5000"), QStringLiteral("10.0.0.2:5000")});
    const char** array = info.toStdRelayAddr();
    QVERIFY(array != nullptr);
    QCOMPARE(QByteArray(array[0]), QByteArray("10.0.0.1:5000"));
    QCOMPARE(QByteArray(array[1]), QByteArray("10.0.0.2:5000"));

    // A copy starts without the array and builds its own.
    ConferenceInfo copy;
    // Assigns through the library class's own operator=; the test subclass adds only a using
    // declaration.
    static_cast<Vok::VokSdkConferenceInfo&>(copy) = info;
    QCOMPARE(copy.relayAddr(), info.relayAddr());
    const char** copied = copy.toStdRelayAddr();
    // The copy builds a separate array instead of sharing the source's pointer.
    QVERIFY(copied != array);
    // The source's array must stay readable after the copy has built its own.
    QCOMPARE(QByteArray(array[1]), QByteArray("10.0.0.2:5000"));
}

QTEST_GUILESS_MAIN(tst_VokSdkValues)
#include "tst_VokSdkValues.moc"
