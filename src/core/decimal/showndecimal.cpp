#include "core/decimal/showndecimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quorvin {

namespace {

// 2^63: the first magnitude a signed 64-bit whole number cannot hold.
constexpr long double kInt64Limit = 9223372036854775808.0L;

// Cuts to nine decimals (cut, not rounded), then drops trailing zeros. The
// zeros go after the cut too: 0.0000000901 shows as 0.00000009, not as
// 0.000000090, which would read back as another text (and 1e-10 shows as 0).
void Finish(std::uint64_t digits, int decimals, TShownDecimal& out) {
  if (decimals > 9) {
    digits /= kPow10U[decimals - 9];
    decimals = 9;
  }
  // Four zeros at a time first: most numbers have few decimals.
  while (decimals >= 4 && digits % 10000 == 0) {
    digits /= 10000;
    decimals -= 4;
  }
  while (decimals > 0 && digits % 10 == 0) {
    digits /= 10;
    --decimals;
  }
  out.Digits = digits;
  out.Decimals = decimals;
}

// Below 10^15 without printf: the value scaled to a whole number of 15
// significant digits (14 decimals at most) and rounded. A value too close to a
// half to round safely in 80 bits is left to the exact conversion.
bool ShownFast(long double av, TShownDecimal& out) {
  int decimals = 14;
  if (av >= 1) {
    int exponent = 0; // floor(log10(av))
    while (exponent < 14 && av >= kPow10[exponent + 1])
      ++exponent;
    decimals = 14 - exponent;
  }
  const long double scaled = av * kPow10[decimals];
  std::uint64_t whole = static_cast<std::uint64_t>(scaled);
  const long double frac = scaled - static_cast<long double>(whole);
  // The product carries an error of about 1e-4 at 15 digits.
  if (std::fabs(frac - 0.5L) < 1e-3L)
    return false;
  if (frac > 0.5L)
    ++whole;
  Finish(whole, decimals, out);
  return true;
}

// The C library's correctly rounded conversion: 15 significant digits from 1
// on, 14 decimals below 1.
void ShownExact(long double av, TShownDecimal& out) {
  char text[48];
  std::uint64_t digits = 0;
  int decimals = 0;
  if (av < 1) {
    std::snprintf(text, sizeof text, "%.14Lf", av);
    // "0.dddddddddddddd" or, rounded up, "1.00000000000000".
    digits = static_cast<std::uint64_t>(text[0] - '0');
    for (const char* p = text + 2; *p; ++p)
      digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    decimals = 14;
  } else {
    std::snprintf(text, sizeof text, "%.14Le", av);
    digits = static_cast<std::uint64_t>(text[0] - '0');
    for (int i = 2; i < 16; ++i)
      digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
    const int exponent = std::atoi(std::strchr(text, 'e') + 1);
    if (exponent <= 14) {
      decimals = 14 - exponent;
    } else {
      digits *= kPow10U[exponent - 14]; // below 2^63 the exponent is at most 18
    }
  }
  Finish(digits, decimals, out);
}

} // namespace

bool ShownDecimal(long double value, TShownDecimal& out) {
  const long double av = std::fabs(value);
  if (!(av < kInt64Limit))
    return false;
  out.Negative = value < 0;
  if (!(av < 1e15L) || !ShownFast(av, out))
    ShownExact(av, out);
  return true;
}

long double ShownValue(long double value) {
  TShownDecimal shown;
  if (!ShownDecimal(value, shown))
    return value;
  return ValueOfShown(shown);
}

long double ValueOfShown(const TShownDecimal& shown) {
  // The digits are exact in the 64-bit significand and the power of ten is
  // exact: one correctly rounded division, as reading the text does.
  const long double magnitude = static_cast<long double>(shown.Digits) / kPow10[shown.Decimals];
  return shown.Negative && shown.Digits != 0 ? -magnitude : magnitude;
}

} // namespace quorvin
