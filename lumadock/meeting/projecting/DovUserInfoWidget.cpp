/*
 * Builds and maintains one participant's card. setupUi lays out a picture column and a text column
 * once. setTerminalInfo copies a participant's record into m_info and draws every part of it.
 * slot_onTerminalStateChanged then patches m_info field by field from the controller's signal and
 * redraws only the part that changed. The picture is a layered ParticipantsWidget in which the
 * user picture, host ring, projecting mark, microphone state and voice level are separate layers
 * switched on and off. The mute button only sends a request; the card changes when the controller
 * reports the new microphone state back.
 */
#include "DovUserInfoWidget.h"

#include "common/ParticipantsWidget.h"

#include "avatar/UserHeadImage.h"

#include "app/DovSingletonManage.h"
#include "controller/DovControl.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Vertical spacers that grow take the free height: the two around the picture centre it, and the
// one under the text keeps the text at the top.
QSpacerItem* verticalSpacer()
{
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

QSpacerItem* horizontalSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// Name labels wrap long names and stay at the top left of their cell.
QLabel* newNameLabel(QWidget* parent, const char* objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

DovUserInfoWidget::DovUserInfoWidget(QWidget* parent, const DovServices& services)
    : QWidget(parent)
    , m_services(services)
{
    setupUi();
    connect(m_mute, &QPushButton::clicked, this, &DovUserInfoWidget::slot_onMute);
    // Every terminal's state changes arrive through this connection, and the slot keeps only those
    // of the shown terminal.
    connect(m_services.control(), &DovControl::signal_terminalStateChanged, this,
            &DovUserInfoWidget::slot_onTerminalStateChanged);
}

void DovUserInfoWidget::setupUi()
{
    setObjectName(QStringLiteral("DovUserInfoWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(340, 174);

    auto* horizontalLayout3 = new QHBoxLayout(this);
    horizontalLayout3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout3->setSpacing(40);
    horizontalLayout3->setContentsMargins(48, 0, 0, 0);

    auto* pictureColumn = new QVBoxLayout();
    pictureColumn->setObjectName(QStringLiteral("verticalLayout"));
    pictureColumn->setContentsMargins(0, 0, 0, 0);
    pictureColumn->addItem(verticalSpacer());
    m_userImage = new ParticipantsWidget(this);
    m_userImage->setObjectName(QStringLiteral("userImage"));
    m_userImage->setFixedSize(84, 108);
    pictureColumn->addWidget(m_userImage);
    pictureColumn->addItem(verticalSpacer());
    horizontalLayout3->addLayout(pictureColumn);

    auto* textColumn = new QVBoxLayout();
    textColumn->setObjectName(QStringLiteral("verticalLayout_2"));
    textColumn->setSpacing(24);
    textColumn->setContentsMargins(0, 46, 0, 0);
    auto* formLayout = new QFormLayout();
    formLayout->setObjectName(QStringLiteral("formLayout"));
    formLayout->setHorizontalSpacing(0);
    // Both name labels share one form row, and showNickName makes only one of them visible.
    auto* title = new QLabel(tr("昵  称："), this);
    title->setObjectName(QStringLiteral("nickeNameTitle"));
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* names = new QHBoxLayout();
    names->setObjectName(QStringLiteral("horizontalLayout_2"));
    names->setSpacing(0);
    names->setContentsMargins(0, 0, 20, 0);
    m_nickeName = newNameLabel(this, "nickeName");
    m_masterNickName = newNameLabel(this, "masterNickName");
    names->addWidget(m_nickeName);
    names->addWidget(m_masterNickName);
    names->addItem(horizontalSpacer());
    formLayout->addRow(title, names);
    textColumn->addLayout(formLayout);

    auto* buttonRow = new QHBoxLayout();
    buttonRow->setObjectName(QStringLiteral("horizontalLayout"));
    buttonRow->setSpacing(0);
    // showMicrophone sets this text again to match the participant's microphone state.
    m_mute = new QPushButton(tr("静音此人"), this);
    m_mute->setObjectName(QStringLiteral("mute"));
    m_mute->setFixedSize(80, 28);
    buttonRow->addWidget(m_mute);
    buttonRow->addItem(horizontalSpacer());
    textColumn->addLayout(buttonRow);
    textColumn->addItem(verticalSpacer());
    horizontalLayout3->addLayout(textColumn);
}

// The user may mute others when the own terminal holds the host role.
bool DovUserInfoWidget::userIsHost() const
{
    return m_services.control()->meetingState()->ownHosts();
}

// A participant without a microphone device has nothing to mute, whatever else changes.
void DovUserInfoWidget::showMuteButton()
{
    // This is rechecked after every change, since both the user's host role and the participant's
    // microphone can change.
    m_mute->setVisible(userIsHost() && m_info.muteState() != VokPaas::eMicState_NoExist);
}

void DovUserInfoWidget::setTerminalInfo(const VokPaas::TerminalInfo& info)
{
    // The same terminal id returns at once, so a record older than the state changes already
    // applied cannot overwrite them. ParticipantCardPopup::forget passes a default record so that
    // the next showing draws afresh.
    if (info.termId() == m_info.termId())
        return;
    m_info = info;
    // Each part is drawn from the new m_info; then the user picture layer is switched on with the
    // participant's picture.
    showMuteButton();
    showNickName();
    showProjector();
    showMicrophone();
    showSpeakLevel();
    m_userImage->setLayerVisible(ParticipantsWidget::UserImageLayer, true);
    m_userImage->setLayerPixmap(ParticipantsWidget::UserImageLayer, userHeadImage(info.pic(), 0));
}

void DovUserInfoWidget::showNickName()
{
    const bool master = m_info.bMaster();
    // The host gets the ring layer and the label with the host mark, while anyone else gets the
    // plain label.
    m_userImage->setLayerVisible(ParticipantsWidget::HostRingLayer, master);
    m_masterNickName->setVisible(master);
    m_nickeName->setVisible(!master);
    if (master) {
        m_masterNickName->setText(m_info.nickName() + tr("(主持人)"));
        m_userImage->setLayerPixmap(ParticipantsWidget::HostRingLayer,
                                    QPixmap(QStringLiteral(":/image/image/look_host_outer.png")));
    } else {
        m_nickeName->setText(m_info.nickName());
    }
}

void DovUserInfoWidget::showProjector()
{
    const bool projector = m_info.bProjector();
    // The projecting mark is visible only for the participant who projects, and its image is set
    // only then.
    m_userImage->setLayerVisible(ParticipantsWidget::ProjectingLayer, projector);
    if (projector)
        m_userImage->setLayerPixmap(ParticipantsWidget::ProjectingLayer,
                                    QPixmap(QStringLiteral(":/image/image/projecting.png")));
}

void DovUserInfoWidget::showMicrophone()
{
    switch (m_info.muteState()) {
    // When muted, the voice level is off, the closed-microphone icon is on and the button offers
    // to unmute.
    case VokPaas::eMicState_Muted:
        m_userImage->setLayerVisible(ParticipantsWidget::VoiceLevelLayer, false);
        m_userImage->setLayerVisible(ParticipantsWidget::MicStateLayer, true);
        m_userImage->setLayerPixmap(ParticipantsWidget::MicStateLayer,
                                    QPixmap(QStringLiteral(":/image/image/mike_close_icon.png")));
        m_mute->setText(tr("解除静音"));
        break;
    case VokPaas::eMicState_UnMuted:
        // When unmuted, the voice level layer is on but cleared until a speak level is drawn, and
        // the microphone layer is off.
        m_userImage->setLayerVisible(ParticipantsWidget::VoiceLevelLayer, true);
        m_userImage->setLayerPixmap(ParticipantsWidget::VoiceLevelLayer, QPixmap());
        m_userImage->setLayerVisible(ParticipantsWidget::MicStateLayer, false);
        m_mute->setText(tr("静音此人"));
        break;
    case VokPaas::eMicState_NoExist:
        // With no microphone, the not-found icon is shown. The button text is left alone because
        // showMuteButton hides the button in this state.
        m_userImage->setLayerVisible(ParticipantsWidget::VoiceLevelLayer, false);
        m_userImage->setLayerVisible(ParticipantsWidget::MicStateLayer, true);
        m_userImage->setLayerPixmap(ParticipantsWidget::MicStateLayer,
                                    QPixmap(QStringLiteral(":/image/image/mike_unfind_icon.png")));
        break;
    }
}

void DovUserInfoWidget::showSpeakLevel()
{
    m_userImage->setLayerPixmap(ParticipantsWidget::VoiceLevelLayer,
                                DovSingletonManage::pixmapForLevel(m_info.speakLevel(), 1));
}

void DovUserInfoWidget::slot_onMute()
{
    // The host check is repeated here, because the role may have changed since the button was last
    // shown.
    if (!userIsHost())
        return;
    // Any state other than muted asks to mute, and a muted one asks to unmute. m_info stays
    // unchanged until the controller reports the Mic change for this terminal.
    const bool mute = m_info.muteState() != VokPaas::eMicState_Muted;
    m_services.control()->setTerminalMute(m_info.termId(), mute);
}

void DovUserInfoWidget::slot_onTerminalStateChanged(int terminalId, VokPaas::eTerminalState state,
                                                    QVariant var)
{
    // Changes of other terminals are ignored; the shown terminal's fields are patched one at a
    // time.
    if (terminalId != m_info.termId())
        return;
    switch (state) {
    case VokPaas::eTerminalState_Mic:
        m_info.setMuteState(VokPaas::eMicState(var.toInt()));
        showMicrophone();
        break;
    case VokPaas::eTerminalState_SpeakLevel:
        m_info.setSpeakLevel(var.toInt());
        showSpeakLevel();
        break;
    case VokPaas::eTerminalState_Camera:
        // Camera and hand-up are kept in m_info but are not drawn on the card.
        m_info.setbCameraOn(var.toBool());
        break;
    case VokPaas::eTerminalState_HandUp:
        m_info.setbHandUp(var.toBool());
        break;
    case VokPaas::eTerminalState_NickName:
        m_info.setNickName(var.toString());
        showNickName();
        break;
    case VokPaas::eTerminalState_Master:
        m_info.setbMaster(var.toBool());
        showNickName();
        break;
    case VokPaas::eTerminalState_Projector:
        m_info.setbProjector(var.toBool());
        showProjector();
        break;
    default:
        break;
    }
    // After any change the button is rechecked, because the microphone or the user's host role may
    // now differ.
    showMuteButton();
}
