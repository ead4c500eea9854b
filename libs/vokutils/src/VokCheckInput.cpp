/*
 * Stateless checks of typed text. Most compare a length or match a whole pattern, while the vok
 * checks and dovCheckVerifyCode accept every input.
 */
#include "VokCheckInput.h"

#include <QRegExp>

namespace {

// exactMatch needs the pattern to cover all of text, so the ^ and $ anchors in the patterns change
// nothing.
bool wholeMatch(const QString& pattern, const QString& text)
{
    QRegExp rx(pattern, Qt::CaseSensitive);
    return rx.exactMatch(text);
}

bool acceptAll(const QString&)
{
    return true;
}

} // namespace

VokCheckInput::VokCheckInput(QObject* parent)
    : QObject(parent)
{
}

bool VokCheckInput::dovCheckPhone(QString text)
{
    // Eleven characters: a 1 followed by ten digits. For example, 13800000000 passes and
    // 23800000000 fails.
    return text.length() == 11 && wholeMatch(QStringLiteral("^[1][0-9]{10}"), text);
}

bool VokCheckInput::dovCheckPassword(QString text)
{
    // At least six characters of any kind; no pattern is applied.
    return text.length() > 5;
}

bool VokCheckInput::dovCheckNickName(QString text)
{
    return text.length() > 1;
}

bool VokCheckInput::dovCheckEmail(QString text)
{
    // The local part is letters, digits, "_", "." and "-"; the dots after the host stay
    // unescaped, as the windows have always checked them.
    return wholeMatch(QStringLiteral("^[a-zA-Z0-9_.-]+@[a-zA-Z0-9_-]+(.[a-zA-Z0-9_-]+)+$"), text);
}

bool VokCheckInput::dovCheckNonVIPScreenName(QString text)
{
    // Length 5 to 11, and at least one character between U+4E00 and U+9FA5 anywhere in the text,
    // because indexIn searches rather than matching the whole string.
    if (text.length() < 5 || text.length() > 11)
        return false;
    QRegExp ideograph(QStringLiteral("[\\x4e00-\\x9fa5]+"), Qt::CaseSensitive);
    return ideograph.indexIn(text) >= 0;
}

bool VokCheckInput::dovCheckVIPScreenName(QString)
{
    return false;
}

bool VokCheckInput::dovScreenPassword(QString text)
{
    // Fewer than ten characters, so the empty string passes.
    return text.length() < 10;
}

bool VokCheckInput::dovCheckPIC(QString text)
{
    // Two digits from 01 to 25, then the jpg suffix: 07.jpg passes, while 7.jpg and 26.jpg fail.
    return wholeMatch(QStringLiteral("^((0[1-9])|(1[0-9])|(2[0-5]))(.jpg)$"), text);
}

bool VokCheckInput::dovCheckVerifyCode(QString text)
{
    return acceptAll(text);
}
bool VokCheckInput::vokCheckEmail(QString text)
{
    return acceptAll(text);
}
bool VokCheckInput::vokCheckNickName(QString text)
{
    return acceptAll(text);
}
bool VokCheckInput::vokCheckPassWord(QString text)
{
    return acceptAll(text);
}
bool VokCheckInput::vokCheckPhoneNumber(QString text)
{
    return acceptAll(text);
}
bool VokCheckInput::vokCheckVerifyCode(QString text)
{
    return acceptAll(text);
}
