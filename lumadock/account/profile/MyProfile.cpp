/*
 * Builds the signed-in user's profile page and sends edits of it to the account service. setupUi
 * lays out the tip line, avatar, phone row and three fields in one vertical layout, and the
 * constructor then adds input validators and the wiring to the controller and to the page's own
 * request handlers. initUserInfo fills the page from the account record and the saved password and
 * locks the fields; a double click unlocks one field, editingFinished checks or refills it, and
 * the modify button checks the nickname and password before sending the update through m_requests.
 * The plain password stays in m_strSentPassword until the success handler stores it in the user
 * config, and every other outcome only writes the tip line.
 */
#include "MyProfile.h"

#include "prompt/DovErrorText.h"
#include "login/PasteRefusingFilter.h"

#include "avatar/UserHeadImage.h"
#include "look/WidgetLook.h"

#include "app/DovWindowsManage.h"
#include "config/ConfigManage.h"
#include "config/UserConfig.h"
#include "controller/DovControl.h"

#include "VokCheckInput.h"
#include "VokLineEditIcon.h"
#include "VokUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

// setupUi must run before anything else here, because the validators, the filter and the
// connections below all dereference widget pointers that stay null until it assigns them.
MyProfile::MyProfile(QWidget* parent, const DovServices& services)
    : QWidget(parent)
    , m_services(services)
    , m_requests(services.control())
{
    setupUi();
    // The validators limit what typing can produce. The nickname takes underscores, ASCII letters,
    // digits and the given character range, up to 16. The password takes ASCII letters and digits,
    // up to 16. The e-mail takes the nickname's characters plus '@' and '.', up to 60. Each
    // pattern also accepts an empty field, which the editingFinished handlers refill; any minimum
    // length is left to VokCheckInput.
    m_lineEditNickname->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("[_a-zA-Z0-9_一-龥]{0,16}")), m_lineEditNickname));
    m_lineEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[a-zA-Z0-9]{0,16}")), m_lineEdit));
    m_lineEditEmail->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("[@._a-zA-Z0-9_一-龥]{0,60}")), m_lineEditEmail));
    new PasteRefusingFilter(m_lineEdit);
    resetTip();

    DovControl* control = m_services.control();
    // Whenever the controller reports user info, the page's labels and fields are rewritten, even
    // when this page sent no update.
    connect(control, &DovControl::signal_userInfoSuccess, this,
            &MyProfile::slot_UserinformationSuccess);
    // Four handlers are registered for the update-user request, in this order: success, a failure
    // the service answered with a code, a timeout, and a request failure that DovErrorText turns
    // into tip text.
    m_requests.on(
        RestfulConfig::eFunc_Dov_UpdateUser,
        {[this](const DovRequestOutcome& outcome) {
             slot_updateUserInformationSuccess(outcome.value());
         },
         [this](const DovRequestOutcome& outcome) {
             slot_updateUserInformationFailed(outcome.respCode(), outcome.codeDesc());
         },
         [this](const DovRequestOutcome& outcome) { slot_OnDovTimeout(outcome.request().type()); },
         [this](const DovRequestOutcome& outcome) {
             showTip(DovErrorText::ofFailedRequest(outcome));
         }});
    connect(m_lineEditNickname, &VokLineEditIcon::signal_dbclicked, this,
            &MyProfile::on_lineEdit_nickname_dbclicked);
    connect(m_lineEdit, &VokLineEditIcon::signal_dbclicked, this,
            &MyProfile::on_lineEdit_dbclicked);
    connect(m_lineEditEmail, &VokLineEditIcon::signal_dbclicked, this,
            &MyProfile::on_lineEdit_email_dbclicked);
    connect(m_lineEditNickname, &QLineEdit::editingFinished, this,
            &MyProfile::on_lineEdit_nickname_editingFinished);
    connect(m_lineEdit, &QLineEdit::editingFinished, this, &MyProfile::on_lineEdit_editingFinished);
    connect(m_pushButtonModify, &QPushButton::clicked, this,
            &MyProfile::on_pushButton_modify_clicked);
}

// The label is parented to the page, so the page owns it before the layout adopts it. The object
// name lets findChild in setupUi find the captions again.
QLabel* MyProfile::addLabel(QLayout* layout, const char* objectName, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QLatin1String(objectName));
    layout->addWidget(label);
    return label;
}

