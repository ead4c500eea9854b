/*
 * Tests MeetingMarkStore, which keeps annotation marks grouped by author terminal and then by mark
 * number. One counter numbers both local and received marks. Marks from other terminals go through
 * applyReceived, which rescales and bounds the record and returns what to report, if anything.
 * Marks made locally go through applyLocal, which reports nothing. The tables cover point
 * rescaling and clamping, attribute bounds, the effect of each operation on the store, the reports
 * and the counter, and the store's behaviour at kMaxMarks. apply() turns a short script of steps
 * into these calls, and dump() prints the store for comparison.
 */
#include "LogCapture.h"
#include "MeetingMarkStore.h"

#include <QtTest>

#include <climits>
#include <map>

using namespace VokPaas;

namespace {

// Only author, operation and number vary between marks; type line and size 3 are in range, so
// bounding leaves them as they are.
VokPaasMarkInfo mark(int author, VokPaasMarkInfo::OperateTypeEnum operation, int markNum = 0)
{
    VokPaasMarkInfo m;
    m.setLabeltermId(author);
    m.setOperateType(operation);
    m.setMarkNum(markNum);
    m.setlabletype(VokPaasMarkInfo::eMarkType_Line);
    m.setLablesize(3);
    m.setLeftuppoints_x(author * 10);
    return m;
}

// "5:0,1 7:2": each author with its mark numbers.
QString dump(const MeetingMarkStore::MarkMap& marks)
{
    // An author whose marks are all gone still prints, as "6:" with an empty list.
    QStringList authors;
    for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
        QStringList numbers;
        for (int n : it->keys())
            numbers << QString::number(n);
        authors << QString::number(it.key()) + QLatin1Char(':') + numbers.join(QLatin1Char(','));
    }
    return authors.join(QLatin1Char(' '));
}

} // namespace

class tst_MeetingMarkStore : public QObject
{
    Q_OBJECT

private slots:
    void receivedPointsAreRescaledAndBounded_data()
    {
        QTest::addColumn<QSize>("local");
        QTest::addColumn<QSize>("author");
        QTest::addColumn<QList<int>>("points"); // x1, y1, x2, y2
        QTest::addColumn<QList<int>>("expected");

        const auto pts = [](int x1, int y1, int x2, int y2) { return QList<int>{x1, y1, x2, y2}; };
        // Worked case: 100*1280/1920 = 66.67 gives 66 and 50*720/1080 = 33.3 gives 33, so
        // fractions are dropped; 300 maps to 200 and 150 to 100.
        QTest::newRow("1920x1080 onto 1280x720") << QSize(1280, 720) << QSize(1920, 1080)
                                                 << pts(100, 50, 300, 150) << pts(66, 33, 200, 100);
        QTest::newRow("same size taken as drawn")
            << QSize(1280, 720) << QSize(1280, 720) << pts(100, 50, 300, 150)
            << pts(100, 50, 300, 150);
        // A zero size on either side turns scaling off, and the points are kept as drawn.
        QTest::newRow("author size unknown")
            << QSize(1280, 720) << QSize(0, 0) << pts(100, 50, 300, 150) << pts(100, 50, 300, 150);
        QTest::newRow("local size unknown")
            << QSize(0, 0) << QSize(1920, 1080) << pts(100, 50, 300, 150) << pts(100, 50, 300, 150);
        QTest::newRow("screen edges stay the edges")
            << QSize(1280, 720) << QSize(1920, 1080) << pts(0, 0, 1920, 1080)
            << pts(0, 0, 1280, 720);
        // 2000000000*1920 does not fit in an int; the expected value is the local edge 1920, so
        // the scaled value must neither wrap nor exceed the local size.
        QTest::newRow("far point of a 1-pixel author")
            << QSize(1920, 1080) << QSize(1, 1) << pts(2000000000, 1, 1, 2000000000)
            << pts(1920, 1080, 1920, 1080);
        QTest::newRow("largest ints")
            << QSize(1920, 1080) << QSize(2, 3) << pts(INT_MAX, INT_MAX, INT_MAX, INT_MAX)
            << pts(1920, 1080, 1920, 1080);
        // Every negative point, INT_MIN included, is held at 0.
        QTest::newRow("negative points") << QSize(1280, 720) << QSize(1920, 1080)
                                         << pts(-5000, INT_MIN, -1, -2000000000) << pts(0, 0, 0, 0);
    }

