/*
 * Creates a centred label playing login.gif. The QMovie is the label's child, so the movie is
 * freed with the label the page owns.
 */
#include "WaitingAnimation.h"

#include <QLabel>
#include <QMovie>

QLabel* newWaitingAnimationLabel(QWidget* page)
{
    auto* label = new QLabel(page);
    label->setObjectName(QStringLiteral("movie_label"));
    label->setAlignment(Qt::AlignCenter);
    auto* movie = new QMovie(QStringLiteral(":/image/image/login.gif"), QByteArray(), label);
    label->setMovie(movie);
    movie->start();
    return label;
}
