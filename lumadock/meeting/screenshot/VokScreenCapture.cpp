/*
 * Builds the panel once: a framed canvas with a column of three 70 by 70 buttons beside it, whose
 * object names let connectSlotsByName tie their clicks to the on_ slots. setCaptureSize fixes the
 * panel, frame and canvas from one size and empties the canvas, so setCaptureImage must come after
 * it. Saving reads the folder from the settings when clicked, writes the canvas as drawn through
 * ScreenshotFolder::save and reports either the file or the folder.
 */
#include "VokScreenCapture.h"

#include "screenshot/ScreenshotFolder.h"
#include "screenshot/VokScreenCenterWidget.h"

#include "VokLog.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* squareButton(const char* objectName, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(objectName));
    // Equal minimum and maximum fix each button at 70 by 70, the width setCaptureSize leaves
    // beside the frame.
    button->setMinimumSize(70, 70);
    button->setMaximumSize(70, 70);
    return button;
}

} // namespace

VokScreenCapture::VokScreenCapture(const SettingConfig* settings, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
{
    setupUi();
    // This must follow setupUi, since only buttons that already exist under the names notePBtn,
    // quitPbtn and savePbtn get their clicked slots connected.
    QMetaObject::connectSlotsByName(this);
}

// The panel's layout, made once for every capture that follows.
void VokScreenCapture::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("VokScreenCapture"));
    resize(602, 591);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFrameShadow(QFrame::Raised);
    m_canvas = new VokScreenCenterWidget(m_frame);
    auto* frameLayout = new QHBoxLayout(m_frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    frameLayout->addWidget(m_canvas);

    m_note = squareButton("notePBtn", this);
    m_quit = squareButton("quitPbtn", this);
    m_save = squareButton("savePbtn", this);

    auto* buttons = new QVBoxLayout();
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(m_note);
    buttons->addWidget(m_quit);
    buttons->addWidget(m_save);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(m_frame);
    layout->addLayout(buttons);
    retranslateUi();
}

void VokScreenCapture::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_note->setText(tr("Mark"));
    m_quit->setText(tr("Quit"));
    m_save->setText(tr("Save"));
}

VokScreenCenterWidget* VokScreenCapture::canvas() const
{
    return m_canvas;
}

void VokScreenCapture::setCaptureSize(int width, int height)
{
    // The canvas is 78 narrower and 8 lower than the panel, and the frame is 70 narrower: a
    // 1344x756 panel gives a 1274x756 frame and a 1266x748 canvas.
    m_canvas->setCanvasSize(width - 78, height - 8);
    // Clearing the picture also drops every drawing and note, and because the canvas size is set
    // first, the next picture is scaled to the new size.
    m_canvas->setScreenshot(QPixmap());
    m_frame->setFixedSize(width - 70, height);
    setFixedSize(width, height);
}

void VokScreenCapture::setCaptureImage(const QImage& image)
{
    m_canvas->setScreenshot(QPixmap::fromImage(image));
}

void VokScreenCapture::setMarking(bool marking)
{
    if (marking) {
        m_canvas->setTextMode();
        m_note->setText(tr("Marking..."));
    } else {
        // Ending marking also drops the canvas's picture and notes, not only the mode.
        m_canvas->stopMarking();
        m_note->setText(tr("Mark"));
    }
}

void VokScreenCapture::on_notePBtn_clicked()
{
    setMarking(true);
}

void VokScreenCapture::on_quitPbtn_clicked()
{
    emit signal_quitScreenCapture();
}

void VokScreenCapture::on_savePbtn_clicked()
{
    const QString folder = ScreenshotFolder::path(m_settings);
    Vok::logDebug(folder);
    // One moment is both logged and used to name the file, so the two agree.
    const QDateTime now = QDateTime::currentDateTime();
    Vok::logDebug(QStringLiteral("datatime:::::::") + now.toString(QStringLiteral("yyyyMMddhhmmss"))
                  + QStringLiteral(".png"));
    // grabImage keeps a note still being typed before the canvas is read, and an empty result
    // means no file was written.
    const QString file = ScreenshotFolder::save(m_canvas->grabImage(), folder, now);
    if (file.isEmpty()) {
        Vok::logWarn(QStringLiteral("VokScreenCapture::on_savePbtn_clicked could not write into %1")
                         .arg(folder));
        emit signal_screenSaveFailed(folder);
        return;
    }
    emit signal_screenSaveFinished(file);
}
