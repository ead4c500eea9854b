/*
 * Gives the sink's destructor a single out-of-line, defaulted definition.
 */
#include "VokLogSink.h"

Vok::VokLogSink::~VokLogSink() = default;
