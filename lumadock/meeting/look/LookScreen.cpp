/*
 * Builds a fixed 580 by 282 page for watching a projection screen. The left side holds a list of
 * recently watched screens. The right side holds screen-name and nickname fields with a watch
 * button, and a footer holds a home button. The page only collects input: the watch and home
 * buttons and a double-clicked history row emit signals, and the receiver reads the trimmed fields
 * through screenName and nickName. Each history row also carries the nickname stored with it, so
 * clicking a row refills both fields.
 */
#include "LookScreen.h"

#include "controller/DovControl.h"

#include "VokLineEditIcon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One style is shared by both fields: grey text, and a border that darkens on hover.
const QString kFieldStyle = QStringLiteral(
    "QLineEdit{border:1px solid #cfd3d7;border-radius:3px;background-color:#ffffff;color:grey;"
    "selection-background-color:#b4bbc2;font:14px \"Microsoft YaHei\";}"
    "QLineEdit:hover{border:1px solid grey;}");

template <typename Layout> Layout* newLayout(const char* objectName)
{
    // Created without a parent; each layout is owned by the layout or widget it is then added to.
    auto* layout = new Layout();
    layout->setObjectName(QLatin1String(objectName));
    return layout;
}

QFrame* newLine(QWidget* parent, const char* objectName, QFrame::Shape shape)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(objectName));
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

LookScreen::LookScreen(QWidget* parent, const DovServices& services)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint)
    , m_services(services)
{
    setupUi();
}

VokLineEditIcon* LookScreen::newField(const char* objectName, const QString& icon,
                                      const QString& placeholder)
{
    auto* field = new VokLineEditIcon(this);
    field->setObjectName(QLatin1String(objectName));
    field->setFixedHeight(38);
    field->setIcon(QPixmap(icon));
    field->setPlaceholderText(placeholder);
    field->setLineIconStyle(kFieldStyle);
    return field;
}

void LookScreen::setupUi()
{
    setObjectName(QStringLiteral("LookScreen"));
    setFixedSize(580, 282);

    auto* page = newLayout<QVBoxLayout>("verticalLayout_4");
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    setLayout(page);

    auto* columns = newLayout<QHBoxLayout>("horizontalLayout");
    columns->setContentsMargins(20, 16, 20, 0);
    columns->setSpacing(20);
    // Stretch 1 gives the two columns all the height the footer does not need.
    page->addLayout(columns, 1);

    auto* history = newLayout<QVBoxLayout>("verticalLayout");
    auto* title = new QLabel(tr(" 我最近观看过的投影幕 "), this);
    title->setObjectName(QStringLiteral("label"));
    history->addWidget(title);
    history->addWidget(newLine(this, "line", QFrame::HLine));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("listWidget"));
    m_list->setFrameShape(QFrame::NoFrame);
    history->addWidget(m_list, 1);
    // Both columns get stretch 1, so the history list and the entry column share the spare width
    // equally.
    columns->addLayout(history, 1);

    columns->addWidget(newLine(this, "line_3", QFrame::VLine));

    auto* entry = newLayout<QVBoxLayout>("verticalLayout_2");
    entry->setSpacing(12);
    auto* hint = new QLabel(tr("如果您收到了邀请链接，请直接点击链接观看。") + QLatin1Char('\n')
                                + tr("也可以通过输入投影幕名称观看"),
                            this);
    hint->setObjectName(QStringLiteral("label_2"));
    hint->setWordWrap(true);
    entry->addWidget(hint);
    auto* fields = newLayout<QVBoxLayout>("verticalLayout_3");
    fields->setSpacing(12);
    m_screenName = newField("screenName", QStringLiteral(":/image/image/look_projectname_icon.png"),
                            tr("请输入投影幕名称"));
    m_nickName = newField("nickName", QStringLiteral(":/image/image/look_name_icon.png"),
                          tr("我的昵称"));
    fields->addWidget(m_screenName);
    fields->addWidget(m_nickName);
    entry->addLayout(fields);
    auto* lookRow = newLayout<QHBoxLayout>("horizontalLayout_2");
    auto* look = new QPushButton(tr("观 看"), this);
    look->setObjectName(QStringLiteral("look"));
    look->setFixedHeight(40);
    lookRow->addWidget(look);
    entry->addLayout(lookRow);
    entry->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding));
    columns->addLayout(entry, 1);

    page->addWidget(newLine(this, "line_2", QFrame::HLine));
    auto* footer = newLayout<QHBoxLayout>("horizontalLayout_4");
    footer->setContentsMargins(20, 6, 20, 6);
    footer->addItem(new QSpacerItem(40, 18, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* homeRow = newLayout<QHBoxLayout>("horizontalLayout_3");
    auto* home = new QToolButton(this);
    home->setObjectName(QStringLiteral("home"));
    home->setFixedSize(18, 18);
    homeRow->addWidget(home);
    footer->addLayout(homeRow);
    page->addLayout(footer);

    connect(look, &QPushButton::clicked, this, &LookScreen::signal_lookScreen);
    connect(home, &QToolButton::clicked, this, &LookScreen::signal_home);
    connect(m_list, &QListWidget::itemClicked, this, &LookScreen::slot_onItemClicked);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &LookScreen::slot_onItemDoubleClicked);
}

QString LookScreen::screenName() const
{
    // simplified trims both ends and collapses inner runs of whitespace, so "  my   room " becomes
    // "my room", and text of only spaces becomes empty.
    return m_screenName->text().simplified();
}

QString LookScreen::nickName() const
{
    return m_nickName->text().simplified();
}

void LookScreen::setHistory(const QList<ScreenHistoryItem>& history)
{
    m_list->clear();
    // Walked back to front, so the list shows the last entry first: [A, B, C] is listed as C, B,
    // A.
    for (auto item = history.crbegin(); item != history.crend(); ++item) {
        auto* row = new QListWidgetItem(item->name(), m_list);
        row->setTextAlignment(Qt::AlignCenter);
        // The nickname is carried in UserRole for slot_onItemClicked to restore.
        row->setData(Qt::UserRole, item->nickName());
    }
}

void LookScreen::fillNickName()
{
    // Only an empty field takes the account's nickname, so a name typed or picked from history is
    // kept; a field holding only spaces counts as filled.
    if (m_nickName->text().isEmpty())
        m_nickName->setText(m_services.control()->accountInfo()->nickName());
}

void LookScreen::clearHistory()
{
    // Only the list is cleared; the fields keep their text.
    m_list->clear();
}

void LookScreen::slot_clearInput()
{
    m_screenName->clear();
    m_nickName->clear();
}

void LookScreen::slot_onItemClicked(QListWidgetItem* item)
{
    // Overwrites whatever was typed in both fields with the row's screen name and its stored
    // nickname.
    m_screenName->setText(item->text());
    m_nickName->setText(item->data(Qt::UserRole).toString());
}

// The single click that comes first has filled the fields.
void LookScreen::slot_onItemDoubleClicked(QListWidgetItem*)
{
    emit signal_lookScreen();
}
