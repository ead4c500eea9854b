#include <QtTest>
class tst_LookScreenWidget : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(tst_LookScreenWidget)
#include "tst_LookScreenWidget.moc"
