#include "core/tape/tapenumber.h"

#include "core/decimal/showndecimal.h"
#include "core/tape/tapecommands.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

namespace quorvin {

namespace {

// Writes "intDigits[.fraction]" with optional thousands separators.
int Compose(char* buf, bool negative, const char* intDigits, int intLen, const char* frac,
            int fracLen, bool separators) {
  int n = 0;
  if (negative)
    buf[n++] = '-';
  for (int i = 0; i < intLen; ++i) {
    if (separators && i > 0 && (intLen - i) % 3 == 0)
      buf[n++] = ',';
    buf[n++] = intDigits[i];
  }
  if (fracLen > 0) {
    buf[n++] = '.';
    std::memcpy(buf + n, frac, fracLen);
    n += fracLen;
  }
  buf[n] = '\0';
  return n;
}

int CopyText(char* buf, const char* text) {
  const int n = static_cast<int>(std::strlen(text));
  std::memcpy(buf, text, n + 1);
  return n;
}

// Values this large only reach a text through memory M, which has no bound;
// beyond this the fixed-point form would not fit the buffer.
constexpr int kMaxFixedExponent = 40;

locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
  return loc;
}

// "00" to "99": two digits are written at a time.
constexpr auto kTwoDigits = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[size_t(2 * i)] = char('0' + i / 10);
    t[size_t(2 * i + 1)] = char('0' + i % 10);
  }
  return t;
}();

// Writes the last n (1..3) digits of v backwards before p.
char* PutDigitsBack(char* p, unsigned v, int n) {
  if (n >= 2) {
    p -= 2;
    std::memcpy(p, &kTwoDigits[size_t(2 * (v % 100))], 2);
    v /= 100;
  }
  if (n != 2)
    *--p = char('0' + v % 10);
  return p;
}

// The text of a shown decimal: its digits with the point put back, written
// from the last digit backwards into a scratch buffer, then copied.
int ComposeShown(char* buf, TNumberStyle style, const TShownDecimal& d) {
  char text[48]; // 20 digits, 6 separators, point, sign
  char* const end = text + sizeof text;
  char* p = end;
  std::uint64_t rest = d.Digits;
  int decimals = d.Decimals;
  for (; decimals >= 2; decimals -= 2) {
    p -= 2;
    std::memcpy(p, &kTwoDigits[size_t(2 * (rest % 100))], 2);
    rest /= 100;
  }
  if (decimals == 1) {
    *--p = char('0' + rest % 10);
    rest /= 10;
  }
  if (d.Decimals > 0)
    *--p = '.';
  // At least one digit before the point (a value below 1 gets its 0), in
  // groups of three from the point.
  const bool separators = style == TNumberStyle::WithSeparators;
  while (rest >= 1000) {
    p = PutDigitsBack(p, unsigned(rest % 1000), 3);
    rest /= 1000;
    if (separators)
      *--p = ',';
  }
  const auto head = unsigned(rest);
  p = PutDigitsBack(p, head, head >= 100 ? 3 : head >= 10 ? 2 : 1);
  const bool zero = d.Digits == 0 && d.Decimals == 0;
  if (d.Negative && !zero)
    *--p = '-';
  const int n = static_cast<int>(end - p);
  std::memcpy(buf, p, static_cast<size_t>(n));
  buf[n] = '\0';
  return n;
}

} // namespace

int FormatTapeNumber(char* buf, TNumberStyle style, long double value) {
  if (!std::isfinite(value))
    return CopyText(buf, "?");
  TShownDecimal shown;
  if (ShownDecimal(value, shown))
    return ComposeShown(buf, style, shown);
  return FormatTapeNumberExact(buf, style, value);
}

