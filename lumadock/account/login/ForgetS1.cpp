/*
 * Runs the first step of a password reset: the user enters a phone number, asks for a verification
 * code, then types it in. Leaving the phone field checks the number and enables or disables the
 * code and Next buttons. A code request starts a countdown on the code button and is sent through
 * m_requests, whose handlers store the received code or show why none came. Next emits
 * signal_VerifyCodeResult with success only when the typed code and phone match the code received
 * and the number it was requested for.
 */
#include "ForgetS1.h"

#include "LoginStyles.h"
#include "VerifyCodeCountdown.h"

#include "look/WidgetLook.h"
#include "prompt/DovErrorText.h"

#include "controller/DovControl.h"

#include "VokCheckInput.h"
#include "VokLineEditIcon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace {

// This is the orange-bordered look of a field that failed a check, applied as the field's own
// sheet by setFieldError.
const char* const kFieldError = "QLineEdit{border:1px solid #ef812e;color:gray;font-size:14px; }";

} // namespace

ForgetS1::ForgetS1(QWidget* parent, const DovServices& services)
    : QWidget(parent)
    , m_services(services)
    , m_requests(services.control())
{
    setupUi();
    // The countdown is created after setupUi because it needs the code button that setupUi makes.
    m_countdown = new VerifyCodeCountdown(m_btnGetverifyNumber, this);

    setWindowTitle(tr("ForgetS1"));
    m_phoneNumber->setIcon(QPixmap(QStringLiteral(":/image/image/login_phone_icon.png")));
    m_phoneNumber->setPlaceholderText(tr("请输入手机号码"));
    setFieldError(m_phoneNumber, false);
    // The validator refuses any character that cannot lead to a 1 followed by ten digits, so at
    // most eleven digits fit, which is the length on_phoneNumber_textChanged waits for.
    m_phoneNumber->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("^[1][0-9]{10}")), m_phoneNumber));
    m_verifyNumber->setIcon(QPixmap(QStringLiteral(":/image/image/foget_code_icon.png")));
    setFieldError(m_verifyNumber, false);
    m_verifyNumber->setPlaceholderText(tr("请输入验证码"));
    m_verifyNumber->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[0-9]{4}")), m_verifyNumber));
    // Next stays disabled until a valid number leaves the phone field or a code arrives.
    setNextActive(false);

    connect(m_phoneNumber, &VokLineEditIcon::signal_focusOUt, this,
            &ForgetS1::slot_on_phoneNumber_foucsOut);
    connect(m_phoneNumber, &VokLineEditIcon::signal_focusIn, this,
            &ForgetS1::slot_on_phoneNumber_signal_focusIn);
    connect(m_phoneNumber, &QLineEdit::textChanged, this, &ForgetS1::on_phoneNumber_textChanged);
    connect(m_btnGetverifyNumber, &QPushButton::clicked, this,
            &ForgetS1::on_btnGetverifyNumber_clicked);
    connect(m_btnGotoNext, &QPushButton::clicked, this, &ForgetS1::on_btnGotoNext_clicked);
    connect(m_btnGotoLogin, &QPushButton::clicked, this, &ForgetS1::on_btnGotoLogin_clicked);
    const auto notSent = [this](const DovRequestOutcome& outcome) { codeNotSent(outcome); };
    // Four handlers are registered for the send-code request. The first takes the answer's value
    // as the code and the second handles a refusal. The last two share codeNotSent, which tells an
    // invalid answer from other failures by outcome.result().
    m_requests.on(RestfulConfig::eFunc_Dov_SendCode,
                  {[this](const DovRequestOutcome& outcome) { codeReceived(outcome.value()); },
                   [this](const DovRequestOutcome&) { codeRefused(); }, notSent, notSent});
}

// Focus leaves the fields while the window goes away; the page no longer listens then.
ForgetS1::~ForgetS1()
{
    m_phoneNumber->disconnect(this);
}

