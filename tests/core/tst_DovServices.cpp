// The services a window works with: those it is handed, and the program's one set.
#include "app/DovServices.h"
#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "system/InMemorySecretStore.h"

#include "VokOptions.h"

#include <QtTest>

class tst_DovServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        static InMemorySecretStore secrets;
        DovSingletonManage::setSecretStore(&secrets);
    }

    // A service not handed in is none: nothing falls back to the program's own.
    void serviceNotGivenIsNone()
    {
        DovWindowsManage windows;
        const DovServices services(nullptr, &windows, nullptr);
        QCOMPARE(services.windows(), &windows);
        QVERIFY(!services.control());
        QVERIFY(!services.config());
        QVERIFY(!services.netTest());
        QVERIFY(!services.screenHistory());
        QVERIFY(!services.commands());
        QVERIFY(!services.options());
    }

    // The program hands every window the objects its core owns.
    void programsServicesAreItsCore()
    {
        const DovSingletonManage* program = DovSingletonManage::instance();
        const DovServices& services = program->services();
        QCOMPARE(services.control(), program->control());
        QCOMPARE(services.windows(), program->windowsManage());
        QCOMPARE(services.config(), program->configManage());
        QCOMPARE(services.netTest(), program->netTest());
        QCOMPARE(services.screenHistory(), program->sqlite());
        QCOMPARE(services.commands(), program->commands());
        QVERIFY(services.commands());
        QCOMPARE(services.options(), VokOptions::instance());
    }
};

QTEST_MAIN(tst_DovServices)
#include "tst_DovServices.moc"
