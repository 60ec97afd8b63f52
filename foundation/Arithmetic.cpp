/*
 * Computes a greatest common divisor by repeated remainders and a base-2 logarithm rounded up.
 */
#include "foundation/Arithmetic.h"

int Gcd(int a, int b)
{
    while (b != 0)
    {
        int rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

int CeilLog2(int n)
{
    if (n <= 1)
        return 0;
    // For n = 5, rest runs 4, 2, 1, 0, giving 3.
    unsigned rest = static_cast<unsigned>(n - 1);
    int bits = 0;
    while (rest != 0)
    {
        rest >>= 1;
        ++bits;
    }
    return bits;
}