// A caption and its field on one row, and the field's underline below.
VokLineEditIcon* MyProfile::addField(QVBoxLayout* layout, const char* captionName,
                                     const QString& caption, const char* objectName,
                                     const char* lineName)
{
    auto* row = new QHBoxLayout();
    addLabel(row, captionName, caption);
    auto* field = new VokLineEditIcon(this);
    field->setObjectName(QLatin1String(objectName));
    field->setMinimumSize(240, 34);
    WidgetLook::set(field, "normal");
    row->addWidget(field);
    row->addStretch();
    layout->addLayout(row);
    // An empty label fixed at 340 by 1 pixels draws the field's underline.
    QLabel* line = addLabel(layout, lineName, QString());
    line->setFixedSize(340, 1);
    return field;
}

void MyProfile::setupUi()
{
    setObjectName(QStringLiteral("MyProfile"));
    resize(572, 536);
    setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 20);
    layout->setSpacing(4);

    // m_label is the tip line that resetTip and showTip write.
    m_label = addLabel(layout, "label", QString());
    m_label->setFixedSize(550, 41);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_labelIcon = addLabel(layout, "label_icon", QString());
    m_labelIcon->setFixedSize(84, 84);

    auto* phoneRow = new QHBoxLayout();
    QLabel* phoneCaption = addLabel(phoneRow, "label_phoneTip", tr("phone:"));
    m_labelPhone = addLabel(phoneRow, "label_phone", QString());
    phoneRow->addStretch();
    layout->addLayout(phoneRow);
    QLabel* phoneLine = addLabel(layout, "label_2", QString());
    phoneLine->setFixedSize(340, 1);

    // The caption object names given here are the ones findChild looks up further down to size the
    // caption column.
    m_lineEdit = addField(layout, "label_passwordTip", tr("password:"), "lineEdit", "label_3");
    m_lineEdit->setEchoMode(QLineEdit::Password);
    addLabel(layout, "label_passwordhelp", tr("长度6-16位可包含数字、字母(区分大小写)"))
        ->setMinimumHeight(20);
    m_lineEditNickname = addField(layout, "label_nickNameTip", tr("nickname:"), "lineEdit_nickname",
                                  "label_4");
    addLabel(layout, "label_nicknamehelp", tr("长度2-16位可包含字母、数字、汉字、下划线"))
        ->setMinimumHeight(20);
    m_lineEditEmail = addField(layout, "label_emailTip", tr("Email:"), "lineEdit_email", "label_5");

    // The captions make one column, 50 pixels wide, or as wide as the longest needs.
    const QList<QLabel*> captions{phoneCaption,
                                  findChild<QLabel*>(QStringLiteral("label_passwordTip")),
                                  findChild<QLabel*>(QStringLiteral("label_nickNameTip")),
                                  findChild<QLabel*>(QStringLiteral("label_emailTip"))};
    int captionWidth = 50;
    for (QLabel* caption : captions) {
        caption->ensurePolished();
        captionWidth = qMax(captionWidth, caption->sizeHint().width());
    }
    for (QLabel* caption : captions)
        caption->setFixedSize(captionWidth, 34);

    m_pushButtonModify = new QPushButton(tr("modify"), this);
    m_pushButtonModify->setObjectName(QStringLiteral("pushButton_modify"));
    m_pushButtonModify->setFixedSize(70, 28);
    layout->addSpacing(10);
    layout->addWidget(m_pushButtonModify);
    layout->addStretch();
}

// The password field holds the saved plain password, drawn as dots. Setting all three fields
// read-only undoes any edit left unlocked by an earlier double click.
void MyProfile::initUserInfo()
{
    const DovAccountInfo* account = m_services.control()->accountInfo();
    m_labelPhone->setText(account->phone());
    m_lineEditNickname->setText(account->nickName());
    m_lineEdit->setText(m_services.config()->userConfig()->password());
    m_lineEditEmail->setText(account->email());
    setAvatar(account->pic());
    for (VokLineEditIcon* field : {m_lineEdit, m_lineEditNickname, m_lineEditEmail})
        field->setReadOnly(true);
    resetTip();
}

void MyProfile::resetTip()
{
    m_label->setText(QString());
    WidgetLook::set(m_label, "cleared");
}

void MyProfile::showTip(const QString& text)
{
    m_label->setText(text);
    WidgetLook::set(m_label, "tip");
}

// Passing false unlocks all three fields at once, whereas a double click unlocks only the field
// that was clicked.
void MyProfile::setModifyDisabled(bool disabled)
{
    for (VokLineEditIcon* field : {m_lineEdit, m_lineEditNickname, m_lineEditEmail})
        field->setReadOnly(disabled);
    m_pushButtonModify->setDisabled(disabled);
    WidgetLook::set(m_pushButtonModify, disabled ? "inactive" : "active");
}

// A name ending in "jpg" is loaded from the resources, so "a.jpg" becomes
// ":/image/image/userImage/a.jpg". Any other name goes to userHeadImage as it is.
void MyProfile::setAvatar(const QString& name)
{
    if (name.endsWith(QLatin1String("jpg")))
        m_labelIcon->setPixmap(
            userHeadPixmap(QStringLiteral(":/image/image/userImage/%1").arg(name), 0));
    else
        m_labelIcon->setPixmap(userHeadImage(name, 0));
}

