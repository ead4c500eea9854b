/*
 * Builds the scripted answers: every one but httpError has status 200, and only tooLate is marked
 * late. addFailureRows turns four of them into QTest data rows, each paired with the message the
 * page is expected to show.
 */
#include "ServiceAnswer.h"

#include <QTest>

namespace ServiceAnswers {

ServiceAnswer answered(const QByteArray& body)
{
    return ServiceAnswer{200, body, false};
}

ServiceAnswer refused(const QString& respCode, const QString& codeDesc)
{
    // For example, refused("10011", "Busy") gives {"respCode":"10011","codeDesc":"Busy"}.
    return answered(
        QStringLiteral(R"({"respCode":"%1","codeDesc":"%2"})").arg(respCode, codeDesc).toUtf8());
}

ServiceAnswer notAnObject()
{
    // Valid JSON, but an array rather than an object.
    return answered("[1]");
}

ServiceAnswer httpError()
{
    return ServiceAnswer{500, QByteArray(), false};
}

ServiceAnswer tooLate()
{
    return ServiceAnswer{200, R"({"respCode":"200"})", true};
}

void addFailureRows(const QString& codeDesc)
{
    // The columns are declared before any row, as QTest data tables need.
    QTest::addColumn<ServiceAnswer>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << refused(QStringLiteral("10011"), codeDesc) << codeDesc;
    QTest::newRow("not an object") << notAnObject() << "Server Error";
    QTest::newRow("network error") << httpError() << "Network error";
    QTest::newRow("time-out") << tooLate() << "server time out";
}

} // namespace ServiceAnswers
