#pragma once

#include <QWidget>

class QFrame;
class QImage;
class QPushButton;
class SettingConfig;
class VokScreenCenterWidget;

// The capture panel: the screenshot in a framed canvas and three buttons beside it, to
// write notes on it, to leave, and to save it as a PNG file in the screenshot folder the
// settings name at the time of saving. GUI thread.
class VokScreenCapture : public QWidget
{
    Q_OBJECT

public:
    explicit VokScreenCapture(const SettingConfig* settings, QWidget* parent = nullptr);

    // The panel's size; the canvas takes what the frame and the buttons leave.
    void setCaptureSize(int width, int height);
    void setCaptureImage(const QImage& image);
    void setMarking(bool marking);

    VokScreenCenterWidget* canvas() const;

signals:
    void signal_quitScreenCapture();
    // The picture was written to file.
    void signal_screenSaveFinished(const QString& file);
    // The picture could not be written into folder.
    void signal_screenSaveFailed(const QString& folder);

private slots:
    void on_notePBtn_clicked();
    void on_quitPbtn_clicked();
    void on_savePbtn_clicked();

private:
    void setupUi();
    void retranslateUi();

    const SettingConfig* m_settings;
    QFrame* m_frame = nullptr;
    VokScreenCenterWidget* m_canvas = nullptr;
    QPushButton* m_note = nullptr;
    QPushButton* m_quit = nullptr;
    QPushButton* m_save = nullptr;
};
