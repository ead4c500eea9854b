#include "VokReadQssFile.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMovie>
#include <QPixmap>
#include <QRegularExpression>
#include <QTranslator>
#include <QtTest>

namespace {

// A resource path in a source file; it ends at a quote, bracket, blank or escape.
const QRegularExpression kPathPattern(
    QStringLiteral(":/(?:image|qss|translations)/[^\"'()<>\\s\\\\]*"));

struct FoundPath
{
    QString path;
    QString where; // file:line of its first use
};

// The resource paths a text names, without those completed at run time (with %1).
QStringList pathsIn(const QString& text)
{
    QStringList paths;
    QRegularExpressionMatchIterator it = kPathPattern.globalMatch(text);
    while (it.hasNext()) {
        const QString path = it.next().captured();
        if (!path.contains(QLatin1Char('%')))
            paths.append(path);
    }
    return paths;
}

QVector<FoundPath> scanSources(const QString& root)
{
    QVector<FoundPath> found;
    QSet<QString> seen;
    QDirIterator it(root, {"*.cpp", "*.h", "*.ui", "*.qss"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        const QString name = QDir(root).relativeFilePath(file.fileName());
        for (int i = 0; i < lines.size(); ++i) {
            for (const QString& path : pathsIn(lines.at(i))) {
                if (!seen.contains(path)) {
                    seen.insert(path);
                    found.append({path, QStringLiteral("%1:%2").arg(name).arg(i + 1)});
                }
            }
        }
    }
    return found;
}

// A widget whose class name the application style sheet addresses.
class loginPage : public QWidget
{
    Q_OBJECT
};

} // namespace

class tst_ResourcePaths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scannerReadsEveryForm_data();
    void scannerReadsEveryForm();
    void namedPathLoads_data();
    void namedPathLoads();
    void applicationStyleSheetParsesAndApplies();

private:
    QVector<FoundPath> m_found;
};

void tst_ResourcePaths::initTestCase()
{
    m_found = scanSources(QStringLiteral(LUMADOCK_SOURCE_DIR));
    // The style sheets alone name pictures, so an empty scan means a broken scanner.
    QVERIFY(!m_found.isEmpty());
}

void tst_ResourcePaths::scannerReadsEveryForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("literal") << R"(QPixmap(":/image/image/logo.png");)"
                             << QStringList{":/image/image/logo.png"};
    QTest::newRow("style sheet url")
        << R"("QPushButton{border-image:url(:/image/image/a.png);}\nQPushButton:hover{)"
           R"(border-image:url(:/image/image/b.png);}")"
        << QStringList{":/image/image/a.png", ":/image/image/b.png"};
    QTest::newRow("form icon") << "<normaloff>:/image/image/meetingShare/x.png</normaloff>"
                               << QStringList{":/image/image/meetingShare/x.png"};
    QTest::newRow("escape ends it")
        << R"(":/image/image/c.png\n")" << QStringList{":/image/image/c.png"};
    QTest::newRow("folder") << R"(readAllQssFile(":/qss/lumadock/"))"
                            << QStringList{":/qss/lumadock/"};
    QTest::newRow("completed at run time is left out")
        << R"(QStringLiteral(":/image/image/userImage/%1").arg(name))" << QStringList{};
    QTest::newRow("other prefixes are not pictures")
        << R"(":/config/Options.json", "://")" << QStringList{};
}

void tst_ResourcePaths::scannerReadsEveryForm()
{
    QFETCH(QString, text);
    QFETCH(QStringList, paths);
    QCOMPARE(pathsIn(text), paths);
}

void tst_ResourcePaths::namedPathLoads_data()
{
    QTest::addColumn<QString>("path");
    for (const FoundPath& found : qAsConst(m_found))
        QTest::newRow(qPrintable(found.path + QStringLiteral(" in ") + found.where)) << found.path;
}

void tst_ResourcePaths::namedPathLoads()
{
    QFETCH(QString, path);
    if (path.endsWith(QLatin1Char('/'))) {
        QVERIFY2(!QDir(path).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty(),
                 "no such resource folder, or it is empty");
    } else if (path.endsWith(QLatin1String(".gif"))) {
        QMovie movie(path);
        QVERIFY2(movie.isValid(), "not a valid animation");
        QVERIFY(movie.frameCount() > 0);
    } else if (path.endsWith(QLatin1String(".qss"))) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), "no such style sheet");
    } else if (path.endsWith(QLatin1String(".qm"))) {
        QTranslator translator;
        QVERIFY2(translator.load(path), "no such catalogue");
    } else {
        QVERIFY2(!QPixmap(path).isNull(), "picture does not load");
    }
}

// Built as the program builds it: every file of the folder, joined. A rule Qt cannot
// parse would silently drop the whole sheet.
void tst_ResourcePaths::applicationStyleSheetParsesAndApplies()
{
    const QString sheet = VokReadQssFile().readAllQssFile(QStringLiteral(":/qss/lumadock/"));
    QVERIFY(!sheet.isEmpty());
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                warnings.append(text);
        });
    qApp->setStyleSheet(sheet);
    loginPage page;
    page.resize(200, 60);
    auto* edit = new QLineEdit(&page);
    edit->setObjectName(QStringLiteral("highLightInput"));
    edit->setGeometry(10, 10, 120, 30);
    const QImage shot = page.grab().toImage();
    qInstallMessageHandler(previous);
    qApp->setStyleSheet(QString());
    QVERIFY2(warnings.filter(QStringLiteral("parse")).isEmpty(), qPrintable(warnings.join('\n')));
    // a login-page field marked in error has the orange border
    QCOMPARE(shot.pixelColor(10, 25), QColor(0xef, 0x81, 0x2e));
}

QTEST_MAIN(tst_ResourcePaths)
#include "tst_ResourcePaths.moc"