    void receivedPointsAreRescaledAndBounded()
    {
        QFETCH(QSize, local);
        QFETCH(QSize, author);
        QFETCH(QList<int>, points);
        QFETCH(QList<int>, expected);

        MeetingMarkStore store;
        store.setScreenResolution(local.width(), local.height());
        VokPaasMarkInfo received = mark(7, VokPaasMarkInfo::eOperateType_Add);
        received.setLeftuppoints_x(points.at(0));
        received.setLeftuppoints_y(points.at(1));
        received.setRightdownpoint_x(points.at(2));
        received.setRightdownpoint_y(points.at(3));
        received.setResolution_x(author.width());
        received.setResolution_y(author.height());

        // The record is also stored under author 7 with number 0, the first number a fresh store
        // hands out.
        const std::optional<VokPaasMarkInfo> record = store.applyReceived(received);
        QVERIFY(record);
        QCOMPARE((QList<int>{record->leftupPoints_x(), record->leftupPoints_y(),
                             record->rightdownPoints_x(), record->rightdownPoints_y()}),
                 expected);
        // The author's size is reported, not the local one.
        QCOMPARE(record->resolution_x(), author.width());
        QCOMPARE(record->resolution_y(), author.height());
        // The stored copy holds the scaled points, not the received ones.
        QCOMPARE(store.marks().value(7).value(0).leftupPoints_x(), expected.at(0));
    }

    void receivedAttributesAreBounded_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("color");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("expectedSize");
        QTest::addColumn<int>("expectedColor");
        QTest::addColumn<int>("expectedType");
        QTest::addColumn<int>("expectedLine");

