/*
 * Tests the screenshot tools: the shade that sizes and hosts the capture panel, the panel's canvas
 * with its notes and drawings, the saving of pictures into a folder, and the tip shown after a
 * save. Each test function starts from init(), which points the shared settings object's capture
 * location at a fresh folder inside a temporary directory, so tests that change the location do
 * not affect the others. The secret store must be installed in initTestCase before the settings
 * singleton is first reached. Widgets are driven by synthesized mouse and key events, and results
 * are checked on grabbed or saved images, pixel by pixel.
 */
#include "screenshot/ScreenSaveTipWidget.h"
#include "screenshot/ScreenshotFolder.h"
#include "screenshot/VokMarkShadeWidget.h"
#include "screenshot/VokScreenCapture.h"
#include "screenshot/VokScreenCenterWidget.h"

#include "app/DovSingletonManage.h"
#include "config/ConfigManage.h"
#include "config/SettingConfig.h"
#include "system/InMemorySecretStore.h"

#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>

namespace {

SettingConfig* settings()
{
    // Every test reads and writes this one settings object from the singleton, so a location set
    // in init() stays in force for the whole test function that follows.
    return DovSingletonManage::instance()->configManage()->settingConfig();
}

// A picture of four coloured quarters, so that stretching shows.
QImage quarters(const QSize& size)
{
    // The four fills together cover every pixel, so the image needs no clearing first. For
    // 1920x1080, w = 960 and h = 540 and each quarter is 960x540. For an odd width such as 101,
    // the left quarters are 50 wide and the right ones 51.
    QImage image(size, QImage::Format_ARGB32);
    QPainter painter(&image);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::darkBlue);
    painter.fillRect(w, 0, size.width() - w, h, Qt::darkGreen);
    painter.fillRect(0, h, w, size.height() - h, Qt::darkCyan);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::darkMagenta);
    return image;
}

// Files this process writes cannot grow past `bytes` while this lives: writes past it fail
// as on a full disk (the signal that would end the process is ignored meanwhile).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // SIGXFSZ is ignored before the limit is set, so a write past the limit fails with an
        // error that the code under test can see, instead of killing the test process.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = {};
        // The old limits are kept so the destructor can restore them. The hard maximum stays the
        // same, because a process without privilege cannot raise its hard limit again after
        // lowering it.
        m_set = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        limit = {bytes, m_old.rlim_max};
        // m_set is true only if both calls succeeded. The test checks isSet(), so a limit that
        // could not be applied fails the test instead of letting a full-disk check pass without
        // any limit in place.
        m_set = m_set && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_old);
        // The previous signal disposition is restored even when the limit was never set, because
        // the signal was changed unconditionally in the constructor.
        std::signal(SIGXFSZ, m_signal);
    }
    // Copying is deleted so that the old limit and handler are restored exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_old = {};
    void (*m_signal)(int) = SIG_DFL;
    bool m_set = false;
};

// The tests assume each canvas has a single QTextEdit child, the note editor, and reach it through
// this helper.
QTextEdit* editor(const VokScreenCenterWidget& canvas)
{
    return canvas.findChild<QTextEdit*>();
}

