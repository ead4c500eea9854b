// The services a window works with: the program's own, unless it is handed others.
#include "app/DovServices.h"
#include "app/DovSingletonManage.h"
#include "app/DovWindowsManage.h"
#include "system/InMemorySecretStore.h"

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

    void defaultIsTheProgramsOwn()
    {
        const DovServices services;
        const DovSingletonManage* program = DovSingletonManage::instance();
        QCOMPARE(services.control(), program->control());
        QCOMPARE(services.windows(), program->windowsManage());
        QCOMPARE(services.config(), program->configManage());
    }

    // A test hands a window the services it wants to watch; those it leaves out stay the
    // program's.
    void givenServiceStandsInForTheProgramsOwn()
    {
        DovWindowsManage windows;
        const DovServices services(nullptr, &windows);
        const DovSingletonManage* program = DovSingletonManage::instance();
        QCOMPARE(services.windows(), &windows);
        QCOMPARE(services.control(), program->control());
        QCOMPARE(services.config(), program->configManage());
    }
};

QTEST_MAIN(tst_DovServices)
#include "tst_DovServices.moc"
