/*
 * Tests the general settings page CommonSetting against a running TestServices program. Each test
 * builds a fresh page from m_services.services(), finds its widgets by object name, and checks
 * what reached the shared SettingConfig, the autostart entry or the tip text. init resets the
 * three switches, the screenshot folder, the autostart entry, the tip and the scripted chooser's
 * log before every test, so each page starts from the same state. The folder dialog is replaced
 * through setFolderChooser by ScriptedChooser, and folder opening is caught by FolderOpener
 * registered as the file URL handler. The real FolderChooser is tested on its own by answering its
 * modal dialog from a timer.
 */
#include "TestServices.h"
#include "TestWindows.h"

#include "settings/CommonSetting.h"
#include "settings/FolderChooser.h"

#include "app/DovSingletonManage.h"
#include "config/ConfigManage.h"
#include "config/SettingConfig.h"
#include "system/DovTools.h"

#include "VokReadQssFile.h"
#include "VokShowTipWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

namespace {

// Reaches the one SettingConfig that both the tests and every page read and write, so a value set
// here is what the next page loads.
SettingConfig* settings()
{
    return TestServices::program().config()->settingConfig();
}

// Answers the folder dialog as a user would and remembers what it was asked.
class ScriptedChooser : public FolderChooser
{
public:
    // The answer is returned unchanged on every call; an empty string plays the part of a
    // cancelled dialog.
    explicit ScriptedChooser(QString answer)
        : m_answer(std::move(answer))
    {
    }
    // Records caption and start folder joined by a bar, e.g. "OpenDirectory|<m_dir>/before", so a
    // test can compare the whole request as one string.
    QString chooseFolder(QWidget*, const QString& caption, const QString& start) override
    {
        asked << caption + QLatin1Char('|') + start;
        return m_answer;
    }
    // Static so it outlives the chooser the page owns; init clears it before each test.
    static QStringList asked;

private:
    QString m_answer;
};
QStringList ScriptedChooser::asked;

} // namespace

// Opened folders arrive here in place of the desktop's file manager.
class FolderOpener : public QObject
{
    Q_OBJECT

public:
    // Each URL handed to open, in order of arrival.
    QList<QUrl> opened;

public slots:
    // Invoked by name through QDesktopServices::setUrlHandler, so it must stay a slot taking one
    // QUrl.
    void open(const QUrl& url) { opened << url; }
};

// The general page: each switch and the screenshot folder go to SettingConfig at once and
// come back on the next page; the autostart entry follows its switch.
class tst_CommonSetting : public QObject
{
    Q_OBJECT

private:
    // Started once in initTestCase and shared by all tests; its program's config holds the
    // SettingConfig used above.
    TestServices m_services;
    // Scratch folder removed with the test object; the folder tests place their paths inside it.
    QTemporaryDir m_dir;

    // Returns null if no check box has that object name, so a renamed widget fails the test at its
    // first use.
    static QCheckBox* box(QWidget& page, const QString& name)
    {
        return page.findChild<QCheckBox*>(name);
    }

private slots:
    void initTestCase()
    {
        // start must succeed before any page can be built from the services.
        QVERIFY(m_services.start(std::make_unique<TestWindows>(m_services, QList<int>{4})));
        m_services.serveMeetings();
        QVERIFY(m_dir.isValid());
    }

    // Runs before every test function and every data row.
    void init()
    {
        settings()->setBootAutomaticallyRun(false);
        settings()->setMiniToSystemTray(false);
        settings()->setFullScreenOnMeeting(false);
        // An empty location is what makes the next page write its default folder, as
        // firstStartWritesTheScreenshotFolder expects.
        settings()->setCaptureScreenLocation(QString());
        QFile::remove(DovTools::autoStartFile());
        VokShowTipWidget::hideTip();
        ScriptedChooser::asked.clear();
    }

