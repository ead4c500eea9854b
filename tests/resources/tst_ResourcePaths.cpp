/*
 * Checks that every compiled-in resource the sources name really loads, and that the application
 * style sheet parses and draws as designed. initTestCase scans the source tree once with
 * scanSources, which runs pathsIn over each line and keeps the first place each path appears;
 * namedPathLoads_data turns that list into rows, so it relies on initTestCase having run first.
 * Each path is then checked by its kind: folder, animation, style sheet, catalogue or picture.
 * Further tests decode every picture under the image root, check the head moulds' alpha layout,
 * and apply the sheet to empty windows of the class names it selects.
 */
#include "VokReadQssFile.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMovie>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QRegularExpression>
#include <QTranslator>
#include <QtTest>

namespace {

// A resource path in a source file; it ends at a quote, bracket, blank or escape.
const QRegularExpression kPathPattern(
    QStringLiteral(":/(?:image|qss|translations)/[^\"'()<>\\s\\\\]*"));

// One scanned path with the place it was first seen, which becomes part of the test row name so a
// failure points back into the sources.
struct FoundPath
{
    QString path;
    QString where; // file:line of its first use
};

// The resource paths a text names, without those completed at run time (with %1).
QStringList pathsIn(const QString& text)
{
    QStringList paths;
    // globalMatch yields each non-overlapping match from left to right, so a line with several
    // url(...) rules gives each path in order.
    QRegularExpressionMatchIterator it = kPathPattern.globalMatch(text);
    while (it.hasNext()) {
        const QString path = it.next().captured();
        // A % means the path is finished with arg() at run time and names no single resource; e.g.
        // ":/image/image/userImage/%1" is dropped.
        if (!path.contains(QLatin1Char('%')))
            paths.append(path);
    }
    return paths;
}

QVector<FoundPath> scanSources(const QString& root)
{
    QVector<FoundPath> found;
    // seen keeps each path once; only the file and line met first in directory iteration order are
    // kept for it.
    QSet<QString> seen;
    // Only these four suffixes are read, in root and in every folder below it.
    QDirIterator it(root, {"*.cpp", "*.h", "*.ui", "*.qss"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // A file that cannot be opened is skipped rather than failing the scan.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Splitting on newline lets the line be counted; a trailing carriage return stays on the
        // line, but as whitespace it ends any path before it.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        const QString name = QDir(root).relativeFilePath(file.fileName());
        for (int i = 0; i < lines.size(); ++i) {
            for (const QString& path : pathsIn(lines.at(i))) {
                if (!seen.contains(path)) {
                    seen.insert(path);
                    // Lines count from 1, so index 0 of "src/a.cpp" is recorded as "src/a.cpp:1";
                    // the name is relative to root.
                    found.append({path, QStringLiteral("%1:%2").arg(name).arg(i + 1)});
                }
            }
        }
    }
    return found;
}

// Windows by the class names the application style sheet addresses.
class loginPage : public QWidget
{
    Q_OBJECT
};

// Q_OBJECT gives each of these classes its own meta-object class name, which is what the style
// sheet's type selectors match.
class ProjectingStatusBar : public QWidget
{
    Q_OBJECT
};

class MeetingShareTopWidget : public QWidget
{
    Q_OBJECT
};

// Any name other than the first two falls through to MeetingShareTopWidget. The window has no
// parent, so the caller owns it.
QWidget* makeWindow(const QString& className)
{
    if (className == QLatin1String("loginPage"))
        return new loginPage;
    if (className == QLatin1String("ProjectingStatusBar"))
        return new ProjectingStatusBar;
    return new MeetingShareTopWidget;
}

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
    void everyCompiledInPictureLoads_data();
    void everyCompiledInPictureLoads();
    void mouldShowsTheHeadInsideItsCircle_data();
    void mouldShowsTheHeadInsideItsCircle();
    void applicationStyleSheetParses();
    void applicationStyleSheetDrawsNamedWidget_data();
    void applicationStyleSheetDrawsNamedWidget();

private:
    QVector<FoundPath> m_found;
};

void tst_ResourcePaths::initTestCase()
{
    // The scan runs once here and every namedPathLoads row reads its result from m_found.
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
    // A folder keeps its trailing slash, which namedPathLoads uses to check it as a directory.
    QTest::newRow("folder") << R"(readAllQssFile(":/qss/lumadock/"))"
                            << QStringList{":/qss/lumadock/"};
    QTest::newRow("completed at run time is left out")
        << R"(QStringLiteral(":/image/image/userImage/%1").arg(name))" << QStringList{};
    // Only the three listed prefixes match, so ":/config/..." and the bare "://" give no path.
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
    // The check is chosen by suffix; a folder passes only if it holds at least one file or
    // subfolder.
    if (path.endsWith(QLatin1Char('/'))) {
        QVERIFY2(!QDir(path).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty(),
                 "no such resource folder, or it is empty");
    } else if (path.endsWith(QLatin1String(".gif"))) {
        // A GIF must open as an animation and report at least one frame.
        QMovie movie(path);
        QVERIFY2(movie.isValid(), "not a valid animation");
        QVERIFY(movie.frameCount() > 0);
    } else if (path.endsWith(QLatin1String(".qss"))) {
        // A style sheet here only has to open; its rules are checked in
        // applicationStyleSheetParses.
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), "no such style sheet");
    } else if (path.endsWith(QLatin1String(".qm"))) {
        QTranslator translator;
        QVERIFY2(translator.load(path), "no such catalogue");
    } else {
        // Any other suffix must decode as a still picture.
        QVERIFY2(!QPixmap(path).isNull(), "picture does not load");
    }
}

