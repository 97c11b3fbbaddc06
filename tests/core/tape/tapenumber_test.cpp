/*
 * Tests how tape numbers are written, measured, read and range-checked. FormatTapeNumber is
 * checked against fixed cases, against FormatTapeNumberExact and against its kept-length form, and
 * TapeNumberLengths against the written text. ReadDecimal, ReadShownNumber and ReadNumberText are
 * checked on what they accept and the values they give. FitsTheTape's bound and CheckNumberText's
 * rewrite of typed text are covered too. The random tests use fixed seeds, so a failure repeats
 * with the same inputs.
 */
#include "core/tape/tapenumber.h"

#include "core/decimal/showndecimal.h"
#include "core/tape/tapecommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quorvin {
namespace {

struct FormatCase {
  const char* name;
  long double value;
  TNumberStyle style;
  const char* text;
};

TEST(FormatTapeNumber, WritesFifteenDigitsAndCutsAfterNineDecimals) {
  // The cases show the rules. At most fifteen significant digits are kept, so 1234567890123456
  // becomes 1234567890123460 and a hair below 1e11 rounds up to it. Decimals past the ninth are
  // cut, not rounded, so two thirds gives 0.666666666, and trailing zeros are then dropped, so
  // 0.0000000901 gives 0.00000009. A value that becomes zero prints without a sign, and the
  // largest long double prints in exponent form.
  const FormatCase cases[] = {
      // A failed answer is told by its row's flag, not by its value.
      {"ten to the eleventh is a number", 100000000000.0L, TNumberStyle::WithSeparators,
       "100,000,000,000"},
      {"ten to the eleventh plain", 100000000000.0L, TNumberStyle::Plain, "100000000000"},
      {"below ten to the eleventh by a hair", 99999999999.99999999L, TNumberStyle::Plain,
       "100000000000"},
      {"zeros left by the cut go", 0.0000000901L, TNumberStyle::Plain, "0.00000009"},
      {"a tiny value is zero", 1e-10L, TNumberStyle::Plain, "0"},
      {"a tiny negative value is zero", -1e-10L, TNumberStyle::WithSeparators, "0"},
      {"largest long double", std::numeric_limits<long double>::max(), TNumberStyle::Plain,
       "1.18973149535723e+4932"},
      {"half above the sentinel's range", 99999999999.5L, TNumberStyle::WithSeparators,
       "99,999,999,999.5"},
      {"tenth decimal is cut not rounded", 0.1234567891L, TNumberStyle::WithSeparators,
       "0.123456789"},
      {"negative whole", -7.0L, TNumberStyle::WithSeparators, "-7"},
      {"separators", 1234.5L, TNumberStyle::WithSeparators, "1,234.5"},
      {"plain", 1234.5L, TNumberStyle::Plain, "1234.5"},
      {"two thirds", 2.0L / 3.0L, TNumberStyle::WithSeparators, "0.666666666"},
      {"one third plain", 1.0L / 3.0L, TNumberStyle::Plain, "0.333333333"},
      {"hundred", 100.0L, TNumberStyle::WithSeparators, "100"},
      {"negative fraction", -0.25L, TNumberStyle::WithSeparators, "-0.25"},
      {"zero", 0.0L, TNumberStyle::WithSeparators, "0"},
      {"negative zero", -0.0L, TNumberStyle::WithSeparators, "0"},
      {"fifteen digits", 999999999999999.0L, TNumberStyle::WithSeparators, "999,999,999,999,999"},
      {"sixteenth digit rounds", 1234567890123456.0L, TNumberStyle::Plain, "1234567890123460"},
      {"binary noise disappears", 0.1L + 0.2L, TNumberStyle::Plain, "0.3"},
      {"square root of two", 1.4142135623730950488L, TNumberStyle::WithSeparators, "1.414213562"},
      {"negative million", -1234567.125L, TNumberStyle::WithSeparators, "-1,234,567.125"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatTapeNumber(c.style, c.value).toStdString(), c.text) << c.name;
}

TEST(FormatTapeNumber, FastPathAgreesWithTheExactConversion) {
  // Values of every magnitude the tape shows, with many digits, near halves
  // and near powers of ten.
  std::mt19937_64 rng(20261215);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Each call returns the length it wrote, which bounds the compared strings.
  char fast[kNumberBufSize], exact[kNumberBufSize];
  for (int i = 0; i < 200000; ++i) {
    // v starts in [0, 10) and is scaled by ten |exponent| times, so magnitudes run from about 1e-6
    // to below 1e16.
    const int exponent = static_cast<int>(rng() % 22) - 6; // 1e-6 .. 1e15
    long double v = static_cast<long double>(unit(rng)) * 10.0L;
    for (int e = 0; e < std::abs(exponent); ++e)
      v = exponent > 0 ? v * 10 : v / 10;
    // Every seventh value is rounded to three decimals. Every eleventh is instead the long double
    // just below 10^exponent, where rounding to fifteen digits carries into a new digit; when both
    // apply, this later rule wins.
    if (i % 7 == 0)
      v = std::round(v * 1000) / 1000; // short decimals
    if (i % 11 == 0)
      v = std::nextafter(std::pow(10.0L, exponent), 0.0L);
    if (rng() & 1)
      v = -v;
    // ASSERT stops at the first mismatch instead of printing thousands.
    for (TNumberStyle style : {TNumberStyle::Plain, TNumberStyle::WithSeparators}) {
      const int n = FormatTapeNumber(fast, style, v);
      const int m = FormatTapeNumberExact(exact, style, v);
      ASSERT_EQ(std::string(fast, n), std::string(exact, m)) << "value " << static_cast<double>(v);
    }
  }
}

// The grid and the listing write a row's number from its kept lengths: the
// text must be the one the value alone gives, whatever the value's digits.
TEST(FormatTapeNumber, KeptLengthsGiveTheSameText) {
  std::mt19937_64 rng(20261217);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // The fixed values include zeros of both signs, values whose tenth decimal is cut, values near
  // 1e11 and 1e15, and -99999999.99999999, which rounds up to a new digit.
  std::vector<long double> values = {
      0.0L,          -0.0L,          1.0L,  -1e-10L,        0.1000000005L, 0.123456789L,
      0.1234567896L, 99999999999.9L, 1e11L, 12345678.9999L, 1e15L,         -99999999.99999999L};
  for (int i = 0; i < 200000; ++i) {
    const int exponent = static_cast<int>(rng() % 24) - 8; // 1e-8 .. 1e15
    long double v = static_cast<long double>(unit(rng)) * 10.0L;
    for (int e = 0; e < std::abs(exponent); ++e)
      v = exponent > 0 ? v * 10 : v / 10;
    // Four kinds of values: two decimals as typed, three decimals times 1.08 with long binary
    // tails, the long double just below a one-decimal value, and raw digits.
    switch (i % 4) {
    case 0: v = std::round(v * 100) / 100; break;                     // as typed
    case 1: v = std::round(v * 1000) / 1000 * 1.08L; break;           // an answer
    case 2: v = std::nextafter(std::round(v * 10) / 10, 0.0L); break; // just below
    default: break;                                                   // any digits
    }
    values.push_back(rng() & 1 ? -v : v);
  }
  char kept[kNumberBufSize], plain[kNumberBufSize];
  for (const long double v : values) {
    const TNumberLengths lengths = TapeNumberLengths(v);
    for (TNumberStyle style : {TNumberStyle::Plain, TNumberStyle::WithSeparators}) {
      // The kept form is given TapeNumberLengths' Text and Int and must match the value-only text
      // exactly.
      const int n = FormatTapeNumber(kept, style, v, lengths.Text, lengths.Int);
      const int m = FormatTapeNumber(plain, style, v);
      ASSERT_EQ(std::string(kept, n), std::string(plain, m)) << static_cast<double>(v);
    }
  }
}

// A cell is laid out from the lengths alone: they must be those of the text
// FormatTapeNumber writes, and a value read back from its shown decimal keeps them.
TEST(TapeNumberLengths, AreThoseOfTheWrittenText) {
  std::mt19937_64 rng(20261216);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<long double> values = {
      0.0L,   -0.0L,   1.0L,  -1.0L, 999.0L, 1000.0L, -1000.5L,           0.5L,
      1e-10L, -1e-10L, 1e15L, 1e18L, 1e19L,  -1e30L,  99999999999.99999L, 123456.789L};
  for (int i = 0; i < 100000; ++i) {
    const int exponent = static_cast<int>(rng() % 26) - 8;
    long double v = static_cast<long double>(unit(rng)) * 10.0L;
    for (int e = 0; e < std::abs(exponent); ++e)
      v = exponent > 0 ? v * 10 : v / 10;
    if (i % 5 == 0)
      v = std::round(v * 100) / 100;
    values.push_back(rng() & 1 ? -v : v);
  }
  values.push_back(std::numeric_limits<long double>::infinity());
  values.push_back(std::numeric_limits<long double>::quiet_NaN());
  char buf[kNumberBufSize];
  for (const long double v : values) {
    // Lengths are measured on the separated text: Text is its whole length and Int the index of
    // the point, or the whole length without one. So separators count, and "-1,000.5" has Text 8
    // and Int 6.
    const int len = FormatTapeNumber(buf, TNumberStyle::WithSeparators, v);
    const std::string text(buf, len);
    const std::size_t point = text.find('.');
    const TNumberLengths lengths = TapeNumberLengths(v);
    ASSERT_EQ(lengths.Text, len) << text;
    ASSERT_EQ(lengths.Int, point == std::string::npos ? len : static_cast<int>(point)) << text;
    TShownDecimal shown;
    // Where ShownDecimal refuses, only the first check applies; otherwise the value rebuilt by
    // ValueOfShown must keep both lengths.
    if (ShownDecimal(v, shown)) {
      const TNumberLengths again = TapeNumberLengths(ValueOfShown(shown));
      ASSERT_EQ(again.Text, lengths.Text) << text;
      ASSERT_EQ(again.Int, lengths.Int) << text;
    }
  }
}

TEST(ReadDecimal, ReadsPlainDecimalsOnly) {
  struct {
    const char* text;
    bool ok;
    long double value;
  } cases[] = {{"12", true, 12},    {"-0.5", true, -0.5L}, {" 7 ", true, 7},
               {"1.", true, 1},     {".5", true, 0.5L},    {"1e3", true, 1000},
               {"", false, 0},      {"-", false, 0},       {".", false, 0},
               {"1,000", false, 0}, {"abc", false, 0},     {"inf", false, 0},
               {"nan", false, 0},   {"0x10", false, 0},    {"1e99999", false, 0},
               {"１２", false, 0},  {"1e-99999", true, 0}};
  // Cases accept spaces, a point with digits on one side only, and an exponent. They refuse
  // separators, words, hex, full-width digits and overflow, while an underflowing exponent reads
  // as 0.
  for (const auto& c : cases) {
    // The -99 start means a successful read must overwrite v; a refused read's value is not
    // checked.
    long double v = -99;
    EXPECT_EQ(ReadDecimal(QString::fromUtf8(c.text), v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(ReadDecimal, AgreesWithTheCLibrary) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 100000; ++i) {
    std::string text = (rng() & 1) ? "-" : "";
    const int intDigits = static_cast<int>(rng() % 13);
    const int fracDigits = static_cast<int>(rng() % 14);
    for (int d = 0; d < intDigits; ++d)
      text += static_cast<char>('0' + rng() % 10);
    // The point is written only with decimals or with no integer digits, and a lone point gets one
    // digit after it, so "." never appears but "7" does. Equality with strtold is exact.
    if (intDigits == 0 || fracDigits > 0)
      text += ".";
    for (int d = 0; d < fracDigits || (intDigits == 0 && d == 0); ++d)
      text += static_cast<char>('0' + rng() % 10);
    long double v = 0;
    ASSERT_TRUE(ReadDecimal(QString::fromStdString(text), v)) << text;
    EXPECT_EQ(v, std::strtold(text.c_str(), nullptr)) << text;
  }
}

// A plain number text read straight into its shown decimal gives what reading
// it and working its shown decimal out from the value gives.
void ExpectShownAsRead(const QString& text) {
  TShownDecimal direct;
  // Texts ReadShownNumber refuses are skipped, so callers may pass any text.
  if (!ReadShownNumber(text, direct))
    return;
  long double v = 0;
  ASSERT_TRUE(ReadNumberText(text, v)) << text.toStdString();
  TShownDecimal shown;
  ASSERT_TRUE(ShownDecimal(v, shown)) << text.toStdString();
  EXPECT_EQ(direct.Negative, shown.Negative) << text.toStdString();
  EXPECT_EQ(direct.Digits, shown.Digits) << text.toStdString();
  EXPECT_EQ(direct.Decimals, shown.Decimals) << text.toStdString();
}

TEST(ReadShownNumber, TakesPlainTextsOnlyAndAgreesWithTheValue) {
  struct {
    const char* text;
    bool plain;
  } cases[] = {{"12", true},
               {" -0.50\t", true},
               {"+7", true},
               {"1.", true},
               {".5", true},
               {"-0", true},
               {"-0.000", true},
               {"0.000000001", true},
               {"000123.4500", true},
               {"999999999999999", true},
               {"99999999999.9999", true},
               {"0.123456789", true},
               {"1234567890.12345", true},
               {"0.0000000001", false},
               {"1.0000000000", false},
               {"1234567890123456", false},
               {"1e3", false},
               {"1,000", false},
               {"", false},
               {" ", false},
               {"-", false},
               {".", false},
               {"1.2.3", false},
               {"1 2", false},
               {"１２", false},
               {"--1", false}};
  // Plain texts may carry a sign, surrounding spaces or a tab, and leading or trailing zeros. Nine
  // decimals and fifteen digits pass, while ten written decimals (even all zeros), sixteen digits,
  // exponents and separators are refused.
  for (const auto& c : cases) {
    TShownDecimal shown;
    EXPECT_EQ(ReadShownNumber(QString::fromUtf8(c.text), shown), c.plain) << c.text;
    ExpectShownAsRead(QString::fromUtf8(c.text));
  }
  std::mt19937_64 rng(11);
  for (int i = 0; i < 200000; ++i) {
    std::string text = (rng() & 3) == 0 ? "-" : "";
    const int intDigits = static_cast<int>(rng() % 16);
    const int fracDigits = static_cast<int>(rng() % 11);
    for (int d = 0; d < intDigits; ++d)
      text += static_cast<char>('0' + (rng() & 1 ? 9 : rng() % 10));
    if (intDigits == 0 || fracDigits > 0)
      text += ".";
    for (int d = 0; d < fracDigits || (intDigits == 0 && d == 0); ++d)
      text += static_cast<char>('0' + (rng() & 1 ? 0 : rng() % 10));
    ExpectShownAsRead(QString::fromStdString(text));
    // EXPECT does not stop the test, so HasFailure ends the loop at the first failing text.
    if (HasFailure())
      return;
  }
}

TEST(ReadNumberText, NumbersBeyondTheRangeAreTooLargeNotRefused) {
  const long double max = std::numeric_limits<long double>::max();
  // A 9 followed by 5000 zeros, beyond the largest long double.
  const QString thousands = "9" + QString(5000, u'0');
  struct {
    QString text;
    bool ok;
    long double value;
  } cases[] = {{"12.5", true, 12.5L},
               {"1e5000", true, max},
               {"-1e5000", true, -max},
               {thousands, true, max},
               {"-" + thousands, true, -max},
               {"1" + QString(4000, u'0'), true, 1e4000L},
               {"0." + QString(5000, u'0') + "7", true, 0},
               {"1e-5000", true, 0},
               {"abc", false, 0},
               {"inf", false, 0},
               {"1e", false, 0}};
  // Out-of-range texts still read: too large gives ±max with success, too small gives 0, and 1
  // followed by 4000 zeros is exactly 1e4000. Only non-numbers such as "inf" and "1e" fail.
  for (const auto& c : cases) {
    long double v = -99;
    EXPECT_EQ(ReadNumberText(c.text, v), c.ok) << c.text.left(20).toStdString();
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text.left(20).toStdString();
    }
  }
  // The plain reader reads any length too, and refuses only what overflows.
  long double v = 0;
  EXPECT_TRUE(ReadDecimal("1" + QString(4000, u'0'), v));
  EXPECT_EQ(v, 1e4000L);
  // Unlike ReadNumberText, ReadDecimal refuses this instead of clamping.
  EXPECT_FALSE(ReadDecimal(thousands, v));
}

TEST(FitsTheTape, JudgesTheShownNumber) {
  struct {
    long double value;
    bool fits;
  } cases[] = {{0, true},
               {99999999999.0L, true},
               {-99999999999.0L, true},
               {99999999999.9999L, true},
               {99999999999.99994L, true},
               {99999999999.99996L, false},
               {-99999999999.99996L, false},
               {100000000000.0L, false},
               {-100000000000.0L, false},
               {1e15L, false},
               {std::numeric_limits<long double>::max(), false},
               {std::numeric_limits<long double>::infinity(), false},
               {std::numeric_limits<long double>::quiet_NaN(), false}};
  // The number is judged as shown with fifteen significant digits. 99999999999.99994 shows as
  // 99999999999.9999 and fits, but 99999999999.99996 rounds to 100000000000, which does not.
  // Infinity and NaN fail for either sign.
  for (const auto& c : cases)
    EXPECT_EQ(FitsTheTape(c.value), c.fits) << static_cast<double>(c.value);
}

TEST(ReadDecimal, KeepsEightyBitPrecision) {
  long double v = 0;
  ASSERT_TRUE(ReadDecimal(u"0.1", v));
  // 0.1L is the long double nearest 0.1; it differs from the widened double 0.1 when long double
  // has more bits than double.
  EXPECT_EQ(v, 0.1L);
  EXPECT_NE(v, static_cast<long double>(0.1));
}

TEST(CheckNumberText, NormalisesTypedNumbers) {
  struct {
    const char* name;
    const char* text;
    const char* fallback;
    bool result;
    const char* after;
  } cases[] = {
      {"minus point five gains a zero", "-.5", "", true, "-0.5"},
      {"leading point gains a zero", ".25", "", true, "0.25"},
      {"twelve digits are cut to eleven", "123456789012", "", true, "12345678901"},
      {"negative with plus fallback is refused but kept", "-5", "+", false, "-5"},
      {"not a number takes the fallback", "1-2", "0", false, "0"},
      {"empty takes the fallback", "", "7", false, "7"},
      {"point alone takes the fallback", ".", "x", false, "x"},
      {"minus alone takes the fallback", "-", "", false, ""},
      {"eleven-digit negative cut to eleven characters", "-12345678901", "", true, "-1234567890"},
      {"a hundred billion is inside", "1e11", "", true, "1e11"},
      {"beyond a hundred billion is outside", "2e11", "", false, "2e11"},
  };
  // CheckNumberText rewrites text in place and returns acceptance. A bare point gains a leading
  // zero, and over-long texts are cut to eleven characters, sign included. Non-numbers and empty
  // text take the fallback, while a readable but refused number (2e11, or -5 with fallback "+")
  // keeps the typed text.
  for (const auto& c : cases) {
    QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(CheckNumberText(text, QString::fromUtf8(c.fallback)), c.result) << c.name;
    EXPECT_EQ(text.toStdString(), c.after) << c.name;
  }
}

} // namespace
} // namespace quorvin
