// Which terminals a page of the in-meeting window's participant grid shows, and in which
// order.
#include "projecting/ParticipantsGridPresenter.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

using VokPaas::TerminalInfo;

// Sets only the id and nickname; tests that need a host set the flag afterwards.
TerminalInfo terminal(int id, const QString& nickName)
{
    TerminalInfo info;
    info.setTermId(id);
    info.setNickName(nickName);
    return info;
}

// Terminals 1 to count in the meeting's order.
QList<TerminalInfo> terminals(int count)
{
    QList<TerminalInfo> list;
    for (int id = 1; id <= count; ++id)
        list << terminal(id, QStringLiteral("t%1").arg(id));
    return list;
}

// Turns a page into its ids in order, so a failed QCOMPARE prints plain numbers and the position
// of each terminal counts.
QList<int> ids(const QList<TerminalInfo>& list)
{
    QList<int> result;
    for (const TerminalInfo& info : list)
        result << info.termId();
    return result;
}

} // namespace

class tst_ParticipantsGridPresenter : public QObject
{
    Q_OBJECT

private slots:
    void pagesHoldEveryOtherTerminalOnce_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("own");  // index in the meeting's list
        QTest::addColumn<int>("host"); // index, -1 when no host is known
        // Rows cover 1 to 20 terminals, with the own terminal first or last and the host absent
        // (-1) or at any index, the own one included; 3 terminals give 2 own positions times 4
        // hosts, 8 rows.
        for (int count = 1; count <= 20; ++count) {
            for (int own : {0, count - 1}) {
                if (count == 1 && own != 0)
                    continue;
                for (int host = -1; host < count; ++host) {
                    if (count == 1 && own == 0 && host > 0)
                        continue;
                    QTest::addRow("%d terminals, own %d, host %d", count, own, host)
                        << count << own << host;
                }
                // With one terminal both own positions are 0, so leaving here keeps its two rows
                // (host -1 and 0) from being added twice under the same names.
                if (count == 1)
                    break;
            }
        }
    }

    void pagesHoldEveryOtherTerminalOnce()
    {
        QFETCH(int, count);
        QFETCH(int, own);
        QFETCH(int, host);
        QList<TerminalInfo> list = terminals(count);
        if (host >= 0)
            list[host].setbMaster(true);
        const TerminalInfo self = list.at(own);
        const TerminalInfo master = host >= 0 ? list.at(host) : TerminalInfo();

        const int pages = ParticipantsGridPresenter::pageCountFor(count);
        // Every page repeats the own terminal and leaves six seats for the rest: 8 terminals give
        // 7 others, ceil(7/6) = 2 pages, and a lone terminal gives 0 pages.
        QCOMPARE(pages, int(std::ceil((count - 1) / 6.0)));
        QList<int> seen;
        // Page 0 is asked for even when there are no pages, since a lone own terminal must still
        // be shown.
        for (int page = 0; page < qMax(pages, 1); ++page) {
            const QList<TerminalInfo> shown = ParticipantsGridPresenter::pageTerminals(
                list, self, master, page);
            QCOMPARE(shown.first().termId(), self.termId());
            QVERIFY(shown.size() <= 7);
            if (page < pages - 1)
                QCOMPARE(shown.size(), 7);
            if (page == 0 && host >= 0 && host != own)
                QCOMPARE(shown.at(1).termId(), master.termId());
            // mid(1) drops the own tile; after sorting, comparing with every id but the own one
            // catches both a missing and a repeated terminal.
            seen << ids(shown.mid(1));
        }
        std::sort(seen.begin(), seen.end());
        QList<int> others = ids(list);
        others.removeOne(self.termId());
        QCOMPARE(seen, others);
    }

    // The host moves to seat two of page 0, which pushes terminal 7 onto page 1 instead of out of
    // the grid.
    void eightTerminalsWithTheHostLastLeaveNobodyOut()
    {
        QList<TerminalInfo> list = terminals(8);
        list[7].setbMaster(true);
        QCOMPARE(ids(ParticipantsGridPresenter::pageTerminals(list, list.at(0), list.at(7), 0)),
                 (QList<int>{1, 8, 2, 3, 4, 5, 6}));
        QCOMPARE(ids(ParticipantsGridPresenter::pageTerminals(list, list.at(0), list.at(7), 1)),
                 (QList<int>{1, 7}));
    }
};

QTEST_MAIN(tst_ParticipantsGridPresenter)
#include "tst_ParticipantsGridPresenter.moc"
