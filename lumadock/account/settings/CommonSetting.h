#pragma once

#include "app/DovServices.h"

#include <QWidget>

#include <memory>

class FolderChooser;
class QCheckBox;
class QLabel;
class QLineEdit;

// The general tab of the settings dialog: start with the session, minimise to the tray,
// full screen while watching a projection, and the folder screenshots are saved in, with
// the free space of its file system. Every change is written to SettingConfig at once; a
// write that fails is told in a tip.
class CommonSetting : public QWidget
{
    Q_OBJECT

public:
    CommonSetting(QWidget* parent, const DovServices& services);
    ~CommonSetting() override;

    // Replaces the dialog that asks for the screenshot folder.
    void setFolderChooser(std::unique_ptr<FolderChooser> chooser);

    // "<whole GiB available>G空间" for the file system a folder lies on (or would lie on:
    // a folder not made yet counts on its nearest existing parent); 0 when it cannot be
    // read.
    static QString freeSpaceText(const QString& folder);

public slots:
    void on_checkBox_autostart_toggled(bool checked);
    void on_checkBox_mini_toggled(bool checked);
    void on_checkBox_fullscreenOnmeeting_toggled(bool checked);
    void on_pushButton_changeLocation_clicked();
    void on_pushButton_OpenDir_clicked();

private:
    void setupUi();
    void load();
    void showFreeSpace();
    // A tip over the page tells a setting that could not be written.
    void checkSaved(bool saved);
    void showTip(const QString& text);

    DovServices m_services;
    QCheckBox* m_checkBoxAutostart = nullptr;
    QCheckBox* m_checkBoxMini = nullptr;
    QCheckBox* m_checkBoxFullscreen = nullptr;
    QLineEdit* m_lineEditLocation = nullptr;
    QLabel* m_labelSize = nullptr;
    std::unique_ptr<FolderChooser> m_folderChooser;
};
