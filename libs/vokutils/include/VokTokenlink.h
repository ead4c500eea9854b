#pragma once

#include "vokutils_export.h"

#include <QLibrary>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class VokTokenlinkSession;

// The USB crypto token seen from Qt: loads the token library by file name from a
// folder at run time, lists the tokens present and works on each through a Device.
// Meant for the thread that owns the object.
class VOKUTILS_EXPORT VokTokenlink : public QObject
{
    Q_OBJECT
public:
    // One listed token. Copies share one open handle, which the last copy closes, or the
    // wrapper before its library goes.
    class Device
    {
    public:
        Device();
        Device(QLibrary* library, const QString& path);

        // Works through library from now on, not yet opened there.
        void setLibrary(QLibrary* library);
        QString name() const;
        // (public key, private key)
        QPair<QString, QString> getKeyPair() const;
        void setKeyPair(const QPair<QString, QString>& keyPair);

        bool close();
        // The serial number read now; unchanged when the token cannot be reached.
        QString seriaNumber();
        // Has the token make a key pair; on failure both keys are empty.
        bool makeKeyPair();
        bool importPriKey();
        // plaintextHex must be 16 hex digits; empty on failure.
        QString encrypt(const QString& plaintextHex);
        // The plaintext as text; empty on failure.
        QString decrypt(const QString& ciphertextHex);

    private:
        bool isOperable();
        bool open();

        QSharedPointer<VokTokenlinkSession> m_session;
        QString m_path;
        QString m_publicKey;
        QString m_privateKey;
        QString m_serialNumber;
    };

    explicit VokTokenlink(QObject* parent = nullptr);
    ~VokTokenlink() override;

    // Loads the token library from folder; true when it is loaded from there.
    bool loadLibrary(const QString& folder);
    // Lists the tokens again and returns them, none of them opened yet.
    QList<Device> items();

public slots:
    void readSerialNum();

signals:
    void sig_serialNum(const QString& serial);

private:
    QStringList readDeviceList();
    void closeDevices();

    QLibrary m_library;
    QList<Device> m_devices;
};
