#pragma once

#include "app/DovServices.h"

#include "TerminalInfo.h"
#include "VokPaasEnums.h"

#include <QCoreApplication>
#include <QList>
#include <QVariant>

class ParticipantsListWidget;

// Fills the in-meeting window's participant grid from the controller's copy of the
// meeting: which terminals a page shows and in which order, and what each tile shows of
// its terminal (nickname, picture, the host, projecting and microphone marks, the voice
// level), and the line that names who speaks. The grid keeps its paging; the window
// decides when the grid is filled.
class ParticipantsGridPresenter
{
    Q_DECLARE_TR_FUNCTIONS(ParticipantsGridPresenter)

public:
    ParticipantsGridPresenter(ParticipantsListWidget* grid, const DovServices& services);

    // This terminal first, then up to six others of the grid's current page; sets the
    // grid's page count from the meeting's terminal count.
    QList<VokPaas::TerminalInfo> pageTerminals();
    // The tiles of a page: own first, then the host (when it is somebody else) and the
    // rest in list order, six others a page.
    static QList<VokPaas::TerminalInfo> pageTerminals(const QList<VokPaas::TerminalInfo>& terminals,
                                                      const VokPaas::TerminalInfo& own,
                                                      const VokPaas::TerminalInfo& host, int page);
    // Pages needed for a meeting of that many terminals (six others a page).
    static int pageCountFor(int terminalCount);

    // Fills the tiles of the current page and empties the seats left over.
    void showPage();
    // One state of a terminal on the tiles that show it; false when none does.
    bool showTerminalState(int termId, VokPaas::eTerminalState state, const QVariant& value);
    // The speaker line names the terminal; an id below 1 empties it.
    void showSpeaker(int termId);
    // The terminal a tile shows, 0 for an empty seat.
    int terminalAt(int index) const;

private:
    void fillTile(int index, const VokPaas::TerminalInfo& info);

    ParticipantsListWidget* m_grid;
    DovServices m_services;
};
