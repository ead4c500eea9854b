// The account service's data as the controller handles it. Form bodies built from any
// texts are percent-encoded throughout and decode back to their items in order. Any reply
// text, for any request type, is dispatched without harm, leaves the login and conference
// states valid, and counts as a success only when it is a JSON object whose respCode is
// "200". Input: the first byte picks the request type, the rest is the reply.
#include "FuzzHome.h"
#include "FuzzInput.h"

#include "config/ConfigManage.h"
#include "controller/DovControl.h"
#include "controller/DovRestful.h"
#include "system/InMemorySecretStore.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const int kTypes = RestfulConfig::eFunc_Dov_ScreenConfId + 2; // one past the table too

// One controller for the whole run, as in the program.
struct Controller
{
    Controller()
    {
        const auto count = [this] { ++successes; };
        const auto connect = [this](auto signal, auto slot) {
            QObject::connect(&control, signal, &control, slot);
        };
        connect(&DovControl::signal_tempUserSuccessed, count);
        connect(&DovControl::signal_loginSuccessed, count);
        connect(&DovControl::signal_RegistUserSuccess, count);
        connect(&DovControl::signal_getVerifyCodesuccess, count);
        connect(&DovControl::signal_ResetPasswordSuccess, count);
        connect(&DovControl::signal_userInfoSuccess, count);
        connect(&DovControl::signal_updateUserInformationSuccess, count);
        connect(&DovControl::signal_userFeedbackSuccess, count);
        connect(&DovControl::signal_updateTokenSuccess, count);
        connect(&DovControl::signal_CheckVersionSuccess, count);
        connect(&DovControl::signal_openConferenceSuccessed, count);
        connect(&DovControl::signal_updateScreenInformationSuccess, count);
        connect(&DovControl::signal_screenInfoSuccess, count);
        connect(&DovControl::signal_screenlinkInfoSuccess, count);
        connect(&DovControl::signal_screenConfIdSuccessed, count);
    }

    InMemorySecretStore secrets;
    ConfigManage config{nullptr, &secrets};
    DovControl control{&config};
    int successes = 0;
};

Controller& controller()
{
    static Controller* made = new Controller;
    return *made;
}

QString textFrom(FuzzInput& input)
{
    const std::string bytes = input.text();
    return QString::fromUtf8(bytes.data(), int(bytes.size()));
}

void checkBody(FuzzInput& input)
{
    DovRestful::FormItems items;
    for (int count = input.byte() % 4; count > 0; --count)
        items.append({textFrom(input), textFrom(input)});
    const QByteArray body = DovRestful::formBody(items);
    for (const char c : body) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
                           || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~'
                           || c == '%' || c == '&' || c == '=';
        FUZZ_CHECK(plain, "a form body is percent-encoded throughout");
    }
    DovRestful::FormItems decoded;
    if (!body.isEmpty()) {
        for (const QByteArray& item : body.split('&')) {
            const int equals = item.indexOf('=');
            FUZZ_CHECK(equals >= 0, "every item has its \"=\"");
            const QByteArray key = QByteArray::fromPercentEncoding(item.left(equals));
            const QByteArray value = QByteArray::fromPercentEncoding(item.mid(equals + 1));
            // With their sizes: a decoded text may hold a zero byte.
            decoded.append({QString::fromUtf8(key.constData(), key.size()),
                            QString::fromUtf8(value.constData(), value.size())});
        }
    }
    // Texts that are not valid UTF-8 come back with replacement characters on both sides.
    FUZZ_CHECK(decoded == items, "a form body decodes to its items in order");
}

void checkReply(int type, const QByteArray& text)
{
    Controller& made = controller();
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    const bool success = doc.isObject()
                         && doc.object().value(QStringLiteral("respCode")).toVariant().toString()
                                == QLatin1String("200");
    made.successes = 0;
    QMetaObject::invokeMethod(&made.control, "slot_onRestfulReplay", Qt::DirectConnection,
                              Q_ARG(DovRequest, DovRequest(RestfulConfig::eFuncType(type), 1)),
                              Q_ARG(QJsonDocument, doc));
    FUZZ_CHECK(made.successes == 0 || success, "only a 200 answer succeeds");
    FUZZ_CHECK(made.successes <= 1, "one answer, one success");
    const int conference = made.control.conferenceState();
    FUZZ_CHECK((conference >= 0 && conference <= 4) || conference == 7,
               "the conference state is one of the table");
    const int login = made.control.loginState();
    FUZZ_CHECK(login >= 0 && login <= 4, "the login state is one of the table");
    // Secret-store answers and the like, which the program's event loop would deliver.
    QCoreApplication::sendPostedEvents();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzHome();
    static int count = *argc;
    static QCoreApplication application(count, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    checkReply(data[0] % kTypes,
               QByteArray(reinterpret_cast<const char*>(data) + 1, int(size) - 1));
    FuzzInput input(data, size);
    checkBody(input);
    return 0;
}
