/*
 * Forwards each level to the process-wide VokLogManage with this logger's module number. No
 * filtering is done here; VokLogManage::write decides the threshold and the outputs.
 */
#include "Log4Qt/Logger.h"

#include "VokLogManage.h"

namespace Log4Qt {

Logger::Logger(int module)
    : m_module(module)
{
}

void Logger::debug(const QString& text) const
{
    Vok::VokLogManage::instance()->write(Vok::LogLevel::Debug, m_module, text);
}

void Logger::info(const QString& text) const
{
    Vok::VokLogManage::instance()->write(Vok::LogLevel::Info, m_module, text);
}

void Logger::warn(const QString& text) const
{
    Vok::VokLogManage::instance()->write(Vok::LogLevel::Warn, m_module, text);
}

void Logger::error(const QString& text) const
{
    Vok::VokLogManage::instance()->write(Vok::LogLevel::Error, m_module, text);
}

} // namespace Log4Qt
