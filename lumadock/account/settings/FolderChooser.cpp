#include "FolderChooser.h"

#include <QFileDialog>

FolderChooser::~FolderChooser() = default;

// The dialog is Qt's own where the desktop offers none, and carries a name to be found by.
QString FolderChooser::chooseFolder(QWidget* parent, const QString& caption, const QString& start)
{
    QFileDialog dialog(parent, caption, start);
    dialog.setObjectName(QStringLiteral("folderDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}
