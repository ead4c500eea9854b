#include "DovHelp.h"

#include "titlebar/DovTopBarWidget.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const int kWidth = 640;
const int kHeight = 440;

// A label of the help's text; its font comes from the application style sheet.
QLabel* addLabel(QWidget* form, QVBoxLayout* layout, const char* objectName, const QString& text)
{
    auto* label = new QLabel(text, form);
    label->setObjectName(QLatin1String(objectName));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

// Paragraphs in the help's grey.
QString paragraphs(const QStringList& lines, const QString& paragraphStyle)
{
    QString html = QStringLiteral("<html><head/><body>");
    for (const QString& line : lines)
        html += QStringLiteral("<p style=\"%1\"><span style=\"color:#828687;\">%2</span></p>")
                    .arg(paragraphStyle, line);
    return html + QStringLiteral("</body></html>");
}

} // namespace

DovHelp::DovHelp(QWidget* parent)
    : VokShadowBorderWidget(parent)
{
    // The window kind is set, and the form made in the frame that lays it out, before the
    // parts exist: either done later makes every part take its style again.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    auto* form = new QFrame(centerFrame());
    setupUi(form);
    auto* layout = new QVBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    setCenterLayout(layout);
    setCenterFrameFixSize(kWidth, kHeight);
    m_topBar->addBuddyWidget(this, true);
    m_topBar->setTitle(tr("使用帮助"));
    setWindowTitle(tr("使用帮助"));
}

void DovHelp::setupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("DovHelp"));
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 20);
    // The wide bar, fixed to the window's width so that its close button stays in it.
    m_topBar = new DovTopBarWidget(form, 0, 0);
    m_topBar->setObjectName(QStringLiteral("topBar"));
    m_topBar->setFixedSize(kWidth, 48);
    layout->addWidget(m_topBar);

    auto* body = new QVBoxLayout();
    body->setContentsMargins(40, 10, 40, 0);
    addLabel(form, body, "label_mute",
             paragraphs({tr("1.全部静音的说明")}, QStringLiteral("font-size:10pt;")));
    addLabel(form, body, "label_mute_content",
             paragraphs({tr("•全部静音功能仅对主持人可见"),
                         tr("•点击后，静音<span style=\" font-weight:600; "
                            "color:#00aaff;\">除主持人外</span>的所有人")},
                        QString()));
    body->addSpacing(20);
    addLabel(form, body, "label_cyber",
             paragraphs({tr("2.碳积分的说明")}, QStringLiteral("font-size:10pt;")));
    addLabel(
        form, body, "label_cyber_content",
        paragraphs({tr("•私家车碳排量 = 0.51～2.34kg/公里"), tr("•火车人均碳排量 = 0.062kg/公里"),
                    tr("•飞机人均碳排量 = 0.18kg/公里"), tr("•1棵树1年可吸收碳量 = 5～10kg"),
                    tr("•1个碳积分 = 实际生活中6kg碳排量 ≈ 1棵树1年可吸收碳量"),
                    tr("•徽章中的1棵树 = 3000kg碳 = 实际生活中300～600棵树一年可吸收的碳排量"),
                    tr("•碳积分越多，您为地球减排做出的贡献越多，为了我们美好的家园继续努力"
                       "吧～")},
                   QString()));
    body->addStretch();
    layout->addLayout(body);
}
