#pragma once

#include "vokmark_export.h"
#include "VokMarkItem.h"

#include <QString>

namespace Vok {

// A text mark drawn at the start point.
class VOKMARK_EXPORT VokMarktTextItem : public VokMarkItem
{
    Q_OBJECT

public:
    explicit VokMarktTextItem(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace Vok
