#pragma once

#include <QObject>

class ApplicationHistory;

// Owns the login history store on ApplicationHistory.ini.
class DovHistory : public QObject
{
    Q_OBJECT

public:
    explicit DovHistory(QObject* parent = nullptr);

    ApplicationHistory* applicationHistory() const;

private:
    ApplicationHistory* m_applicationHistory;
};
