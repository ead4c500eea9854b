/*
 * Builds and runs the registration form: setupUi lays out the widgets, the constructor adds
 * validators, the resend countdown and the handlers for the account service's answers, and the
 * slots check the input as the user moves through it. A code request starts the countdown and
 * stores the code that comes back. The finish button sends the registration only when the typed
 * code equals the stored one and the other fields pass their checks. Success clears the form and
 * reports the phone number; failure keeps the input and reports the text.
 */
#include "RegisterWidget.h"

#include "PasteRefusingFilter.h"
#include "VerifyCodeCountdown.h"

#include "avatar/UserHeadImage.h"
#include "look/WidgetLook.h"
#include "prompt/DovErrorText.h"

#include "config/ConfigManage.h"
#include "controller/DovControl.h"
#include "controller/UserRegInfo.h"

#include "VokCheckInput.h"
#include "VokLineEditIcon.h"
#include "VokLog.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegExpValidator>
#include <QTime>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The error sheet replaces the normal one whole, so a field in error keeps only its orange border
// rule.
const char* const kFieldNormal =
    "QLineEdit{border:1px solid #cfd3d7;border-radius:3px;background:white;color:gray;"
    "selection-background-color:#b4bbc2;font-size:14px;}"
    "QLineEdit:hover{border:1px solid gray;}";
const char* const kFieldError = "QLineEdit{border:1px solid #ef812e; }";

// Marks a required row; the e-mail row gets none, matching the finish check that lets it stay
// empty.
QLabel* star(QWidget* page, const char* objectName)
{
    auto* label = new QLabel(QStringLiteral("*"), page);
    label->setObjectName(QLatin1String(objectName));
    label->setFixedSize(20, 20);
    return label;
}

QLabel* hint(QWidget* page, const char* objectName, const QString& text)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(QLatin1String(objectName));
    return label;
}

} // namespace

RegisterWidget::RegisterWidget(QWidget* parent, const DovServices& services)
    : QWidget(parent)
    , m_services(services)
    , m_requests(services.control())
{
    // setupUi must run first: the countdown drives the code button and the validators need the
    // fields it creates.
    setupUi();
    m_countdown = new VerifyCodeCountdown(m_btnGetVerifyCode, this);

    setWindowTitle(tr("RegisterWidget"));
    m_labelMsg->setWordWrap(true);
    // Each field gets a regular-expression validator owned by the field and starts with the normal
    // sheet; the phone pattern is a 1 followed by ten digits, the code pattern four digits.
    const struct
    {
        VokLineEditIcon* field;
        const char* pattern;
    } validators[] = {
        {m_phoneNumber, "^[1][0-9]{10}"},
        {m_verifyCode, "[0-9]{4}"},
        {m_nickName, "^[a-zA-Z0-9_\u4e00-\u9fa5][_a-zA-Z0-9_\u4e00-\u9fa5]{16}"},
        {m_password, "[a-zA-Z0-9]{16}"},
        {m_email, "^[a-zA-Z0-9][a-zA-Z0-9_.]*@[a-zA-Z0-9_.]*$"},
    };
    for (const auto& entry : validators) {
        entry.field->setValidator(
            new QRegExpValidator(QRegExp(QString::fromUtf8(entry.pattern)), entry.field));
        setFieldError(entry.field, false);
    }
    m_checkBox->setChecked(true);
    // The finish button starts disabled until the phone, agreement box and code slots enable it.
    setFinishedBtnDisableState();
    // The filter is parented to the code field, so the code has to be typed.
    new PasteRefusingFilter(m_verifyCode);

    connect(m_countdown, &VerifyCodeCountdown::signal_finished, this,
            &RegisterWidget::countdownFinished);
    // One handler takes both of the last two outcomes; codeNotSent tells them apart by the
    // outcome's result.
    const auto notSent = [this](const DovRequestOutcome& outcome) { codeNotSent(outcome); };
    // A successful answer carries the code, which codeReceived keeps for the comparison on finish.
    m_requests.on(RestfulConfig::eFunc_Dov_SendCode,
                  {[this](const DovRequestOutcome& outcome) { codeReceived(outcome.value()); },
                   [this](const DovRequestOutcome& outcome) {
                       codeRefused(outcome.respCode(), outcome.codeDesc());
                   },
                   notSent, notSent});
    // Both failure kinds that carry no answer become a text from DovErrorText and go the same way
    // as a refusal, so the window hears signal_UserRegFailed for them too.
    const auto registrationLost = [this](const DovRequestOutcome& outcome) {
        registrationFailed(DovErrorText::ofFailedRequest(outcome));
    };
    m_requests.on(RestfulConfig::eFunc_Dov_Register,
                  {[this](const DovRequestOutcome&) { slot_RegistUserSuccess(); },
                   [this](const DovRequestOutcome& outcome) {
                       slot_RegistUserFailed(outcome.respCode(), outcome.codeDesc());
                   },
                   registrationLost, registrationLost});
    // The phone field checks on leaving and clears its error look on entering; the password field
    // checks only on leaving.
    connect(m_phoneNumber, &VokLineEditIcon::signal_focusOUt, this,
            &RegisterWidget::slot_phoneNumber_focusOut);
    connect(m_phoneNumber, &VokLineEditIcon::signal_focusIn, this,
            &RegisterWidget::slot_phoneNumber_focusIn);
    connect(m_password, &VokLineEditIcon::signal_focusOUt, this,
            &RegisterWidget::slot_Password_foucsOut);
    connect(m_checkBox, &QCheckBox::toggled, this, &RegisterWidget::on_checkBox_toggled);
    connect(m_btnAgreeMeant, &QPushButton::clicked, this,
            &RegisterWidget::on_btnAgreeMeant_clicked);
    connect(m_privacyButton, &QPushButton::clicked, this, &RegisterWidget::on_pushButton_clicked);
    connect(m_btnGotoLogin, &QPushButton::clicked, this, &RegisterWidget::on_btnGotoLogin_clicked);
    connect(m_btnGetVerifyCode, &QPushButton::clicked, this,
            &RegisterWidget::on_btnGetVerifyCode_clicked);
    connect(m_btnRegFinished, &QPushButton::clicked, this,
            &RegisterWidget::on_btnRegFinished_clicked);
}