void ForgetS1::setupUi()
{
    setObjectName(QStringLiteral("ForgetS1"));
    resize(580, 341);

    m_labelMsg = new QLabel(this);
    m_labelMsg->setObjectName(QStringLiteral("label_msg"));
    m_labelMsg->setMinimumSize(400, 20);
    m_labelMsg->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_phoneNumber = new VokLineEditIcon(this);
    m_phoneNumber->setObjectName(QStringLiteral("phoneNumber"));
    m_phoneNumber->setFixedSize(240, 38);
    m_verifyNumber = new VokLineEditIcon(this);
    m_verifyNumber->setObjectName(QStringLiteral("verifyNumber"));
    m_verifyNumber->setFixedSize(140, 38);
    m_btnGetverifyNumber = new QPushButton(tr("获取验证码"), this);
    m_btnGetverifyNumber->setObjectName(QStringLiteral("btnGetverifyNumber"));
    m_btnGetverifyNumber->setFixedSize(83, 38);
    m_btnGotoNext = new QPushButton(tr("下一步"), this);
    m_btnGotoNext->setObjectName(QStringLiteral("btnGotoNext"));
    m_btnGotoNext->setFixedSize(240, 38);
    m_btnGotoLogin = new QPushButton(tr(" < 返回"), this);
    m_btnGotoLogin->setObjectName(QStringLiteral("btnGotoLogin"));
    m_btnGotoLogin->setFlat(true);

    auto* codeRow = new QHBoxLayout();
    codeRow->setSpacing(17);
    codeRow->addWidget(m_verifyNumber);
    codeRow->addWidget(m_btnGetverifyNumber);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    column->addStretch(1);
    column->addWidget(m_labelMsg, 0, Qt::AlignHCenter);
    column->addWidget(m_phoneNumber, 0, Qt::AlignHCenter);
    column->addLayout(codeRow);
    column->setAlignment(codeRow, Qt::AlignHCenter);
    column->addWidget(m_btnGotoNext, 0, Qt::AlignHCenter);
    column->addStretch(1);
    column->addWidget(m_btnGotoLogin, 0, Qt::AlignHCenter);
}

void ForgetS1::setPhoneNumber(const QString& phone)
{
    // An empty phone only disables the code button and leaves the field's text as it was.
    if (phone.isEmpty()) {
        setCodeButtonActive(false);
        return;
    }
    m_phoneNumber->setText(phone);
    setCodeButtonActive(true);
}

void ForgetS1::clearMessage()
{
    m_labelMsg->clear();
}

void ForgetS1::setFieldError(VokLineEditIcon* field, bool error)
{
    // A field with an icon has the sheet VokLineEditIcon::setIcon gives it, which wins over
    // the application's: only a sheet of the field's own can replace it.
    field->setStyleSheet(error ? QString::fromLatin1(kFieldError)
                               : LoginStyles::inputField(QStringLiteral("QLineEdit")));
}

void ForgetS1::setNextActive(bool active)
{
    WidgetLook::set(m_btnGotoNext, active ? "active" : "inactive");
    m_btnGotoNext->setEnabled(active);
}

void ForgetS1::setCodeButtonActive(bool active)
{
    WidgetLook::set(m_btnGetverifyNumber, active ? "active" : "inactive");
    m_btnGetverifyNumber->setEnabled(active);
}

void ForgetS1::on_phoneNumber_textChanged()
{
    // This only enables the button. A shorter number leaves it as it was until focus leaves, where
    // slot_on_phoneNumber_foucsOut sets it both ways.
    if (m_phoneNumber->text().trimmed().size() == 11)
        setCodeButtonActive(true);
}

void ForgetS1::slot_on_phoneNumber_foucsOut()
{
    const QString phone = m_phoneNumber->text().trimmed();
    // dovCheckPhone is asked only about a non-empty number. The field's error look and both
    // buttons then follow this one result.
    const bool valid = !phone.isEmpty() && VokCheckInput::dovCheckPhone(phone);
    if (phone.isEmpty())
        m_labelMsg->setText(tr("input phone nubmer"));
    else if (valid)
        m_labelMsg->clear();
    else
        m_labelMsg->setText(tr("phone number formate is wrong"));
    setFieldError(m_phoneNumber, !valid);
    setNextActive(valid);
    setCodeButtonActive(valid);
}

