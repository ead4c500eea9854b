/*
 * Disables or enables a push button and gives it one of two style sheets to match. Both sheets
 * select QPushButton#pushButton_modify, so they take effect only on a button with that object
 * name. Each sheet sets the normal, hover and pressed looks.
 */
#include "ModifyButtonStyle.h"

#include <QPushButton>

void setModifyButtonDisabled(QPushButton* button, bool disabled)
{
    button->setDisabled(disabled);
    if (disabled) {
        button->setStyleSheet(QStringLiteral(
            "QPushButton#pushButton_modify{background: #b4bbc2;border-radius: 14px;border: "
            "0px;color:#e2e2e2;}QPushButton#pushButton_modify:hover{background: "
            "#b4bbc2;}QPushButton#pushButton_modify:pressed{background: #b4bbc2;}"));
    } else {
        button->setStyleSheet(QStringLiteral(
            "QPushButton#pushButton_modify{background: #28b4d7;border-radius: 14px;border: "
            "0px;color:white;}QPushButton#pushButton_modify:hover{background: "
            "#3ec8ea;}QPushButton#pushButton_modify:pressed{background: #21a4c5;}"));
    }
}