void pressAt(QWidget* widget, const QPoint& at)
{
    // A full click at a point in the widget's own coordinates.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& at)
{
    // Move events carry no changed button, while every event except the release reports the left
    // button as held. A move therefore looks like part of a drag with the button down.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                     : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The left button pressed at the first point, moved through the others and released at
// the last.
void drag(QWidget* widget, const QList<QPoint>& points)
{
    // The list must not be empty. For {a, b, c} this sends a press at a, moves to b and c, and a
    // release at c, so the last point is reached by a move before the release.
    sendMouse(widget, QEvent::MouseButtonPress, points.first());
    for (const QPoint& point : points.mid(1))
        sendMouse(widget, QEvent::MouseMove, point);
    sendMouse(widget, QEvent::MouseButtonRelease, points.last());
}

bool reddish(const QColor& color)
{
    // Red must be above 150 and lead green and blue by more than 80 each. For example, (220, 90,
    // 90) passes and (160, 90, 90) fails, because 160 is not above 170.
    return color.red() > 150 && color.red() > color.green() + 80 && color.red() > color.blue() + 80;
}

} // namespace

// The capture panel, its canvas, the shade around it and the saved tip.
class tst_ScreenshotTools : public QObject
{
    Q_OBJECT

private:
    // All saved pictures go under this directory, which is removed when the test object is
    // destroyed.
    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        // The store is static so it outlives every use made of it during the run. It is installed
        // before settings() first reaches the singleton.
        static InMemorySecretStore secrets;
        DovSingletonManage::setSecretStore(&secrets);
        QVERIFY(m_folder.isValid());
    }

    void init()
    {
        // This resets the location before each test function, so the empty, relative and blocked
        // locations set by later tests do not carry over.
        QVERIFY(settings()->setCaptureScreenLocation(m_folder.filePath(QStringLiteral("shots"))));
    }

    // The shade centres the panel at 70% of the screen; setting up again keeps its one
    // layout and connections.
    void shadeSizesThePanel()
    {
        VokMarkShadeWidget shade(settings());
        VokScreenCapture* panel = shade.capture();
        QLayout* layout = panel->parentWidget()->layout();
        // The second call passes a negative width, and the expected size is still 70% of 1000x800,
        // that is 700x560. The canvas is expected to be 8 pixels smaller than the 630x560 frame in
        // each direction.
        shade.setupCapture(1000, 800);
        shade.setupCapture(-1000, 800);
        QCOMPARE(panel->size(), QSize(700, 560));
        QCOMPARE(panel->findChild<QFrame*>(QStringLiteral("frame"))->size(), QSize(630, 560));
        QCOMPARE(panel->canvas()->size(), QSize(622, 552));
        // The layout pointer taken before setup must be unchanged, and only one panel may exist,
        // so repeated setup must reuse the same widgets.
        QCOMPARE(panel->parentWidget()->layout(), layout);
        QCOMPARE(shade.findChildren<VokScreenCapture*>().size(), 1);

        QSignalSpy saved(&shade, &VokMarkShadeWidget::signal_screenSaveFinished);
        QSignalSpy quit(&shade, &VokMarkShadeWidget::signal_screenQuit);
        shade.setCaptureImage(quarters(QSize(1920, 1080)));
        // The panel's save and quit buttons must each reach the shade's own signals exactly once.
        panel->findChild<QPushButton*>(QStringLiteral("savePbtn"))->click();
        panel->findChild<QPushButton*>(QStringLiteral("quitPbtn"))->click();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(quit.count(), 1);
    }

    // What is saved is the picture stretched to the canvas with the note on it; a second
    // save in the same second makes a second file.
    void savedPictureHoldsTheNote()
    {
        VokScreenCapture panel(settings());
        // With the same 700x560 size as in the shade test, the canvas comes out at 622x552, and
        // that is the size of the saved file.
        panel.setCaptureSize(700, 560);
        const QImage captured = quarters(QSize(1920, 1080));
        panel.setCaptureImage(captured);
        QSignalSpy saved(&panel, &VokScreenCapture::signal_screenSaveFinished);
        QPushButton* note = panel.findChild<QPushButton*>(QStringLiteral("notePBtn"));
        QCOMPARE(note->text(), QStringLiteral("Mark"));
        note->click();
        QCOMPARE(note->text(), QStringLiteral("Marking..."));
        VokScreenCenterWidget* canvas = panel.canvas();
        // In note mode a click opens the editor at the point clicked, ready for the typed text.
        pressAt(canvas, QPoint(40, 50));
        QTest::keyClicks(editor(*canvas), QStringLiteral("note"));
        // The note's rectangle is read before saving, because the save hides the editor, as
        // checked further down.
        const QRect noteRect = editor(*canvas)->geometry();

        panel.findChild<QPushButton*>(QStringLiteral("savePbtn"))->click();
        // The two clicks fall within the same second, so the file names must still differ even
        // though each starts with a fourteen-digit stamp.
        panel.findChild<QPushButton*>(QStringLiteral("savePbtn"))->click();
        QCOMPARE(saved.count(), 2);
        const QString first = saved.at(0).first().toString();
        const QString second = saved.at(1).first().toString();
        QVERIFY(first != second);
        QVERIFY(QFileInfo(first).isAbsolute());
        QCOMPARE(QFileInfo(first).absolutePath(), m_folder.filePath(QStringLiteral("shots")));
        QVERIFY(
            QFileInfo(first).fileName().contains(QRegularExpression(QStringLiteral("^\\d{14}"))));

        const QImage written = QImage(first).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(written.size(), QSize(622, 552));
        // The reference is the captured picture stretched to the canvas without keeping its aspect
        // ratio, using smooth scaling. Outside the note, the saved pixels must match it exactly.
        const QImage stretched =
            captured.scaled(QSize(622, 552), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32);
        int red = 0;
        for (int y = 0; y < written.height(); ++y) {
            for (int x = 0; x < written.width(); ++x) {
                // Inside the note's rectangle, a pixel counts as red text when its red is above
                // twice its green plus 100; for example, (255, 60, 0) counts because 255 > 220.
                // Outside the rectangle, every third pixel in each direction is compared.
                if (noteRect.contains(x, y)) {
                    const QColor shown = written.pixelColor(x, y);
                    red += shown.red() > 2 * shown.green() + 100 ? 1 : 0;
                } else if (x % 3 == 0 && y % 3 == 0) {
                    QCOMPARE(written.pixel(x, y), stretched.pixel(x, y));
                }
            }
        }

        QVERIFY(red > 0);
        QVERIFY(editor(*canvas)->isHidden());
        // The second save of the same canvas must give an identical picture.
        QCOMPARE(QImage(second).convertToFormat(QImage::Format_ARGB32), written);
    }

    void folders_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("folder");
        // With no setting, the expected folder sits next to the application data location, in the
        // parent of that folder.
        const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QTest::newRow("none set") << QString()
                                  << QFileInfo(appData).absolutePath() + "/lumadock/screenshot";
        // A relative setting is resolved against the home directory.
        QTest::newRow("relative") << "shots/here" << QDir::home().filePath("shots/here");
    }

    // Without a setting, and with a relative one, the folder is absolute and made.
    void folders()
    {
        QFETCH(QString, setting);
        QFETCH(QString, folder);
        QVERIFY(settings()->setCaptureScreenLocation(setting));
        QCOMPARE(ScreenshotFolder::path(settings()), folder);
        VokScreenCapture panel(settings());
        panel.setCaptureSize(300, 200);
        panel.setCaptureImage(quarters(QSize(100, 100)));
        QSignalSpy saved(&panel, &VokScreenCapture::signal_screenSaveFinished);
        panel.findChild<QPushButton*>(QStringLiteral("savePbtn"))->click();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(QFileInfo(saved.first().first().toString()).absolutePath(), folder);
    }

    // A folder that cannot be made is reported, not taken for a saved picture.
    void unwritableFolderIsReported()
    {
        // A plain file takes the place where a directory would be needed, so no folder can be
        // created beneath it.
        QFile blocker(m_folder.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString folder = blocker.fileName() + QStringLiteral("/shots");
        QVERIFY(settings()->setCaptureScreenLocation(folder));
        VokScreenCapture panel(settings());
        panel.setCaptureSize(300, 200);
        panel.setCaptureImage(quarters(QSize(100, 100)));
        QSignalSpy saved(&panel, &VokScreenCapture::signal_screenSaveFinished);
        QSignalSpy failed(&panel, &VokScreenCapture::signal_screenSaveFailed);
        panel.findChild<QPushButton*>(QStringLiteral("savePbtn"))->click();
        QCOMPARE(saved.count(), 0);
        QCOMPARE(failed.count(), 1);
        // The failure signal carries the folder that could not be made, and no saved signal is
        // emitted.
        QCOMPARE(failed.first().first().toString(), folder);
    }

    void fullDiskLeavesNoFile_data()
    {
        QTest::addColumn<int>("room");
        // The two file-size limits stop the write at different points, one very early and one
        // further into the encoded picture.
        QTest::newRow("room for one block") << 4096;
        QTest::newRow("room up to inside the image data") << 65536;
    }

    // A picture that does not fit is reported and leaves no file, not even a cut one. The
    // disk is full for this process by its limit on the size of a file it writes.
    void fullDiskLeavesNoFile()
    {
        QFETCH(int, room);
        QImage noise(600, 600, QImage::Format_RGB32);
        // Random pixels from a fixed seed give the same picture on every run, and one that
        // compresses poorly.
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y)
            random.fillRange(reinterpret_cast<quint32*>(noise.scanLine(y)), noise.width());
        // Each row gets its own folder, so a file left by one row cannot affect the empty-folder
        // check of the other.
        const QString folder = m_folder.filePath(QStringLiteral("full-%1").arg(room));
        QString saved;
        {
            // The limit applies only inside this block. It is lifted at the closing brace, before
            // the second save below.
            const FileSizeLimit limit(room);
            QVERIFY(limit.isSet());
            saved = ScreenshotFolder::save(noise, folder, QDateTime(QDate(2024, 5, 6)));
        }
        // A failed save returns an empty path.
        QCOMPARE(saved, QString());
        // Hidden and system entries are listed too, so a partly written file, even a hidden one,
        // would fail this check.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), {});
        // With room the same picture is written whole.
        saved = ScreenshotFolder::save(noise, folder, QDateTime(QDate(2024, 5, 6)));
        // Without the limit, the same picture with the same time is saved in the same folder and
        // reads back equal to the original.
        QCOMPARE(QImage(saved).convertToFormat(QImage::Format_RGB32), noise);
    }

    void screenshotFillsTheCanvas_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("screen at its own size") << qreal(1);
        // A scaled desktop's screenshot: twice the pixels per point.
        QTest::newRow("scaled screen") << qreal(2);
    }

    // The screenshot fills the canvas, whatever the pixels per point of the screen it came from.
    void screenshotFillsTheCanvas()
    {
        QFETCH(qreal, ratio);
        // With a ratio of 2, the pixmap has 1600x1200 pixels but a logical size of 800x600, like a
        // screenshot from a scaled desktop.
        QPixmap shot = QPixmap::fromImage(quarters(QSize(800, 600) * ratio));
        shot.setDevicePixelRatio(ratio);
        VokScreenCenterWidget canvas;
        canvas.setCanvasSize(400, 300);
        canvas.setScreenshot(shot);
        const QImage shown = canvas.grabImage();
        // The grabbed image may have its own pixel ratio, so the logical test points are
        // multiplied by it before the pixels are read.
        const qreal scale = shown.devicePixelRatioF();
        // Each point lies 5 pixels in from one corner of the 400x300 canvas, so each falls inside
        // a different quarter.
        const QList<QPair<QPoint, QColor>> quarter{{QPoint(5, 5), Qt::darkBlue},
                                                   {QPoint(395, 5), Qt::darkGreen},
                                                   {QPoint(5, 295), Qt::darkCyan},
                                                   {QPoint(395, 295), Qt::darkMagenta}};
        for (const auto& [point, colour] : quarter)
            QCOMPARE(shown.pixelColor(point * scale), colour);
    }

    // A note stays where its editor was; the editor opens empty where the next click is.
    void notes()
    {
        VokScreenCenterWidget canvas;
        canvas.setCanvasSize(400, 300);
        canvas.setScreenshot(QPixmap::fromImage(quarters(QSize(400, 300))));
        QCOMPARE(canvas.grab().toImage().pixelColor(5, 5), QColor(Qt::darkBlue));
        pressAt(&canvas, QPoint(10, 10));
        // Outside note mode, a click opens no editor.
        QVERIFY(editor(canvas)->isHidden());

        canvas.setTextMode();
        pressAt(&canvas, QPoint(10, 10));
        QVERIFY(!editor(canvas)->isHidden());
        QCOMPARE(editor(canvas)->pos(), QPoint(10, 10));
        QTest::keyClicks(editor(canvas), QStringLiteral("abc"));
        // With three characters typed, the editor is expected to be (3*5+25)*2 = 80 wide and 40
        // high.
        QCOMPARE(editor(canvas)->size(), QSize((3 * 5 + 25) * 2, 40));
        const QRect place = editor(canvas)->geometry();
        // A click elsewhere stores the open note with the editor's geometry, then reopens the
        // editor empty at the new point.
        pressAt(&canvas, QPoint(200, 150));
        QCOMPARE(canvas.textNotes().size(), 1);
        QCOMPARE(canvas.textNotes().first().text, QStringLiteral("abc"));
        QCOMPARE(canvas.textNotes().first().rect, place);
        QCOMPARE(editor(canvas)->pos(), QPoint(200, 150));
        QVERIFY(editor(canvas)->toPlainText().isEmpty());

        // A long text widens the editor; choosing the note tool again keeps it once.
        QTest::keyClicks(editor(canvas), QStringLiteral("0123456789ab"));
        // With twelve characters typed, the expected width is 12*15+20 = 200.
        QCOMPARE(editor(canvas)->width(), 12 * 15 + 20);
        canvas.setTextMode();
        // The first call stores the typed note. The second finds the editor empty and adds
        // nothing, so exactly two notes remain.
        canvas.setTextMode();
        QCOMPARE(canvas.textNotes().size(), 2);

        canvas.stopMarking();
        QVERIFY(canvas.textNotes().isEmpty());
        QCOMPARE(canvas.mode(), VokScreenCenterWidget::eMode_None);
        // After marking stops, the notes are gone and the picture's dark blue no longer shows at
        // (5,5).
        QVERIFY(canvas.grab().toImage().pixelColor(5, 5) != QColor(Qt::darkBlue));
    }

    void drawings_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<QLine>>("pen");
        QTest::addColumn<QList<QLine>>("rectangles");
        QTest::addColumn<QList<QLine>>("ellipses");
        QTest::addColumn<QList<QPoint>>("red");     // on the drawing
        QTest::addColumn<QList<QPoint>>("picture"); // where the picture still shows

        // The freehand path gives one line per move. A rectangle or ellipse is kept as one line
        // from the start of the drag to its end.
        const QPoint start(50, 40);
        const QPoint middle(100, 80);
        const QPoint end(150, 120);
        // Red is checked at the midpoints of the two segments, and the picture is checked at two
        // points away from the path.
        QTest::newRow("freehand") << int(VokScreenCenterWidget::eMode_Pen)
                                  << QList<QLine>{QLine(start, middle), QLine(middle, end)}
                                  << QList<QLine>() << QList<QLine>()
                                  << QList<QPoint>{QPoint(75, 60), QPoint(125, 100)}
                                  << QList<QPoint>{QPoint(50, 110), QPoint(150, 40)};
        // The red points lie on the left, top, right and bottom edges of the box from (50,40) to
        // (150,120). The middle of the box and a point outside it must still show the picture, so
        // the rectangle is drawn unfilled.
        QTest::newRow("rectangle")
            << int(VokScreenCenterWidget::eMode_Rect) << QList<QLine>()
            << QList<QLine>{QLine(start, end)} << QList<QLine>()
            << QList<QPoint>{QPoint(50, 80), QPoint(100, 40), QPoint(150, 100), QPoint(70, 120)}
            << QList<QPoint>{middle, QPoint(30, 80)};
        // The red points are the ellipse's leftmost, top, rightmost and bottom points in the same
        // box. The centre and two points just inside the box's corners, which lie outside the
        // ellipse, must still show the grey.
        QTest::newRow("ellipse") << int(VokScreenCenterWidget::eMode_Ellipse) << QList<QLine>()
                                 << QList<QLine>() << QList<QLine>{QLine(start, end)}
                                 << QList<QPoint>{QPoint(50, 80), QPoint(100, 40), QPoint(150, 80),
                                                  QPoint(100, 120)}
                                 << QList<QPoint>{middle, QPoint(53, 43), QPoint(147, 117)};
    }

    // Each tool keeps what the drag drew, in its own list, and draws it in red over the
    // picture; a new picture drops the drawings, the end of marking keeps them.
    void drawings()
    {
        QFETCH(int, mode);
        QFETCH(QList<QLine>, pen);
        QFETCH(QList<QLine>, rectangles);
        QFETCH(QList<QLine>, ellipses);
        QFETCH(QList<QPoint>, red);
        QFETCH(QList<QPoint>, picture);

        VokScreenCenterWidget canvas;
        canvas.setCanvasSize(200, 160);
        // A plain dark grey picture makes any red drawing easy to tell apart from the background.
        QImage grey(canvas.size(), QImage::Format_ARGB32);
        grey.fill(Qt::darkGray);
        canvas.setScreenshot(QPixmap::fromImage(grey));
        // Nothing is drawn without a tool.
        drag(&canvas, {QPoint(50, 40), QPoint(100, 80), QPoint(150, 120)});
        QVERIFY(canvas.penLines().isEmpty() && canvas.rectangles().isEmpty()
                && canvas.ellipses().isEmpty());

        // A note being typed is kept when another tool is picked.
        canvas.setTextMode();
        // The note editor is opened and given text before another tool is chosen. Choosing the
        // tool must store the note and hide the editor.
        pressAt(&canvas, QPoint(5, 140));
        QTest::keyClicks(editor(canvas), QStringLiteral("n"));
        switch (mode) {
        case VokScreenCenterWidget::eMode_Pen:
            canvas.setPenMode();
            break;
        case VokScreenCenterWidget::eMode_Rect:
            canvas.setRectMode();
            break;
        default:
            canvas.setEllipseMode();
            break;
        }
        QCOMPARE(int(canvas.mode()), mode);
        QCOMPARE(canvas.textNotes().size(), 1);
        QVERIFY(editor(canvas)->isHidden());

        drag(&canvas, {QPoint(50, 40), QPoint(100, 80), QPoint(150, 120)});
        QCOMPARE(canvas.penLines(), pen);
        QCOMPARE(canvas.rectangles(), rectangles);
        QCOMPARE(canvas.ellipses(), ellipses);
        // Drawing tools show a cross cursor over the canvas.
        QCOMPARE(canvas.cursor().shape(), Qt::CrossCursor);
        const QImage drawn = canvas.grabImage();
        for (const QPoint& point : red)
            QVERIFY2(reddish(drawn.pixelColor(point)),
                     qPrintable(QStringLiteral("%1,%2 is %3")
                                    .arg(point.x())
                                    .arg(point.y())
                                    .arg(drawn.pixelColor(point).name())));
        for (const QPoint& point : picture)
            QCOMPARE(drawn.pixelColor(point), QColor(Qt::darkGray));

        // Stopping drops the notes but keeps the shapes. Only setting a new screenshot at 745
        // clears the shapes.
        canvas.stopMarking();
        QCOMPARE(canvas.mode(), VokScreenCenterWidget::eMode_None);
        QVERIFY(canvas.textNotes().isEmpty());
        QCOMPARE(canvas.penLines(), pen);
        QCOMPARE(canvas.rectangles(), rectangles);
        QCOMPARE(canvas.ellipses(), ellipses);
        canvas.setScreenshot(QPixmap::fromImage(grey));
        QVERIFY(canvas.penLines().isEmpty() && canvas.rectangles().isEmpty()
                && canvas.ellipses().isEmpty());
    }

    // The second press of a double click neither keeps the note being typed nor opens
    // another.
    void doubleClickLeavesTheNote()
    {
        VokScreenCenterWidget canvas;
        canvas.setCanvasSize(200, 160);
        canvas.setTextMode();
        pressAt(&canvas, QPoint(10, 10));
        QTest::keyClicks(editor(canvas), QStringLiteral("note"));
        // The event of the second press of a double click.
        sendMouse(&canvas, QEvent::MouseButtonDblClick, QPoint(100, 100));
        QCOMPARE(editor(canvas)->pos(), QPoint(10, 10));
        QCOMPARE(editor(canvas)->toPlainText(), QStringLiteral("note"));
        QVERIFY(canvas.textNotes().isEmpty());
    }

    void savedTip()
    {
        ScreenSaveTipWidget tip;
        QCOMPARE(tip.size(), QSize(300, 60));
        QSignalSpy hidden(&tip, &ScreenSaveTipWidget::signal_ScreensavewidgetHide);
        QSignalSpy check(&tip, &ScreenSaveTipWidget::signal_checkSaveImage);
        // An empty path shows nothing.
        tip.showTip(QString(), 50);
        QVERIFY(!tip.isVisible());
        tip.showTip(QStringLiteral("11"), 100);
        QVERIFY(tip.isVisible());
        QCOMPARE(tip.findChild<QLabel*>(QStringLiteral("warningLabel"))->text(),
                 QStringLiteral("图片已保存"));
        // The tip hides itself once its 100 ms timeout passes, and the hide signal is sent once.
        QTRY_VERIFY(!tip.isVisible());
        QCOMPARE(hidden.count(), 1);

        // Looking at the picture hides the tip at once; its time-out no longer comes.
        tip.showTip(QStringLiteral("11"), 100);
        // The check button hides the tip at once and stops its timer. The hide signal's count
        // stays at 1, so that path does not send the signal.
        tip.findChild<QPushButton*>(QStringLiteral("checkImagePbtn"))->click();
        QVERIFY(!tip.isVisible());
        QCOMPARE(check.count(), 1);
        QVERIFY(!tip.findChild<QTimer*>(QStringLiteral("hideTimer"))->isActive());
        QCOMPARE(hidden.count(), 1);

        // Hidden otherwise (with the overlay, or for the next screenshot), likewise.
        tip.showTip(QStringLiteral("11"), 100);
        // A plain hide likewise stops the timer without sending the hide signal.
        tip.hide();
        QVERIFY(!tip.findChild<QTimer*>(QStringLiteral("hideTimer"))->isActive());
        QCOMPARE(hidden.count(), 1);
    }
};

// The test needs a widget application, because it creates, shows and grabs widgets.
QTEST_MAIN(tst_ScreenshotTools)
#include "tst_ScreenshotTools.moc"