int FormatTapeNumber(char* buf, TNumberStyle style, long double value, int textLen, int intLen) {
  // With d decimals known, the shown digits are value * 10^d rounded, as long
  // as that is far from a half: the shown decimal is the value's 15
  // significant digits (off by at most half a unit of the 15th) cut after the
  // ninth decimal (off by less than 10^-9). Below 10^11 in units of 10^-d and
  // with at most eight decimals, both stay under 10^-3 of a unit at d; a
  // product further off than that (a cut ninth decimal, lengths that do not
  // belong to the value) takes the general way.
  const int decimals = textLen > intLen ? textLen - intLen - 1 : 0;
  if (decimals <= 8) {
    const long double av = std::fabs(value);
    const long double scaled = av * kPow10[decimals];
    if (scaled < 1e11L) {
      const auto digits = static_cast<std::uint64_t>(scaled + 0.5L);
      const long double off = scaled - static_cast<long double>(digits);
      // A shown decimal has no zero at its end.
      if (off < 1e-3L && off > -1e-3L && (decimals == 0 || digits % 10 != 0)) {
        TShownDecimal shown;
        shown.Negative = value < 0;
        shown.Digits = digits;
        shown.Decimals = decimals;
        return ComposeShown(buf, style, shown);
      }
    }
  }
  return FormatTapeNumber(buf, style, value);
}

int FormatTapeNumberExact(char* buf, TNumberStyle style, long double value) {
  if (!std::isfinite(value))
    return CopyText(buf, "?");

  // 15 significant digits, correctly rounded, tell the exponent.
  char sci[48];
  std::snprintf(sci, sizeof sci, "%.14Le", value);
  const bool negative = sci[0] == '-';
  const char* p = negative ? sci + 1 : sci;
  char digits[16];
  digits[0] = p[0];
  std::memcpy(digits + 1, p + 2, 14);
  digits[15] = '\0';
  const int exponent = std::atoi(std::strchr(p, 'e') + 1);

  char intPart[kMaxFixedExponent + 2];
  int intLen = 0;
  char frac[16];
  int fracLen = 0;
  if (exponent > kMaxFixedExponent) {
    return CopyText(buf, sci);
  } else if (exponent >= 0) {
    for (int i = 0; i <= exponent; ++i)
      intPart[intLen++] = i < 15 ? digits[i] : '0';
    for (int i = exponent + 1; i < 15; ++i)
      frac[fracLen++] = digits[i];
  } else {
    // Below 1 the fourteen decimals hold fewer than 15 significant digits.
    char fixed[48];
    std::snprintf(fixed, sizeof fixed, "%.14Lf", std::fabs(value));
    const char* point = std::strchr(fixed, '.');
    intLen = static_cast<int>(point - fixed);
    std::memcpy(intPart, fixed, intLen);
    fracLen = static_cast<int>(std::strlen(point + 1));
    std::memcpy(frac, point + 1, fracLen);
  }
  if (fracLen > 9)
    fracLen = 9; // cut, not rounded
  // Zeros the cut leaves at the end go too (0.000000090 would read back as
  // another text).
  while (fracLen > 0 && frac[fracLen - 1] == '0')
    --fracLen;
  const bool zero = intLen == 1 && intPart[0] == '0' && fracLen == 0;
  return Compose(buf, negative && !zero, intPart, intLen, frac, fracLen,
                 style == TNumberStyle::WithSeparators);
}

TNumberLengths TapeNumberLengths(const TShownDecimal& shown) {
  // The digits of a whole number from its bits: 1233 / 4096 is just over
  // log10(2), so this is the count or one more.
  const int estimate = (std::bit_width(shown.Digits) * 1233) >> 12;
  const int digits = std::max(1, estimate + (shown.Digits >= kPow10U[estimate] ? 1 : 0));
  const int intDigits = std::max(digits, shown.Decimals + 1) - shown.Decimals;
  const bool zero = shown.Digits == 0 && shown.Decimals == 0;
  TNumberLengths out;
  out.Int = (shown.Negative && !zero ? 1 : 0) + intDigits + (intDigits - 1) / 3;
  out.Text = out.Int + (shown.Decimals > 0 ? shown.Decimals + 1 : 0);
  return out;
}

