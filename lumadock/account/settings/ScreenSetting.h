#pragma once

#include "app/DovServices.h"
#include "config/RestfulConfig.h"
#include "controller/DovOwnRequests.h"

#include <QWidget>

class QLabel;
class QPushButton;
class VokLineEditIcon;

// The screen tab of the settings dialog: the name and the watch password of the user's own
// projection screen, as the user store keeps them. A double click makes a field editable;
// the submit button sends both to the screen service, and a confirmed change is kept in
// the user store; a change that does not go through says why. The password is shown as
// dots.
class ScreenSetting : public QWidget
{
    Q_OBJECT

public:
    ScreenSetting(QWidget* parent, const DovServices& services);

    // The stored values again and an empty message line; the fields stay as editable as
    // they were.
    void refresh();
    void setModifyDisabled(bool disabled);

public slots:
    void on_pushButton_modify_clicked();
    void slot_ScreenName_foucsOut();
    void slot_password_foucsIn();
    void slot_ScreenName_foucsIn();
    void slot_updateScreenInformationFailed(const QString& code, const QString& description);
    void slot_updateScreenInformationSuccess(const QString& token);
    void slot_OnDovTimeout(RestfulConfig::eFuncType type);
    void on_lineEdit_screenname_dbclicked();
    void on_lineEdit_password_dbclicked();

private:
    void setupUi();
    QLabel* addLabel(const char* objectName, const QString& text);
    VokLineEditIcon* addLineEdit(const char* objectName, const char* lineName);
    void showMessage(const QString& text);
    void resetMessage();

    DovServices m_services;
    DovOwnRequests m_requests;
    QLabel* m_labelMsg = nullptr;
    VokLineEditIcon* m_lineEditScreenName = nullptr;
    VokLineEditIcon* m_lineEditPassword = nullptr;
    QPushButton* m_pushButtonModify = nullptr;
    // The change sent by the last click of the submit button, kept until it is confirmed.
    QString m_strScreenName;
    QString m_strScreenPassword;
};