// Focus leaves the fields while the window goes away; the page no longer listens then.
RegisterWidget::~RegisterWidget()
{
    m_phoneNumber->disconnect(this);
    m_password->disconnect(this);
}

// Every field is 240 by 38 with its placeholder and icon; the phone and code fields are resized
// afterwards.
VokLineEditIcon* RegisterWidget::addField(const char* objectName, const QString& placeholder,
                                          const char* icon)
{
    auto* field = new VokLineEditIcon(this);
    field->setObjectName(QLatin1String(objectName));
    field->setFixedSize(240, 38);
    field->setPlaceholderText(placeholder);
    field->setIcon(QPixmap(QLatin1String(icon)));
    return field;
}

void RegisterWidget::setupUi()
{
    setObjectName(QStringLiteral("RegisterWidget"));
    resize(715, 485);
    QFont pageFont = font();
    pageFont.setFamily(QStringLiteral("微软雅黑"));
    setFont(pageFont);

    m_btnGotoLogin = new QPushButton(tr("< 返回"), this);
    m_btnGotoLogin->setObjectName(QStringLiteral("btnGotoLogin"));
    m_btnGotoLogin->setFlat(true);
    m_labelIcon = new QLabel(this);
    m_labelIcon->setObjectName(QStringLiteral("label_icon"));
    m_labelIcon->setMinimumSize(110, 110);
    auto* line = new QLabel(this);
    line->setObjectName(QStringLiteral("label_line"));
    line->setFixedSize(1, 334);

    m_labelMsg = new QLabel(this);
    m_labelMsg->setObjectName(QStringLiteral("label_msg"));
    m_labelMsg->setFixedSize(240, 45);
    m_labelMsg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_phoneNumber = addField("phoneNumber", tr("请输入手机号"),
                             ":/image/image/login_phone_icon.png");
    m_phoneNumber->setFixedSize(240, 42);
    m_verifyCode = addField("verifyCode", tr("请输入验证码"), ":/image/image/foget_code_icon.png");
    // 140 wide so that, with the 100-wide button beside it and no spacing, the code row fills the
    // 240 of the other fields.
    m_verifyCode->setFixedWidth(140);
    m_btnGetVerifyCode = new QPushButton(tr("获取验证码"), this);
    m_btnGetVerifyCode->setObjectName(QStringLiteral("btnGetVerifyCode"));
    m_btnGetVerifyCode->setFlat(true);
    m_btnGetVerifyCode->setFixedSize(100, 34);
    m_nickName = addField("nickName", tr("请输入昵称"), ":/image/image/reg_name_icon.png");
    m_password = addField("password", tr("请输入密码"), ":/image/image/login_password_icon.png");
    m_password->setEchoMode(QLineEdit::Password);
    m_email = addField("email", tr("请输入邮箱"), ":/image/image/reg_email_icon.png");
    m_checkBox = new QCheckBox(tr("我已阅读并同意"), this);
    m_checkBox->setObjectName(QStringLiteral("checkBox"));
    m_btnAgreeMeant = new QPushButton(tr("《使用条款》"), this);
    m_btnAgreeMeant->setObjectName(QStringLiteral("btnAgreeMeant"));
    m_btnAgreeMeant->setFlat(true);
    auto* andLabel = new QLabel(tr("和"), this);
    andLabel->setObjectName(QStringLiteral("label"));
    m_privacyButton = new QPushButton(tr("《隐私权相关政策》"), this);
    m_privacyButton->setObjectName(QStringLiteral("pushButton"));
    m_privacyButton->setFlat(true);
    m_btnRegFinished = new QPushButton(tr("完 成"), this);
    m_btnRegFinished->setObjectName(QStringLiteral("btnRegFinished"));
    m_btnRegFinished->setFixedSize(240, 38);

    // Fields go in column 0 and stars in column 1; rows 4 and 6 carry the hints under the nickname
    // and password, and the agreement row spans both columns.
    auto* form = new QGridLayout();
    form->setVerticalSpacing(6);
    form->addWidget(m_labelMsg, 0, 0);
    form->addWidget(m_phoneNumber, 1, 0);
    form->addWidget(star(this, "label_star"), 1, 1);
    auto* codeRow = new QHBoxLayout();
    codeRow->setSpacing(0);
    codeRow->addWidget(m_verifyCode);
    codeRow->addWidget(m_btnGetVerifyCode);
    codeRow->addStretch(1);
    form->addLayout(codeRow, 2, 0);
    form->addWidget(star(this, "label_star_2"), 2, 1);
    form->addWidget(m_nickName, 3, 0);
    form->addWidget(star(this, "label_star_3"), 3, 1);
    form->addWidget(hint(this, "labelNickNameHint", tr("长度2-6位 可包含数字 字母 汉字 下划线")), 4,
                    0);
    form->addWidget(m_password, 5, 0);
    form->addWidget(star(this, "label_star_4"), 5, 1);
    form->addWidget(hint(this, "labelPasswordHint", tr("长度6-16可包含数字 字母(区分大小写)")), 6,
                    0);
    form->addWidget(m_email, 7, 0);
    auto* agreement = new QHBoxLayout();
    agreement->setSpacing(0);
    agreement->addWidget(m_checkBox);
    agreement->addWidget(m_btnAgreeMeant);
    agreement->addWidget(andLabel);
    agreement->addWidget(m_privacyButton);
    agreement->addStretch(1);
    form->addLayout(agreement, 8, 0, 1, 2);
    form->addWidget(m_btnRegFinished, 9, 0);

    auto* left = new QVBoxLayout();
    left->addWidget(m_btnGotoLogin, 0, Qt::AlignLeft);
    left->addStretch(1);
    left->addWidget(m_labelIcon, 0, Qt::AlignCenter);
    left->addStretch(2);

    // Left to right: the back button over the centred avatar, a 1-pixel divider, 20 pixels of
    // space, then the form; the trailing stretch shares the spare width with the left column.
    auto* page = new QHBoxLayout(this);
    page->addLayout(left, 1);
    page->addWidget(line, 0, Qt::AlignVCenter);
    page->addSpacing(20);
    page->addLayout(form);
    page->addStretch(1);
}

