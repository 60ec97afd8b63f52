#include "foundation/LengthTenths.h"

namespace {

// numerator / denominator to the nearest, halves away from zero; the denominator is positive.
int64_t RoundedQuotient(int64_t numerator, int64_t denominator)
{
    const int64_t half = denominator / 2;
    return numerator < 0 ? -((half - numerator) / denominator) : (numerator + half) / denominator;
}

} // namespace

int64_t DocUnitsToTenths(int64_t units)
{
    return RoundedQuotient(units * 254, 360);
}

int64_t TenthsToDocUnits(int64_t tenths)
{
    return RoundedQuotient(tenths * 360, 254);
}
