#pragma once

#include "voklog_export.h"

#include <QString>

namespace Log4Qt {

// A module's logger: every line is written through Vok::VokLogManage with the module number.
class VOKLOG_EXPORT Logger
{
public:
    explicit Logger(int module);

    int module() const { return m_module; }

    void debug(const QString& text) const;
    void info(const QString& text) const;
    void warn(const QString& text) const;
    void error(const QString& text) const;

private:
    int m_module;
};

} // namespace Log4Qt
