#include "DovStartup.h"

#include "TestMeeting.h"
#include "TestServices.h"
#include "TestWindows.h"

#include "app/DovWindowsManage.h"
#include "config/ConfigManage.h"
#include "config/UserConfig.h"
#include "controller/DovControl.h"

#include "VokShowTipWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>

namespace {

constexpr int kPeer = 7;

// What the user typed or the service named: it reads as it was given, in any language.
const QStringList kUserData{QStringLiteral("张三"), QStringLiteral("李四"),
                            QStringLiteral("投影幕20001")};

const QLocale kChinese(QLocale::Chinese, QLocale::China);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

using TestMeeting::control;

DovWindowsManage* windows()
{
    return TestServices::program().windows();
}

// Every window, prompt and tip out of sight.
void hideEverything()
{
    VokShowTipWidget::hideTip();
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (shown->isVisible())
            shown->hide();
    }
}

// The text as the user reads it: rich text as plain text, the user's own data left out.
QString readText(const QString& text)
{
    QString plain = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText()
                                              : text;
    for (const QString& data : kUserData)
        plain.remove(data);
    return plain.simplified();
}

// What is wrong with a text in the language of the catalogue; empty when it reads well.
// A key is a single identifier: in a Chinese text any; in an English one, where a label is
// a capitalised word, a word in lower case (but for the joining words between labels that
// make one sentence), words run together, or one with underscores or figures.
QString languageFault(const QString& text, bool english, const QSet<QString>& classNames = {})
{
    const QString plain = readText(text);
    if (plain.isEmpty())
        return QString();
    if (plain.contains(QRegularExpression(QStringLiteral("%\\d"))))
        return QStringLiteral("placeholder not filled");
    if (classNames.contains(plain))
        return QStringLiteral("class name");
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    static const QRegularExpression englishLabel(QStringLiteral("^[A-Z][a-z]*$|^OK$|^and$|^or$"));
    if (identifier.match(plain).hasMatch() && plain != QLatin1String("Lumadock")
        && !(english && englishLabel.match(plain).hasMatch()))
        return QStringLiteral("key");
    if (!english)
        return QString();
    static const QRegularExpression chinese(
        QStringLiteral("[\\x{3000}-\\x{303f}\\x{3400}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    if (plain.contains(chinese))
        return QStringLiteral("Chinese characters");
    static const QRegularExpression runTogether(QStringLiteral("[a-z][A-Z]"));
    if (plain.contains(runTogether))
        return QStringLiteral("words run together");
    return QString();
}

// The place of a widget: the object names from its window down to it.
QString where(QWidget* widget)
{
    QStringList names;
    for (QWidget* part = widget; part; part = part->isWindow() ? nullptr : part->parentWidget()) {
        const QString name = part->objectName();
        names.prepend(name.isEmpty() ? QString::fromLatin1(part->metaObject()->className()) : name);
    }
    return names.join(QLatin1Char('/'));
}

// Every text the shown windows give to read: labels, buttons, window titles, placeholders
// and tool tips, each judged in the catalogue's language; one line a fault.
QStringList shownFaults(const QString& state, bool english)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList faults;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        QList<QWidget*> shown{window};
        QSet<QString> classNames;
        for (QWidget* child : window->findChildren<QWidget*>()) {
            classNames << QString::fromLatin1(child->metaObject()->className());
            if (child->isVisible() && child->window() == window)
                shown << child;
        }
        classNames << QString::fromLatin1(window->metaObject()->className());
        for (QWidget* widget : shown) {
            QList<QPair<QString, QString>> texts{{QStringLiteral("tool tip"), widget->toolTip()}};
            if (widget == window)
                texts.append({QStringLiteral("window title"), widget->windowTitle()});
            if (auto* label = qobject_cast<QLabel*>(widget))
                texts.append({QStringLiteral("text"), label->text()});
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                texts.append({QStringLiteral("text"), button->text()});
            else if (auto* edit = qobject_cast<QLineEdit*>(widget))
                texts.append({QStringLiteral("placeholder"), edit->placeholderText()});
            else if (auto* box = qobject_cast<QTextEdit*>(widget))
                texts.append({QStringLiteral("placeholder"), box->placeholderText()});
            for (const auto& text : texts) {
                const QString fault = languageFault(text.second, english, classNames);
                if (!fault.isEmpty())
                    faults << QStringLiteral("%1: %2, %3: %4: \"%5\"")
                                  .arg(state, where(widget), text.first, fault, text.second);
            }
        }
    }
    return faults;
}

// The shown windows on every page of each of their shown stacks; each stack is left on the
// page it showed.
QStringList everyPageFaults(const QString& state, bool english)
{
    QStringList faults = shownFaults(state, english);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
            if (!stack->isVisible())
                continue;
            const int before = stack->currentIndex();
            for (int page = 0; page < stack->count(); ++page) {
                stack->setCurrentIndex(page);
                faults << shownFaults(
                    QStringLiteral("%1, %2 page %3").arg(state, stack->objectName()).arg(page),
                    english);
            }
            stack->setCurrentIndex(before);
        }
    }
    return faults;
}

