#pragma once
// The decimal the tape shows for a value, as a whole number of units of
// 10^-Decimals: the value rounded to 15 significant digits (14 decimals at
// most), everything after the ninth decimal cut off, and trailing zeros
// dropped. Rounding rules act on this number, the number texts are written from it,
// and "too large to show" is judged on it, so that what the tape shows is what
// it calculates with.

#include <cstdint>

namespace quorvin {

struct TShownDecimal {
  bool Negative = false;
  std::uint64_t Digits = 0; // the magnitude in units of 10^-Decimals
  int Decimals = 0;         // 0..9, no trailing zero
};

// False for a magnitude of 2^63 or more and for values that are not numbers:
// those have no such whole number (and no rounding).
bool ShownDecimal(long double value, TShownDecimal& out);

// The value of that decimal: what writing the value's number text and reading
// it back gives. From 2^63 on, and for non-numbers, the value itself.
long double ShownValue(long double value);
// The value of a shown decimal, as ShownValue gives it.
long double ValueOfShown(const TShownDecimal& shown);

// 10^n for n = 0..19: exact in 64-bit whole numbers and in the 64-bit
// significand of a long double.
inline constexpr std::uint64_t kPow10U[] = {1ULL,
                                            10ULL,
                                            100ULL,
                                            1000ULL,
                                            10000ULL,
                                            100000ULL,
                                            1000000ULL,
                                            10000000ULL,
                                            100000000ULL,
                                            1000000000ULL,
                                            10000000000ULL,
                                            100000000000ULL,
                                            1000000000000ULL,
                                            10000000000000ULL,
                                            100000000000000ULL,
                                            1000000000000000ULL,
                                            10000000000000000ULL,
                                            100000000000000000ULL,
                                            1000000000000000000ULL,
                                            10000000000000000000ULL};
inline constexpr long double kPow10[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                         1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                         1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L};

} // namespace quorvin
