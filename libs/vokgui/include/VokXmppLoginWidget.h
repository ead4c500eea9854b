#pragma once

#include "vokgui_export.h"

#include <QMetaType>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "VokTopBarWidget.h"

class QLabel;
class QPushButton;
class VokLineEditIcon;
class VokXmppLoginSettingWidgetc;

// Login form for a chat server: collects a user id and a password, takes the
// server address from its setting panel and hands the three to its user by
// signal_login. It performs no login itself.
class VOKGUI_EXPORT VokXmppLoginWidget : public QWidget
{
    Q_OBJECT

public:
    class Data
    {
    public:
        QString serverIP() const { return m_serverIP; }
        QString userID() const { return m_userID; }
        QString password() const { return m_password; }
        void setServerIP(const QString& value) { m_serverIP = value; }
        void setUserID(const QString& value) { m_userID = value; }
        void setPassword(const QString& value) { m_password = value; }

    private:
        QString m_serverIP;
        QString m_userID;
        QString m_password;
    };

    explicit VokXmppLoginWidget(QWidget* parent = nullptr);

    Data data() const;
    void setIcon(const QPixmap& pixmap);
    void setBackgroundPixmap(const QPixmap& pixmap);
    void setTopBarButtonFlags(VokTopBarWidget::eButtonFlags flags);
    // true shows the form, false the "logging in" page.
    void setLoadBtnIsEnabled(bool enabled);

signals:
    void signal_login(const VokXmppLoginWidget::Data& data);
    void signal_register();
    void signal_checkUserRole(const QString& userID);

public slots:
    void slot_checkUserRole();

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void on_pshBtnLogin_clicked();
    void on_setting_clicked();

private:
    void setupUi();

    VokTopBarWidget* m_topBar = nullptr;
    QLabel* m_labelIcon = nullptr;
    QWidget* m_loginWidget = nullptr;
    QWidget* m_loadingWidget = nullptr;
    VokLineEditIcon* m_lineEditUser = nullptr;
    VokLineEditIcon* m_lineEditPassword = nullptr;
    QPushButton* m_pshBtnLogin = nullptr;
    QPushButton* m_pshBtnReg = nullptr;
    VokXmppLoginSettingWidgetc* m_settingWidget = nullptr;
    QPixmap m_background;
    Data m_data;
};

Q_DECLARE_METATYPE(VokXmppLoginWidget::Data)
