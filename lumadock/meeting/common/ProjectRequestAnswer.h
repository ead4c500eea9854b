#pragma once

#include "app/DovServices.h"

#include "TerminalInfo.h"

#include <QObject>
#include <QString>

class DovInfoPopupWidget;
class QTimer;

// Answers another terminal's request to project: it asks the user with a prompt that names
// the applicant and sends the one answer the request gets: agreed (this terminal's own
// projection stops first), refused, or refused in this terminal's name when nobody
// answers within the configured time. The window that owns the prompt decides when a
// request is asked, places and shows the prompt and passes on its buttons and the end of
// the wait.
class ProjectRequestAnswer : public QObject
{
    Q_OBJECT

public:
    // How a window asks and agrees.
    struct Manner
    {
        QString refuseButton;   // the refusing button's text
        QString agreeReason;    // the reason an agreement gives the applicant
        bool resumePausedShare; // a paused projection of this terminal resumes before it stops
    };

    ProjectRequestAnswer(DovInfoPopupWidget* prompt, const Manner& manner,
                         const DovServices& services, QObject* parent);

    // Names the applicant in the prompt and starts the wait for the user's answer.
    void ask(const VokPaas::TerminalInfo& applicant);
    // The prompt is up, waiting for the user.
    bool isAsking() const;
    void agree();
    void refuse();
    // The wait is over: a request still asked is refused in this terminal's name.
    void refuseUnanswered();
    // The prompt goes and the wait ends, without an answer.
    void withdraw();

signals:
    // Nobody answered within the configured time.
    void signal_waitOver();

private:
    DovInfoPopupWidget* m_prompt;
    Manner m_manner;
    DovServices m_services;
    QTimer* m_wait;
};
