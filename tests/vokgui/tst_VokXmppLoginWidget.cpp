/*
 * Tests the XMPP login form and its server settings panel. It checks where the settings file
 * lives, and that an address typed into the panel is read back by a new panel. It checks that a
 * login click hands over server, user and password in one signal without the password reaching the
 * log. It also covers the form's other signals, its page switching and its top-bar buttons.
 * storeServerIp writes straight into the panel's INI file, and init deletes that file before each
 * test, so every test starts from the defaults.
 */
#include "LogCapture.h"
#include "VokLineEditIcon.h"
#include "VokTopBarWidget.h"
#include "VokXmppLoginSettingWidgetc.h"
#include "VokXmppLoginWidget.h"

#include <QAbstractButton>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

class tst_VokXmppLoginWidget : public QObject
{
    Q_OBJECT

private:
    // An invalid QVariant removes the key instead of writing a value.
    static void storeServerIp(const QVariant& value)
    {
        QSettings settings(VokXmppLoginSettingWidgetc::settingsFilePath(), QSettings::IniFormat);
        if (value.isValid())
            settings.setValue("xmpp/serverip", value);
        else
            settings.remove("xmpp/serverip");
    }

private slots:
    // Registering Data lets QSignalSpy keep the login signal's argument in a QVariant, so
    // value<Data>() can read it back.
    void initTestCase() { qRegisterMetaType<VokXmppLoginWidget::Data>(); }

    // Runs before every test function and every data row.
    void init() { QFile::remove(VokXmppLoginSettingWidgetc::settingsFilePath()); }

    void settingsFileLivesInTheUserConfigFolder()
    {
        const QString config = QStandardPaths::writableLocation(
            QStandardPaths::GenericConfigLocation);
        // The path must sit under the generic config folder, inside conf, in a file named
        // xmppsetting.ini.
        QVERIFY(
            VokXmppLoginSettingWidgetc::settingsFilePath().startsWith(config + QLatin1Char('/')));
        QVERIFY(VokXmppLoginSettingWidgetc::settingsFilePath().endsWith(
            QLatin1String("/conf/xmppsetting.ini")));
    }

    void serverAddressRoundTrip_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("address") << "10.0.0.5";
        QTest::newRow("empty text is kept, not the default") << "";
    }

    void serverAddressRoundTrip()
    {
        QFETCH(QString, typed);
        {
            VokXmppLoginSettingWidgetc panel;
            // With no settings file, the panel starts from 127.0.0.1.
            QCOMPARE(panel.serverIp(), QStringLiteral("127.0.0.1"));
            panel.show();
            panel.findChild<VokLineEditIcon*>("m_lineEditServerIP")->setText(typed);
            panel.findChild<QAbstractButton*>("m_confirmBtn")->click();
            // Confirming hides the panel, and the end of the block destroys it before a second
            // panel reads the file.
            QVERIFY(!panel.isVisible());
        }
        VokXmppLoginSettingWidgetc next;
        QCOMPARE(next.serverIp(), typed);
    }

    void loginHandsOverTheThreeValuesWithoutLoggingThePassword()
    {
        // The address is stored before the form is built, and the login data below must carry it.
        storeServerIp(QStringLiteral("192.168.7.7"));
        LogCapture log;
        VokXmppLoginWidget form;
        auto* password = form.findChild<VokLineEditIcon*>("lineEditPassword");
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        form.findChild<VokLineEditIcon*>("lineEditUser")->setText(QStringLiteral("admin"));
        // The password holds a space and an ampersand, so the checks show it is passed on exactly
        // as typed.
        password->setText(QStringLiteral("s3cret pass&word"));

        QSignalSpy login(&form, &VokXmppLoginWidget::signal_login);
        form.findChild<QAbstractButton*>("pshBtnLogin")->click();
        QCOMPARE(login.count(), 1);
        const auto data = login.first().at(0).value<VokXmppLoginWidget::Data>();
        QCOMPARE(data.serverIP(), QStringLiteral("192.168.7.7"));
        QCOMPARE(data.userID(), QStringLiteral("admin"));
        QCOMPARE(data.password(), QStringLiteral("s3cret pass&word"));
        // After the click, form.data() holds the same password as the signal's argument.
        QCOMPARE(form.data().password(), data.password());

        // The click logs the method name, then the server and the user, each followed by five
        // dashes, and nothing after them.
        QVERIFY(log.contains(QStringLiteral(
            "VokXmppLoginWidget::on_pshBtnLogin_clicked()192.168.7.7-----admin-----")));
        // Every captured line is checked for each half of the password, so not even part of it
        // appears.
        for (const QString& line : log.lines()) {
            QVERIFY2(!line.contains(QLatin1String("s3cret"))
                         && !line.contains(QLatin1String("pass&word")),
                     qPrintable(line));
        }
    }

    void otherSignalsAndPages()
    {
        VokXmppLoginWidget form;
        QSignalSpy reg(&form, &VokXmppLoginWidget::signal_register);
        QSignalSpy role(&form, &VokXmppLoginWidget::signal_checkUserRole);
        form.findChild<QAbstractButton*>("pshBtnReg")->click();
        QCOMPARE(reg.count(), 1);
        form.findChild<VokLineEditIcon*>("lineEditUser")->setText(QStringLiteral("bob"));
        // Called directly, the slot emits signal_checkUserRole with the text of the user field.
        form.slot_checkUserRole();
        QCOMPARE(role.first().at(0).toString(), QStringLiteral("bob"));

        QWidget* loginPage = form.findChild<QWidget*>("loginWidget");
        QWidget* loadingPage = form.findChild<QWidget*>("loadingWidget");
        // Disabling the login button swaps the login page for the loading page, and enabling it
        // swaps them back.
        form.setLoadBtnIsEnabled(false);
        QVERIFY(!loginPage->isVisibleTo(&form));
        QVERIFY(loadingPage->isVisibleTo(&form));
        form.setLoadBtnIsEnabled(true);
        QVERIFY(loginPage->isVisibleTo(&form));
        QVERIFY(!loadingPage->isVisibleTo(&form));

        // The settings panel is a child of the form and stays hidden until the top bar's setting
        // button is clicked.
        auto* panel = form.findChild<VokXmppLoginSettingWidgetc*>();
        QVERIFY(!panel->isVisibleTo(&form));
        form.findChild<QAbstractButton*>("toolBtnSetting")->click();
        QVERIFY(panel->isVisibleTo(&form));
        // The form's top bar shows its close button but not its quit button.
        QVERIFY(form.findChild<QAbstractButton*>("toolBtnClose")->isVisibleTo(&form));
        QVERIFY(!form.findChild<QAbstractButton*>("quitBtn")->isVisibleTo(&form));
    }
};

QTEST_MAIN(tst_VokXmppLoginWidget)
#include "tst_VokXmppLoginWidget.moc"
