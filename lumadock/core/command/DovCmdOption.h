#pragma once

#include "VokOption.h"

// An option of the program's command line ("-name value"). Its value is the value text
// split at every blank, empty words kept: "a b c" gives three words, "a  b" gives "a",
// "" and "b".
class DovCmdOption : public VokOption
{
public:
    DovCmdOption();

    void parseCmdValue(const QString& text) override;
};