    // With the location cleared by init, building the page alone stores the app data folder plus
    // "/screenshot", shows it read-only and shows that folder's free space.
    void firstStartWritesTheScreenshotFolder()
    {
        CommonSetting page(nullptr, m_services.services());
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                               + QStringLiteral("/screenshot");
        QCOMPARE(settings()->captureScreenLocation(), folder);
        auto* location = page.findChild<QLineEdit*>(QStringLiteral("lineEdit_location"));
        QCOMPARE(location->text(), folder);
        QVERIFY(location->isReadOnly());
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("label_size"))->text(),
                 CommonSetting::freeSpaceText(folder));
    }

    void chineseCatalogueKeepsTheHeadingsBold()
    {
        QTranslator translator;
        // The page must be built while the catalogue is installed, because it takes its texts
        // during construction.
        QVERIFY(translator.load(QStringLiteral(":/translations/lumadock_zh.qm")));
        QCoreApplication::installTranslator(&translator);
        CommonSetting page(nullptr, m_services.services());
        // Removed before the checks so no later test sees translated texts; the page keeps the
        // texts it took while it was built.
        QCoreApplication::removeTranslator(&translator);
        // The heading keeps its rich-text markup through translation, which is what keeps it bold.
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("label_application"))->text(),
                 QStringLiteral("<html><head/><body><p><span style=\" "
                                "font-weight:600;\">应用</span></p></body></html>"));
        QCOMPARE(box(page, "checkBox_autostart")->text(), QStringLiteral("开机时启动Lumadock"));
        QCOMPARE(page.findChild<QPushButton*>(QStringLiteral("pushButton_changeLocation"))->text(),
                 QStringLiteral("更改位置"));
    }

    // The program's joined style sheet gives the page's buttons their blue.
    void buttonsTakeTheApplicationLook()
    {
        // Joins every style sheet under the resource folder into one application sheet.
        qApp->setStyleSheet(VokReadQssFile().readAllQssFile(QStringLiteral(":/qss/lumadock/")));
        CommonSetting page(nullptr, m_services.services());
        page.show();
        QWidget* button = page.findChild<QPushButton*>(QStringLiteral("pushButton_OpenDir"));
        // Grabbed before the sheet is cleared, so the picture holds the styled look.
        const QImage shot = button->grab().toImage();
        qApp->setStyleSheet(QString());
        // Samples the pixel at mid-width, three rows from the top, against the exact expected
        // colour.
        QCOMPARE(shot.pixelColor(button->width() / 2, 3), QColor(0x28, 0xb4, 0xd7));
    }

    // One row per switch: the check box's object name and the SettingConfig key it writes, stored
    // as int for the data table.
    void eachSwitchIsWrittenAndReadBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("key");
        QTest::newRow("auto start")
            << "checkBox_autostart" << int(SettingConfig::eKey_BootAutomaticallyRun);
        QTest::newRow("minimise to tray")
            << "checkBox_mini" << int(SettingConfig::eKey_MiniToSystemTray);
        QTest::newRow("full screen on meeting")
            << "checkBox_fullscreenOnmeeting" << int(SettingConfig::eKey_FullScreenOnMeeting);
    }

    void eachSwitchIsWrittenAndReadBack()
    {
        QFETCH(QString, name);
        QFETCH(int, key);
        // Reads the key afresh at each call, so it reflects the latest write rather than a
        // snapshot.
        const auto stored = [key] { return settings()->value(key).toBool(); };
        {
            // This page is destroyed at the end of the block, so the second page reads only what
            // was stored.
            CommonSetting page(nullptr, m_services.services());
            QVERIFY(!box(page, name)->isChecked());
            box(page, name)->click();
            // A click stores the new state at once, with no separate save step.
            QVERIFY(stored());
        }
        CommonSetting again(nullptr, m_services.services());
        QVERIFY(box(again, name)->isChecked());
        // Only the clicked switch may come back on; the other two stay off as init left them.
        for (const char* other :
             {"checkBox_autostart", "checkBox_mini", "checkBox_fullscreenOnmeeting"}) {
            if (QLatin1String(other) != name)
                QVERIFY(!box(again, QLatin1String(other))->isChecked());
        }
        box(again, name)->click();
        QVERIFY(!stored());
        // No tip shown means every write succeeded.
        QVERIFY(TestServices::shownTipText().isEmpty());
    }

    // The entry is written again at every start while the switch is on.
    void autostartEntryFollowsItsSwitch()
    {
        // The entry follows the switch, not just the click: after the file is deleted, building a
        // page with the switch stored on must write it again.
        const QString entry = DovTools::autoStartFile();
        {
            CommonSetting page(nullptr, m_services.services());
            box(page, "checkBox_autostart")->click();
            QVERIFY(QFile::exists(entry));
        }
        // Deleted outside the program to prove the next page writes it again.
        QFile::remove(entry);
        CommonSetting again(nullptr, m_services.services());
        QVERIFY(QFile::exists(entry));
        box(again, "checkBox_autostart")->click();
        QVERIFY(!QFile::exists(entry));
    }

    void failedWriteIsTold()
    {
        // A file where the autostart folder should be: the entry cannot be written.
        const QString folder = QFileInfo(DovTools::autoStartFile()).path();
        // Any real folder is removed first, otherwise the file could not be created at that path.
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        CommonSetting page(nullptr, m_services.services());
        box(page, "checkBox_autostart")->click();
        QCOMPARE(TestServices::shownTipText(), QStringLiteral("The setting could not be saved"));
        // Removing the blocker lets later tests write the entry again.
        QVERIFY(blocker.remove());
    }

    void folderChooser_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("chosen") << false;
        QTest::newRow("cancelled") << true;
    }

    // The chooser is swapped in before the click; the size label is cleared so its comparison
    // proves the click refreshed it.
    void folderChooser()
    {
        QFETCH(bool, cancelled);
        const QString before = m_dir.filePath(QStringLiteral("before"));
        const QString chosen = m_dir.filePath(QStringLiteral("chosen"));
        settings()->setCaptureScreenLocation(before);
        CommonSetting page(nullptr, m_services.services());
        // An empty answer stands for cancel: the location and the setting must stay at before.
        page.setFolderChooser(std::make_unique<ScriptedChooser>(cancelled ? QString() : chosen));
        auto* size = page.findChild<QLabel*>(QStringLiteral("label_size"));
        size->clear();
        page.findChild<QPushButton*>(QStringLiteral("pushButton_changeLocation"))->click();

        // The dialog is asked exactly once, with caption OpenDirectory and the current folder as
        // start.
        QCOMPARE(ScriptedChooser::asked, QStringList{QStringLiteral("OpenDirectory|") + before});
        const QString shown = cancelled ? before : chosen;
        QCOMPARE(page.findChild<QLineEdit*>(QStringLiteral("lineEdit_location"))->text(), shown);
        QCOMPARE(settings()->captureScreenLocation(), shown);
        QCOMPARE(size->text(), CommonSetting::freeSpaceText(shown));
    }

    // The system's chooser: a folder dialog that can be found by its name, opened at the
    // current folder, answering the typed folder or nothing.
    void systemFolderDialog_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a folder typed and accepted") << true;
        QTest::newRow("cancelled") << false;
    }

    // chooseFolder blocks in the modal dialog's event loop; the timer fires there every 10 ms
    // until the dialog is the active modal widget, then stops itself.
    void systemFolderDialog()
    {
        QFETCH(bool, accepted);
        const QString chosen = m_dir.filePath(QStringLiteral("typed"));
        // Made beforehand so the typed path names an existing folder.
        QVERIFY(QDir().mkpath(chosen));
        QString seen;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            answer.stop();
            // Recorded before answering so the test can check the name and start folder the
            // chooser gave the dialog.
            seen = dialog->objectName() + QLatin1Char('|') + dialog->directory().path();
            if (!accepted) {
                dialog->reject();
                return;
            }
            // Typing the full path into the dialog's name field and pressing Return accepts that
            // folder.
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            field->setText(chosen);
            QTest::keyClick(field, Qt::Key_Return);
        });
        answer.start(10);
        FolderChooser chooser;
        const QString folder = chooser.chooseFolder(nullptr, QStringLiteral("OpenDirectory"),
                                                    m_dir.path());
        QCOMPARE(seen, QStringLiteral("folderDialog|") + m_dir.path());
        // A rejected dialog yields an empty string, the same empty answer ScriptedChooser uses for
        // cancel.
        QCOMPARE(folder, accepted ? chosen : QString());
    }

    // The stored folder, two levels below m_dir, does not exist yet; clicking open must create it
    // and hand its file URL to the handler once, with no tip.
    void openingMakesAMissingFolder()
    {
        const QString folder = m_dir.filePath(QStringLiteral("shots/2024"));
        settings()->setCaptureScreenLocation(folder);
        CommonSetting page(nullptr, m_services.services());
        FolderOpener opener;
        // Routes file URLs to opener.open instead of the desktop, and is unset right after the
        // click so other tests are unaffected.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
        page.findChild<QPushButton*>(QStringLiteral("pushButton_OpenDir"))->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
        QVERIFY(TestServices::shownTipText().isEmpty());
    }

    // An existing folder, a path not yet made, and no path at all, which must show zero.
    void freeSpace_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("counted");
        QTest::newRow("existing folder") << m_dir.path() << true;
        QTest::newRow("folder not made yet") << m_dir.filePath("not/yet") << true;
        QTest::newRow("no folder") << QString() << false;
    }

    void freeSpace()
    {
        QFETCH(QString, folder);
        QFETCH(bool, counted);
        // Whole gibibytes, found by shifting the available bytes right by 30, e.g. 53687091200
        // bytes gives 50; the not-yet row is counted on m_dir's volume because its path lies under
        // m_dir.
        const qint64 gib = counted ? QStorageInfo(m_dir.path()).bytesAvailable() >> 30 : 0;
        QCOMPARE(CommonSetting::freeSpaceText(folder), QString::number(gib) + "G空间");
    }
};

QTEST_MAIN(tst_CommonSetting)
#include "tst_CommonSetting.moc"
