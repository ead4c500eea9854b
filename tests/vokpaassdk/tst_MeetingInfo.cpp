/*
 * Tests the plain records behind a meeting: MeetingOptions defaults, MeetingInfo's terminals keyed
 * by terminal id, and VokPaasMarkInfo copying. terminal() builds a TerminalInfo named "t<id>" with
 * the three role flags, and fieldsOf() reads all sixteen mark fields in a fixed order, so one
 * comparison covers every field. The MeetingInfo tests fix how an absent id is looked up, how a
 * duplicate id replaces a record, and that an update never inserts. They also fix that listing is
 * in ascending id, and how setTerminalMap derives the projector, master and current ids from the
 * flags.
 */
#include "MeetingInfo.h"
#include "MeetingOptions.h"
#include "VokPaasMarkInfo.h"

#include <QtTest>

using namespace VokPaas;

namespace {

// All flags default to false, so a call with only an id builds an unflagged terminal.
TerminalInfo terminal(int id, bool projector = false, bool master = false, bool current = false)
{
    TerminalInfo info;
    info.setTermId(id);
    info.setNickName(QStringLiteral("t%1").arg(id));
    info.setbProjector(projector);
    info.setbMaster(master);
    info.setCurrentTerminal(current);
    return info;
}

QVector<int> fieldsOf(const VokPaasMarkInfo& m)
{
    // Both sides of each comparison use this same order, so a field dropped by copying shows up as
    // one differing slot.
    return {m.markNum(),           m.termId(),
            m.conferenceId(),      m.labelterId(),
            m.operateType(),       m.lableId(),
            m.lableType(),         m.lableSize(),
            m.lableColor(),        m.lineType(),
            m.leftupPoints_x(),    m.leftupPoints_y(),
            m.rightdownPoints_x(), m.rightdownPoints_y(),
            m.resolution_x(),      m.resolution_y()};
}

} // namespace

class tst_MeetingInfo : public QObject
{
    Q_OBJECT

private slots:
    void optionsDefaultToOneNotZero()
    {
        const MeetingOptions options;
        // Both values are unsigned and start at 1, not at the zero of a bare integer.
        QCOMPARE(options.confType(), 1u);
        QCOMPARE(options.startType(), 1u);
        QVERIFY(options.thirdAudioKey().isEmpty());
    }

    void absentTerminalIsDefaultRecord()
    {
        MeetingInfo meeting;
        meeting.addTerminal(terminal(3, true, true, true));
        // Id 7 was never added: the lookup yields a default-built record rather than failing, even
        // though terminal 3 with every flag set is present.
        const TerminalInfo absent = meeting.terminalInfo(7);
        QCOMPARE(absent.termId(), 0);
        QVERIFY(!absent.bProjector() && !absent.bMaster() && !absent.bCurrentTerminal());
        QCOMPARE(absent.muteState(), eMicState_NoExist);
        QVERIFY(!absent.renderView());
    }

    void addSameIdTwiceKeepsLater()
    {
        MeetingInfo meeting;
        meeting.addTerminal(terminal(2));
        TerminalInfo later = terminal(2);
        later.setNickName(QStringLiteral("later"));
        // Adding an id that is already present replaces the stored record rather than adding a
        // second one.
        meeting.addTerminal(later);
        QCOMPARE(meeting.terminalCount(), 1);
        QCOMPARE(meeting.terminalInfo(2).nickName(), QStringLiteral("later"));
    }

    void updateOfAbsentIdChangesNothing()
    {
        MeetingInfo meeting;
        meeting.addTerminal(terminal(1));
        // updateTerminalInfo only replaces an existing record; the unknown id 5 is not inserted.
        meeting.updateTerminalInfo(terminal(5));
        QCOMPARE(meeting.terminalMap().keys(), QList<int>{1});
        TerminalInfo renamed = terminal(1);
        renamed.setNickName(QStringLiteral("renamed"));
        meeting.updateTerminalInfo(renamed);
        QCOMPARE(meeting.terminalInfo(1).nickName(), QStringLiteral("renamed"));
    }

