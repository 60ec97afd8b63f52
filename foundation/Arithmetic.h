#pragma once

// Greatest common divisor of two positive numbers.
int Gcd(int a, int b);

// The number of bits of n - 1: the smallest k with 2^k >= n, and 0 for n <= 1.
int CeilLog2(int n);