TNumberLengths TapeNumberLengths(long double value) {
  TShownDecimal shown;
  if (std::isfinite(value) && ShownDecimal(value, shown))
    return TapeNumberLengths(shown);
  char buf[kNumberBufSize];
  const int len = FormatTapeNumber(buf, TNumberStyle::WithSeparators, value);
  const char* point = static_cast<const char*>(std::memchr(buf, '.', len));
  return {len, point ? static_cast<int>(point - buf) : len};
}

QString FormatTapeNumber(TNumberStyle style, long double value) {
  char buf[kNumberBufSize];
  const int n = FormatTapeNumber(buf, style, value);
  return QString::fromLatin1(buf, n);
}

namespace {

enum class TReadResult { Number, TooLarge, NoNumber };

TReadResult ReadDecimalText(QStringView text, long double& value) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
  while (i < n && isBlank(text[i]))
    ++i;
  qsizetype end = n;
  while (end > i && isBlank(text[end - 1]))
    --end;
  if (i == end)
    return TReadResult::NoNumber;

  qsizetype k = i;
  auto digitsAt = [&](qsizetype& pos) {
    const qsizetype start = pos;
    while (pos < end && text[pos] >= u'0' && text[pos] <= u'9')
      ++pos;
    return pos - start;
  };
  if (k < end && (text[k] == u'+' || text[k] == u'-'))
    ++k;
  qsizetype mantissaDigits = digitsAt(k);
  if (k < end && text[k] == u'.') {
    ++k;
    mantissaDigits += digitsAt(k);
  }
  if (mantissaDigits == 0)
    return TReadResult::NoNumber;
  if (k < end && (text[k] == u'e' || text[k] == u'E')) {
    ++k;
    if (k < end && (text[k] == u'+' || text[k] == u'-'))
      ++k;
    if (digitsAt(k) == 0)
      return TReadResult::NoNumber;
  }
  if (k != end)
    return TReadResult::NoNumber;
  // Up to 19 digits without exponent: the digits are exact in 64 bits and one
  // division by an exact power of ten rounds correctly, as strtold would.
  {
    unsigned long long mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool afterPoint = false;
    bool simple = true;
    qsizetype j = i;
    const bool negative = text[j] == u'-';
    if (text[j] == u'+' || text[j] == u'-')
      ++j;
    for (; j < end; ++j) {
      const char16_t c = text[j].unicode();
      if (c == u'.') {
        afterPoint = true;
      } else if (c >= u'0' && c <= u'9') {
        if (digits == 0 && c == u'0' && !afterPoint)
          continue; // leading zeros do not count
        if (++digits > 19) {
          simple = false;
          break;
        }
        mantissa = mantissa * 10 + (c - u'0');
        decimals += afterPoint ? 1 : 0;
      } else {
        simple = false; // an exponent
        break;
      }
    }
    if (simple) {
      const long double v = static_cast<long double>(mantissa) / kPow10[decimals];
      value = negative ? -v : v;
      return TReadResult::Number;
    }
  }
  // The text is plain ASCII now; most numbers fit the stack buffer.
  char small[64];
  std::string large;
  char* ascii = small;
  if (end - i >= qsizetype(sizeof small)) {
    large.resize(static_cast<size_t>(end - i));
    ascii = large.data();
  }
  for (qsizetype j = i; j < end; ++j)
    ascii[j - i] = static_cast<char>(text[j].unicode());
  ascii[end - i] = '\0';

  // The C library reads any length of digits in linear time.
  const long double v = strtold_l(ascii, nullptr, CLocale());
  if (!std::isfinite(v)) {
    value = v;
    return TReadResult::TooLarge;
  }
  value = v;
  return TReadResult::Number;
}

} // namespace