    void listIsInAscendingIdAndRemoveWorksByRecordOrId()
    {
        MeetingInfo meeting;
        meeting.addTerminal(terminal(9));
        meeting.addTerminal(terminal(2));
        meeting.addTerminal(terminal(5));
        QList<int> ids;
        for (const TerminalInfo& info : meeting.terminalList())
            ids << info.termId();
        // Inserted as 9, 2, 5 but listed as 2, 5, 9.
        QCOMPARE(ids, (QList<int>{2, 5, 9}));
        // Removing by record goes by the record's id, here 5; removing by id 9 has the same
        // effect.
        meeting.removeTerminal(terminal(5));
        meeting.removeTerminal(9);
        QCOMPARE(meeting.terminalMap().keys(), QList<int>{2});
    }

    void setTerminalMap_data()
    {
        QTest::addColumn<QList<int>>("projectors");
        QTest::addColumn<QList<int>>("masters");
        QTest::addColumn<QList<int>>("currents");
        QTest::addColumn<int>("projectorId");
        QTest::addColumn<int>("masterId");
        QTest::addColumn<int>("currentId");
        // The record starts with projector 40, master 41, current 42.
        QTest::newRow("nobody flagged keeps the previous ids")
            << QList<int>{} << QList<int>{} << QList<int>{} << 40 << 41 << 42;
        QTest::newRow("one of each")
            << QList<int>{2} << QList<int>{1} << QList<int>{3} << 2 << 1 << 3;
        // Projector flagged on 1 and 3 gives 3, master on 2 and 3 gives 3, and current only on 1
        // gives 1.
        QTest::newRow("several flagged: highest id wins")
            << QList<int>{1, 3} << QList<int>{2, 3} << QList<int>{1} << 3 << 3 << 1;
    }

    void setTerminalMap()
    {
        QFETCH(QList<int>, projectors);
        QFETCH(QList<int>, masters);
        QFETCH(QList<int>, currents);
        MeetingInfo meeting;
        meeting.setProjectorId(40);
        meeting.setMasterId(41);
        meeting.setCurrentTerminalId(42);
        QMap<int, TerminalInfo> map;
        for (int id = 1; id <= 3; ++id)
            map.insert(id, terminal(id, projectors.contains(id), masters.contains(id),
                                    currents.contains(id)));
        // The new map replaces the terminals, so the count is 3, and it also resets each role id
        // from the flags.
        meeting.setTerminalMap(map);
        QCOMPARE(meeting.terminalCount(), 3);
        QTEST(meeting.projectorId(), "projectorId");
        QTEST(meeting.masterId(), "masterId");
        QTEST(meeting.currentTerminalId(), "currentId");
    }

    void markDefaultsToZeroAndCopiesAllSixteenFields()
    {
        // A default-built mark reads zero in all sixteen fields.
        QCOMPARE(fieldsOf(VokPaasMarkInfo()), QVector<int>(16, 0));
        VokPaasMarkInfo mark;
        mark.setMarkNum(1);
        mark.setTermId(2);
        mark.setConferenceId(3);
        mark.setLabeltermId(4);
        mark.setOperateType(VokPaasMarkInfo::eOperateType_Delete);
        mark.setlabletype(VokPaasMarkInfo::eMarkType_Rectangle);
        mark.setLablesize(7);
        mark.setLablecolor(255000128);
        mark.setlinetype(VokPaasMarkInfo::eMarkLineType_Other);
        mark.setLeftuppoints_x(10);
        mark.setLeftuppoints_y(11);
        mark.setRightdownpoint_x(12);
        mark.setRightdownpoint_y(13);
        mark.setResolution_x(1920);
        mark.setResolution_y(1080);
        // Both the copy constructor and assignment must carry every one of the sixteen non-zero
        // values set above.
        VokPaasMarkInfo copy(mark);
        QCOMPARE(fieldsOf(copy), fieldsOf(mark));
        VokPaasMarkInfo assigned;
        assigned = mark;
        QCOMPARE(fieldsOf(assigned), fieldsOf(mark));
    }
};

QTEST_APPLESS_MAIN(tst_MeetingInfo)
#include "tst_MeetingInfo.moc"
