#pragma once

#include "vokgui_export.h"

#include <QObject>
#include <QString>

// Joins every style sheet (*.qss) of a folder into one text, smallest file first.
class VOKGUI_EXPORT VokReadQssFile : public QObject
{
    Q_OBJECT

public:
    explicit VokReadQssFile(QObject* parent = nullptr);

    QString readAllQssFile(const QString& folder);
};