struct Message
{
    QString context;
    QString source;
};

// Every text the code hands to the translator, as lupdate gathers it from the sources.
QList<Message> gatheredMessages(QString* error)
{
    QTemporaryDir dir;
    const QString catalogue = dir.filePath(QStringLiteral("gathered.ts"));
    QStringList arguments{QStringLiteral("-silent"), QStringLiteral("-locations"),
                          QStringLiteral("none"), QStringLiteral("-no-obsolete")};
    // The program's own code and the libraries whose widgets it shows.
    arguments << QStringLiteral(SOURCE_TREE "/lumadock") << QStringLiteral(SOURCE_TREE "/libs")
              << QStringLiteral("-ts") << catalogue;
    QProcess lupdate;
    lupdate.start(QStringLiteral(LUPDATE_PROGRAM), arguments);
    if (!lupdate.waitForFinished(60000) || lupdate.exitCode() != 0) {
        *error = QStringLiteral("lupdate failed: ") + lupdate.errorString()
                 + QString::fromLocal8Bit(lupdate.readAllStandardError());
        return {};
    }
    QFile file(catalogue);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    QList<Message> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            messages.append({context, xml.readElementText()});
    }
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

QSet<QString> placeholders(const QString& text)
{
    QSet<QString> found;
    auto matches = QRegularExpression(QStringLiteral("%\\d")).globalMatch(text);
    while (matches.hasNext())
        found << matches.next().captured();
    return found;
}

} // namespace

// The program's windows under each catalogue it carries, Chinese and English: every text
// the code translates has words in both, and every window the window manager makes reads
// in the language of the catalogue loaded, with no key or class name on the screen.
class tst_WindowLanguages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void languageFaultsAreNamed_data();
    void languageFaultsAreNamed();
    void everyTextHasWords_data();
    void everyTextHasWords();
    void windowsReadInOneLanguage_data();
    void windowsReadInOneLanguage();

private:
    void loadLanguage(const QLocale& locale);

    TestServices m_fixture{TestServices::Program, 5000};
    QTranslator m_translator;
};

void tst_WindowLanguages::initTestCase()
{
    DovStartup::installLook(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    QVERIFY(
        m_fixture.start(std::make_unique<TestWindows>(m_fixture, QList<int>{0, 1, 2, 3, 4, 5})));
    m_fixture.serveMeetings();

    DovAccountInfo account;
    account.setPhone(QStringLiteral("13800000000"));
    account.setNickName(kUserData[0]);
    account.setMeetingNickName(kUserData[0]);
    account.setScreenName(kUserData[2]);
    account.setJoinScreenName(kUserData[2]);
    account.setJoinOwnerNickName(kUserData[0]);
    account.setShareUrl(QStringLiteral("http://s/joinmeeting?id=20001"));
    account.setPic(QStringLiteral("icon_03"));
    control()->setAccountInfo(account);
    control()->setLoginState(DovControl::eLogin_Logined);
    QVERIFY(TestServices::program().config()->userConfig()->setIsRegister(true));
}

void tst_WindowLanguages::cleanupTestCase()
{
    hideEverything();
    QVERIFY(TestMeeting::close());
}

// The catalogue of the locale in place of the one before, and the windows made anew under
// it, as the program makes them once it has loaded its catalogue.
void tst_WindowLanguages::loadLanguage(const QLocale& locale)
{
    hideEverything();
    QVERIFY(DovStartup::installTranslation(m_translator, locale));
    windows()->init();
}

void tst_WindowLanguages::languageFaultsAreNamed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("fault");
    QTest::newRow("error key, Chinese") << "ServerReplyInvalid" << false << "key";
    QTest::newRow("error key, English") << "onStackConnectError" << true << "key";
    QTest::newRow("lower-case key, English") << "seeother" << true << "key";
    QTest::newRow("class name, English") << "DovPersonHome" << true << "key";
    QTest::newRow("English label, Chinese") << "Mark" << false << "key";
    QTest::newRow("English label, English") << "Mark" << true << "";
    QTest::newRow("capitals, English") << "OK" << true << "";
    QTest::newRow("upper-case key, English") << "ICON" << true << "key";
    QTest::newRow("joining word, English") << "and" << true << "";
    QTest::newRow("program name, Chinese") << "Lumadock" << false << "";
    QTest::newRow("Chinese source, English")
        << QStringLiteral("演示终端 is sharing") << true << "Chinese characters";
    QTest::newRow("Chinese mark, English")
        << QStringLiteral("Free：") << true << "Chinese characters";
    QTest::newRow("user data, English") << QStringLiteral("李四 is sharing") << true << "";
    QTest::newRow("user data, Chinese") << QStringLiteral("李四正在共享") << false << "";
    QTest::newRow("words run together") << "ConfPwd Error" << true << "words run together";
    QTest::newRow("English sentence") << "Wrong screen password" << true << "";
    QTest::newRow("placeholder") << "%1 is sharing" << true << "placeholder not filled";
    QTest::newRow("rich text key")
        << R"(<html><body><p><span style=" font-weight:600;">application</span></p></body></html>)"
        << true << "key";
    QTest::newRow("rich text label")
        << R"(<html><body><p><span style=" font-weight:600;">Application</span></p></body></html>)"
        << true << "";
}