bool ReadDecimal(QStringView text, long double& value) {
  long double v = 0;
  if (ReadDecimalText(text, v) != TReadResult::Number)
    return false;
  value = v;
  return true;
}

bool ReadShownNumber(QStringView text, TShownDecimal& shown) {
  const char16_t* p = text.utf16();
  const char16_t* end = p + text.size();
  while (p < end && (*p == u' ' || *p == u'\t'))
    ++p;
  while (end > p && (end[-1] == u' ' || end[-1] == u'\t'))
    --end;
  bool negative = false;
  if (p < end && (*p == u'+' || *p == u'-')) {
    negative = *p == u'-';
    ++p;
  }
  std::uint64_t digits = 0;
  int decimals = 0;
  // The digits before the point, then those after it: at most 19 of them
  // cannot overflow, and the value of the digits tells the significant ones.
  const char16_t* const first = p;
  while (p < end && char16_t(*p - u'0') <= 9)
    digits = digits * 10 + (*p++ - u'0');
  const char16_t* wholeEnd = p;
  if (p < end && *p == u'.') {
    const char16_t* const fraction = ++p;
    while (p < end && char16_t(*p - u'0') <= 9)
      digits = digits * 10 + (*p++ - u'0');
    decimals = int(p - fraction);
  }
  // The shown decimal without zeros at the end of its decimals.
  const auto keep = [&shown, negative](std::uint64_t digits, int decimals) {
    while (decimals > 0 && digits % 10 == 0) {
      digits /= 10;
      --decimals;
    }
    shown.Negative = negative && digits != 0;
    shown.Digits = digits;
    shown.Decimals = decimals;
    return true;
  };
  const qsizetype seenDigits = (wholeEnd - first) + decimals;
  if (p == end && seenDigits <= 19) {
    if (seenDigits == 0 || digits >= kPow10U[15] || decimals > 9)
      return false;
    return keep(digits, decimals);
  }
  // Anything else (more digits, mostly leading zeros; another character) the
  // careful way, from the sign on.
  p = first;
  digits = 0;
  decimals = 0;
  int significant = 0; // digits after the leading zeros
  int seen = 0;
  bool afterPoint = false;
  for (; p < end; ++p) {
    const char16_t c = *p;
    if (c >= u'0' && c <= u'9') {
      ++seen;
      if (afterPoint)
        ++decimals;
      if (significant > 0 || c != u'0')
        ++significant;
      digits = digits * 10 + (c - u'0');
    } else if (c == u'.' && !afterPoint) {
      afterPoint = true;
    } else {
      return false;
    }
  }
  if (seen == 0 || significant > 15 || decimals > 9)
    return false;
  return keep(digits, decimals);
}

bool ReadNumberText(QStringView text, long double& value) {
  long double v = 0;
  switch (ReadDecimalText(text, v)) {
  case TReadResult::Number: value = v; return true;
  case TReadResult::TooLarge:
    value = std::copysign(std::numeric_limits<long double>::max(), v);
    return true;
  default: return false;
  }
}

bool FitsTheTapeNearTheLimit(long double value) {
  if (!(std::fabs(value) < kTapeNumberLimit))
    return false; // also for values that are not numbers
  TShownDecimal shown;
  return ShownDecimal(value, shown) && shown.Digits < 100000000000ULL * kPow10U[shown.Decimals];
}

bool CheckNumberText(QString& text, const QString& fallback) {
  if (text.isEmpty() || text == u"." || text == u"-") {
    text = fallback;
    return false;
  }
  if (text.startsWith(u'.'))
    text.prepend(u'0');
  else if (text.startsWith(u"-."))
    text.insert(1, u'0');
  if (text.size() > 11)
    text.truncate(11);
  long double number = 0;
  if (!ReadDecimal(text, number)) {
    text = fallback;
    return false;
  }
  if (fallback == u"+" && number < 0)
    return false;
  return number >= -10000000000.0L && number <= 100000000000.0L;
}

} // namespace quorvin
