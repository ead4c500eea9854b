/*
 * Builds the entering page: a centred animation and caption, above a two-row grid pairing each
 * caption with its value. setInfo fills the values and shows or hides the captions.
 */
#include "EnterMeetingWlg.h"

#include "WaitingAnimation.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Text labels take their colour and their font size (14px) from the application style
// sheet; the form's own font is 15px.
QLabel* textLabel(QWidget* page, const char* objectName, const QString& text)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(QLatin1String(objectName));
    // This family is one of those FontSubstitution::install maps to the platform's CJK font once
    // it has run.
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(15);
    label->setFont(font);
    return label;
}

} // namespace

EnterMeetingWlg::EnterMeetingWlg(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("enterMeeting"));
    // A plain QWidget subclass paints the background its style sheet rule gives it, under the
    // enterMeeting name, only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    resize(415, 300);

    auto* layout = new QVBoxLayout(this);
    // The matching stretch at the end keeps the whole block vertically centred at any window
    // height.
    layout->addStretch(1);
    layout->addWidget(newWaitingAnimationLabel(this));
    QLabel* entering = textLabel(this, "entering_label", tr("entering..."));
    entering->setAlignment(Qt::AlignCenter);
    layout->addWidget(entering);

    auto* rows = new QGridLayout();
    // The stretching outer columns 0 and 3 push caption column 1 and value column 2 together in
    // the middle, with the captions right-aligned against their values.
    rows->setColumnStretch(0, 1);
    rows->setColumnStretch(3, 1);
    m_nameLabel = textLabel(this, "nameLabel", tr("ScreenName:"));
    m_screenNameLabel = textLabel(this, "screenName_label", QString());
    m_ownerLabel = textLabel(this, "ownerLabel", tr("ScreenOwner:"));
    m_screenOwnerLabel = textLabel(this, "ScreenOwner_label", QString());
    m_nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_ownerLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rows->addWidget(m_nameLabel, 0, 1);
    rows->addWidget(m_screenNameLabel, 0, 2);
    rows->addWidget(m_ownerLabel, 1, 1);
    rows->addWidget(m_screenOwnerLabel, 1, 2);
    layout->addLayout(rows);
    layout->addStretch(1);
}

void EnterMeetingWlg::setInfo(const QString& screenName, const QString& ownerName)
{
    // Only the caption follows the name's emptiness; the value label itself is never hidden here.
    m_nameLabel->setVisible(!screenName.isEmpty());
    if (!screenName.isEmpty())
        m_screenNameLabel->setText(screenName);
    m_ownerLabel->setVisible(!ownerName.isEmpty());
    if (!ownerName.isEmpty())
        m_screenOwnerLabel->setText(ownerName);
}
