#pragma once

#include <QString>

// Looks shared by the pages of the login window.
namespace LoginStyles {

// The normal look of the input fields that the selector names.
inline QString inputField(const QString& selector)
{
    return QStringLiteral("%1{border:1px solid #cfd3d7;border-radius:3px;background:white;"
                          "color:gray;selection-background-color:gray;font-size:14px;}"
                          "%1:hover{border:1px solid #ccd0d5;}")
        .arg(selector);
}

} // namespace LoginStyles
