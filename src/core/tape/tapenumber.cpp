#include "core/tape/tapenumber.h"

#include "core/tape/tapecommands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Powers of ten up to 10^27 are exact in the 64-bit significand.
constexpr long double kPow10[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                  1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L};

// The common case without printf: 10^-5 <= |value| < 10^15. Scales the value
// to a whole number of 15 significant digits (14 decimals at most) and rounds
// it; a value too close to a half to round safely in 80 bits is left to the
// exact conversion. Returns -1 when it does not apply.
int FormatFast(char* buf, TNumberStyle style, long double value) {
  const long double av = std::fabs(value);
  if (!(av >= 1e-5L && av < 1e15L))
    return -1;
  int exponent = 0; // floor(log10(av))
  if (av >= 1) {
    while (exponent < 14 && av >= kPow10[exponent + 1])
      ++exponent;
  } else {
    exponent = -1;
    while (exponent > -5 && av * kPow10[-exponent] < 1)
      --exponent;
  }
  const int decimals = exponent >= 0 ? 14 - exponent : 14;
  const long double scaled = av * kPow10[decimals];
  unsigned long long whole = static_cast<unsigned long long>(scaled);
  const long double frac = scaled - static_cast<long double>(whole);
  // The product carries an error of about 1e-4 at 15 digits.
  if (std::fabs(frac - 0.5L) < 1e-3L)
    return -1;
  if (frac > 0.5L)
    ++whole;
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole > 0);
  while (n <= decimals)
    digits[n++] = '0'; // leading zeros of a value below 1
  // digits holds the number backwards; the last `decimals` are the fraction.
  char intPart[24];
  const int intLen = n - decimals;
  for (int i = 0; i < intLen; ++i)
    intPart[i] = digits[n - 1 - i];
  char frac14[16];
  int fracLen = 0;
  for (int i = decimals - 1; i >= 0; --i)
    frac14[fracLen++] = digits[i];
  while (fracLen > 0 && frac14[fracLen - 1] == '0')
    --fracLen;
  if (fracLen > 9)
    fracLen = 9; // cut, not rounded
  const bool zero = intLen == 1 && intPart[0] == '0' && fracLen == 0;
  return Compose(buf, value < 0 && !zero, intPart, intLen, frac14, fracLen,
                 style == TNumberStyle::WithSeparators);
}

} // namespace

int FormatTapeNumber(char* buf, TNumberStyle style, long double value) {
  if (value == kErrorSentinel)
    return CopyText(buf, "0");
  if (!std::isfinite(value))
    return CopyText(buf, "?");
  const int fast = FormatFast(buf, style, value);
  return fast >= 0 ? fast : FormatTapeNumberExact(buf, style, value);
}

int FormatTapeNumberExact(char* buf, TNumberStyle style, long double value) {
  if (value == kErrorSentinel)
    return CopyText(buf, "0");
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
  while (fracLen > 0 && frac[fracLen - 1] == '0')
    --fracLen;
  if (fracLen > 9)
    fracLen = 9; // cut, not rounded
  const bool zero = intLen == 1 && intPart[0] == '0' && fracLen == 0;
  return Compose(buf, negative && !zero, intPart, intLen, frac, fracLen,
                 style == TNumberStyle::WithSeparators);
}

QString FormatTapeNumber(TNumberStyle style, long double value) {
  char buf[kNumberBufSize];
  const int n = FormatTapeNumber(buf, style, value);
  return QString::fromLatin1(buf, n);
}

bool ReadDecimal(QStringView text, long double& value) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
  while (i < n && isBlank(text[i]))
    ++i;
  qsizetype end = n;
  while (end > i && isBlank(text[end - 1]))
    --end;
  if (i == end || end - i > 4000)
    return false;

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
    return false;
  if (k < end && (text[k] == u'e' || text[k] == u'E')) {
    ++k;
    if (k < end && (text[k] == u'+' || text[k] == u'-'))
      ++k;
    if (digitsAt(k) == 0)
      return false;
  }
  if (k != end)
    return false;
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
      return true;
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

  const long double v = strtold_l(ascii, nullptr, CLocale());
  if (!std::isfinite(v))
    return false;
  value = v;
  return true;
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
