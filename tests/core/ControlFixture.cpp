#include "ControlFixture.h"

#include "config/PrivacyConfig.h"
#include "config/RestfulConfig.h"

#include <QUrl>

ControlFixture::ControlFixture(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

ControlFixture::~ControlFixture()
{
    recorder.reset();
    control.reset();
    config.reset();
    server.stop();
}

bool ControlFixture::start()
{
    if (!folder.isValid() || !server.start())
        return false;
    makeController();
    return true;
}

void ControlFixture::makeController()
{
    recorder.reset();
    control.reset();
    config = std::make_unique<ConfigManage>(nullptr, &secrets);
    config->restfulConfig()->setValue(QStringLiteral("dov/domain_ip"),
                                      QStringLiteral("127.0.0.1:%1").arg(server.port()));
    config->privacyConfig()->setValue(PrivacyConfig::eKey_RestfulTimeout, m_timeoutMs);
    control = std::make_unique<DovControl>(config.get());
    recorder = std::make_unique<ControlRecorder>(control.get());
}

QString ControlFixture::path(const char* module, const char* function)
{
    return QStringLiteral("/dov/v1/%1/%2").arg(QLatin1String(module), QLatin1String(function));
}

ControlFixture::Items ControlFixture::decode(const QByteArray& body)
{
    Items items;
    if (body.isEmpty())
        return items;
    for (const QByteArray& pair : body.split('&')) {
        const int equals = pair.indexOf('=');
        const QByteArray key = equals < 0 ? pair : pair.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        items << qMakePair(QUrl::fromPercentEncoding(key), QUrl::fromPercentEncoding(value));
    }
    return items;
}