        // Size is held to 1..20. Colors of 300300300 and INT_MAX come back as 255255255, and
        // negatives as 0. A type above 3, a line above 2, or a negative for either becomes 0,
        // while 0 itself is kept.
        QTest::newRow("in range") << 3 << 255000128 << 3 << 2 << 3 << 255000128 << 3 << 2;
        QTest::newRow("size 0 and type 0") << 0 << 0 << 0 << 0 << 1 << 0 << 0 << 0;
        QTest::newRow("too large") << 99 << 300300300 << 4 << 3 << 20 << 255255255 << 0 << 0;
        QTest::newRow("negative") << -4 << -1 << -1 << -1 << 1 << 0 << 0 << 0;
        QTest::newRow("largest ints")
            << INT_MAX << INT_MAX << INT_MAX << INT_MAX << 20 << 255255255 << 0 << 0;
    }

    void receivedAttributesAreBounded()
    {
        QFETCH(int, size);
        QFETCH(int, color);
        QFETCH(int, type);
        QFETCH(int, line);

        VokPaasMarkInfo received = mark(7, VokPaasMarkInfo::eOperateType_Add);
        received.setLablesize(size);
        received.setLablecolor(color);
        received.setlabletype(VokPaasMarkInfo::MarkTypeEnum(type));
        received.setlinetype(VokPaasMarkInfo::MarkLineTypeEnum(line));
        MeetingMarkStore store;
        const std::optional<VokPaasMarkInfo> record = store.applyReceived(received);
        QVERIFY(record);
        QTEST(record->lableSize(), "expectedSize");
        QTEST(record->lableColor(), "expectedColor");
        QTEST(int(record->lableType()), "expectedType");
        QTEST(int(record->lineType()), "expectedLine");
    }

    // Steps: "add A" / "undo A" / "clear" / "keep A" / "delete N" are local marks for A's
    // screen; "radd A" / "rundo A" / "rclear" / "rother A" are received from author A;
    // "reset" is a new projector. Each received step reports "<operation> <author>#<num>"
    // or "-" when nothing is reported.
    void operations_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expectedStore");
        QTest::addColumn<QString>("expectedReports");
        QTest::addColumn<int>("expectedCounter");

        // Local adds take numbers 0 and 1, and undo removes author 5's last mark, number 1. The
        // counter stays at 2, so a removed number is never handed out again, and local steps
        // report nothing.
        QTest::newRow("two local adds, then undo") << "add 5; add 5; undo 5"
                                                   << "5:0"
                                                   << "" << 2;
        QTest::newRow("local undo with nothing stored") << "undo 5"
                                                        << ""
                                                        << "" << 0;
        // Local clear empties every author's marks but leaves the counter at 2.
        QTest::newRow("local clear") << "add 5; add 6; clear"
                                     << ""
                                     << "" << 2;
        // Keep drops every other author's marks and leaves author 5's numbers 0 and 2.
        QTest::newRow("keep one terminal's marks") << "add 5; add 6; add 5; keep 5"
                                                   << "5:0,2"
                                                   << "" << 3;
        // Keeping an author that has no marks still leaves an empty entry for it and drops author
        // 5's marks.
        QTest::newRow("keep a terminal without marks") << "add 5; keep 6"
                                                       << "6:"
                                                       << "" << 1;
        // Delete searches every author for number 1: the local terminal is 5, but the mark removed
        // is author 6's first, number 1.
        QTest::newRow("delete one in any author's map") << "add 5; add 6; add 6; delete 1"
                                                        << "5:0 6:2"
                                                        << "" << 3;
        QTest::newRow("delete an unknown number") << "add 5; delete 9"
                                                  << "5:0"
                                                  << "" << 1;
        // Adds from both sources draw from one sequence: local 0, received 1, local 2.
        QTest::newRow("one counter for local and received marks") << "add 5; radd 7; add 5"
                                                                  << "5:0,2 7:1"
                                                                  << "1 7#1" << 3;
        // A received add reports operation 1 with its new number, and a received undo reports
        // operation 2 with the number it removed, here author 7's last, 1.
        QTest::newRow("received undo returns the author's last mark") << "radd 7; radd 7; rundo 7"
                                                                      << "7:0"
                                                                      << "1 7#0; 1 7#1; 2 7#1" << 2;
        // An author the store has never held gets a zeroed record back, and nothing is removed.
        QTest::newRow("received undo by an author without marks reports zeros")
            << "radd 7; rundo 9"
            << "7:0"
            << "1 7#0; 0 0#0" << 1;
        // Once the author's last mark goes, its entry stays empty; a further undo returns no
        // record at all, unlike the never-seen author above.
        QTest::newRow("received undo after the author's marks are gone reports nothing")
            << "radd 7; rundo 7; rundo 7"
            << "7:"
            << "1 7#0; 2 7#0; -" << 1;
        // A received clear empties the marks of every author, local ones included, reports
        // operation 3 with author and number 0, and keeps the counter.
        QTest::newRow("received clear") << "radd 7; add 5; rclear"
                                        << ""
                                        << "1 7#0; 3 0#0" << 2;
        // Operation 5 changes nothing and returns a default record rather than no record.
        QTest::newRow("received unknown operation reports a default record") << "rother 7"
                                                                             << ""
                                                                             << "0 0#0" << 0;
        // reset both empties the store and restarts the counter, so the next received mark is
        // number 0 again.
        QTest::newRow("a new projector restarts the numbering") << "radd 7; add 5; reset; radd 7"
                                                                << "7:0"
                                                                << "1 7#0; 1 7#0" << 1;
    }

    void operations()
    {
        QFETCH(QString, steps);

        MeetingMarkStore store;
        // apply returns one report per received step; local and reset steps add none.
        const QStringList reports = apply(store, steps);
        QTEST(dump(store.marks()), "expectedStore");
        QTEST(reports.join(QStringLiteral("; ")), "expectedReports");
        QTEST(store.counter(), "expectedCounter");
    }

    // Steps as for operations, taken once the store holds its most marks, all received
    // from author 7.
    void fullStoreDropsNewMarks_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("expectedCount");
        QTest::addColumn<QString>("expectedReports");
        QTest::addColumn<int>("expectedWarnings");

        const int most = MeetingMarkStore::kMaxMarks;
        QTest::newRow("received adds") << "radd 7; radd 8" << most << "-; -" << 1;
        QTest::newRow("local adds") << "add 5; add 5" << most << "" << 1;
        // The fill uses numbers 0..most-1. The dropped add takes no number, the undo removes
        // most-1, and the next add gets number most, filling the store again.
        QTest::newRow("room again after an undo")
            << "radd 7; rundo 7; radd 7" << most
            << QStringLiteral("-; 2 7#%1; 1 7#%2").arg(most - 1).arg(most) << 2;
        // After reset the store is empty, so the same add is kept as number 0.
        QTest::newRow("room again after a new projector")
            << "radd 7; reset; radd 7" << 1 << "-; 1 7#0" << 2;
    }

    void fullStoreDropsNewMarks()
    {
        QFETCH(QString, steps);
        QFETCH(int, expectedCount);

        MeetingMarkStore store;
        // The store is filled before LogCapture starts, so only the warnings caused by the steps
        // are counted.
        for (int i = 0; i < MeetingMarkStore::kMaxMarks; ++i)
            QVERIFY(store.applyReceived(mark(7, VokPaasMarkInfo::eOperateType_Add)));
        LogCapture log;
        const QStringList reports = apply(store, steps);

        int count = 0;
        for (const auto& marks : store.marks())
            count += marks.size();
        QCOMPARE(count, expectedCount);
        QTEST(reports.join(QStringLiteral("; ")), "expectedReports");
        int warnings = 0;
        for (const LogCapture::Entry& entry : log.entries())
            warnings += entry.level == Vok::LogLevel::Warn
                        && entry.line.contains(QStringLiteral("MeetingMarkStore"));
        QTEST(warnings, "expectedWarnings");
        // The log states the cap itself, kMaxMarks, as the number of marks held.
        QVERIFY(log.contains(QStringLiteral("holds %1 marks").arg(MeetingMarkStore::kMaxMarks)));
    }

