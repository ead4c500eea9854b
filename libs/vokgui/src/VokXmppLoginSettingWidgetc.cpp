/*
 * A frameless popup for one server address, kept under the key xmpp/serverip in an INI file below
 * the application's writable config directory. The constructor fills the edit from that file and
 * falls back to 127.0.0.1. The confirm button writes, syncs and hides; the top bar's close only
 * hides, leaving any edit unsaved. serverIp reads the edit itself, so callers see text that may
 * not have been confirmed.
 */
#include "VokXmppLoginSettingWidgetc.h"

#include "VokLineEditIcon.h"
#include "VokLogManage.h"
#include "VokPopTopBarWidget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {
const QString kServerIpKey = QStringLiteral("xmpp/serverip");
const QString kDefaultServerIp = QStringLiteral("127.0.0.1");
}

QString VokXmppLoginSettingWidgetc::settingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
           + QStringLiteral("/conf/xmppsetting.ini");
}

VokXmppLoginSettingWidgetc::VokXmppLoginSettingWidgetc(QWidget* parent)
    : QWidget(parent)
    , m_settings(settingsFilePath(), QSettings::IniFormat)
{
    setObjectName(QStringLiteral("VokXmppLoginSettingWidgetc"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedSize(500, 210);

    auto* topBar = new VokPopTopBarWidget(this);
    topBar->setTitleText(tr("服务器地址"));
    m_lineEditServerIP = new VokLineEditIcon(this);
    m_lineEditServerIP->setObjectName(QStringLiteral("m_lineEditServerIP"));
    m_lineEditServerIP->setFixedSize(300, 52);
    m_lineEditServerIP->setIcon(QPixmap());
    m_lineEditServerIP->setPlaceholderText(tr("请输入服务器地址"));
    m_lineEditServerIP->setLineIconStyle(QStringLiteral(
        "QLineEdit{border: 1px solid rgb(219, 225, 237); border-radius: 15px;background: white;"
        "selection-background-color: green;font-size: 14px ; }QLineEdit:hover { border: 1px solid "
        "blue; }"));
    m_confirmBtn = new QPushButton(tr("确定"), this);
    m_confirmBtn->setObjectName(QStringLiteral("m_confirmBtn"));
    m_confirmBtn->setFixedSize(70, 52);
    m_confirmBtn->setCursor(Qt::PointingHandCursor);
    m_confirmBtn->setStyleSheet(QStringLiteral(
        "QPushButton#m_confirmBtn{border: 2px solid rgb(150,162,188); border-radius: 15px;  "
        "background: rgb(150,162,188);font-size: 20px ;color:rgb(255,255,255);}"));

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addStretch();
    row->addWidget(m_lineEditServerIP);
    row->addSpacing(20);
    row->addWidget(m_confirmBtn);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(topBar);
    layout->addLayout(row);

    connect(topBar, &VokPopTopBarWidget::signal_close, this, &QWidget::hide);
    connect(m_confirmBtn, &QPushButton::clicked, this,
            &VokXmppLoginSettingWidgetc::slt_writeServerIP);
    m_lineEditServerIP->setText(m_settings.value(kServerIpKey, kDefaultServerIp).toString());
}

QString VokXmppLoginSettingWidgetc::serverIp() const
{
    return m_lineEditServerIP->text();
}

void VokXmppLoginSettingWidgetc::setBackgroundPixmap(const QPixmap& pixmap)
{
    Q_UNUSED(pixmap);
}

void VokXmppLoginSettingWidgetc::slt_writeServerIP()
{
    m_settings.setValue(kServerIpKey, m_lineEditServerIP->text());
    // sync writes now, so status() reports a failed write here rather than later.
    m_settings.sync();
    if (m_settings.status() != QSettings::NoError)
        Vok::VokLogManage::instance()->warn(
            QStringLiteral("VokXmppLoginSettingWidgetc cannot write %1")
                .arg(m_settings.fileName()));
    // The popup hides even when the write failed; the warning is the only trace.
    hide();
}
