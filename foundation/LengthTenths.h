#pragma once
// Lengths in document units (1/360 inch) and in the tenths of a millimetre that dialogs, settings
// and the message bar show. Both ways round to the nearest and halves away from zero, so that a
// negative length converts like its positive twin and a value shown converts back to itself.

#include <cstdint>

int64_t DocUnitsToTenths(int64_t units);
int64_t TenthsToDocUnits(int64_t tenths);