void RegisterWidget::setPhoneNumber(const QString& phone)
{
    m_phoneNumber->setText(phone);
}

void RegisterWidget::setMessage(const QString& text)
{
    m_labelMsg->setText(text);
}

QString RegisterWidget::avatarName() const
{
    return m_avatarName;
}

void RegisterWidget::setFieldError(VokLineEditIcon* field, bool error)
{
    // A field with an icon has the sheet VokLineEditIcon::setIcon gives it, which wins over
    // the application's: only a sheet of the field's own can replace it.
    field->setStyleSheet(QString::fromLatin1(error ? kFieldError : kFieldNormal));
}

// Trims first, so spaces around the number do not fail the check.
bool RegisterWidget::phoneIsValid() const
{
    return VokCheckInput::dovCheckPhone(m_phoneNumber->text().trimmed());
}

void RegisterWidget::setFinishedBtnNormalState()
{
    // The look and the enabled state change together, so the button never looks active while
    // disabled.
    WidgetLook::set(m_btnRegFinished, "active");
    m_btnRegFinished->setEnabled(true);
}

void RegisterWidget::setFinishedBtnDisableState()
{
    WidgetLook::set(m_btnRegFinished, "inactive");
    m_btnRegFinished->setEnabled(false);
}

void RegisterWidget::updateUI()
{
    // Seconds 0 to 59 map to 1 to 24: second 47 gives 47 % 24 + 1 = 24, "icon_24"; second 0 gives
    // 1, padded by the width 2 and '0' fill to "icon_01".
    const int number = QTime::currentTime().second() % 24 + 1;
    m_avatarName = QStringLiteral("icon_%1").arg(number, 2, 10, QLatin1Char('0'));
    // The name is kept, because the registration sends it as the account's picture.
    m_labelIcon->setPixmap(userHeadImage(m_avatarName, 2));
}

