// The process-wide owner of the core objects: what exists after the first instance(), and
// the voice-level pictures.
#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "app/MeetingControlManage.h"
#include "command/DovCmdManager.h"
#include "config/ConfigManage.h"
#include "config/UserConfig.h"
#include "controller/DovControl.h"
#include "history/DovSqlite.h"
#include "net/DovNetTest.h"
#include "system/InMemorySecretStore.h"

#include "VokCheckInput.h"
#include "VokParameter.h"

#include <QtTest>

class tst_DovSingletonManage : public QObject
{
    Q_OBJECT

private slots:
    void firstInstanceMakesTheCoreObjectsInOrder()
    {
        // The store must be set before the first instance(), since the config objects made there
        // load the saved passwords from it; it is static so that it outlives the manager.
        static InMemorySecretStore secrets;
        DovSingletonManage::setSecretStore(&secrets);
        DovSingletonManage* manage = DovSingletonManage::instance();
        QCOMPARE(DovSingletonManage::instance(), manage);
        QVERIFY(!manage->parent());

        // children() lists objects in creation order, so this one comparison checks both that each
        // core object is parented to the manager and the order in which they are made.
        const QObjectList expected{
            manage->windowsManage(), manage->meetingControl(), manage->configManage(),
            manage->control(),       manage->parameter(),      manage->checkInput(),
            manage->sqlite(),        manage->netTest(),        manage->commands()};
        QVERIFY(!expected.contains(nullptr));
        QCOMPARE(manage->children(), expected);
        // The windows are made by the program later; the registry is empty until then.
        QVERIFY(!manage->windowsManage()->window(DovWindowsManage::eWindow_Login));
        QCOMPARE(manage->control()->conferenceState(), DovControl::eConference_Idle);
        QCOMPARE(manage->control()->loginState(), DovControl::eLogin_None);
        // The saved passwords live in the store given before the first instance.
        QTRY_VERIFY(manage->configManage()->userConfig()->secretsLoaded());
        QVERIFY(QFileInfo(DovSqlite::defaultFilePath()).exists());
        // The network test waits for the program to start it.
        QVERIFY(!manage->netTest()->isRunning());
    }

    // The rows fix the boundaries: for microphone pictures (kind 1), 1 to 2572 give 01, 2573 gives
    // 02 and 18000 and above give 07. For share pictures (kind 0), negatives give 00, 4500 gives
    // 01, 4501 gives 02 and 18000 gives 04. A microphone at 0, and any other kind, give a null
    // picture.
    void pixmapForLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("picture"); // empty: a null picture
        const QString mike = QStringLiteral(":/image/image/look_mike_%1.png");
        const QString share = QStringLiteral(
            ":/image/image/meetingShare/share_attendee_mute_%1.png");
        QTest::newRow("microphone silent") << 0 << 1 << QString();
        QTest::newRow("microphone 1") << 1 << 1 << mike.arg("01");
        QTest::newRow("microphone 2572") << 2572 << 1 << mike.arg("01");
        QTest::newRow("microphone 2573") << 2573 << 1 << mike.arg("02");
        QTest::newRow("microphone 18000") << 18000 << 1 << mike.arg("07");
        QTest::newRow("microphone above the top") << 18001 << 1 << mike.arg("07");
        QTest::newRow("share below zero") << -5 << 0 << share.arg("00");
        QTest::newRow("share 4500") << 4500 << 0 << share.arg("01");
        QTest::newRow("share 4501") << 4501 << 0 << share.arg("02");
        QTest::newRow("share 18000") << 18000 << 0 << share.arg("04");
        QTest::newRow("other kind") << 9000 << 2 << QString();
    }

    void pixmapForLevel()
    {
        QFETCH(int, level);
        QFETCH(int, kind);
        QFETCH(QString, picture);
        const QPixmap got = DovSingletonManage::pixmapForLevel(level, kind);
        if (picture.isEmpty()) {
            QVERIFY(got.isNull());
            return;
        }
        const QImage expected(picture);
        QVERIFY2(!expected.isNull(), qPrintable(picture));
        // The pixmap's image is converted to the file's format first, so only the pixels are
        // compared, not how they are stored.
        QCOMPARE(got.toImage().convertToFormat(expected.format()), expected);
    }
};

QTEST_MAIN(tst_DovSingletonManage)
#include "tst_DovSingletonManage.moc"
