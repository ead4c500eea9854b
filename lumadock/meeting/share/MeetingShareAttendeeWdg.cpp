/*
 * Shows the share bar's attendee page: a title row with the attendee count and a mute-all button,
 * above a ParticipantsLineWidget strip with one row per terminal. refreshAttendees sizes the strip
 * from the map it is given, then fills the rows in the order orderedTerminals builds from the
 * meeting state of the services' control. onTerminalStateChanged later updates single rows, found
 * by the terminal id stored in each row. Mute requests are only emitted from here, never carried
 * out.
 */
#include "MeetingShareAttendeeWdg.h"

#include "common/ParticipantsLineWidget.h"

#include "avatar/UserHeadImage.h"

#include "controller/DovControl.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

const char* const kHostStyle = "color:#28b4d7; font: 11px Microsoft YaHei; ";
const char* const kProjectorStyle = "color:#5dbf40; font: 11px Microsoft YaHei; ";

} // namespace

MeetingShareAttendeeWdg::MeetingShareAttendeeWdg(QWidget* parent, const DovServices& services)
    : QWidget(parent)
    , m_services(services)
{
    // setupUi must run first: it creates m_muteAll and m_strip, which the connects below need and
    // which are null until then.
    setupUi();
    connect(m_muteAll, &QPushButton::clicked, this,
            &MeetingShareAttendeeWdg::slot_muteAllPBtn_clicked);
    connect(m_strip, &ParticipantsLineWidget::signal_speakingChanged, this,
            &MeetingShareAttendeeWdg::slot_speakingchanged);
    // The control's all-muted report is the only thing that sets m_allMuted, and so the mute-all
    // button's text and its next request.
    connect(m_services.control(), &DovControl::signal_allTerminalMuted, this,
            &MeetingShareAttendeeWdg::slot_onAllMuted);
}

void MeetingShareAttendeeWdg::setupUi()
{
    setObjectName(QStringLiteral("MeetingShareAttendeeWdg"));
    setWindowTitle(QStringLiteral("Form"));
    resize(242, 404);
    setMinimumSize(242, 404);
    setMaximumSize(242, 526);

    m_titleFrame = new QFrame(this);
    m_titleFrame->setObjectName(QStringLiteral("titleFrame"));
    m_titleFrame->setFrameShape(QFrame::StyledPanel);
    m_titleFrame->setFrameShadow(QFrame::Raised);
    m_titleFrame->setGeometry(0, 0, 240, 48);
    auto* title = new QLabel(tr("参与人"), m_titleFrame);
    title->setObjectName(QStringLiteral("attendeeLabel"));
    title->setGeometry(10, 17, 41, 14);
    m_attendeeCountLabel = new QLabel(tr("（5）"), m_titleFrame);
    m_attendeeCountLabel->setObjectName(QStringLiteral("attendeeCountLabel"));
    m_attendeeCountLabel->setGeometry(52, 17, 41, 14);
    m_muteAll = new QPushButton(tr("全部静音"), m_titleFrame);
    m_muteAll->setObjectName(QStringLiteral("muteAllPBtn"));
    m_muteAll->setGeometry(138, 12, 92, 24);

    m_centerFrame = new QFrame(this);
    m_centerFrame->setObjectName(QStringLiteral("centerFrame"));
    m_centerFrame->setFrameShape(QFrame::StyledPanel);
    m_centerFrame->setFrameShadow(QFrame::Raised);
    m_centerFrame->setGeometry(0, 48, 240, 356);
    m_strip = new ParticipantsLineWidget(m_centerFrame);
    m_strip->setGeometry(0, 0, 242, 400);
}

QList<VokPaas::TerminalInfo> MeetingShareAttendeeWdg::orderedTerminals() const
{
    const DovMeetingState* state = m_services.control()->meetingState();
    const QMap<int, VokPaas::TerminalInfo> terminals = state->terminals();
    // QMap::value gives a default-constructed TerminalInfo for an absent id, so the list always
    // starts with one entry for this terminal.
    const VokPaas::TerminalInfo own = terminals.value(state->ownId());
    const QList<VokPaas::TerminalInfo> all = terminals.values();
    QList<VokPaas::TerminalInfo> ordered{own};
    // When this terminal hosts, it is already first, and the rest follow in the map's key order.
    // Example: own id 7 hosting, with keys 3, 5 and 7, gives 7, 3, 5.
    if (state->ownHosts()) {
        for (const VokPaas::TerminalInfo& terminal : all) {
            if (terminal.termId() != own.termId())
                ordered << terminal;
        }
        return ordered;
    }
    const VokPaas::TerminalInfo host = terminals.value(state->hostId());
    // A host id of 0 counts as no host. The list then stops at this terminal, and refreshAttendees
    // writes only the strip's first row.
    if (host.termId() == 0)
        return ordered;
    ordered << host;
    // Skipping both ids keeps this terminal and the host from appearing twice. Example: own 7,
    // host 5, keys 3, 5 and 7 give 7, 5, 3.
    for (const VokPaas::TerminalInfo& terminal : all) {
        if (terminal.termId() != own.termId() && terminal.termId() != host.termId())
            ordered << terminal;
    }
    return ordered;
}

