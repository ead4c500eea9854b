/*
 * Builds the screen page in code and runs its edit-and-submit cycle. Fields start read-only in the
 * viewing look; a double click unlocks one, focus changes switch its look, and leaving the name
 * field checks it and shows any problem on the message line. The submit click keeps the trimmed
 * values and sends them through DovControl, and m_requests routes the reply to the success,
 * failure or timeout slot. Only success writes the kept values to UserConfig. Looks are named
 * states set through WidgetLook.
 */
#include "ScreenSetting.h"

#include "look/WidgetLook.h"
#include "prompt/DovErrorText.h"

#include "config/ConfigManage.h"
#include "config/UserConfig.h"
#include "controller/DovControl.h"

#include "VokCheckInput.h"
#include "VokLineEditIcon.h"

#include <QLabel>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

ScreenSetting::ScreenSetting(QWidget* parent, const DovServices& services)
    : QWidget(parent)
    , m_services(services)
    , m_requests(services.control())
{
    setupUi();

    // The tip label is found by the object name setupUi gave it, so that name must not change;
    // findChild would return null otherwise.
    findChild<QLabel*>(QStringLiteral("label_ScreenNameTip"))
        ->setText(tr("长度5~12位, 需含汉字, 可包含数字、字母 、- 、_"));
    resetMessage();
    m_lineEditScreenName->setText(m_services.config()->userConfig()->screenName());
    // The validators are parented to their fields and go with them. The name pattern admits
    // hyphen, underscore, ASCII letters and digits and the character range written in it, up to 12
    // characters. The lower length limit is left to the focus-out and submit checks.
    m_lineEditScreenName->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("[-_a-zA-Z0-9_一-龥]{0,12}")), m_lineEditScreenName));
    m_lineEditPassword->setText(m_services.config()->userConfig()->screenPassword());
    // Exactly nine letters or digits count as acceptable; shorter input is intermediate, which the
    // field still lets the user type.
    m_lineEditPassword->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[a-zA-Z0-9]{9}")), m_lineEditPassword));
    for (VokLineEditIcon* field : {m_lineEditScreenName, m_lineEditPassword}) {
        field->setReadOnly(true);
        WidgetLook::set(field, "viewing");
    }

    connect(m_lineEditScreenName, &VokLineEditIcon::signal_focusOUt, this,
            &ScreenSetting::slot_ScreenName_foucsOut);
    connect(m_lineEditPassword, &VokLineEditIcon::signal_focusIn, this,
            &ScreenSetting::slot_password_foucsIn);
    connect(m_lineEditScreenName, &VokLineEditIcon::signal_focusIn, this,
            &ScreenSetting::slot_ScreenName_foucsIn);
    connect(m_lineEditScreenName, &VokLineEditIcon::signal_dbclicked, this,
            &ScreenSetting::on_lineEdit_screenname_dbclicked);
    connect(m_lineEditPassword, &VokLineEditIcon::signal_dbclicked, this,
            &ScreenSetting::on_lineEdit_password_dbclicked);
    connect(m_pushButtonModify, &QPushButton::clicked, this,
            &ScreenSetting::on_pushButton_modify_clicked);
    // Outcomes of the screen-update request: the value goes to the success slot, the code and
    // description go to the failure slot, and the request type goes to the timeout slot. The last
    // handler shows DovErrorText's wording on the message line.
    m_requests.on(
        RestfulConfig::eFunc_Dov_ScreenUpdate,
        {[this](const DovRequestOutcome& outcome) {
             slot_updateScreenInformationSuccess(outcome.value());
         },
         [this](const DovRequestOutcome& outcome) {
             slot_updateScreenInformationFailed(outcome.respCode(), outcome.codeDesc());
         },
         [this](const DovRequestOutcome& outcome) { slot_OnDovTimeout(outcome.request().type()); },
         [this](const DovRequestOutcome& outcome) {
             showMessage(DovErrorText::ofFailedRequest(outcome));
         }});
}

QLabel* ScreenSetting::addLabel(const char* objectName, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(objectName));
    // Uses the page layout, so it may be called only after setupUi has installed it.
    layout()->addWidget(label);
    return label;
}

// A field with its underline.
VokLineEditIcon* ScreenSetting::addLineEdit(const char* objectName, const char* lineName)
{
    auto* field = new VokLineEditIcon(this);
    field->setObjectName(QLatin1String(objectName));
    field->setMinimumHeight(34);
    layout()->addWidget(field);
    // The underline label goes straight below its field, one pixel high.
    QLabel* line = addLabel(lineName, QString());
    line->setFixedHeight(1);
    return field;
}

