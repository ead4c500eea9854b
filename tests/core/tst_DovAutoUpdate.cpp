// The update check's answer as the controller reports it: which offers start the updater,
// with which arguments, and what a forced update and a failed start do to the program.
#include "app/DovSingletonManage.h"
#include "config/ConfigManage.h"
#include "config/VersionConfig.h"
#include "controller/DovControl.h"
#include "controller/VersionInfo.h"
#include "system/InMemorySecretStore.h"
#include "update/DovAutoUpdate.h"
#include "update/DovUpdateSingleton.h"

#include <QtTest>

#include <QMessageBox>

namespace {

// This value differs from 0, so a loop ended by the code under test can be told apart from one the
// helper ended itself.
const int kStillRunning = 42;

// Runs step inside an event loop; the loop's result: 0 when the step ended the program's
// event loop (QCoreApplication::exit(0)), kStillRunning when it did not.
int runInEventLoop(const std::function<void()>& step)
{
    QEventLoop loop;
    // The step is queued with a zero timer, so it runs only after exec() has started the loop it
    // is meant to run inside.
    QTimer::singleShot(0, &loop, [&] {
        step();
        // Only reached by a later turn of a loop that is still running.
        QTimer::singleShot(0, &loop, [&] { loop.exit(kStillRunning); });
    });
    return loop.exec();
}

// Only a visible top-level widget with this object name counts, so a notice an earlier row has
// closed is not found. qobject_cast gives null if the widget is not a QMessageBox.
QMessageBox* failureNotice()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "updaterStartFailed" && widget->isVisible())
            return qobject_cast<QMessageBox*>(widget);
    }
    return nullptr;
}

} // namespace

class tst_DovAutoUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void isNewer_data();
    void isNewer();
    void failedCheckIsTakenAndLeftAlone();
    // Last: its last case ends the program's event loop.
    void offerStartsTheUpdater_data();
    void offerStartsTheUpdater();

private:
    DovAutoUpdate* m_update = nullptr;
    DovControl* m_control = nullptr;
};

// The secret store is static so that it outlives every case and the singletons that use it. It is
// set before instance() is first called.
void tst_DovAutoUpdate::initTestCase()
{
    static InMemorySecretStore secrets;
    DovSingletonManage::setSecretStore(&secrets);
    m_control = DovSingletonManage::instance()->control();
    m_update = DovUpdateSingleton::instance()->autoUpdate();
    QCOMPARE(DovUpdateSingleton::instance()->autoUpdate(), m_update);
    // Every isNewer and offer row compares against this current version, 1.0.0.
    QCOMPARE(DovSingletonManage::instance()->configManage()->versionConfig()->currentVersion(),
             QString("1.0.0"));
}

// Without compareAll only major and minor are compared, so 1.0.5 is not newer but 1.1.0 is. Parts
// compare as numbers, so 1.10.0 beats 1.0.0, and a part that is not a number counts as 0, making
// 1.x.1 equal 1.0.1.
void tst_DovAutoUpdate::isNewer_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("compareAll");
    QTest::addColumn<bool>("newer");
    QTest::newRow("patch, major and minor only") << "1.0.5" << false << false;
    QTest::newRow("patch, all parts") << "1.0.5" << true << true;
    QTest::newRow("minor") << "1.1.0" << false << true;
    QTest::newRow("one part") << "2" << false << true;
    QTest::newRow("same") << "1.0.0" << true << false;
    QTest::newRow("older") << "0.9.9" << true << false;
    QTest::newRow("older minor, newer patch") << "0.9.10" << true << false;
    QTest::newRow("numbers, not text") << "1.10.0" << false << true;
    QTest::newRow("no number counts 0") << "1.x.1" << true << true;
    QTest::newRow("empty") << "" << true << false;
}

void tst_DovAutoUpdate::isNewer()
{
    QFETCH(QString, offered);
    QFETCH(bool, compareAll);
    QFETCH(bool, newer);
    QCOMPARE(m_update->isNewer(offered, compareAll), newer);
}