void MeetingShareAttendeeWdg::refreshAttendees(const QMap<int, VokPaas::TerminalInfo>& terminals)
{
    // The row count comes from the map passed in, but the row contents come from orderedTerminals,
    // which reads the meeting state's own map. Rows past the ordered list are not written here.
    m_strip->setRowCount(terminals.size());
    m_attendeeCountLabel->setText(QStringLiteral("(%1)").arg(terminals.size()));
    // An empty map leaves zero rows and a count of "(0)".
    if (terminals.isEmpty())
        return;
    const QString hostStyle = QLatin1String(kHostStyle);
    const QList<VokPaas::TerminalInfo> ordered = orderedTerminals();
    for (int row = 0; row < ordered.size(); ++row) {
        const VokPaas::TerminalInfo& terminal = ordered.at(row);
        m_strip->setRowMaster(row, terminal.bMaster());
        m_strip->setRowHostTagStyle(row, hostStyle);
        m_strip->setRowProjector(row, terminal.bProjector());
        m_strip->setRowProjectorTagStyle(row, QLatin1String(kProjectorStyle));
        m_strip->setRowNickName(row, terminal.nickName());
        m_strip->setRowNickNameStyle(row, hostStyle);
        m_strip->setRowUserPicture(row, userHeadImage(terminal.pic(), 1));
        m_strip->setMicState(row, terminal.muteState(), terminal.bBuzy());
        // onTerminalStateChanged finds a terminal's row later by this stored id.
        m_strip->setRowData(row, ParticipantsWidget::TerminalIdKey, terminal.termId());
        m_strip->setRowData(row, ParticipantsWidget::NickNameKey, terminal.nickName());
    }
}

void MeetingShareAttendeeWdg::onTerminalListChanged()
{
    const DovMeetingState* state = m_services.control()->meetingState();
    // The order puts this terminal first, so the refresh waits until it has a non-zero id.
    // onTerminalJoinedOrLeft refreshes without this check.
    if (state->ownId() != 0)
        refreshAttendees(state->terminals());
}

void MeetingShareAttendeeWdg::onTerminalJoinedOrLeft()
{
    refreshAttendees(m_services.control()->meetingState()->terminals());
}

void MeetingShareAttendeeWdg::onTerminalStateChanged(int terminalId, VokPaas::eTerminalState state,
                                                     const QVariant& value)
{
    // Read once, but only the mic and busy case uses it; every other case takes its new value from
    // value.
    const VokPaas::TerminalInfo terminal = m_services.control()->meetingState()->terminal(
        terminalId);
    // Walks the rows until rowTile returns null and does not stop at a match, so every row with
    // this id is updated.
    for (int row = 0; m_strip->rowTile(row); ++row) {
        if (m_strip->rowData(row, ParticipantsWidget::TerminalIdKey).toInt() != terminalId)
            continue;
        switch (state) {
        // Both states redraw the microphone from the stored mute state and busy flag together, so
        // a change to either keeps the other current.
        case VokPaas::eTerminalState_Mic:
        case VokPaas::eTerminalState_Buzy:
            m_strip->setMicState(row, terminal.muteState(), terminal.bBuzy());
            break;
        case VokPaas::eTerminalState_SpeakLevel:
            m_strip->setRowSpeakLevel(row, value.toInt());
            break;
        case VokPaas::eTerminalState_NickName:
            m_strip->setRowNickName(row, value.toString());
            break;
        case VokPaas::eTerminalState_Master:
            m_strip->setRowMaster(row, value.toBool());
            m_strip->setRowHostTagStyle(row, QLatin1String(kHostStyle));
            break;
        case VokPaas::eTerminalState_Projector:
            m_strip->setRowProjector(row, value.toBool());
            break;
        default:
            break;
        }
    }
}

void MeetingShareAttendeeWdg::setListSize(int width, int height)
{
    m_centerFrame->setFixedHeight(height);
    m_strip->setStripSize(width, height);
}

void MeetingShareAttendeeWdg::setMuteAllVisible(bool visible)
{
    m_muteAll->setVisible(visible);
}

void MeetingShareAttendeeWdg::slot_muteAllPBtn_clicked()
{
    // m_allMuted changes only when the control reports through slot_onAllMuted, so clicks made
    // before that report repeat the same request.
    emit signal_muteAllTerminal(!m_allMuted);
}

void MeetingShareAttendeeWdg::slot_onAllMuted(bool bMute)
{
    m_allMuted = bMute;
    m_muteAll->setText(bMute ? tr("解除全部静音") : tr("全部静音"));
}

void MeetingShareAttendeeWdg::slot_speakingchanged(int termid,
                                                   ParticipantsWidget::FeatureLayer layer)
{
    // A change on the voice level layer becomes a mute request for that terminal, and one on the
    // mic state layer becomes an unmute request. Any other layer emits nothing.
    if (layer == ParticipantsWidget::VoiceLevelLayer)
        emit signal_setTerminalMute(termid, true);
    else if (layer == ParticipantsWidget::MicStateLayer)
        emit signal_setTerminalMute(termid, false);
}
