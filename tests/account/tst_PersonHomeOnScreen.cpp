// What the personal home page shows on the screen of a real X server, read from the
// server's framebuffer: the captions of the two picture buttons stand on a plain ground and
// can be read, and the account menu drops down under the nickname without covering the
// picture buttons.
#include "DesktopProbe.h"
#include "TestServices.h"
#include "TestWindows.h"

#include "home/DovPersonHome.h"
#include "home/logoutPanel.h"

#include "app/DovWindowsManage.h"

#include "VokReadQssFile.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

#include <cmath>

namespace {

DovPersonHome* home()
{
    return qobject_cast<DovPersonHome*>(
        TestServices::program().windows()->window(DovWindowsManage::eWindow_PersonHome));
}

template <class T = QWidget> T* part(const QString& name)
{
    return home()->findChild<T*>(name);
}

// The relative luminance of a colour as the contrast of text is reckoned.
double luminance(const QColor& colour)
{
    auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
           + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double light = qMax(luminance(a), luminance(b));
    const double dark = qMin(luminance(a), luminance(b));
    return (light + 0.05) / (dark + 0.05);
}

// The colours apart by more than a faint tint in a picture of the screen; none when it is
// of one colour.
int otherColours(const QImage& picture, QColor* ground)
{
    *ground = picture.pixelColor(0, 0);
    int others = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            others += colourDistance(picture.pixel(x, y), ground->rgb()) > 24;
    }
    return others;
}

// Where on the screen a label draws its text.
QRect textPlace(const QLabel* label)
{
    const QRect inLabel = QStyle::alignedRect(Qt::LeftToRight, label->alignment(),
                                              label->fontMetrics().size(0, label->text()),
                                              label->contentsRect());
    return QRect(label->mapToGlobal(inLabel.topLeft()), inLabel.size());
}

} // namespace

class tst_PersonHomeOnScreen : public QObject
{
    Q_OBJECT

private:
    TestServices m_fixture;

private slots:
    void initTestCase()
    {
        // The page as the program shows it, with the program's style sheet.
        qApp->setStyleSheet(VokReadQssFile().readAllQssFile(QStringLiteral(":/qss/lumadock/")));
        QVERIFY(m_fixture.start(std::make_unique<TestWindows>(m_fixture, QList<int>{4})));
        home()->move(300, 200);
        home()->show();
        QVERIFY(QTest::qWaitForWindowExposed(home()));
        // Exposed is not yet on the screen: until a busy compositing manager has drawn the
        // window, the desktop's plain ground shows where the checks look.
        VERIFY_SHOWN(shownAsPainted(*home()) > 0.95);
    }

    void captionsStandOnAPlainGroundAndCanBeRead_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("watch") << QStringLiteral("label_seeother");
        QTest::newRow("project") << QStringLiteral("label_Itake");
    }

    // Beneath the caption's text the screen shows one colour (not a picture's edge or
    // sign), against which the text's colour stands out as text must.
    void captionsStandOnAPlainGroundAndCanBeRead()
    {
        QFETCH(QString, caption);
        auto* label = part<QLabel>(caption);
        QVERIFY(label);
        const QRect place = textPlace(label);
        label->hide();
        QColor ground;
        QTRY_VERIFY2_WITH_TIMEOUT(
            otherColours(screenPicture(place), &ground) == 0,
            qPrintable(QStringLiteral("the text's ground is no plain colour: %1 pixels "
                                      "differ from %2")
                           .arg(otherColours(screenPicture(place), &ground))
                           .arg(ground.name())),
            kShownOnScreenMs);
        label->show();
        const QColor ink = label->palette().color(label->foregroundRole());
        QVERIFY2(contrast(ink, ground) >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2 contrasts %3 to 1")
                                .arg(ink.name(), ground.name())
                                .arg(contrast(ink, ground))));
        // And the text is there.
        QTRY_VERIFY_WITH_TIMEOUT(otherColours(screenPicture(place), &ground) > 20,
                                 kShownOnScreenMs);
    }

    // The menu drops down right under the nickname's box, beside nothing it would hide:
    // the picture buttons stay as they were on the screen.
    void accountMenuDropsUnderTheName()
    {
        auto* nameBox = part<QFrame>(QStringLiteral("userframe"));
        auto* menu = home()->findChild<logoutPanel*>();
        auto* menuFrame = menu->findChild<QFrame*>(QStringLiteral("logoutPanel"));
        QVERIFY(menu->isHidden());
        QList<QPushButton*> pictures{part<QPushButton>(QStringLiteral("btn_seeother")),
                                     part<QPushButton>(QStringLiteral("btn_iTake"))};
        QList<QImage> before;
        for (QPushButton* picture : pictures)
            before << screenPicture(*picture);

        QTest::mouseClick(part(QStringLiteral("pushButton_logoutpanel")), Qt::LeftButton);
        QVERIFY(menu->isVisible());
        const QRect name(nameBox->mapToGlobal(QPoint(0, 0)), nameBox->size());
        const QRect shown(menuFrame->mapToGlobal(QPoint(0, 0)), menuFrame->size());
        QVERIFY2(qAbs(shown.left() - name.left()) <= 2 && shown.top() > name.bottom()
                     && shown.top() <= name.bottom() + 4,
                 qPrintable(QStringLiteral("the menu at %1,%2 is not under the name's box "
                                           "%3,%4 %5x%6")
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(name.x())
                                .arg(name.y())
                                .arg(name.width())
                                .arg(name.height())));
        QTRY_VERIFY_WITH_TIMEOUT(shownAsPainted(*menuFrame) > 0.95, kShownOnScreenMs);
        for (int i = 0; i < pictures.size(); ++i)
            QCOMPARE(screenPicture(*pictures.at(i)), before.at(i));
        menu->hide();
    }
};

QTEST_MAIN(tst_PersonHomeOnScreen)
#include "tst_PersonHomeOnScreen.moc"
