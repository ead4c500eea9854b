#pragma once

#include "controller/DovControl.h"

#include <QString>
#include <QtTest>

#include <functional>

// The answers that reach a page without being its own request's: the controller's signals
// of the request's kind (a refusal, a success, a time-out) and the outcome of a request of
// the same type that the page did not send. A page hears its request through the request's
// outcome alone, so none of them may change it.
namespace ForeignAnswers {

// The column "heard", one row a way.
inline void addRows()
{
    QTest::addColumn<QString>("heard");
    QTest::newRow("refusal signal") << QStringLiteral("refused");
    QTest::newRow("success signal") << QStringLiteral("succeeded");
    QTest::newRow("time-out signal") << QStringLiteral("timeout");
    QTest::newRow("outcome of another request") << QStringLiteral("outcome");
}

// Emits the row's answer for requests of type; refused and succeeded emit the controller's
// signals of that kind.
inline void emitAnswer(const QString& heard, DovControl* control, RestfulConfig::eFuncType type,
                       const std::function<void()>& refused, const std::function<void()>& succeeded)
{
    if (heard == QLatin1String("refused")) {
        refused();
    } else if (heard == QLatin1String("succeeded")) {
        succeeded();
    } else if (heard == QLatin1String("timeout")) {
        emit control->signal_DovTimeout(type);
    } else {
        const DovRequest other(type, 100000);
        emit control->signal_requestEnded(
            DovRequestOutcome(other, DovRequestOutcome::eResult_Succeeded));
    }
}

} // namespace ForeignAnswers
