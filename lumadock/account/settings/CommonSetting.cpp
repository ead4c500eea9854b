/*
 * Builds the general settings page in code and keeps each control tied to one SettingConfig entry.
 * setupUi must run before load, since load fills the widgets it creates. The toggles and buttons
 * write their value at once through the config services, and checkSaved turns a false result into
 * a tip centred on the page. The screenshot folder changes only through the FolderChooser, and
 * each load or change recomputes the free-space label with freeSpaceText.
 */
#include "CommonSetting.h"

#include "FolderChooser.h"

#include "config/ConfigManage.h"
#include "config/SettingConfig.h"
#include "system/DovTools.h"

#include "VokShowTipWidget.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const int kTipMs = 3000;

// The label gets no parent here; addWidget hands it to the widget the layout belongs to, and for a
// row layout that happens once the row is added to the page layout.
QLabel* addLabel(QLayout* layout, const char* objectName, const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1String(objectName));
    layout->addWidget(label);
    return label;
}

QCheckBox* addCheckBox(QLayout* layout, const char* objectName, const QString& text)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(QLatin1String(objectName));
    layout->addWidget(box);
    return box;
}

QPushButton* addButton(QLayout* layout, const char* objectName, const QString& text,
                       const QSize& size)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(objectName));
    button->setFixedSize(size);
    layout->addWidget(button);
    return button;
}

} // namespace

CommonSetting::CommonSetting(QWidget* parent, const DovServices& services)
    : QWidget(parent)
    , m_services(services)
    , m_folderChooser(std::make_unique<FolderChooser>())
{
    setupUi();
    load();
}

CommonSetting::~CommonSetting() = default;

void CommonSetting::setFolderChooser(std::unique_ptr<FolderChooser> chooser)
{
    m_folderChooser = std::move(chooser);
}

void CommonSetting::setupUi()
{
    setObjectName(QStringLiteral("CommonSetting"));
    resize(534, 465);
    setWindowTitle(QStringLiteral("Form"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 20, 30, 20);
    layout->setSpacing(12);
    addLabel(layout, "label_application",
             tr("<html><head/><body><p><span style=\" "
                "font-weight:600;\">application</span></p></body></html>"));
    m_checkBoxAutostart = addCheckBox(layout, "checkBox_autostart", tr("auto start"));
    m_checkBoxMini = addCheckBox(layout, "checkBox_mini", tr("mini app to systemtray"));
    m_checkBoxFullscreen = addCheckBox(layout, "checkBox_fullscreenOnmeeting",
                                       tr("fullscreen on meeting"));
    // An empty label fixed to a single pixel in height serves as the rule between the two
    // sections.
    addLabel(layout, "label_line", QString())->setFixedSize(498, 1);
    addLabel(layout, "label_file",
             tr("<html><head/><body><p><span style=\" "
                "font-weight:600;\">File</span></p></body></html>"));
    addLabel(layout, "label_location", tr("ScreenCaptrue saved Location"));

    auto* locationRow = new QHBoxLayout();
    locationRow->setSpacing(10);
    m_lineEditLocation = new QLineEdit();
    m_lineEditLocation->setObjectName(QStringLiteral("lineEdit_location"));
    m_lineEditLocation->setMinimumSize(240, 28);
    m_lineEditLocation->setMaximumSize(310, 28);
    locationRow->addWidget(m_lineEditLocation);
    // The two buttons are reached only through their connections below.
    QPushButton* change = addButton(locationRow, "pushButton_changeLocation", tr("change"),
                                    QSize(80, 28));
    QPushButton* open = addButton(locationRow, "pushButton_OpenDir", tr("open"), QSize(70, 28));
    locationRow->addStretch();
    layout->addLayout(locationRow);

    auto* spaceRow = new QHBoxLayout();
    addLabel(spaceRow, "label_diskFree", tr("diskFree："));
    m_labelSize = addLabel(spaceRow, "label_size", QString());
    spaceRow->addStretch();
    layout->addLayout(spaceRow);
    layout->addStretch();

    connect(m_checkBoxAutostart, &QCheckBox::toggled, this,
            &CommonSetting::on_checkBox_autostart_toggled);
    connect(m_checkBoxMini, &QCheckBox::toggled, this, &CommonSetting::on_checkBox_mini_toggled);
    connect(m_checkBoxFullscreen, &QCheckBox::toggled, this,
            &CommonSetting::on_checkBox_fullscreenOnmeeting_toggled);
    connect(change, &QPushButton::clicked, this,
            &CommonSetting::on_pushButton_changeLocation_clicked);
    connect(open, &QPushButton::clicked, this, &CommonSetting::on_pushButton_OpenDir_clicked);
}

// The boxes are ticked with their slots connected: a setting that is on is written again,
// and the autostart entry is written anew with this program's path.
void CommonSetting::load()
{
    SettingConfig* settings = m_services.config()->settingConfig();
    QString folder = settings->captureScreenLocation();
    // No folder is stored yet, so the default is a screenshot folder under the app data location.
    // It is written back at once so that later runs read it.
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                 + QDir::separator() + QStringLiteral("screenshot");
        checkSaved(settings->setCaptureScreenLocation(folder));
    }
    m_lineEditLocation->setText(folder);
    showFreeSpace();
    // Only true values are set: the boxes start unticked, so a false setting needs no call and
    // fires no slot.
    if (settings->bootAutomaticallyRun())
        m_checkBoxAutostart->setChecked(true);
    if (settings->miniToSystemTray())
        m_checkBoxMini->setChecked(true);
    if (settings->fullScreenOnMeeting())
        m_checkBoxFullscreen->setChecked(true);
    // Read-only, so the path changes only through the change button.
    m_lineEditLocation->setReadOnly(true);
}