void MyProfile::editField(VokLineEditIcon* field)
{
    field->setReadOnly(false);
    WidgetLook::set(field, "editing");
}

void MyProfile::on_lineEdit_dbclicked()
{
    editField(m_lineEdit);
}

void MyProfile::on_lineEdit_nickname_dbclicked()
{
    editField(m_lineEditNickname);
}

void MyProfile::on_lineEdit_email_dbclicked()
{
    editField(m_lineEditEmail);
}

// An emptied field gets the saved password back.
void MyProfile::on_lineEdit_editingFinished()
{
    // The text is trimmed, so a field holding only spaces counts as emptied. On a failed check the
    // field gets the "invalid" look and a tip; on a pass it gets the "normal" look, but any
    // earlier tip is left in place.
    const QString password = m_lineEdit->text().trimmed();
    if (password.isEmpty()) {
        m_lineEdit->setText(m_services.config()->userConfig()->password());
        return;
    }
    if (!VokCheckInput::dovCheckPassword(password)) {
        resetTip();
        WidgetLook::set(m_lineEdit, "invalid");
        showTip(tr("input right formate password"));
    } else {
        WidgetLook::set(m_lineEdit, "normal");
    }
}

// An emptied field gets the account's nickname back.
void MyProfile::on_lineEdit_nickname_editingFinished()
{
    const QString nickname = m_lineEditNickname->text().trimmed();
    if (nickname.isEmpty()) {
        m_lineEditNickname->setText(m_services.control()->accountInfo()->nickName());
        return;
    }
    // The tip is cleared before the check, so a valid nickname also removes an earlier tip.
    resetTip();
    if (!VokCheckInput::dovCheckNickName(nickname)) {
        showTip(tr("input right formate nickname"));
        WidgetLook::set(m_lineEditNickname, "invalid");
    } else {
        WidgetLook::set(m_lineEditNickname, "normal");
    }
}

// The nickname is checked first, then the password, and the first one that fails shows its tip and
// stops the send. The e-mail has no check beyond its validator. An untouched password field still
// holds the saved password, so that password is sent again.
void MyProfile::on_pushButton_modify_clicked()
{
    const QString nickname = m_lineEditNickname->text().trimmed();
    const QString password = m_lineEdit->text().trimmed();
    const QString email = m_lineEditEmail->text().trimmed();
    if (!VokCheckInput::dovCheckNickName(nickname)) {
        showTip(tr("请输入有效的昵称"));
        return;
    }
    if (!VokCheckInput::dovCheckPassword(password)) {
        showTip(tr("请输入有效的密码"));
        return;
    }
    UserRegInfo info;
    info.setNickName(nickname);
    // The service receives only the digest; the plain text is kept in m_strSentPassword until the
    // update succeeds. A second click before the reply replaces it with the newer password.
    info.setPassword(StringToMD5(password));
    info.setEmail(email);
    m_strSentPassword = password;
    resetTip();
    // Passing the controller's request to m_requests is what routes its outcome to the handlers
    // registered in the constructor.
    m_requests.sent(m_services.control()->updateUserInformation(info));
}

// The password the service took becomes the saved login password, and the personal home
// page shows the new nickname.
void MyProfile::slot_updateUserInformationSuccess(const QString&)
{
    // The token argument is not used. The stored password is cleared after saving, so that a later
    // success saves nothing stale.
    m_services.config()->userConfig()->setPassword(m_strSentPassword);
    m_strSentPassword.clear();
    showTip(tr("user information modify success"));
    DovWindowsManage* windows = m_services.windows();
    windows->showWindow(DovWindowsManage::eWindow_PersonHome);
    windows->requestAccountRefresh();
    emit signal_updateUserInfo();
}

// The response code is ignored; only the service's description is shown.
void MyProfile::slot_updateUserInformationFailed(const QString&, const QString& description)
{
    resetTip();
    showTip(description);
}

void MyProfile::slot_OnDovTimeout(RestfulConfig::eFuncType type)
{
    if (type != RestfulConfig::eFunc_Dov_UpdateUser)
        return;
    showTip(DovErrorText::timedOut());
}

// The update overwrites the phone, nickname, e-mail and avatar, including any edit in progress.
// The password field is left as it is.
void MyProfile::slot_UserinformationSuccess(const UserRegInfo& info)
{
    m_labelPhone->setText(info.phone());
    m_lineEditNickname->setText(info.nickName());
    m_lineEditEmail->setText(info.email());
    setAvatar(info.pic());
}
