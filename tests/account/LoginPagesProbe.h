#pragma once

#include "app/DovServices.h"
#include "controller/DovControl.h"

#include "LogCapture.h"
#include "TestHttpServer.h"
#include "TestServices.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Finds and drives the widgets of the login window's pages by their designed names, as the
// user reaches them, and reads what reaches the account service.
namespace LoginPagesProbe {

inline const QString kPhone = QStringLiteral("13800000001");

// The program's controller, which the pages use.
inline DovControl* control()
{
    return TestServices::program().control();
}

// "/dov/v1/user/<function>"
inline QString userPath(const char* function)
{
    return TestServices::path("user", function);
}

// A form item of a request body, decoded.
inline QString formItem(const TestHttpServer::Request& request, const QString& key)
{
    return TestServices::formValue(request.body, key);
}

// What the account service receives for a password.
inline QString passwordDigest(const QString& password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

template <class Widget> Widget* child(const QWidget& page, const char* name)
{
    return page.findChild<Widget*>(QLatin1String(name));
}

// The page's message line.
inline QString message(const QWidget& page)
{
    return child<QLabel>(page, "label_msg")->text();
}

// The secrets that some line of the log holds. The server's address is left out: its port
// may hold a code's digits. The log must hold something, or nothing is proven: a log that
// holds nothing gives a list with an empty text.
inline QStringList secretsLogged(const LogCapture& log, const TestHttpServer& server,
                                 const QStringList& secrets)
{
    const QString address = QStringLiteral("127.0.0.1:%1").arg(server.port());
    const QString lines = log.lines().join(QLatin1Char('\n')).remove(address);
    if (lines.isEmpty())
        return {QString()};
    QStringList found;
    for (const QString& secret : secrets) {
        if (lines.contains(secret))
            found << secret;
    }
    return found;
}

// Drawn with the orange border of a field in error.
inline bool marked(const QLineEdit* field)
{
    return field->styleSheet().contains(QLatin1String("#ef812e"));
}

// Shown and active, so that focus moves as the user sees it.
inline bool showActive(QWidget& page)
{
    page.show();
    page.activateWindow();
    return QTest::qWaitForWindowActive(&page);
}

// Types the text into the field, then moves the focus on to the next field: the page judges
// a field when the user leaves it. False when the focus did not move.
inline bool typeAndLeave(QLineEdit* field, const QString& text, QWidget* next)
{
    field->setFocus();
    if (!QTest::qWaitFor([field] { return field->hasFocus(); }))
        return false;
    QTest::keyClicks(field, text);
    next->setFocus();
    return QTest::qWaitFor([field] { return !field->hasFocus(); });
}

// A data table of what the page says when the user leaves its phone field: empty, a good
// number, a number too short.
inline void addPhoneFieldRows(const QString& emptyMessage, const QString& wrongMessage)
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << QString() << emptyMessage << false;
    QTest::newRow("good") << kPhone << QString() << true;
    QTest::newRow("short") << QStringLiteral("1380") << wrongMessage << false;
}

// Types the phone number and asks for a code; true once the controller has the service's
// code.
inline bool askForCode(DovControl* control, QLineEdit* phoneField, QPushButton* codeButton,
                       const QString& phone)
{
    QSignalSpy codes(control, &DovControl::signal_getVerifyCodesuccess);
    QTest::keyClicks(phoneField, phone);
    QTest::mouseClick(codeButton, Qt::LeftButton);
    return codes.wait(5000);
}

} // namespace LoginPagesProbe