private:
    // Applies the steps (see operations_data) and returns what the received ones reported.
    static QStringList apply(MeetingMarkStore& store, const QString& steps)
    {
        // "rother" maps to 5, an operation no other step uses, to see how an unknown operation is
        // handled.
        const std::map<QString, VokPaasMarkInfo::OperateTypeEnum> operations{
            {QStringLiteral("add"), VokPaasMarkInfo::eOperateType_Add},
            {QStringLiteral("undo"), VokPaasMarkInfo::eOperateType_Undo},
            {QStringLiteral("clear"), VokPaasMarkInfo::eOperateType_Clear},
            {QStringLiteral("keep"), VokPaasMarkInfo::eOperateType_KeepTerminal},
            {QStringLiteral("delete"), VokPaasMarkInfo::eOperateType_Delete},
            {QStringLiteral("radd"), VokPaasMarkInfo::eOperateType_Add},
            {QStringLiteral("rundo"), VokPaasMarkInfo::eOperateType_Undo},
            {QStringLiteral("rclear"), VokPaasMarkInfo::eOperateType_Clear},
            {QStringLiteral("rother"), VokPaasMarkInfo::OperateTypeEnum(5)}};
        QStringList reports;
        // Empty parts are skipped, so a stray or trailing ';' adds no step; simplified() trims the
        // spaces around each step.
        for (const QString& step : steps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList words = step.simplified().split(QLatin1Char(' '));
            const QString verb = words.at(0);
            // A step without a second word, such as "clear" or "rclear", gets 0.
            const int arg = words.value(1).toInt();
            // reset is not in the map and also begins with 'r', so it has to be handled before
            // both the map lookup and the received branch.
            if (verb == QLatin1String("reset")) {
                store.reset();
                continue;
            }
            if (!operations.count(verb)) {
                reports << QStringLiteral("unknown step ") + verb;
                continue;
            }
            const auto operation = operations.at(verb);
            // Every verb starting with 'r' that reaches here is a received step, and its argument
            // is the author.
            if (verb.startsWith(QLatin1Char('r'))) {
                const std::optional<VokPaasMarkInfo> record = store.applyReceived(
                    mark(arg, operation));
                reports << (record ? QStringLiteral("%1 %2#%3")
                                         .arg(int(record->operateType()))
                                         .arg(record->labelterId())
                                         .arg(record->markNum())
                                   : QStringLiteral("-"));
            } else if (operation == VokPaasMarkInfo::eOperateType_Delete) {
                // For delete the argument is the mark number to remove; terminal and author are
                // fixed at 5.
                store.applyLocal(5, mark(5, operation, arg));
            } else {
                // For the other local steps the argument serves as both the local terminal and the
                // author.
                store.applyLocal(arg, mark(arg, operation));
            }
        }
        return reports;
    }
};

QTEST_GUILESS_MAIN(tst_MeetingMarkStore)
#include "tst_MeetingMarkStore.moc"