void ScreenSetting::setupUi()
{
    setObjectName(QStringLiteral("ScreenSetting"));
    resize(568, 402);
    setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 10, 60, 20);
    layout->setSpacing(6);

    m_labelMsg = addLabel("label_msg", QString());
    // A fixed height keeps the fields from moving when a message appears or clears.
    m_labelMsg->setFixedHeight(41);
    addLabel("label_screenname", tr("screenname:"));
    m_lineEditScreenName = addLineEdit("lineEdit_screenname", "label");
    addLabel("label_ScreenNameTip", QString());
    addLabel("label_password", tr("password:"));
    m_lineEditPassword = addLineEdit("lineEdit_password", "label_2");
    m_lineEditPassword->setEchoMode(QLineEdit::Password);
    addLabel("label_PasswordTip", tr("长度1-9位可包含数字、字母(区分大小写)"));
    addLabel("label_NeedPasswordTip", tr("(密码设置后，其他人观看此投影幕时需输入该密码)"));
    m_pushButtonModify = new QPushButton(tr("modify screen"), this);
    m_pushButtonModify->setObjectName(QStringLiteral("pushButton_modify"));
    m_pushButtonModify->setFixedSize(70, 28);
    layout->addSpacing(10);
    layout->addWidget(m_pushButtonModify);
    layout->addStretch();
}

void ScreenSetting::refresh()
{
    const UserConfig* user = m_services.config()->userConfig();
    m_lineEditScreenName->setText(user->screenName());
    m_lineEditPassword->setText(user->screenPassword());
    resetMessage();
}

void ScreenSetting::setModifyDisabled(bool disabled)
{
    m_pushButtonModify->setDisabled(disabled);
    WidgetLook::set(m_pushButtonModify, disabled ? "inactive" : "active");
}

void ScreenSetting::showMessage(const QString& text)
{
    m_labelMsg->setText(text);
    WidgetLook::set(m_labelMsg, "message");
}

void ScreenSetting::resetMessage()
{
    m_labelMsg->setText(QString());
    WidgetLook::set(m_labelMsg, "cleared");
}

void ScreenSetting::on_lineEdit_screenname_dbclicked()
{
    m_lineEditScreenName->setReadOnly(false);
    WidgetLook::set(m_lineEditScreenName, "editing");
}

void ScreenSetting::on_lineEdit_password_dbclicked()
{
    m_lineEditPassword->setReadOnly(false);
    WidgetLook::set(m_lineEditPassword, "editing");
}

void ScreenSetting::slot_ScreenName_foucsIn()
{
    WidgetLook::set(m_lineEditScreenName, "editing");
}

void ScreenSetting::slot_password_foucsIn()
{
    WidgetLook::set(m_lineEditPassword, "editing");
}

void ScreenSetting::slot_ScreenName_foucsOut()
{
    const QString name = m_lineEditScreenName->text().trimmed();
    // An empty name is reported first; only a non-empty one reaches the format check. The invalid
    // look stays until focus returns.
    if (name.isEmpty()) {
        showMessage(tr("screenName is empty"));
        WidgetLook::set(m_lineEditScreenName, "invalid");
    } else if (!VokCheckInput::dovCheckNonVIPScreenName(name)) {
        showMessage(tr("screen name not validate"));
        WidgetLook::set(m_lineEditScreenName, "invalid");
    } else {
        WidgetLook::set(m_lineEditScreenName, "viewing");
    }
}

// The message line already tells what is wrong with a name that fails its check.
void ScreenSetting::on_pushButton_modify_clicked()
{
    // Kept in members before the check, so the reply handler knows what was sent. A click that
    // fails the check sends nothing, and the values are replaced on the next click.
    m_strScreenName = m_lineEditScreenName->text().trimmed();
    m_strScreenPassword = m_lineEditPassword->text().trimmed();
    if (VokCheckInput::dovCheckNonVIPScreenName(m_strScreenName)
        && VokCheckInput::dovScreenPassword(m_strScreenPassword)) {
        // Sending through m_requests ties the reply to the handlers registered in the constructor.
        m_requests.sent(
            m_services.control()->updateScreenInformation(m_strScreenName, m_strScreenPassword));
    }
}

// The values of the last click are what the service took.
void ScreenSetting::slot_updateScreenInformationSuccess(const QString&)
{
    showMessage(tr("ScreenInformation modify success"));
    // After the first confirmation clears the members, a further success reply only shows the
    // message and leaves the store alone.
    if (m_strScreenName.isEmpty())
        return;
    UserConfig* user = m_services.config()->userConfig();
    user->setScreenName(m_strScreenName);
    user->setScreenPassword(m_strScreenPassword);
    m_strScreenName.clear();
    m_strScreenPassword.clear();
}

void ScreenSetting::slot_updateScreenInformationFailed(const QString&, const QString& description)
{
    showMessage(description);
}

void ScreenSetting::slot_OnDovTimeout(RestfulConfig::eFuncType type)
{
    // Timeouts of other requests are ignored here.
    if (type != RestfulConfig::eFunc_Dov_ScreenUpdate)
        return;
    showMessage(DovErrorText::timedOut());
}
