/*
 * A login form with a top bar, an icon, and a body that shows either the user, password, login and
 * register controls or a waiting label. Clicking login copies the server address from the child
 * settings popup and the two fields into m_data, logs it and emits signal_login with it. The
 * register button is forwarded as signal_register, and the top bar's setting button opens the
 * popup. setLoadBtnIsEnabled swaps the form for the waiting label, and the background pixmap is
 * painted stretched under all children.
 */
#include "VokXmppLoginWidget.h"

#include "VokLineEditIcon.h"
#include "VokLogManage.h"
#include "VokXmppLoginSettingWidgetc.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

VokXmppLoginWidget::VokXmppLoginWidget(QWidget* parent)
    : QWidget(parent)
    , m_background(QStringLiteral(":/image/topBar/background.png"))
{
    // setupUi has to run first, because the lines below use m_topBar and the buttons it creates.
    setupUi();
    m_topBar->setButtonFlags(VokTopBarWidget::SettingButton | VokTopBarWidget::MinimizeButton
                             | VokTopBarWidget::CloseButton);
    m_topBar->setQuitBtnHide(false);
    m_topBar->addBuddyWidget(this, true);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    // The popup is read at each login click, so whatever its edit holds at that moment is the
    // address used.
    m_settingWidget = new VokXmppLoginSettingWidgetc(this);
    m_settingWidget->hide();
    connect(m_pshBtnReg, &QPushButton::clicked, this, &VokXmppLoginWidget::signal_register);
    connect(m_pshBtnLogin, &QPushButton::clicked, this,
            &VokXmppLoginWidget::on_pshBtnLogin_clicked);
    connect(m_topBar, &VokTopBarWidget::signal_setting, this,
            &VokXmppLoginWidget::on_setting_clicked);
}

void VokXmppLoginWidget::setupUi()
{
    setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_topBar = new VokTopBarWidget(this);
    m_topBar->setObjectName(QStringLiteral("topBarWidget"));
    layout->addWidget(m_topBar);

    m_labelIcon = new QLabel(this);
    m_labelIcon->setObjectName(QStringLiteral("labelIcon"));
    m_labelIcon->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_labelIcon);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("widget"));
    auto* bodyLayout = new QVBoxLayout(body);
    layout->addWidget(body);

    m_loginWidget = new QWidget(body);
    m_loginWidget->setObjectName(QStringLiteral("loginWidget"));
    auto* form = new QVBoxLayout(m_loginWidget);
    m_lineEditUser = new VokLineEditIcon(m_loginWidget);
    m_lineEditUser->setObjectName(QStringLiteral("lineEditUser"));
    m_lineEditUser->setIcon(QPixmap(QStringLiteral(":/image/login/account_logo.png")));
    m_lineEditUser->setPlaceholderText(tr("管理员"));
    m_lineEditPassword = new VokLineEditIcon(m_loginWidget);
    m_lineEditPassword->setObjectName(QStringLiteral("lineEditPassword"));
    m_lineEditPassword->setIcon(QPixmap(QStringLiteral(":/image/login/passwd_logo.png")));
    m_lineEditPassword->setPlaceholderText(tr("密码"));
    m_lineEditPassword->setEchoMode(QLineEdit::Password);
    m_pshBtnLogin = new QPushButton(tr("登录"), m_loginWidget);
    m_pshBtnLogin->setObjectName(QStringLiteral("pshBtnLogin"));
    m_pshBtnReg = new QPushButton(tr("注册"), m_loginWidget);
    m_pshBtnReg->setObjectName(QStringLiteral("pshBtnReg"));
    form->addWidget(m_lineEditUser);
    form->addWidget(m_lineEditPassword);
    form->addWidget(m_pshBtnLogin);
    form->addWidget(m_pshBtnReg);
    bodyLayout->addWidget(m_loginWidget);

    m_loadingWidget = new QWidget(body);
    m_loadingWidget->setObjectName(QStringLiteral("loadingWidget"));
    auto* loading = new QVBoxLayout(m_loadingWidget);
    loading->addWidget(new QLabel(tr("正在登录，请稍等..."), m_loadingWidget));
    bodyLayout->addWidget(m_loadingWidget);
    // Starts with the form shown and the waiting label hidden.
    m_loadingWidget->hide();
}

VokXmppLoginWidget::Data VokXmppLoginWidget::data() const
{
    // A copy of the values from the last login click; it is a default-constructed Data before any
    // click.
    return m_data;
}

void VokXmppLoginWidget::setIcon(const QPixmap& pixmap)
{
    m_labelIcon->setPixmap(pixmap);
    m_labelIcon->adjustSize();
}

void VokXmppLoginWidget::setBackgroundPixmap(const QPixmap& pixmap)
{
    m_background = pixmap;
    update();
}

void VokXmppLoginWidget::setTopBarButtonFlags(VokTopBarWidget::eButtonFlags flags)
{
    m_topBar->setButtonFlags(flags);
}

void VokXmppLoginWidget::setLoadBtnIsEnabled(bool enabled)
{
    // true shows the form and hides the waiting label, false does the reverse; exactly one of the
    // two is visible afterwards.
    m_loginWidget->setVisible(enabled);
    m_loadingWidget->setVisible(!enabled);
}

void VokXmppLoginWidget::slot_checkUserRole()
{
    // Sends the field's current text, not the user stored in m_data.
    emit signal_checkUserRole(m_lineEditUser->text());
}

// The password is handed on but never written to the log: the line names the key
// with a hidden value, whatever characters the password holds.
void VokXmppLoginWidget::on_pshBtnLogin_clicked()
{
    m_data.setServerIP(m_settingWidget->serverIp());
    m_data.setUserID(m_lineEditUser->text());
    m_data.setPassword(m_lineEditPassword->text());
    const QString separator = QStringLiteral("-----");
    Vok::VokLogManage::instance()->info(
        QStringLiteral("VokXmppLoginWidget::on_pshBtnLogin_clicked()") + m_data.serverIP()
        + separator + m_data.userID() + separator + QStringLiteral("password=***"));
    emit signal_login(m_data);
}

void VokXmppLoginWidget::on_setting_clicked()
{
    m_settingWidget->show();
    m_settingWidget->raise();
}

void VokXmppLoginWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_background.isNull())
        return;
    QPainter painter(this);
    // Drawn before the children paint, so it fills rect() beneath them, scaled to the widget's
    // size.
    painter.drawPixmap(rect(), m_background);
}
