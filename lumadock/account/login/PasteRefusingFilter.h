#pragma once

#include <QObject>

// Installed on a text field, swallows its paste shortcut and its middle-button release,
// so nothing can be pasted into it.
class PasteRefusingFilter : public QObject
{
    Q_OBJECT

public:
    // Installs itself on the field, which owns it.
    explicit PasteRefusingFilter(QObject* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