// Also the pictures no source names yet: each one decodes in its format.
void tst_ResourcePaths::everyCompiledInPictureLoads_data()
{
    QTest::addColumn<QString>("path");
    // Rows come from listing the resource root itself, not from the scan of the sources.
    QDirIterator it(QStringLiteral(":/image/image"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QTest::newRow(qPrintable(path)) << path;
    }
}

void tst_ResourcePaths::everyCompiledInPictureLoads()
{
    QFETCH(QString, path);
    // GIFs go through QMovie; every other file must decode as a QImage.
    if (path.endsWith(QLatin1String(".gif")))
        QVERIFY(QMovie(path).isValid());
    else
        QVERIFY(!QImage(path).isNull());
}

// The head composition lays a picture on a mould with Xor: the mould is transparent
// where the head shows and opaque where it is cut away.
void tst_ResourcePaths::mouldShowsTheHeadInsideItsCircle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("side");
    QTest::newRow("grid and card") << ":/image/image/userImage/head_mould_84_80.png" << 84;
    QTest::newRow("login and home") << ":/image/image/userImage/head_mould_110_110.png" << 110;
    QTest::newRow("other") << ":/image/image/userImage/head_mould_30_30.png" << 30;
}

void tst_ResourcePaths::mouldShowsTheHeadInsideItsCircle()
{
    QFETCH(QString, path);
    QFETCH(int, side);
    const QImage mould(path);
    // The mould must be exactly side by side; e.g. for 84 the probes are the centre (42, 42), a
    // point near the top edge (42, 2), and the corners (0, 0) and (83, 83).
    QCOMPARE(mould.size(), QSize(side, side));
    // The centre and the point near the top lie inside the circle and must be fully transparent;
    // the two corners lie outside it and must be fully opaque.
    QCOMPARE(qAlpha(mould.pixel(side / 2, side / 2)), 0);
    QCOMPARE(qAlpha(mould.pixel(side / 2, 2)), 0);
    QCOMPARE(qAlpha(mould.pixel(0, 0)), 255);
    QCOMPARE(qAlpha(mould.pixel(side - 1, side - 1)), 255);
}

// The application style sheet, built as the program builds it: every file of the folder,
// joined. A rule Qt cannot parse would silently drop the whole sheet.
QString applicationStyleSheet()
{
    // The folder is read on each call, so every test builds the sheet afresh.
    return VokReadQssFile().readAllQssFile(QStringLiteral(":/qss/lumadock/"));
}

void tst_ResourcePaths::applicationStyleSheetParses()
{
    const QString sheet = applicationStyleSheet();
    QVERIFY(!sheet.isEmpty());
    // Static, because only a lambda with no captures converts to the QtMessageHandler function
    // pointer; it is cleared so each run starts with no warnings.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                warnings.append(text);
        });
    qApp->setStyleSheet(sheet);
    QWidget widget;
    // Polishing a widget applies the sheet to it while the handler still collects warnings.
    widget.ensurePolished();
    // The old handler and an empty sheet are restored before the check, so a failure leaves
    // neither in place for later tests.
    qInstallMessageHandler(previous);
    qApp->setStyleSheet(QString());
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
}

void tst_ResourcePaths::applicationStyleSheetDrawsNamedWidget_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");
    // Each row names a window class, an object name, a fixed size, a probe point and the colour
    // expected there; e.g. the login field is probed at (0, 15), its left edge halfway down its
    // 30-pixel height.
    QTest::newRow("login field in error: orange border")
        << "loginPage"
        << "highLightInput" << QSize(120, 30) << QPoint(0, 15) << QColor(0xef, 0x81, 0x2e);
    QTest::newRow("status bar mute button: microphone")
        << "ProjectingStatusBar"
        << "selfMute" << QSize(36, 36) << QPoint(18, 18) << QColor(0x6f, 0x74, 0x75);
    QTest::newRow("share bar stop button: stop mark")
        << "MeetingShareTopWidget"
        << "stopPBtn" << QSize(80, 61) << QPoint(40, 30) << QColor(0xd6, 0xdd, 0xe3);
}

void tst_ResourcePaths::applicationStyleSheetDrawsNamedWidget()
{
    QFETCH(QString, window);
    QFETCH(QString, objectName);
    QFETCH(QSize, size);
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);
    qApp->setStyleSheet(applicationStyleSheet());
    QScopedPointer<QWidget> host(makeWindow(window));
    // The child's type follows its object name: names ending in PBtn get a QPushButton, selfMute a
    // QToolButton, any other a QLineEdit, so both the type and the #name selectors of the sheet
    // apply.
    QWidget* child = objectName.endsWith(QLatin1String("PBtn"))
                         ? static_cast<QWidget*>(new QPushButton(host.data()))
                     : objectName == QLatin1String("selfMute")
                         ? static_cast<QWidget*>(new QToolButton(host.data()))
                         : static_cast<QWidget*>(new QLineEdit(host.data()));
    child->setObjectName(objectName);
    child->setFixedSize(size);
    // grab() renders the child with the sheet applied; the sheet is cleared before the compare, so
    // a failing row leaves later tests unstyled.
    const QImage shot = child->grab().toImage();
    qApp->setStyleSheet(QString());
    QCOMPARE(shot.pixelColor(point), colour);
}

QTEST_MAIN(tst_ResourcePaths)
#include "tst_ResourcePaths.moc"
