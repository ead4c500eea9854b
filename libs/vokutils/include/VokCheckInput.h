#pragma once

#include "vokutils_export.h"

#include <QObject>
#include <QString>

// Rules for what a user types into the account and settings windows. Every check is
// static and has no side effect; the one instance the program creates has no state.
class VOKUTILS_EXPORT VokCheckInput : public QObject
{
    Q_OBJECT
public:
    explicit VokCheckInput(QObject* parent = nullptr);

    static bool dovCheckPhone(QString text);
    static bool dovCheckPassword(QString text);
    static bool dovCheckNickName(QString text);
    static bool dovCheckEmail(QString text);
    static bool dovCheckNonVIPScreenName(QString text);
    static bool dovCheckVIPScreenName(QString text);
    static bool dovScreenPassword(QString text);
    static bool dovCheckPIC(QString text);

    // Accept everything.
    static bool dovCheckVerifyCode(QString text);
    static bool vokCheckEmail(QString text);
    static bool vokCheckNickName(QString text);
    static bool vokCheckPassWord(QString text);
    static bool vokCheckPhoneNumber(QString text);
    static bool vokCheckVerifyCode(QString text);
};
