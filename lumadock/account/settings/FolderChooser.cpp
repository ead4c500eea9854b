#include "FolderChooser.h"

#include <QFileDialog>

FolderChooser::~FolderChooser() = default;

QString FolderChooser::chooseFolder(QWidget* parent, const QString& caption, const QString& start)
{
    return QFileDialog::getExistingDirectory(parent, caption, start, QFileDialog::ShowDirsOnly);
}
