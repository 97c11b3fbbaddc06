#pragma once
// The number being typed on the calculator row, as a value: its text as the
// keys built it, before it becomes the row's number. The keys' rules live
// here; which row it belongs to, and what a key does to the tape, is the
// document's business.

#include "core/tape/tapenumber.h"

#include <QChar>
#include <QString>

namespace quorvin {

struct TTypedNumber {
  // At most this many characters are typed (a reopened number may be longer).
  static constexpr int kMaxLen = 11;

  QString Text;
  int Len = 0;        // Text's length; 0 = nothing typed
  bool Point = false; // Text holds the decimal point

  // Inline, as every finished number and command asks for them.
  void Clear() {
    Text.clear();
    Len = 0;
    Point = false;
  }
  // The value finishing the number gives it (an unreadable text gives 0).
  long double Value() const {
    long double v = 0;
    return ReadDecimal(Text, v) ? v : 0;
  }
  // The first key of a number: a digit, or the point (which types "0.").
  void Start(QChar c);
  // A further digit or point. A point typed twice is the caller's to refuse;
  // a single "0" is replaced by the digit; past kMaxLen nothing is added.
  void Add(QChar c);
  // The 00 and 000 keys: cut at kMaxLen. False when nothing was added.
  bool AddZeros(const QString& zeros);
  enum class TSignResult { Changed, TooLong, Unchanged };
  // Puts a minus in front or takes it away. A number of kMaxLen characters
  // has no room for one (TooLong); "0" and an empty text stay as they are.
  TSignResult ChangeSign();
  // Takes the last character back; the caller clears a text of one.
  void Chop();
  // The text a finished number is typed on again from: at most nine decimals,
  // rounded, no trailing zeros.
  void Reopen(long double value);
  // The text a percentage key puts into the label: rounded half away from
  // zero at four decimals, in decimal (2.55555 gives 2.5556 as typed).
  QString PercentText() const;
};

} // namespace quorvin
