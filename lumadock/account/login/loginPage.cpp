/*
 * Builds the login form in code and checks the phone number and password locally before emitting
 * signal_btnLogin. All slots share the one message line, so the latest event's text is the one
 * shown. A field's look is switched between error and normal by renaming the widget and
 * repolishing it, because the style sheets select fields by object name. The net test's TCP
 * reports set m_serverReachable, and the login handler reads it only after the input checks pass.
 * The constructor must run setupUi before anything else, since every later step uses the widgets
 * it creates.
 */
#include "loginPage.h"

#include "LoginStyles.h"

#include "avatar/UserHeadImage.h"

#include "config/ConfigManage.h"
#include "config/UserConfig.h"

#include "VokCheckInput.h"
#include "VokLineEditIcon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegExpValidator>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// kUsername and kPassword are the fields' normal object names, which setInputNormal gives back
// after kHighLightInput has replaced them.
const char* const kHighLightInput = "highLightInput";
const char* const kUsername = "lineEdit_username";
const char* const kPassword = "lineEdit_Password";

// The object name is what the style sheet matches; each caller sets its own size and flatness
// afterwards.
QPushButton* button(QWidget* page, const char* objectName, const QString& text)
{
    auto* button = new QPushButton(text, page);
    button->setObjectName(QLatin1String(objectName));
    return button;
}

// Every field gets the same 240 by 38 size as the login button, and its icon from a resource path.
VokLineEditIcon* edit(QWidget* page, const char* objectName, const char* icon)
{
    auto* edit = new VokLineEditIcon(page);
    edit->setObjectName(QLatin1String(objectName));
    edit->setFixedSize(240, 38);
    edit->setIcon(QPixmap(QLatin1String(icon)));
    return edit;
}

} // namespace

loginPage::loginPage(QWidget* parent, const DovServices& services)
    : LoginForm(parent)
    , m_services(services)
{
    // Must come first: the lines below use the label and fields it creates.
    setupUi();
    m_labelLoginmsg->clear();
    // Gives each field its own sheet from the start, in place of the one setIcon gave it inside
    // edit().
    setInputNormal(m_username);
    setInputNormal(m_password);
    setWindowTitle(tr("loginPage"));
    // The validator checks the whole text, so only a 1 followed by digits, eleven characters at
    // most, can be typed: "13812345678" is accepted, while a leading "2" or a twelfth digit is
    // refused at the keystroke.
    m_username->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("^[1][0-9]{10}")), m_username));
    // Accepts up to sixteen letters or digits and nothing else; the length check for a minimum is
    // left to the checks in the login handler.
    m_password->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[a-zA-Z0-9]{0,16}")), m_password));

    connect(m_username, &VokLineEditIcon::signal_focusOUt, this,
            &loginPage::slot_username_foucsOut);
    connect(m_password, &VokLineEditIcon::signal_focusOUt, this,
            &loginPage::slot_password_foucsOut);
    connect(m_username, &VokLineEditIcon::signal_focusIn, this, &loginPage::slot_username_foucsIn);
    connect(m_password, &VokLineEditIcon::signal_focusIn, this, &loginPage::slot_password_foucsIn);
    // Any edit in either field overwrites the message line with a blank, so an old error
    // disappears as soon as the user types.
    connect(m_username, &QLineEdit::textChanged, this,
            &loginPage::on_lineEdit_username_textChanged);
    connect(m_password, &QLineEdit::textChanged, this,
            &loginPage::on_lineEdit_Password_textChanged);
    connect(m_btnLogin, &QPushButton::clicked, this, &loginPage::on_btn_login_do_clicked);
    connect(m_btnGohome, &QPushButton::clicked, this, &loginPage::on_btn_gohome_do_clicked);
    connect(m_btnForget, &QPushButton::clicked, this, &loginPage::on_btn_forget_do_clicked);
    connect(m_btnReg, &QPushButton::clicked, this, &loginPage::on_btn_reg_do_clicked);
    // Without a net test service no report ever arrives, so m_serverReachable stays true and login
    // is never blocked for the server.
    if (DovNetTest* netTest = m_services.netTest())
        connect(netTest, &DovNetTest::signal_NetError, this, &loginPage::slot_test);
}

// Focus leaves the fields while the window goes away; the page no longer listens then.
loginPage::~loginPage()
{
    m_username->disconnect(this);
    m_password->disconnect(this);
}

