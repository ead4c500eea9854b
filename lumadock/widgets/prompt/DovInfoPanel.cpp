/*
 * Builds a prompt body of three stacked areas between two expanding spacers: the end-or-leave
 * choice, a message-and-input area and a two-line area. setupUi creates every label, the input
 * line and the layouts once. setPanelType then only shows or hides parts through
 * VokPartVisibility, and moves four spacers in and out of the two lower areas, so an area left
 * without its spacers shrinks to its content. The spacers are kept in members because a layout
 * deletes the items it holds, and the destructor takes them out before deleting them itself. The
 * setters write straight into the labels and the input line, and inputText reads the line back.
 */
#include "DovInfoPanel.h"

#include "VokLineEditIcon.h"
#include "VokPartVisibility.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <iterator>

namespace {

// Fixed at 20 px wide, 40 px high by preference and expanding vertically, so it takes up spare
// height; horizontalSpacer is the same turned sideways.
QSpacerItem* verticalSpacer()
{
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

QSpacerItem* horizontalSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// Every layout starts with zero margins; callers that need an indent set their own margins
// afterwards.
template <typename Layout> Layout* newLayout(const char* objectName, int spacing)
{
    auto* layout = new Layout();
    layout->setObjectName(QLatin1String(objectName));
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

DovInfoPanel::DovInfoPanel(QWidget* parent)
    : QWidget(parent)
{
    // setupUi must run first, because m_info exists only after it.
    setupUi();
    m_info->setAlignment(Qt::AlignCenter);
}

DovInfoPanel::~DovInfoPanel()
{
    // A layout deletes the items it still holds when the panel is torn down, so each spacer is
    // first taken out of any layout holding it. Each of the four is then deleted here exactly
    // once, whether or not the last setPanelType left it in a layout.
    takeSpacer(m_inputLayout, m_inputTopSpacer);
    takeSpacer(m_inputLayout, m_inputBottomSpacer);
    takeSpacer(m_registInfoLayout, m_registTopSpacer);
    takeSpacer(m_registInfoLayout, m_registBottomSpacer);
    delete m_inputTopSpacer;
    delete m_inputBottomSpacer;
    delete m_registTopSpacer;
    delete m_registBottomSpacer;
}

QLabel* DovInfoPanel::addLabel(QLayout* layout, const char* objectName, const QString& text)
{
    // Parented to the panel, so the panel deletes it even after it leaves the layout.
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(objectName));
    label->setText(text);
    layout->addWidget(label);
    return label;
}

void DovInfoPanel::setupUi()
{
    setObjectName(QStringLiteral("DovInfoPanel"));
    resize(400, 644);
    setMinimumHeight(124);
    setWindowTitle(QStringLiteral("Form"));

    // The top spacer added here and the one added last centre the three areas vertically, 24 px
    // apart.
    auto* panelLayout = newLayout<QVBoxLayout>("verticalLayout_6", 24);
    setLayout(panelLayout);
    panelLayout->addItem(verticalSpacer());

    // A choice of the end-or-leave layout: its title over its explanation.
    auto addChoice = [this, panelLayout](const char* layoutName) {
        auto* layout = newLayout<QVBoxLayout>(layoutName, 0);
        // Indents each title and its explanation 30 px from the left.
        layout->setContentsMargins(30, 0, 0, 0);
        panelLayout->addLayout(layout);
        return layout;
    };
    QVBoxLayout* endLayout = addChoice("endConferenceInfoLayout");
    m_stopShareTitle = addLabel(endLayout, "stopShareTitle", tr("结束投影"));
    m_stopShareInfo = addLabel(endLayout, "stopShareInfo",
                               tr("结束此次投影活动，同时将其他人请出投影室"));
    QVBoxLayout* leaveLayout = addChoice("verticalLayout_2");
    m_leaveTitle = addLabel(leaveLayout, "leaveTitle", tr("暂时离开"));
    m_leaveInfo = addLabel(leaveLayout, "leaveInfo",
                           tr("不结束此次投影活动，您稍后可以通过点击“我要投影”回来。"));

    // Items in order: top spacer (0), message row (1), input row (2), bottom spacer (3); stretch 1
    // on items 0 and 3 splits spare height evenly above and below the rows.
    m_inputLayout = newLayout<QVBoxLayout>("inputLayout", 10);
    m_inputTopSpacer = verticalSpacer();
    m_inputLayout->addItem(m_inputTopSpacer);
    auto* messageRow = newLayout<QHBoxLayout>("horizontalLayout", 0);
    messageRow->addItem(horizontalSpacer());
    // The name and message sit between two expanding spacers, so the pair stays centred across the
    // width.
    m_applyNickName = addLabel(messageRow, "applyNickName", QString());
    m_info = addLabel(messageRow, "info", QString());
    messageRow->addItem(horizontalSpacer());
    m_inputLayout->addLayout(messageRow);
    auto* inputRow = newLayout<QHBoxLayout>("horizontalLayout_2", 0);
    inputRow->setContentsMargins(50, 0, 50, 0);
    m_input = new VokLineEditIcon(this);
    m_input->setObjectName(QStringLiteral("input"));
    m_input->setFixedHeight(38);
    inputRow->addWidget(m_input);
    m_inputLayout->addLayout(inputRow);
    m_inputBottomSpacer = verticalSpacer();
    m_inputLayout->addItem(m_inputBottomSpacer);
    m_inputLayout->setStretch(0, 1);
    m_inputLayout->setStretch(3, 1);
    panelLayout->addLayout(m_inputLayout);

    // Items: top spacer (0), lines (1), bottom spacer (2); stretch 3 to 1 puts three quarters of
    // spare height above the lines and one quarter below.
    m_registInfoLayout = newLayout<QVBoxLayout>("registInfoLayout", 0);
    m_registTopSpacer = verticalSpacer();
    m_registInfoLayout->addItem(m_registTopSpacer);
    auto* linesLayout = newLayout<QVBoxLayout>("verticalLayout_4", 0);
    linesLayout->setContentsMargins(20, 0, 20, 0);
    m_registyInfoFirst = addLabel(linesLayout, "registyInfoFirst", QString());
    m_registyInfoFirst->setAlignment(Qt::AlignCenter);
    m_registyInfoSecond = addLabel(linesLayout, "registyInfoSecond", QString());
    m_registyInfoSecond->setAlignment(Qt::AlignCenter);
    m_registInfoLayout->addLayout(linesLayout);
    m_registBottomSpacer = verticalSpacer();
    m_registInfoLayout->addItem(m_registBottomSpacer);
    m_registInfoLayout->setStretch(0, 3);
    m_registInfoLayout->setStretch(2, 1);
    panelLayout->addLayout(m_registInfoLayout);

    panelLayout->addItem(verticalSpacer());
}

void DovInfoPanel::takeSpacer(QVBoxLayout* layout, QSpacerItem* spacer)
{
    // indexOf gives -1 for a spacer that is not in the layout, so taking a spacer already out does
    // nothing; takeAt hands the item back without deleting it.
    const int index = layout->indexOf(spacer);
    if (index >= 0)
        layout->takeAt(index);
}

void DovInfoPanel::setPanelType(int type)
{
    // Which parts each panel type shows; the row index in kLooks is the type.
    struct Look
    {
        bool choice; // end-or-leave texts
        bool name;
        bool message;
        bool input;
        bool twoLines;
    };
    static const Look kLooks[] = {
        {true, false, false, false, false}, // 0
        {false, false, true, true, false},  // 1
        {false, true, true, false, false},  // 2
        {false, false, false, false, true}, // 3
        {false, false, true, false, false}, // 4
    };
    if (type < 0 || type >= int(std::size(kLooks)))
        return;
    const Look& look = kLooks[type];
    for (QLabel* label : {m_stopShareTitle, m_stopShareInfo, m_leaveTitle, m_leaveInfo})
        VokPartVisibility::setVisible(label, look.choice);
    VokPartVisibility::setVisible(m_applyNickName, look.name);
    VokPartVisibility::setVisible(m_info, look.message);
    VokPartVisibility::setVisible(m_input, look.input);
    VokPartVisibility::setVisible(m_registyInfoFirst, look.twoLines);
    VokPartVisibility::setVisible(m_registyInfoSecond, look.twoLines);

    // Only type 1 keeps a 10 px gap, since no other type shows both the message row and the input
    // row.
    m_inputLayout->setSpacing(type == 1 ? 10 : 0);
    // Spacers are always taken out first and put back only for the type that uses them, so
    // repeated calls never insert one twice. Type 1: [message row, input row] becomes [top,
    // message row, input row, bottom] after inserting at 0 and then at 3.
    takeSpacer(m_inputLayout, m_inputTopSpacer);
    takeSpacer(m_inputLayout, m_inputBottomSpacer);
    if (type == 1) {
        m_inputLayout->insertItem(0, m_inputTopSpacer);
        m_inputLayout->insertItem(3, m_inputBottomSpacer);
    }
    takeSpacer(m_registInfoLayout, m_registTopSpacer);
    takeSpacer(m_registInfoLayout, m_registBottomSpacer);
    // Type 3: [lines] becomes [top, lines, bottom]. The spacers come back with stretch 0, so the
    // 3:0:1 split is set again. Every other type leaves only the lines layout in this area.
    if (type == 3) {
        m_registInfoLayout->insertItem(0, m_registTopSpacer);
        m_registInfoLayout->insertItem(2, m_registBottomSpacer);
        setLayoutStretch({3, 0, 1});
    }
}

void DovInfoPanel::setNameText(const QString& text)
{
    m_applyNickName->setText(text);
}

void DovInfoPanel::setMessageText(const QString& text)
{
    m_info->setText(text);
}

void DovInfoPanel::setRegistFirstText(const QString& text)
{
    m_registyInfoFirst->setText(text);
}

void DovInfoPanel::setRegistSecondText(const QString& text)
{
    m_registyInfoSecond->setText(text);
}

void DovInfoPanel::setInputPlaceholder(const QString& text)
{
    m_input->setPlaceholderText(text);
}

void DovInfoPanel::setInputEchoMode(QLineEdit::EchoMode mode)
{
    m_input->setEchoMode(mode);
}

QString DovInfoPanel::inputText() const
{
    return m_input->text();
}

void DovInfoPanel::clearInput()
{
    m_input->clear();
}

void DovInfoPanel::setLayoutStretch(const QList<int>& stretches)
{
    // Sets min(item count, list size) stretches. Example: with only the lines layout present (any
    // type but 3), {3, 0, 1} sets just the lines' stretch to 3; with both spacers in, all three
    // values apply.
    const int count = qMin(m_registInfoLayout->count(), stretches.size());
    for (int i = 0; i < count; ++i)
        m_registInfoLayout->setStretch(i, stretches.at(i));
}
