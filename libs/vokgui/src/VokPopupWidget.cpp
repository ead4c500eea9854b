/*
 * Builds a popup on top of the translucent shade. A white frame, placed in the shade's centre
 * frame, holds a vertical layout with a top bar followed by an expanding spacer. Callers add their
 * content to that layout through addWidget and insertWidget, or reach the layout and the bar
 * directly.
 */
#include "VokPopupWidget.h"

#include "VokTopBarWidget.h"

#include <QFrame>
#include <QSpacerItem>
#include <QVBoxLayout>

VokPopupWidget::VokPopupWidget(QWidget* parent)
    : VokShadeBaseWidget(parent)
{
    auto* frame = new QFrame;
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setObjectName(QStringLiteral("centerframe"));
    frame->setStyleSheet(
        QStringLiteral("QFrame#centerframe{background-color:rgba(255,255,255,255);}"));
    auto* holder = new QVBoxLayout;
    holder->setContentsMargins(0, 0, 0, 0);
    holder->setSpacing(0);
    holder->addWidget(frame);
    setCenterLayout(holder);

    frame->resize(675, 251);
    m_mainLayout = new QVBoxLayout(frame);
    m_mainLayout->setObjectName(QStringLiteral("mainLayout"));
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_topBar = new VokTopBarWidget(frame);
    m_topBar->setObjectName(QStringLiteral("topBar"));
    m_mainLayout->addWidget(m_topBar);
    // The spacer follows the top bar, so widgets given to addWidget go after it and are pushed to
    // the bottom of the frame.
    m_mainLayout->addItem(new QSpacerItem(20, 218, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void VokPopupWidget::addWidget(QWidget* widget)
{
    m_mainLayout->addWidget(widget);
}

void VokPopupWidget::insertWidget(int index, QWidget* widget)
{
    // Indices count the layout's items: 0 is the top bar and 1 the spacer, so index 1 puts a
    // widget right under the bar.
    m_mainLayout->insertWidget(index, widget);
}

QVBoxLayout* VokPopupWidget::mainLayout() const
{
    return m_mainLayout;
}

VokTopBarWidget* VokPopupWidget::topBar() const
{
    return m_topBar;
}
