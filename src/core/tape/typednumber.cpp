#include "core/tape/typednumber.h"

#include <algorithm>
#include <cstdio>

namespace quorvin {

namespace {

// A value written with at most `decimals` decimals, rounded, no trailing zeros
// and no separators (the patterns "0.####" and "0.#########").
QString ShortNumber(long double value, int decimals) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.*Lf", decimals, value);
  QString s = QString::fromLatin1(buf);
  if (s.contains(u'.')) {
    while (s.endsWith(u'0'))
      s.chop(1);
    if (s.endsWith(u'.'))
      s.chop(1);
  }
  if (s == u"-0")
    s = QStringLiteral("0");
  return s;
}

// A typed number text rounded half away from zero at `decimals` places, in
// decimal so that 2.55555 gives 2.5556 as typed (its binary value lies below).
QString RoundTyped(const QString& typed, int decimals) {
  QString s = typed;
  const bool negative = s.startsWith(u'-');
  if (negative)
    s.remove(0, 1);
  if (s.startsWith(u'.'))
    s.prepend(u'0');
  qsizetype point = s.indexOf(u'.');
  if (point < 0) {
    s += u'.';
    point = s.size() - 1;
  }
  const qsizetype keep = point + 1 + decimals;
  bool carry = s.size() > keep && s.at(keep) >= u'5';
  s.truncate(std::min(s.size(), keep));
  for (qsizetype i = s.size() - 1; carry && i >= 0; --i) {
    if (s.at(i) == u'.')
      continue;
    if (s.at(i) == u'9') {
      s[i] = u'0';
    } else {
      s[i] = QChar(s.at(i).unicode() + 1);
      carry = false;
    }
  }
  if (carry)
    s.prepend(u'1');
  while (s.endsWith(u'0') && s.contains(u'.'))
    s.chop(1);
  if (s.endsWith(u'.'))
    s.chop(1);
  if (s.isEmpty())
    s = QStringLiteral("0");
  return negative && s != u"0" ? u'-' + s : s;
}

} // namespace

void TTypedNumber::Start(QChar c) {
  const bool point = c == u'.';
  Text = point ? QStringLiteral("0.") : QString(c);
  Len = static_cast<int>(Text.size());
  Point = point;
}

void TTypedNumber::Add(QChar c) {
  if (Text == u"0") {
    if (c == u'.')
      Text = QStringLiteral("0.");
    else if (c != u'0')
      Text = QString(c);
  } else if (Len < kMaxLen) {
    Text += c; // a twelfth character is ignored without a message
  }
  Len = static_cast<int>(Text.size());
  // The point counts only once it is really in the text.
  Point = Text.contains(u'.');
}

bool TTypedNumber::AddZeros(const QString& zeros) {
  if (Len >= kMaxLen)
    return false;
  Text += zeros;
  if (Text.size() > kMaxLen)
    Text.truncate(kMaxLen);
  Len = static_cast<int>(Text.size());
  return true;
}

TTypedNumber::TSignResult TTypedNumber::ChangeSign() {
  if (Text == u"0")
    return TSignResult::Unchanged;
  if (Len > 1 && Text.startsWith(u'-')) {
    Text.remove(0, 1);
  } else if (Len >= 1 && Len < kMaxLen) {
    Text.prepend(u'-');
  } else if (Len == kMaxLen) {
    return TSignResult::TooLong;
  } else {
    return TSignResult::Unchanged; // a reopened number longer than kMaxLen stays as it is
  }
  Len = static_cast<int>(Text.size());
  return TSignResult::Changed;
}

void TTypedNumber::Chop() {
  Text.chop(1);
  Len = static_cast<int>(Text.size());
  Point = Text.contains(u'.');
}

void TTypedNumber::Reopen(long double value) {
  Text = ShortNumber(value, 9);
  Point = Text.contains(u'.');
  Len = static_cast<int>(Text.size());
}

QString TTypedNumber::PercentText() const {
  return RoundTyped(Text, 4);
}

} // namespace quorvin
