/*
 * The constructor only hands the parent to QWidget; it builds no children and emits nothing.
 */
#include "LoginForm.h"

LoginForm::LoginForm(QWidget* parent)
    : QWidget(parent)
{
}
