/*
 * Second page of the password reset: it keeps the phone number and code that setPhoneAndCode hands
 * it, takes a new password and sends all three to the account service through resetPassword.
 * Finished, Return and Enter all run the same check: the trimmed text must be nonempty and 6 to 16
 * characters long, or the field switches to its error sheet and the message line says why. The
 * reply comes back through the handlers registered on m_requests. Success clears the code and the
 * field, and both outcomes are reported through signal_ResetPasswordResult. setPhoneAndCode has to
 * run before Finished, or empty values are sent.
 */
#include "ForgetS2.h"

#include "LoginStyles.h"
#include "PasteRefusingFilter.h"

#include "prompt/DovErrorText.h"

#include "controller/DovControl.h"

#include "VokLineEditIcon.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace {

const char* const kFieldError = "QLineEdit{border:1px solid #ef812e;color:gray; }";

} // namespace

ForgetS2::ForgetS2(QWidget* parent, const DovServices& services)
    : QWidget(parent)
    , m_services(services)
    , m_requests(services.control())
{
    setupUi();
    // Turns away pastes into the password field, so the password has to be typed.
    new PasteRefusingFilter(m_newPassword);
    setWindowTitle(tr("ForgetS2"));
    m_newPassword->setIcon(QPixmap(QStringLiteral(":/image/image/login_password_icon.png")));
    m_newPassword->setPlaceholderText(tr("please input password"));
    // Runs after setIcon, so the field's own normal sheet replaces the one setIcon gave it.
    setFieldError(false);
    // Accepts only letters and digits, at most 16 of them. Shorter text still stays in the field
    // as intermediate input, so the length check on Finished is still needed.
    m_newPassword->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[a-zA-Z0-9]{6,16}")), m_newPassword));

    connect(m_newPassword, &VokLineEditIcon::signal_focusIn, this,
            &ForgetS2::slot_password_foucsIn);
    connect(m_btnFinished, &QPushButton::clicked, this, &ForgetS2::on_btnFinished_clicked);
    connect(m_btnGotoLogin, &QPushButton::clicked, this, &ForgetS2::on_btnGotoLogin_clicked);
    const auto failed = [this](const DovRequestOutcome& outcome) {
        resetFailed(DovErrorText::ofFailedRequest(outcome));
    };
    // Four handlers, in order: success; a refusal, which shows the service's description; and two
    // further outcomes that both show the text DovErrorText makes of the outcome.
    m_requests.on(
        RestfulConfig::eFunc_Dov_ResetPwd,
        {[this](const DovRequestOutcome&) { slot_ResetPasswordSuccess(); },
         [this](const DovRequestOutcome& outcome) { slot_ResetPasswordFailed(outcome.codeDesc()); },
         failed, failed});
}

// Focus leaves the field while the window goes away; the page no longer listens then.
ForgetS2::~ForgetS2()
{
    m_newPassword->disconnect(this);
}

void ForgetS2::setupUi()
{
    setObjectName(QStringLiteral("ForgetS2"));
    resize(580, 269);

    m_labelMsg = new QLabel(this);
    m_labelMsg->setObjectName(QStringLiteral("label_msg"));
    m_labelMsg->setMinimumHeight(24);
    m_labelMsg->setAlignment(Qt::AlignCenter);
    m_newPassword = new VokLineEditIcon(this);
    m_newPassword->setObjectName(QStringLiteral("newPassword"));
    m_newPassword->setFixedSize(240, 38);
    m_newPassword->setEchoMode(QLineEdit::Password);
    auto* hint = new QLabel(tr("长度6-16位可包含数字 字母(区分大小写)"), this);
    hint->setObjectName(QStringLiteral("label"));
    m_btnFinished = new QPushButton(tr("完成"), this);
    m_btnFinished->setObjectName(QStringLiteral("btnFinished"));
    m_btnFinished->setFixedSize(240, 38);
    m_btnGotoLogin = new QPushButton(tr("     < 返回"), this);
    m_btnGotoLogin->setObjectName(QStringLiteral("btnGotoLogin"));
    m_btnGotoLogin->setMinimumSize(30, 20);
    m_btnGotoLogin->setFlat(true);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    column->addStretch(1);
    column->addWidget(m_labelMsg, 0, Qt::AlignHCenter);
    column->addWidget(m_newPassword, 0, Qt::AlignHCenter);
    column->addWidget(hint, 0, Qt::AlignHCenter);
    column->addWidget(m_btnFinished, 0, Qt::AlignHCenter);
    column->addStretch(1);
    column->addWidget(m_btnGotoLogin, 0, Qt::AlignHCenter);
}

void ForgetS2::setPhoneAndCode(const QString& phone, const QString& code)
{
    m_phone = phone;
    m_verifyCode = code;
}

QString ForgetS2::phone() const
{
    return m_phone;
}

QString ForgetS2::password() const
{
    return m_password;
}

void ForgetS2::setFieldError(bool error)
{
    // A field with an icon has the sheet VokLineEditIcon::setIcon gives it, which wins over
    // the application's: only a sheet of the field's own can replace it.
    m_newPassword->setStyleSheet(error ? QString::fromLatin1(kFieldError)
                                       : LoginStyles::inputField(QStringLiteral("QLineEdit")));
}

void ForgetS2::on_btnFinished_clicked()
{
    // Example: "abc12" has 5 characters and gets the format message; "abc123" is sent.
    m_password = m_newPassword->text().trimmed();
    if (m_password.isEmpty()) {
        m_labelMsg->setText(tr("password is empty"));
        setFieldError(true);
        return;
    }
    if (m_password.size() < 6 || m_password.size() > 16) {
        m_labelMsg->setText(tr("password format wrong "));
        setFieldError(true);
        return;
    }
    // The reply reaches the handlers registered in the constructor, and the error sheet is dropped
    // as soon as the request goes out.
    m_requests.sent(m_services.control()->resetPassword(m_phone, m_verifyCode, m_password));
    setFieldError(false);
}

// The code has served its purpose once the new password is stored.
void ForgetS2::slot_ResetPasswordSuccess()
{
    // The phone number and password stay set, because phone() and password() are read for the
    // login that follows the success signal.
    m_verifyCode.clear();
    emit signal_ResetPasswordResult(true, QStringLiteral("success"));
    m_labelMsg->clear();
    m_newPassword->clear();
}

void ForgetS2::slot_ResetPasswordFailed(const QString& desc)
{
    resetFailed(desc);
}

// The code stays, so that another password can be tried with it.
void ForgetS2::resetFailed(const QString& message)
{
    m_labelMsg->setText(message);
    emit signal_ResetPasswordResult(false, message);
}

void ForgetS2::slot_password_foucsIn()
{
    setFieldError(false);
}

void ForgetS2::on_btnGotoLogin_clicked()
{
    emit signal_GotoForgetStepOne();
}

void ForgetS2::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter both submit, and the event still goes on to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        on_btnFinished_clicked();
    QWidget::keyPressEvent(event);
}
