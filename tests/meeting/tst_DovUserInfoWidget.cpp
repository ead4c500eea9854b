#include <QtTest>
class tst_DovUserInfoWidget : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(tst_DovUserInfoWidget)
#include "tst_DovUserInfoWidget.moc"
