/*
 * Checks two things about VokPaasSDK: instance gives concurrent callers one object and logs its
 * init only once, and using it writes the path table back after the default file has been removed.
 */
#include "LogCapture.h"
#include "VokPaasRestfulInfo.h"
#include "VokPaasSDK.h"

#include <QtTest>

#include <thread>

using namespace VokPaas;

class tst_VokPaasSDK : public QObject
{
    Q_OBJECT

private slots:
    void instanceIsOneObjectAcrossThreads()
    {
        LogCapture log;
        VokPaasSDK* seen[4] = {};
        std::vector<std::thread> threads;
        for (auto& slot : seen)
            threads.emplace_back([&slot] { slot = VokPaasSDK::instance(); });
        for (auto& thread : threads)
            thread.join();
        for (VokPaasSDK* object : seen)
            QCOMPARE(object, VokPaasSDK::instance());
        QCOMPARE(log.lines().filter(QStringLiteral("VokPaasSDK init")).size(), 1);
    }

    void firstUseRestoresThePathTable()
    {
        const QString path = VokPaasRestfulInfo::defaultConfigPath();
        QFile::remove(path);
        QCOMPARE(VokPaasSDK::instance()->meetingInfo().currentMeetingState(), eMeetingState_None);
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(QFileInfo(path).isWritable());
    }
};

QTEST_MAIN(tst_VokPaasSDK)
#include "tst_VokPaasSDK.moc"
