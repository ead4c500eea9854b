/*
 * Shows one pixmap in a label that is centred with no margins and sized exactly to the picture.
 */
#include "IconWidget.h"

#include <QLabel>
#include <QVBoxLayout>

IconWidget::IconWidget(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label, 0, Qt::AlignCenter);
    setPicture(QString());
}

void IconWidget::setPicture(const QString& fileName)
{
    const QPixmap picture(fileName.isEmpty() ? QStringLiteral(":/image/image/icon.png") : fileName);
    m_label->setPixmap(picture);
    // A picture that fails to load is null, so the label shrinks to zero size.
    m_label->setFixedSize(picture.size());
}
