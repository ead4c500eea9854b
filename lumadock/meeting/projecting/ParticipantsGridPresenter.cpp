/*
 * Reads the controller's meeting state and writes it into the grid's tiles. The member
 * pageTerminals() sets the grid's tile count and asks the static overload which terminals the
 * current page holds. showPage() fills those tiles and clears the rest. showTerminalState() later
 * updates single tiles, found by the terminal id each tile stores as slot data.
 */
#include "ParticipantsGridPresenter.h"

#include "ParticipantsListWidget.h"

#include "avatar/UserHeadImage.h"

#include "controller/DovControl.h"

namespace {

// One tile of every page is the own terminal, and the rest hold others.
constexpr int kOthersPerPage = ParticipantsListWidget::kTileCount - 1;

} // namespace

ParticipantsGridPresenter::ParticipantsGridPresenter(ParticipantsListWidget* grid,
                                                     const DovServices& services)
    : m_grid(grid)
    , m_services(services)
{
}

int ParticipantsGridPresenter::pageCountFor(int terminalCount)
{
    // n terminals leave n−1 others, so this is (n−1)/kOthersPerPage rounded up. With six a page, 2
    // or 7 terminals give 1 page, 8 give 2, and 1 or none give 0.
    return terminalCount <= 1 ? 0 : (terminalCount - 2) / kOthersPerPage + 1;
}

QList<VokPaas::TerminalInfo> ParticipantsGridPresenter::pageTerminals()
{
    const DovMeetingState* state = m_services.control()->meetingState();
    const QMap<int, VokPaas::TerminalInfo> terminals = state->terminals();
    // The grid is told the tile count of all pages, which is a whole page of kTileCount for each
    // page.
    m_grid->setTerminalCount(pageCountFor(terminals.size()) * ParticipantsListWidget::kTileCount,
                             false);
    // A terminal missing from the map comes back as a default record; for example, a meeting
    // without a host gives a host with no id.
    return pageTerminals(terminals.values(), terminals.value(state->ownId()),
                         terminals.value(state->hostId()), m_grid->currentPage());
}

// Every other terminal takes one place in one sequence, the host first, so that a page
// holds the six that follow the previous page's and nobody is left out.
QList<VokPaas::TerminalInfo> ParticipantsGridPresenter::pageTerminals(
    const QList<VokPaas::TerminalInfo>& terminals, const VokPaas::TerminalInfo& own,
    const VokPaas::TerminalInfo& host, int page)
{
    const int ownId = own.termId();
    // The host is moved to the front only when it exists and is not this terminal. For example,
    // with ids 3, 5 and 9, own 5 and host 9, the others are 9, 3, and page 0 shows 5, 9, 3.
    const bool hostFirst = host.termId() > 0 && host.termId() != ownId;
    QList<VokPaas::TerminalInfo> others;
    if (hostFirst)
        others.append(host);
    for (const VokPaas::TerminalInfo& terminal : terminals) {
        if (terminal.termId() != ownId && !(hostFirst && terminal.termId() == host.termId()))
            others.append(terminal);
    }
    QList<VokPaas::TerminalInfo> shown{own};
    // A negative page counts as page 0, and a page past the end gives only the own tile.
    shown.append(others.mid(qMax(page, 0) * kOthersPerPage, kOthersPerPage));
    return shown;
}

void ParticipantsGridPresenter::showPage()
{
    const QList<VokPaas::TerminalInfo> page = pageTerminals();
    for (int index = 0; index < ParticipantsListWidget::kTileCount; ++index) {
        // Tiles past the page's list become empty seats, so a shorter last page leaves no stale
        // names.
        if (index < page.size())
            fillTile(index, page.at(index));
        else
            m_grid->clearSlot(index);
    }
}

void ParticipantsGridPresenter::fillTile(int index, const VokPaas::TerminalInfo& info)
{
    m_grid->setNickName(index, info.nickName());
    m_grid->setMaster(index, info.bMaster());
    m_grid->setProjector(index, info.bProjector());
    m_grid->setUserPicture(index, userHeadImage(info.pic(), 0), true);
    m_grid->setMicState(index, info.muteState(), info.bBuzy());
    // The stored id lets terminalAt and showTerminalState find the tile later.
    m_grid->setSlotData(index, ParticipantsWidget::TerminalIdKey, info.termId());
    m_grid->setSlotData(index, ParticipantsWidget::NickNameKey, info.nickName());
}

int ParticipantsGridPresenter::terminalAt(int index) const
{
    // A slot without a stored id reads as 0.
    return m_grid->slotData(index, ParticipantsWidget::TerminalIdKey).toInt();
}

bool ParticipantsGridPresenter::showTerminalState(int termId, VokPaas::eTerminalState state,
                                                  const QVariant& value)
{
    // Ids of 0 or below would match empty seats, so they are refused.
    if (termId <= 0)
        return false;
    QList<int> tiles;
    for (int index = 0; index < ParticipantsListWidget::kTileCount; ++index) {
        if (terminalAt(index) == termId)
            tiles.append(index);
    }
    if (tiles.isEmpty())
        return false;
    // The full record is read once. The mic and busy cases need both fields together, while the
    // other cases take the signalled value.
    const VokPaas::TerminalInfo info = m_services.control()->meetingState()->terminal(termId);
    for (int index : qAsConst(tiles)) {
        switch (state) {
        case VokPaas::eTerminalState_Mic:
        case VokPaas::eTerminalState_Buzy:
            m_grid->setMicState(index, info.muteState(), info.bBuzy());
            break;
        case VokPaas::eTerminalState_SpeakLevel:
            m_grid->setSpeakLevel(index, value.toInt());
            break;
        case VokPaas::eTerminalState_NickName:
            m_grid->setNickName(index, value.toString());
            break;
        case VokPaas::eTerminalState_Master:
            m_grid->setMaster(index, value.toBool());
            break;
        case VokPaas::eTerminalState_Projector:
            m_grid->setProjector(index, value.toBool());
            break;
        default:
            break;
        }
    }
    return true;
}

void ParticipantsGridPresenter::showSpeaker(int termId)
{
    if (termId < 1) {
        m_grid->setSpeakerText(QString());
        return;
    }
    m_grid->setSpeakerText(m_services.control()->meetingState()->terminal(termId).nickName()
                           + tr(" is speaking..."));
}