void RegisterWidget::setPhoneFoucs()
{
    m_phoneNumber->setFocus(Qt::OtherFocusReason);
}

void RegisterWidget::on_btnGetVerifyCode_clicked()
{
    const QString phone = m_phoneNumber->text().trimmed();
    // An empty and a malformed number get different messages; both mark the field and disable
    // finishing, and no request is sent.
    if (phone.isEmpty()) {
        m_labelMsg->setText(tr("phone number is empty"));
        setFieldError(m_phoneNumber, true);
        setFinishedBtnDisableState();
        return;
    }
    if (!VokCheckInput::dovCheckPhone(phone)) {
        m_labelMsg->setText(tr("phone number format wrong"));
        setFieldError(m_phoneNumber, true);
        setFinishedBtnDisableState();
        return;
    }
    // The countdown starts before the request goes out, so the button is disabled at once; sent
    // hands the request to m_requests, whose handlers set in the constructor take its answer.
    m_countdown->start();
    m_requests.sent(m_services.control()->getRegisterVerifyCode(phone));
    setFieldError(m_phoneNumber, false);
    // on_btnRegFinished still refuses while the agreement box is unchecked.
    setFinishedBtnNormalState();
    m_labelMsg->clear();
}

void RegisterWidget::codeReceived(const QString& code)
{
    // Kept until a registration succeeds; a later code overwrites it, and finishing needs the
    // typed code to equal it exactly.
    m_receivedCode = code;
    if (m_checkBox->isChecked())
        setFinishedBtnNormalState();
}

void RegisterWidget::codeRefused(const QString& respCode, const QString& desc)
{
    // One response code gets the page's own text; any other shows the service's description.
    // Resetting the countdown lets the user ask again at once.
    m_labelMsg->setText(respCode == QLatin1String("10007") ? tr("phone already registed") : desc);
    m_countdown->reset();
    setFinishedBtnDisableState();
}

// A bad answer lets the countdown run to its end, which then says that no code came. After
// a network error or a time-out no code came either, and another may be asked for at once.
void RegisterWidget::codeNotSent(const DovRequestOutcome& outcome)
{
    if (outcome.result() == DovRequestOutcome::eResult_Invalid)
        return;
    m_countdown->reset();
    setFinishedBtnDisableState();
    m_labelMsg->setText(DovErrorText::ofFailedRequest(outcome));
}

void RegisterWidget::countdownFinished()
{
    // Runs when the countdown ends on its own; a code stored from an earlier request also counts
    // as received here.
    if (m_receivedCode.isEmpty())
        m_labelMsg->setText(tr("验证码发送失败!"));
}

void RegisterWidget::slot_phoneNumber_focusIn()
{
    setFieldError(m_phoneNumber, false);
}

void RegisterWidget::slot_phoneNumber_focusOut()
{
    // An empty field only gets the message and the error look; a valid one enables finishing if
    // the box is checked; a wrong one also disables finishing.
    if (m_phoneNumber->text().isEmpty()) {
        m_labelMsg->setText(tr("phone number is empty!"));
        setFieldError(m_phoneNumber, true);
        return;
    }
    if (phoneIsValid()) {
        if (m_checkBox->isChecked())
            setFinishedBtnNormalState();
        m_labelMsg->clear();
        setFieldError(m_phoneNumber, false);
        return;
    }
    m_labelMsg->setText(tr("phone number is wrong"));
    setFieldError(m_phoneNumber, true);
    setFinishedBtnDisableState();
}

void RegisterWidget::on_checkBox_toggled(bool checked)
{
    // Finishing needs both the checked box and a valid phone; unchecking always disables it.
    if (checked && phoneIsValid()) {
        setFinishedBtnNormalState();
        Vok::logDebug(QStringLiteral("checked"));
    } else {
        setFinishedBtnDisableState();
        Vok::logDebug(QStringLiteral("unchecked"));
    }
}