QString CommonSetting::freeSpaceText(const QString& folder)
{
    qint64 available = 0;
    if (!folder.isEmpty()) {
        // A relative folder is resolved against the current directory. The loop walks up to the
        // nearest existing ancestor and stops at a root, so it ends even when nothing on the path
        // exists. Example: for /data/a/b with only /data present, it checks /data/a/b, then
        // /data/a, then measures /data.
        QString existing = QDir::cleanPath(QDir(folder).absolutePath());
        while (!QFileInfo::exists(existing) && !QDir(existing).isRoot())
            existing = QFileInfo(existing).path();
        const QStorageInfo storage(existing);
        if (storage.isValid() && storage.isReady())
            available = qMax<qint64>(storage.bytesAvailable(), 0);
    }
    // Shifting by 30 gives whole GiB, rounded down: 5905580032 bytes (5.5 GiB) shows 5.
    return QString::number(available >> 30) + tr("G空间");
}

void CommonSetting::showFreeSpace()
{
    m_labelSize->setText(freeSpaceText(m_lineEditLocation->text()));
}

void CommonSetting::checkSaved(bool saved)
{
    if (!saved)
        showTip(tr("The setting could not be saved"));
}

void CommonSetting::showTip(const QString& text)
{
    // The tip is placed at the page's centre, mapped to screen coordinates.
    VokShowTipWidget::showTip(text, mapToGlobal(rect().center()), kTipMs, QString(), QPixmap());
}

void CommonSetting::on_checkBox_autostart_toggled(bool)
{
    // The toggled argument is ignored; the box is read instead, which gives the same value.
    const bool on = m_checkBoxAutostart->isChecked();
    const bool saved = m_services.config()->settingConfig()->setBootAutomaticallyRun(on);
    // setAutoStart is the left operand, so it runs even when the config write failed; one tip
    // covers either failure.
    checkSaved(DovTools::setAutoStart(on) && saved);
}

void CommonSetting::on_checkBox_mini_toggled(bool)
{
    checkSaved(
        m_services.config()->settingConfig()->setMiniToSystemTray(m_checkBoxMini->isChecked()));
}

void CommonSetting::on_checkBox_fullscreenOnmeeting_toggled(bool)
{
    checkSaved(m_services.config()->settingConfig()->setFullScreenOnMeeting(
        m_checkBoxFullscreen->isChecked()));
}

void CommonSetting::on_pushButton_changeLocation_clicked()
{
    const QString current = m_lineEditLocation->text();
    const QString chosen = m_folderChooser->chooseFolder(this, tr("OpenDirectory"), current);
    // An empty result means the dialog was cancelled; the old text stays and nothing is written.
    if (chosen.isEmpty()) {
        m_lineEditLocation->setText(current);
    } else {
        m_lineEditLocation->setText(chosen);
        checkSaved(m_services.config()->settingConfig()->setCaptureScreenLocation(chosen));
    }
    // Recomputed in both branches, so the label also catches up with space used since the last
    // look.
    showFreeSpace();
}

// The folder is made when it is missing, then opened in the desktop's file manager.
void CommonSetting::on_pushButton_OpenDir_clicked()
{
    const QString path = m_lineEditLocation->text();
    if (path.isEmpty())
        return;
    // mkpath also makes any missing parents; a path that already exists is left as it is.
    QDir().mkpath(path);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        showTip(tr("The folder could not be opened"));
}
