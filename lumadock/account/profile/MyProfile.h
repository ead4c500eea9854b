#pragma once

#include "app/DovServices.h"
#include "config/RestfulConfig.h"
#include "controller/DovOwnRequests.h"
#include "controller/UserRegInfo.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class VokLineEditIcon;

// The profile tab of the settings dialog: the signed-in user's phone number and avatar,
// and the password, nickname and e-mail address, which a double click makes editable and
// the submit button sends to the account service. The password is shown as dots, cannot
// be pasted into, is sent as its digest and, once the service took it, kept in the secret
// store as the saved login password. Messages go to the tip line at the top.
class MyProfile : public QWidget
{
    Q_OBJECT

public:
    MyProfile(QWidget* parent, const DovServices& services);

    // The page from the account record and the saved password; the fields read-only.
    void initUserInfo();
    void resetTip();
    void showTip(const QString& text);
    // true: fields read-only and the submit button disabled.
    void setModifyDisabled(bool disabled);
    // An avatar key, or a picture file name ending in "jpg".
    void setAvatar(const QString& name);

signals:
    void signal_updateUserInfo();

public slots:
    void on_lineEdit_nickname_editingFinished();
    void on_lineEdit_editingFinished();
    void on_lineEdit_nickname_dbclicked();
    void on_lineEdit_dbclicked();
    void on_lineEdit_email_dbclicked();
    void slot_UserinformationSuccess(const UserRegInfo& info);
    void slot_updateUserInformationFailed(const QString& code, const QString& description);
    void slot_updateUserInformationSuccess(const QString& token);
    void on_pushButton_modify_clicked();
    void slot_OnDovTimeout(RestfulConfig::eFuncType type);

private:
    void setupUi();
    QLabel* addLabel(QLayout* layout, const char* objectName, const QString& text);
    VokLineEditIcon* addField(QVBoxLayout* layout, const char* captionName, const QString& caption,
                              const char* objectName, const char* lineName);
    void editField(VokLineEditIcon* field);

    DovServices m_services;
    DovOwnRequests m_requests;
    QLabel* m_label = nullptr;
    QLabel* m_labelIcon = nullptr;
    QLabel* m_labelPhone = nullptr;
    VokLineEditIcon* m_lineEdit = nullptr;
    VokLineEditIcon* m_lineEditNickname = nullptr;
    VokLineEditIcon* m_lineEditEmail = nullptr;
    QPushButton* m_pushButtonModify = nullptr;
    // The password of the update under way, saved once the service took it.
    QString m_strSentPassword;
};