void RegisterWidget::slot_Password_foucsOut()
{
    // The trimmed length must be 6 to 16: "abc12" is 5 and fails; a valid password restores the
    // look but leaves any message in place.
    const int length = m_password->text().trimmed().size();
    if (length >= 6 && length <= 16) {
        setFieldError(m_password, false);
        return;
    }
    m_labelMsg->setText(tr("Password format is wrong"));
    setFieldError(m_password, true);
}

void RegisterWidget::on_btnRegFinished_clicked()
{
    // Nothing happens, not even a message, while the agreement is unchecked.
    if (!m_checkBox->isChecked())
        return;
    const QString phone = m_phoneNumber->text().trimmed();
    const QString code = m_verifyCode->text().trimmed();
    const QString nickName = m_nickName->text().trimmed();
    const QString password = m_password->text().trimmed();
    const QString email = m_email->text().trimmed();
    // Checks run in order and only the first failure is shown: phone, code against the stored one,
    // nickname length 2 to 16, the e-mail only when given, then password length.
    if (!VokCheckInput::dovCheckPhone(phone)) {
        m_labelMsg->setText(tr("手机号或验证码错误"));
        setFieldError(m_phoneNumber, true);
        return;
    }
    // The phone and code failures share one text, so it does not say which of the two is wrong.
    if (code.isEmpty() || code != m_receivedCode) {
        m_labelMsg->setText(tr("手机号或验证码错误"));
        return;
    }
    if (nickName.size() < 2 || nickName.size() > 16) {
        setFieldError(m_nickName, true);
        m_labelMsg->setText(tr("请输入有效的昵称"));
        return;
    }
    if (!email.isEmpty() && !VokCheckInput::dovCheckEmail(email)) {
        m_labelMsg->setText(tr("please input read region"));
        return;
    }
    if (password.size() < 6 || password.size() > 16) {
        // Called to mark the password field; its message is then replaced by the one below.
        slot_Password_foucsOut();
        m_labelMsg->setText(tr("请输入有效的密码"));
        return;
    }
    // Kept because success clears the phone field before signal_UserRegSuccess reports the number.
    m_registeredPhone = phone;
    // The trimmed values go out, so " abc123 " registers as "abc123", with the avatar updateUI
    // chose.
    UserRegInfo info;
    info.setPhone(phone);
    info.setVerifyCode(code);
    info.setNickName(nickName);
    info.setPassword(password);
    info.setEmail(email);
    info.setPic(m_avatarName);
    m_requests.sent(m_services.control()->registUser(info));
    // Finishing stays disabled after sending; only the phone, box and code slots enable it again.
    setFinishedBtnDisableState();
}

// The code has served its purpose once the account exists.
void RegisterWidget::slot_RegistUserSuccess()
{
    m_receivedCode.clear();
    // Every field is emptied and given back its normal look, and the countdown is stopped so a new
    // code can be asked for at once.
    for (VokLineEditIcon* field : {m_phoneNumber, m_verifyCode, m_nickName, m_password, m_email}) {
        field->clear();
        setFieldError(field, false);
    }
    m_labelMsg->clear();
    m_countdown->reset();
    emit signal_UserRegSuccess(m_registeredPhone);
}

void RegisterWidget::slot_RegistUserFailed(const QString& respCode, const QString& desc)
{
    // The response code is not used: any refusal shows the service's description.
    Q_UNUSED(respCode);
    registrationFailed(desc);
}

// The page keeps the input, so that it can be sent again once corrected.
void RegisterWidget::registrationFailed(const QString& message)
{
    m_labelMsg->setText(message);
    emit signal_UserRegFailed(message);
}

void RegisterWidget::on_btnGotoLogin_clicked()
{
    emit signal_GotoLogin();
}

void RegisterWidget::on_btnAgreeMeant_clicked()
{
    openPrivacyPolicy();
}

void RegisterWidget::on_pushButton_clicked()
{
    openPrivacyPolicy();
}

// The terms and the privacy policy are one page on the account service's host.
void RegisterWidget::openPrivacyPolicy()
{
    // The host is the configured account service's domainIp, so the page follows that setting.
    const QString host = m_services.config()->restfulConfig()->domainIp();
    QDesktopServices::openUrl(QUrl(QStringLiteral("http://%1/PrivacyPolicy.html").arg(host)));
}