// The rows show that an optional offer starts the updater only when it is newer by major or minor
// and differs from the skipped version. A forced offer starts it when the patch is newer, even
// when that version is skipped, and adds -forceupdate. Only a forced offer whose updater starts
// ends the event loop.
void tst_DovAutoUpdate::offerStartsTheUpdater_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("force");
    QTest::addColumn<QString>("ignored");
    QTest::addColumn<bool>("starts");       // what the updater's start reports
    QTest::addColumn<QStringList>("extra"); // after -configfile and -auto; "" for no start
    QTest::addColumn<bool>("ends");

    QTest::newRow("optional, only a patch") << "1.0.5"
                                            << "0"
                                            << "" << true << QStringList{""} << false;
    QTest::newRow("optional, skipped version") << "1.1.0"
                                               << "0"
                                               << "1.1.0" << true << QStringList{""} << false;
    QTest::newRow("optional, newer") << "1.1.0"
                                     << "0"
                                     << "" << true << QStringList{} << false;
    QTest::newRow("optional, another skipped") << "1.1.0"
                                               << "0"
                                               << "1.0.9" << true << QStringList{} << false;
    QTest::newRow("forced, same version") << "1.0.0"
                                          << "1"
                                          << "" << true << QStringList{""} << false;
    QTest::newRow("forced, updater fails to start")
        << "1.0.1"
        << "1"
        << "" << false << QStringList{"-forceupdate"} << false;
    QTest::newRow("optional, updater fails to start") << "2.0"
                                                      << "0"
                                                      << "" << false << QStringList{} << false;
    // Last: the program's event loop is ended for good.
    QTest::newRow("forced, newer patch") << "1.0.1"
                                         << "1"
                                         << "1.0.1" << true << QStringList{"-forceupdate"} << true;
}

void tst_DovAutoUpdate::offerStartsTheUpdater()
{
    QFETCH(QString, offered);
    QFETCH(QString, force);
    QFETCH(QString, ignored);
    QFETCH(bool, starts);
    QFETCH(QStringList, extra);
    QFETCH(bool, ends);

    VersionConfig* versions = DovSingletonManage::instance()->configManage()->versionConfig();
    // The version store is a shared singleton, so each row sets its skipped version anew.
    QVERIFY(versions->setIgnoreVersion(ignored));
    QList<QPair<QString, QStringList>> started;
    // The starter records each program and argument list instead of starting a process, and
    // reports the row's result.
    DovAutoUpdate::setStarter([&](const QString& program, const QStringList& arguments) {
        started.append({program, arguments});
        return starts;
    });

    VersionInfo info;
    info.setVersionNum(offered);
    info.setIsForce(force);
    const int loop = runInEventLoop([&] { emit m_control->signal_CheckVersionSuccess(info); });

    // The list holding one empty string marks a row where no start is expected.
    if (extra == QStringList{""}) {
        QCOMPARE(started.size(), 0);
    } else {
        QCOMPARE(started.size(), 1);
        QCOMPARE(started.first().first, QCoreApplication::applicationDirPath() + "/Pentrel");
        QCOMPARE(started.first().second,
                 QStringList({"-configfile  " + versions->configFilePath(), "-auto"}) + extra);
    }
    QCOMPARE(loop, ends ? 0 : kStillRunning);
    QMessageBox* notice = failureNotice();
    // A notice appears exactly when a start was tried and failed.
    QCOMPARE(notice != nullptr, !starts && !started.isEmpty());
    if (notice) {
        QVERIFY(notice->text().contains(DovAutoUpdate::updaterPath()));
        // The notice is closed so that the next row's failureNotice does not find it.
        notice->close();
    }
}

// The controller's failure answer has its slot, which starts nothing and shows nothing.
void tst_DovAutoUpdate::failedCheckIsTakenAndLeftAlone()
{
    // The slot is looked up by its full signature in the meta-object.
    QVERIFY(DovAutoUpdate::staticMetaObject.indexOfSlot("slot_CheckVersionFailed(QString,QString)")
            >= 0);
    int started = 0;
    DovAutoUpdate::setStarter([&](const QString&, const QStringList&) {
        ++started;
        return true;
    });
    const int loop = runInEventLoop(
        [&] { emit m_control->signal_CheckVersionFailed("10001", "no version"); });
    QCOMPARE(loop, kStillRunning);
    QCOMPARE(started, 0);
    QVERIFY(!failureNotice());
}

// A QApplication is needed because the failure notice is a QMessageBox widget.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    tst_DovAutoUpdate test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DovAutoUpdate.moc"
