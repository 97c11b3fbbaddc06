#include "core/documents/formula.h"

#include "core/documents/halfwidth.h"

namespace quorvin {

QString CleanFormula(const QString& source) {
  // × and ÷ are not full-width forms, so the half-width mapping leaves them for
  // the replacement below.
  const QString half = ToHalfWidth(source);
  QString out;
  out.reserve(half.size());
  for (QChar qc : half) {
    const char16_t c = qc.unicode();
    if ((c >= u'0' && c <= u'9') || c == u'.' || c == u'(' || c == u')' || c == u'+' || c == u'-' ||
        c == u'*' || c == u'/') {
      out.append(qc);
    } else if (c == u'×') {
      out.append(QLatin1Char('*'));
    } else if (c == u'÷') {
      out.append(QLatin1Char('/'));
    } else if (c == u'\u2212') {
      // Text from other systems writes the full-width minus as U+2212; our
      // CP932 files store it as the full-width minus anyway, so a formula must
      // not change its answer after a save and reload.
      out.append(QLatin1Char('-'));
    }
  }
  return out;
}

namespace {

class FormulaParser {
public:
  explicit FormulaParser(const QString& text) : FText(text) {}

  bool Run(long double& value) {
    long double v = Expression();
    if (!FText.mid(FPos).trimmed().isEmpty())
      FError = true;
    // Written so that a NaN (inf - inf from absurdly long digit strings) fails too.
    if (!(v >= -1e10L && v <= 1e11L))
      FError = true;
    value = FError ? 0.0L : v;
    return !FError;
  }

private:
  char16_t Peek() const { return FPos < FText.size() ? FText[FPos].unicode() : u'\0'; }
  static bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

  long double Expression() {
    long double v = Term();
    for (;;) {
      const char16_t c = Peek();
      if (c == u'+') {
        ++FPos;
        v += Term();
      } else if (c == u'-') {
        ++FPos;
        v -= Term();
      } else {
        return v;
      }
    }
  }

  long double Term() {
    long double v = Factor();
    for (;;) {
      const char16_t c = Peek();
      if (c == u'*') {
        ++FPos;
        v *= Factor();
      } else if (c == u'/') {
        ++FPos;
        const long double d = Factor();
        if (d == 0.0L)
          FError = true;
        else
          v /= d;
      } else {
        return v;
      }
    }
  }

  long double Factor() {
    if (Peek() != u'(')
      return Number();
    // A formula nested this deep is no one's arithmetic; refusing it keeps the
    // recursion off the end of the stack. The "(" stays unread, so the text
    // left over fails the formula as well.
    if (FDepth >= kMaxFormulaNesting) {
      FError = true;
      return 0.0L;
    }
    ++FPos;
    ++FDepth;
    const long double v = Expression();
    --FDepth;
    if (Peek() == u')')
      ++FPos;
    else
      FError = true;
    return v;
  }

  long double Number() {
    const qsizetype start = FPos;
    bool negative = false;
    if (Peek() == u'+' || Peek() == u'-') {
      negative = Peek() == u'-';
      ++FPos;
    }
    if (!IsDigit(Peek())) {
      FError = true;
      FPos = start;
      return 0.0L;
    }
    long double v = 0.0L;
    while (IsDigit(Peek())) {
      v = v * 10.0L + (Peek() - u'0');
      ++FPos;
    }
    if (Peek() == u'.') {
      ++FPos;
      long double f = 1.0L;
      while (IsDigit(Peek())) {
        f *= 0.1L;
        v += f * (Peek() - u'0');
        ++FPos;
      }
    }
    return negative ? -v : v;
  }

  const QString& FText;
  qsizetype FPos = 0;
  int FDepth = 0;
  bool FError = false;
};

} // namespace

bool EvaluateFormula(const QString& text, long double& value) {
  return FormulaParser(text).Run(value);
}

} // namespace quorvin
