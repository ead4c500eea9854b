/*
 * Defines the marker class's only constructor as defaulted.
 */
#include "VokMark.h"

VokMark::VokMark() = default;