void loginPage::setupUi()
{
    setObjectName(QStringLiteral("loginPage"));

    m_labelIcon = new QLabel(this);
    m_labelIcon->setObjectName(QStringLiteral("label_icon"));
    m_labelIcon->setFixedSize(110, 110);
    auto* separator = new QLabel(this);
    separator->setObjectName(QStringLiteral("label_line_large"));
    separator->setFixedSize(1, 206);

    m_labelLoginmsg = new QLabel(this);
    m_labelLoginmsg->setObjectName(QStringLiteral("label_loginmsg"));
    m_labelLoginmsg->setFixedWidth(240);
    m_username = edit(this, kUsername, ":/image/image/login_phone_icon.png");
    m_username->setToolTip(tr("请输入手机号吗"));
    m_username->setPlaceholderText(tr("请输入手机号码"));
    m_password = edit(this, kPassword, ":/image/image/login_password_icon.png");
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setToolTip(tr("请输入密码"));
    m_password->setPlaceholderText(tr("请输入密码"));
    auto* passwordTip = new QLabel(tr("长度6-16位可以包含数字、字母（区分大小写）"), this);
    passwordTip->setObjectName(QStringLiteral("label_passwordTip"));
    m_btnLogin = button(this, "btn_login_do", tr("login"));
    m_btnLogin->setFixedSize(240, 38);

    m_btnGohome = button(this, "btn_gohome_do", QString());
    m_btnGohome->setFixedSize(18, 18);
    // The links keep their widths where their words fit and grow to longer words.
    m_btnForget = button(this, "btn_forget_do", tr("ForgetPass"));
    m_btnForget->setMinimumWidth(66);
    m_btnForget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_btnForget->setFlat(true);
    auto* line = new QLabel(QStringLiteral("|"), this);
    line->setObjectName(QStringLiteral("label_line"));
    m_btnReg = button(this, "btn_reg_do", tr("Register"));
    m_btnReg->setMinimumWidth(40);
    m_btnReg->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_btnReg->setFlat(true);

    // The message line, both fields, the tip and the button are stacked in one 240-wide column.
    auto* column = new QVBoxLayout();
    column->setSpacing(10);
    column->addWidget(m_labelLoginmsg);
    column->addWidget(m_username);
    column->addWidget(m_password);
    column->addWidget(passwordTip);
    column->addWidget(m_btnLogin);

    // The stretches on both sides keep the icon, the separator and the column centred horizontally
    // as the page widens.
    auto* form = new QHBoxLayout();
    form->addStretch(1);
    form->addWidget(m_labelIcon, 0, Qt::AlignVCenter);
    form->addSpacing(60);
    form->addWidget(separator, 0, Qt::AlignVCenter);
    form->addSpacing(60);
    form->addLayout(column);
    form->addStretch(1);

    auto* links = new QHBoxLayout();
    links->setSpacing(0);
    links->addWidget(m_btnGohome);
    links->addStretch(1);
    links->addWidget(m_btnForget);
    links->addWidget(line);
    links->addWidget(m_btnReg);

    // The stretches above and below centre the form vertically, while the links row stays pinned
    // to the bottom margin.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(10, 0, 10, 6);
    page->addStretch(1);
    page->addLayout(form);
    page->addStretch(1);
    page->addLayout(links);
}

void loginPage::setInputError(VokLineEditIcon* edit)
{
    edit->setObjectName(QLatin1String(kHighLightInput));
    // Changing the object name alone does not restyle the widget; unpolish and polish make the
    // style match the sheet's selectors again.
    edit->style()->unpolish(edit);
    edit->style()->polish(edit);
    edit->update();
}

void loginPage::setInputNormal(VokLineEditIcon* edit)
{
    // The name is chosen by identity: any edit other than m_username is given the password field's
    // name.
    const QString name = QLatin1String(edit == m_username ? kUsername : kPassword);
    edit->setObjectName(name);
    // A field with an icon has the sheet VokLineEditIcon::setIcon gives it, which wins over
    // the application's: only a sheet of the field's own can replace it.
    edit->setStyleSheet(LoginStyles::inputField(QStringLiteral("QLineEdit#") + name));
    edit->style()->unpolish(edit);
    edit->style()->polish(edit);
    edit->update();
}

void loginPage::setPhoneNumber(const QString& phone)
{
    m_username->setText(phone);
}

void loginPage::loadSavedPhoneNumber()
{
    m_username->setText(m_services.config()->userConfig()->account());
}

QString loginPage::phoneNumber() const
{
    return m_username->text().trimmed();
}

void loginPage::setMessage(const QString& text)
{
    m_labelLoginmsg->setText(text);
}

void loginPage::clearMessage()
{
    m_labelLoginmsg->clear();
}

// The password first: emptying it puts a blank into the message line.
void loginPage::clearAfterLogin()
{
    m_password->clear();
    m_labelLoginmsg->clear();
}

