// The window registry with a factory of plain widgets standing in for the program's
// windows.
#include "app/DovWindowFactory.h"
#include "app/DovWindowsManage.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Records every requested type in made and returns nullptr for the types listed in refused.
// Otherwise it builds a 200x100 widget named after its type: a Tool window when given a parent, a
// top-level Window without one. gotoHome only records the widget it was given.
class FakeFactory : public DovWindowFactory
{
public:
    QWidget* createWindow(int type, QWidget* parent) override
    {
        made << type;
        if (refused.contains(type))
            return nullptr;
        auto* window = new QWidget(parent, parent ? Qt::Tool : Qt::Window);
        window->setObjectName(QStringLiteral("window %1").arg(type));
        window->resize(200, 100);
        return window;
    }
    void gotoHome(QWidget* loginWindow) override { homes << loginWindow; }

    QList<int> made;
    QList<int> refused;
    QList<QWidget*> homes;
};

} // namespace

class tst_DovWindowsManage : public QObject
{
    Q_OBJECT

private:
    // The factory stays the manager's; this pointer only looks at it.
    FakeFactory* m_factory = nullptr;
    // Recreated in init before every slot, so each slot starts with an empty registry and a fresh
    // factory.
    std::unique_ptr<DovWindowsManage> m_manage;

private slots:
    void init()
    {
        m_manage = std::make_unique<DovWindowsManage>();
        auto factory = std::make_unique<FakeFactory>();
        m_factory = factory.get();
        m_manage->setWindowFactory(std::move(factory));
    }

    void cleanup()
    {
        // Deletes the windows before the manager. Types 0 to 5 cover every type init makes, and
        // deleting the null pointer of a type that was never made does nothing.
        for (int type = 0; type <= 5; ++type)
            delete m_manage->window(type);
        m_manage.reset();
    }

    void initMakesEveryWindowHidden()
    {
        m_manage->init();
        // init asks the factory in this fixed order, not in type order, and leaves every window
        // hidden and without a parent.
        QCOMPARE(m_factory->made, (QList<int>{5, 4, 1, 2, 3, 0}));
        for (int type = 0; type <= 5; ++type) {
            QWidget* window = m_manage->window(type);
            QVERIFY(window);
            QCOMPARE(window->objectName(), QStringLiteral("window %1").arg(type));
            QVERIFY(!window->isVisible());
            QVERIFY(!window->parentWidget());
        }
        // init never registers type 6; showWindow(6) is covered in guestHomeIsTheLoginWindow.
        QVERIFY(!m_manage->window(6));

        // A second init replaces every window.
        QPointer<QWidget> old = m_manage->window(3);
        m_manage->init();
        // The QPointer turns null once the old widget is deleted, which shows the second init
        // destroyed it. made now holds twelve entries, six per init.
        QVERIFY(old.isNull());
        QVERIFY(m_manage->window(3));
        QCOMPARE(m_factory->made.size(), 12);
    }

    void windowThatCannotBeMadeStaysUnregistered()
    {
        // The factory returns nullptr for type 4. That type stays out of the registry while the
        // others, such as 5, are registered, and showWindow(4) returns nullptr.
        m_factory->refused << 4;
        m_manage->init();
        QVERIFY(!m_manage->window(4));
        QVERIFY(m_manage->window(5));
        QVERIFY(!m_manage->showWindow(4));
    }

    void withoutFactoryNothingIsMade()
    {
        // A manager that never got a factory: init makes nothing, and lookups and shows return
        // nullptr for types 0 to 6.
        DovWindowsManage bare;
        bare.init();
        for (int type = 0; type <= 6; ++type) {
            QVERIFY(!bare.window(type));
            QVERIFY(!bare.showWindow(type));
        }
    }

    void showWindow_data()
    {
        QTest::addColumn<int>("before"); // 0 hidden, 1 visible, 2 minimised, 3 maximised
        QTest::addColumn<bool>("maximisedAfter");
        QTest::newRow("hidden is shown normal") << 0 << false;
        QTest::newRow("minimised is restored") << 2 << false;
        // A visible window is only made visible: it keeps its state.
        QTest::newRow("visible maximised keeps its state") << 3 << true;
    }

    void showWindow()
    {
        QFETCH(int, before);
        QFETCH(bool, maximisedAfter);
        m_manage->init();
        QWidget* login = m_manage->window(0);
        // Rows 2 and 3 set their state before showWindow; row 0 needs nothing, since init leaves
        // the window hidden.
        if (before == 2)
            login->showMinimized();
        else if (before == 3)
            login->showMaximized();
        QCOMPARE(m_manage->showWindow(0), login);
        QVERIFY(login->isVisible());
        QVERIFY(!login->isMinimized());
        QCOMPARE(login->isMaximized(), maximisedAfter);
        // Showing a window that already exists does not ask the factory again, so the count stays
        // at the six made by init.
        QCOMPARE(m_factory->made.size(), 6);
        // Activation is awaited only for rows that end shown normal; the maximised row skips this
        // check.
        if (before != 3)
            QTRY_VERIFY(login->isActiveWindow());
        m_manage->hideWindow(0);
        QVERIFY(!login->isVisible());
    }

