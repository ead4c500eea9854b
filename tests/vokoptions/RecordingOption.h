#pragma once

#include "VokOption.h"

// Records which value parser ran: the value becomes "cmd:<text>" or "url:<text>".
class RecordingOption : public VokOption
{
public:
    explicit RecordingOption(eOptionType type = eOption_Unset) { setOptionType(type); }

    void parseCmdValue(const QString& text) override { setValue(QStringLiteral("cmd:") + text); }
    void parseUrlValue(const QString& text) override { setValue(QStringLiteral("url:") + text); }
};
