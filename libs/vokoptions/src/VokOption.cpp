/*
 * Base behaviour of an option entry. The virtual hooks do nothing and report valid, so a derived
 * kind overrides only the parsers it needs. parseValue picks the parser by the stored kind.
 */
#include "VokOption.h"

VokOption::~VokOption() = default;

void VokOption::printf() { }

bool VokOption::isValid()
{
    return true;
}

void VokOption::parseCmdValue(const QString&) { }

void VokOption::parseUrlValue(const QString&) { }

void VokOption::parseValue(const QString& text)
{
    switch (m_optionType) {
    case eOption_Cmd:
        parseCmdValue(text);
        break;
    case eOption_Url:
        parseUrlValue(text);
        break;
    case eOption_Unset:
        break;
    }
}

bool VokOption::isEqual(const VokOption& other) const
{
    if (m_longName == other.m_longName)
        return true;
    return m_shortName == other.m_shortName;
}
