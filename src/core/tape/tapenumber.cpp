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

} // namespace

int FormatTapeNumber(char* buf, TNumberStyle style, long double value) {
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

  std::string ascii;
  ascii.reserve(static_cast<size_t>(end - i));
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
  for (qsizetype j = i; j < end; ++j)
    ascii.push_back(static_cast<char>(text[j].unicode()));

  const long double v = strtold_l(ascii.c_str(), nullptr, CLocale());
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