void ForgetS1::slot_on_phoneNumber_signal_focusIn()
{
    setFieldError(m_phoneNumber, false);
}

void ForgetS1::on_btnGetverifyNumber_clicked()
{
    // While the countdown runs, further clicks send nothing, so only one code request is out at a
    // time.
    if (m_countdown->isRunning())
        return;
    const QString phone = m_phoneNumber->text().trimmed();
    if (phone.isEmpty()) {
        m_labelMsg->setText(tr("input phone number"));
        setFieldError(m_phoneNumber, true);
        return;
    }
    if (!VokCheckInput::dovCheckPhone(phone)) {
        m_labelMsg->setText(tr("phone number formate is wrong"));
        setFieldError(m_phoneNumber, true);
        return;
    }
    m_labelMsg->clear();
    setFieldError(m_phoneNumber, false);
    // The countdown starts before sending, so clicks during the request are ignored. The phone is
    // remembered so that a code counts only for the number it was sent to.
    m_countdown->start();
    m_requestedPhone = phone;
    m_requests.sent(m_services.control()->getVerifyCode(phone));
}

// An empty code leaves the one received before.
void ForgetS1::codeReceived(const QString& code)
{
    if (!code.isEmpty())
        m_receivedCode = code;
    setNextActive(true);
    m_verifyNumber->setFocus(Qt::OtherFocusReason);
}

void ForgetS1::codeRefused()
{
    // A refusal frees the code button at once, so another code can be asked for.
    m_countdown->reset();
    m_labelMsg->setText(tr("can not get verify code"));
    setNextActive(false);
}

// A bad answer lets the countdown run to its end. After a network error or a time-out no
// code was sent, so another may be asked for at once.
void ForgetS1::codeNotSent(const DovRequestOutcome& outcome)
{
    if (outcome.result() == DovRequestOutcome::eResult_Invalid) {
        m_labelMsg->setText(tr("can not get verify code"));
        return;
    }
    // For a network error or a time-out, DovErrorText builds the message from the outcome.
    m_countdown->reset();
    m_labelMsg->setText(DovErrorText::ofFailedRequest(outcome));
}

void ForgetS1::on_btnGotoNext_clicked()
{
    const QString code = m_verifyNumber->text().trimmed();
    const QString phone = m_phoneNumber->text().trimmed();
    if (code.isEmpty() && phone.isEmpty()) {
        m_labelMsg->setText(tr("phonenumber and verify code is empty"));
        return;
    }
    if (phone.isEmpty()) {
        m_labelMsg->setText(tr("input phone number"));
        return;
    }
    if (code.isEmpty()) {
        m_labelMsg->setText(tr("input verify code"));
        return;
    }
    // Both values must match, so a received code is refused if the phone field was edited to
    // another number afterwards.
    if (code == m_receivedCode && phone == m_requestedPhone) {
        // The code passes on to the next step; this page needs a new one from now on.
        m_receivedCode.clear();
        m_requestedPhone.clear();
        emit signal_VerifyCodeResult(true, phone, code);
        m_labelMsg->clear();
        m_phoneNumber->clear();
        m_verifyNumber->clear();
        m_countdown->reset();
        return;
    }
    // A wrong code reports failure with empty values. The fields keep their text so the user can
    // retype the code.
    emit signal_VerifyCodeResult(false, QString(), QString());
    m_labelMsg->setText(tr("verifyCode is wrong!"));
    setFieldError(m_verifyNumber, true);
}

void ForgetS1::on_btnGotoLogin_clicked()
{
    m_labelMsg->clear();
    m_phoneNumber->clear();
    m_verifyNumber->clear();
    emit signal_GotoLogin();
}

void ForgetS1::keyPressEvent(QKeyEvent* event)
{
    // Return or Enter acts like clicking Next, and the key still goes on to QWidget's handler.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        on_btnGotoNext_clicked();
    QWidget::keyPressEvent(event);
}
