#include <QtTest>
class tst_ProjectingWidgetFrames : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(tst_ProjectingWidgetFrames)
#include "tst_ProjectingWidgetFrames.moc"
