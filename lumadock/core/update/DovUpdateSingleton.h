#pragma once

#include <QObject>

class DovAutoUpdate;

// The process-wide owner of the update check.
class DovUpdateSingleton : public QObject
{
    Q_OBJECT

public:
    // Safe from any thread; the first call belongs to the GUI thread.
    static DovUpdateSingleton* instance();

    DovAutoUpdate* autoUpdate() const;

    DovUpdateSingleton(const DovUpdateSingleton&) = delete;
    DovUpdateSingleton& operator=(const DovUpdateSingleton&) = delete;

private:
    DovUpdateSingleton();

    DovAutoUpdate* m_autoUpdate;
};
