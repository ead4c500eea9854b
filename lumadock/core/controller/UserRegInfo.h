#pragma once

#include <QMetaType>
#include <QString>

// A user record of eight texts, all empty at first: what the registration page sends, what
// the profile page updates and what the user-information answer carries. The password is
// plain from the registration page and already a digest from the profile page. The last
// two fields belong to the record's shape; nothing fills them.
class UserRegInfo
{
public:
    QString phone() const { return m_phone; }
    void setPhone(const QString& value) { m_phone = value; }
    QString verifyCode() const { return m_verifyCode; }
    void setVerifyCode(const QString& value) { m_verifyCode = value; }
    QString nickName() const { return m_nickName; }
    void setNickName(const QString& value) { m_nickName = value; }
    QString password() const { return m_password; }
    void setPassword(const QString& value) { m_password = value; }
    QString email() const { return m_email; }
    void setEmail(const QString& value) { m_email = value; }
    QString pic() const { return m_pic; }
    void setPic(const QString& value) { m_pic = value; }
    QString reserve1() const { return m_reserve1; }
    void setReserve1(const QString& value) { m_reserve1 = value; }
    QString reserve2() const { return m_reserve2; }
    void setReserve2(const QString& value) { m_reserve2 = value; }

private:
    QString m_phone;
    QString m_verifyCode;
    QString m_nickName;
    QString m_password;
    QString m_email;
    QString m_pic;
    QString m_reserve1;
    QString m_reserve2;
};

Q_DECLARE_METATYPE(UserRegInfo)