void tst_WindowLanguages::languageFaultsAreNamed()
{
    QFETCH(QString, text);
    QFETCH(bool, english);
    QFETCH(QString, fault);
    QCOMPARE(languageFault(text, english), fault);
}

void tst_WindowLanguages::everyTextHasWords_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("zh_CN") << kChinese;
    QTest::newRow("en_US") << kEnglish;
}

// Each text the code translates has an entry in the locale's catalogue that keeps the
// text's placeholders and reads in the catalogue's language; error texts and notices that
// no window walk reaches are judged here too.
void tst_WindowLanguages::everyTextHasWords()
{
    QFETCH(QLocale, locale);
    QString error;
    const QList<Message> messages = gatheredMessages(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(messages.size() > 100);
    QTranslator catalogue;
    QVERIFY(catalogue.load(DovStartup::translationFile(locale)));
    const bool english = locale.language() == QLocale::English;
    QStringList faults;
    for (const Message& message : messages) {
        const QByteArray context = message.context.toUtf8();
        const QByteArray source = message.source.toUtf8();
        const QString words = catalogue.translate(context.constData(), source.constData());
        QString fault;
        if (words.isEmpty())
            fault = QStringLiteral("no entry");
        else if (placeholders(words) != placeholders(message.source))
            fault = QStringLiteral("placeholders differ: \"%1\"").arg(words);
        else if (const QString wrong = languageFault(
                     QString(words).remove(QRegularExpression(QStringLiteral("%\\d"))), english);
                 !wrong.isEmpty())
            fault = QStringLiteral("%1: \"%2\"").arg(wrong, words);
        if (!fault.isEmpty())
            faults << QStringLiteral("%1 \"%2\": %3").arg(message.context, message.source, fault);
    }
    for (const QString& fault : faults)
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(),
             qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
}

void tst_WindowLanguages::windowsReadInOneLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("state");
    const QList<QPair<int, QString>> windowStates{
        {DovWindowsManage::eWindow_Login, QStringLiteral("login window")},
        {DovWindowsManage::eWindow_GuestHome, QStringLiteral("guest home")},
        {DovWindowsManage::eWindow_LookScreen, QStringLiteral("screen watching")},
        {DovWindowsManage::eWindow_LookScreen, QStringLiteral("watch refused")},
        {DovWindowsManage::eWindow_PersonHome, QStringLiteral("personal home")},
        {DovWindowsManage::eWindow_Setting, QStringLiteral("settings")},
        {DovWindowsManage::eWindow_Projecting, QStringLiteral("in meeting")},
        {DovWindowsManage::eWindow_MeetingShare, QStringLiteral("share overlay")},
    };
    for (const QLocale& locale : {kChinese, kEnglish}) {
        for (const auto& window : windowStates) {
            QTest::newRow(qPrintable(locale.name() + QStringLiteral(": ") + window.second))
                << locale << window.first << window.second;
        }
    }
}

// A window made under the locale's catalogue, shown on each of its pages; a refused watch
// shows the tip of every meeting error.
void tst_WindowLanguages::windowsReadInOneLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(int, type);
    QFETCH(QString, state);
    const bool english = locale.language() == QLocale::English;
    loadLanguage(locale);
    if (type == DovWindowsManage::eWindow_Projecting
        || type == DovWindowsManage::eWindow_MeetingShare) {
        QVERIFY(TestMeeting::open());
        QVERIFY(TestMeeting::addPeer(kPeer, kUserData[1]));
        QVERIFY(TestMeeting::setMaster(TestMeeting::ownId()));
        QVERIFY(type == DovWindowsManage::eWindow_MeetingShare ? TestMeeting::peerProjects(kPeer)
                                                               : TestMeeting::nobodyProjects());
        hideEverything();
    }
    windows()->requestAccountRefresh();
    QVERIFY(windows()->showWindow(type));
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    QVERIFY(std::any_of(topLevels.begin(), topLevels.end(),
                        [](QWidget* window) { return window->isVisible(); }));
    QStringList faults;
    if (state == QLatin1String("watch refused")) {
        for (int code = VokPaas::eMeetingError_StackConnectError;
             code <= VokPaas::eMeetingError_CloseVideoFailed; ++code) {
            emit control()->signal_meetingError(VokPaas::eMeetingError(code));
            QVERIFY(TestServices::shownTip());
            faults << shownFaults(QStringLiteral("meeting error %1").arg(code), english);
            VokShowTipWidget::hideTip();
        }
    } else {
        faults = everyPageFaults(state, english);
    }
    faults.removeDuplicates();
    for (const QString& fault : faults)
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(),
             qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.size())));
}

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName("lumadock");
    QApplication app(argc, argv);
    tst_WindowLanguages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WindowLanguages.moc"