void loginPage::setAvatar(const QString& name)
{
    // Names ending in "jpg" are loaded as resource pictures from the avatar folder, and any other
    // name goes to userHeadImage; both are called with the same second argument.
    if (name.endsWith(QLatin1String("jpg")))
        m_labelIcon->setPixmap(
            userHeadPixmap(QStringLiteral(":/image/image/userImage/%1").arg(name), 2));
    else
        m_labelIcon->setPixmap(userHeadImage(name, 2));
}

void loginPage::on_btn_login_do_clicked()
{
    // The text is taken untrimmed here, unlike phoneNumber() and the focus-out check, so
    // surrounding blanks reach dovCheckPhone.
    const QString phone = m_username->text();
    const QString password = m_password->text();
    // Each empty field is marked on its own: with only the password empty, just the password field
    // turns orange, but the message is the same either way.
    if (phone.isEmpty() || password.isEmpty()) {
        m_labelLoginmsg->setText(tr("Username or passWord is wrong!"));
        if (phone.isEmpty())
            setInputError(m_username);
        if (password.isEmpty())
            setInputError(m_password);
        return;
    }
    const bool phoneValid = VokCheckInput::dovCheckPhone(phone);
    const bool passwordValid = VokCheckInput::dovCheckPassword(password);
    // A field that is filled but malformed only gets the message; neither field is marked.
    if (!phoneValid || !passwordValid) {
        m_labelLoginmsg->setText(tr("Username or passWord is wrong!"));
        return;
    }
    // Messages and highlights are reset before the reachability check, so a blocked login shows
    // only the server message.
    m_labelLoginmsg->clear();
    setInputNormal(m_password);
    setInputNormal(m_username);
    // False only after a TCP report of failure, and true again after the next successful one.
    if (!m_serverReachable) {
        m_labelLoginmsg->setText(tr("服务器连接失败,请稍后重试"));
        return;
    }
    emit signal_btnLogin(phone, password);
}

void loginPage::on_btn_gohome_do_clicked()
{
    emit signal_btnGohome();
}

void loginPage::on_btn_forget_do_clicked()
{
    emit signal_btnForget();
}

void loginPage::on_btn_reg_do_clicked()
{
    emit signal_btnReg();
}

void loginPage::on_lineEdit_username_textChanged()
{
    // Sets a single blank rather than clearing; clearAfterLogin relies on this order when it
    // empties the password before clearing the line.
    m_labelLoginmsg->setText(QStringLiteral(" "));
}

void loginPage::on_lineEdit_Password_textChanged()
{
    m_labelLoginmsg->setText(QStringLiteral(" "));
}

void loginPage::slot_username_foucsOut()
{
    // Three outcomes: an empty field is marked and explained, a valid number restores the normal
    // look and clears the line, and a malformed one leaves both as they were until the login
    // button is pressed.
    const QString phone = m_username->text().trimmed();
    if (phone.isEmpty()) {
        m_labelLoginmsg->setText(tr("phone number is empty! input phone number"));
        setInputError(m_username);
    } else if (VokCheckInput::dovCheckPhone(phone)) {
        setInputNormal(m_username);
        m_labelLoginmsg->clear();
    }
}

void loginPage::slot_password_foucsOut()
{
    // The password is checked untrimmed, unlike the phone number.
    const QString password = m_password->text();
    if (password.isEmpty()) {
        m_labelLoginmsg->setText(tr("input password"));
        setInputError(m_password);
    } else if (VokCheckInput::dovCheckPassword(password)) {
        m_labelLoginmsg->clear();
        setInputNormal(m_password);
    }
}

void loginPage::slot_username_foucsIn()
{
    // Gaining focus always removes the error look, even though the message line keeps its text.
    setInputNormal(m_username);
}

void loginPage::slot_password_foucsIn()
{
    setInputNormal(m_password);
}

// A failing name look-up or ping says so without stopping the login, which may well
// succeed; the service's host out of reach stops it until the host is back.
void loginPage::slot_test(bool failed, DovNetTest::eNETERROR kind)
{
    // Only TCP and name-lookup reports are handled; reports of any other kind leave the page as it
    // is.
    if (kind == DovNetTest::eNetError_Tcp) {
        m_serverReachable = !failed;
        m_labelLoginmsg->setText(failed ? tr("服务器连接失败,请稍后重试") : tr("服务器已经恢复"));
    } else if (kind == DovNetTest::eNetError_Name) {
        m_labelLoginmsg->setText(failed ? tr("网络异常,请检查网络") : tr("网络已经恢复"));
    }
}

void loginPage::keyPressEvent(QKeyEvent* event)
{
    // Return on the main keyboard and Enter on the keypad both run the same checks as the button,
    // and the key is not passed on.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        on_btn_login_do_clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}