    // The settings dialog hears a page request through the manager, whichever window asks.
    void settingsPageRequestReachesTheDialog()
    {
        // QSignalSpy keeps each emission's arguments as a QVariantList, compared below in emission
        // order.
        QSignalSpy requested(m_manage.get(), &DovWindowsManage::signal_settingsPageRequested);
        m_manage->requestSettingsPage(3, true);
        m_manage->requestSettingsPage(0, false);
        QCOMPARE(requested.count(), 2);
        QCOMPARE(requested.at(0), (QVariantList{3, true}));
        QCOMPARE(requested.at(1), (QVariantList{0, false}));
    }

    // What the login window and the profile page ask of the personal home, and the
    // personal home of the login window, each told once by its own signal.
    void windowRequestsAreToldOnceEach()
    {
        QSignalSpy loginPage(m_manage.get(), &DovWindowsManage::signal_loginPageRequested);
        QSignalSpy refresh(m_manage.get(), &DovWindowsManage::signal_accountRefreshRequested);
        QSignalSpy renewal(m_manage.get(), &DovWindowsManage::signal_tokenRenewalRequested);
        auto counts = [&] {
            return QList<int>{loginPage.count(), refresh.count(), renewal.count()};
        };
        // Each request raises only its own signal, so the counts grow one column at a time.
        m_manage->requestLoginPage();
        QCOMPARE(counts(), (QList<int>{1, 0, 0}));
        m_manage->requestAccountRefresh();
        QCOMPARE(counts(), (QList<int>{1, 1, 0}));
        m_manage->requestTokenRenewal();
        QCOMPARE(counts(), (QList<int>{1, 1, 1}));
    }

    void guestHomeIsTheLoginWindow()
    {
        // Before init there is no login window, so the guest home request returns nullptr and
        // gotoHome is never called.
        QVERIFY(!m_manage->showWindow(6));
        QVERIFY(m_factory->homes.isEmpty());
        m_manage->init();
        QWidget* login = m_manage->window(0);
        // Type 6 resolves to the login window: the manager passes it to gotoHome, shows it and
        // returns it, yet registers nothing under 6.
        QCOMPARE(m_manage->showWindow(6), login);
        QCOMPARE(m_factory->homes, QList<QWidget*>{login});
        QVERIFY(login->isVisible());
        QVERIFY(!m_manage->window(6));
        login->showMinimized();
        // Asking again while the login window is minimised restores it.
        QCOMPARE(m_manage->showWindow(6), login);
        QVERIFY(!login->isMinimized());
    }

    void typesOutsideTheTableYieldNothing_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("7") << 7;
        QTest::newRow("-1") << -1;
    }

    void typesOutsideTheTableYieldNothing()
    {
        QFETCH(int, type);
        m_manage->init();
        // Types above 6 or below 0 give nullptr from every lookup, and hideWindow does nothing.
        // The factory is never asked beyond the six windows init made.
        QVERIFY(!m_manage->showWindow(type));
        QVERIFY(!m_manage->createWindow(type));
        QVERIFY(!m_manage->window(type));
        m_manage->hideWindow(type);
        QCOMPARE(m_factory->made.size(), 6);
    }

    // A destroyed window leaves the registry; the next show makes a new one, not shown.
    void destroyedWindowIsMadeAgain()
    {
        m_manage->init();
        // Deleting the widget drops it from the registry at once, so window(2) is null straight
        // away.
        delete m_manage->window(2);
        QVERIFY(!m_manage->window(2));
        // showWindow makes a replacement through the factory but, unlike with an existing window,
        // leaves it hidden.
        QWidget* fresh = m_manage->showWindow(2);
        QVERIFY(fresh);
        QCOMPARE(m_factory->made.last(), 2);
        QCOMPARE(m_manage->window(2), fresh);
        QVERIFY(!fresh->isVisible());
        delete fresh;
        QVERIFY(!m_manage->window(2));
    }

    // The window is made with its parent and keeps the kind its constructor chose.
    void createdWithItsParent()
    {
        QWidget parent;
        // createWindow passes the parent on to the factory, which makes a Tool window. The manager
        // registers it and forgets it once it is deleted.
        QWidget* window = m_manage->createWindow(1, &parent);
        QCOMPARE(window->parentWidget(), &parent);
        QCOMPARE(window->windowType(), Qt::Tool);
        QCOMPARE(m_manage->window(1), window);
        delete window;
        QVERIFY(!m_manage->window(1));
    }
};

QTEST_MAIN(tst_DovWindowsManage)
#include "tst_DovWindowsManage.moc"
