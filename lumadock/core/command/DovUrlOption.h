#pragma once

#include "VokOption.h"

// An option written as a meeting link. Its value is a QJsonObject of texts from the
// link's query: each "&"-separated part is a key, up to its first "=", and a value after
// it; a part without "=" is a key with an empty value; a later key replaces an earlier one.
// Nothing is percent-decoded.
class DovUrlOption : public VokOption
{
public:
    DovUrlOption();

    void parseUrlValue(const QString& text) override;
};
