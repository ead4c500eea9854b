#pragma once

#include "app/DovServices.h"
#include "config/RestfulConfig.h"
#include "controller/DovControl.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// Sends the verification-code requests of the pages that ask for codes (password reset and
// registration) and hands each answer to the page whose request it answers. The
// controller's answers do not say which code request they answer, so one request is under
// way at a time: a page that asks meanwhile is sent when the request before it has its
// answer. Errors of requests of other types are not theirs.
class VerifyCodeRequests : public QObject
{
    Q_OBJECT

public:
    enum eCodeKind { eCode_ResetPassword = 0, eCode_Register = 1 };
    enum eFailure {
        eFailure_BadAnswer = 0, // the answer was not a JSON object
        eFailure_Network = 1,
        eFailure_Timeout = 2,
    };
    Q_ENUM(eFailure)

    explicit VerifyCodeRequests(QObject* parent = nullptr,
                                const DovServices& services = DovServices());

    // An asker has one request at most: a new one replaces the one that waits.
    void request(QObject* asker, eCodeKind kind, const QString& phone);

signals:
    void signal_codeReceived(QObject* asker, const QString& code);
    void signal_codeRefused(QObject* asker, const QString& respCode, const QString& desc);
    void signal_codeFailed(QObject* asker, VerifyCodeRequests::eFailure failure);

private:
    struct Request
    {
        QPointer<QObject> asker;
        eCodeKind kind;
        QString phone;
    };

    void slot_received(const QString& code);
    void slot_refused(const QString& respCode, const QString& desc);
    void slot_dovError(DovControl::eDovError error);
    void slot_timeout(RestfulConfig::eFuncType type);

    // The request under way has its answer: its asker, and the next request is sent.
    QObject* finish();
    void sendNext();

    DovControl* m_control;
    QList<Request> m_waiting;
    Request m_current;
    bool m_underWay = false;
    // A refused request is followed by the controller's error 6 for the same answer.
    bool m_refusalErrorDue = false;
};
