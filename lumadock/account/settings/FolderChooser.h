#pragma once

#include <QString>

class QWidget;

// Asks the user for a folder. The settings pages hold one; tests put their own in its
// place.
class FolderChooser
{
public:
    virtual ~FolderChooser();

    // The chosen folder, or an empty text when the user cancelled. This one opens the
    // system's folder dialog at start, showing folders only.
    virtual QString chooseFolder(QWidget* parent, const QString& caption, const QString& start);
};
