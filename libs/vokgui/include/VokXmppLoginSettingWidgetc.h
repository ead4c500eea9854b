#pragma once

#include "vokgui_export.h"

#include <QSettings>
#include <QWidget>

class QPushButton;
class VokLineEditIcon;

// Pop-up panel in which the user sets the chat server's address. The address is kept
// under "xmpp/serverip" in conf/xmppsetting.ini in the user's config folder.
class VOKGUI_EXPORT VokXmppLoginSettingWidgetc : public QWidget
{
    Q_OBJECT

public:
    explicit VokXmppLoginSettingWidgetc(QWidget* parent = nullptr);

    QString serverIp() const;
    void setBackgroundPixmap(const QPixmap& pixmap);

    static QString settingsFilePath();

public slots:
    void slt_writeServerIP();

private:
    QSettings m_settings;
    VokLineEditIcon* m_lineEditServerIP = nullptr;
    QPushButton* m_confirmBtn = nullptr;
};
