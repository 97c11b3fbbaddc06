#include "core/tape/tapecells.h"

#include "core/platform/hugepages.h"
#include "core/tape/tapecommands.h"
#include "core/tape/tapenumber.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvin {

namespace {

// Labels that many rows carry share one string.
const QString& SharedLabel(const QString& label) {
  static const QString* const kShort[] = {&labels::Open, &labels::Add,   &labels::Sub, &labels::Mul,
                                          &labels::Div,  &labels::Equal, &labels::Sqrt};
  static const QString* const kLong[] = {&labels::EqualPct, &labels::MemWrite, &labels::MemClear,
                                         &labels::MemAdd,   &labels::MemSub,   &labels::MemRecall};
  if (label.size() == 1) {
    for (const QString* s : kShort)
      if (s->at(0) == label.at(0))
        return *s;
  } else if (label.size() <= 4) {
    for (const QString* s : kLong)
      if (*s == label)
        return *s;
  }
  return label;
}

} // namespace

// ---- TRowList ---------------------------------------------------------------

void TRowList::SetLabel(int row, const QString& label) {
  FLabels[row] = SharedLabel(label);
  FRecs[row].PctForm = 0;
}

long double TRowList::ReadPercentage(int row) {
  const QString& label = FLabels[size_t(row)];
  long double n = 0;
  // A percentage that cannot be read (only a hand-edited file has one) counts
  // as 0, as an unreadable number of a row does.
  if (label.size() < 2 || !ReadNumberText(QStringView(label).mid(1, label.size() - 2), n))
    n = 0;
  TCalcRow& rec = FRecs[size_t(row)];
  if (rec.PctForm != 0)
    return n; // read each time
  rec.PctForm = kPctUnkept;
  // Kept only in a form that gives back the same bits: digits / 10^places,
  // one correctly rounded division, as reading a short number text does.
  const long double magnitude = std::fabs(n);
  for (int places = 0; places <= 9; ++places) {
    const long double scaled = std::nearbyint(magnitude * kPow10[places]);
    if (!(scaled <= 4294967295.0L))
      break;
    const auto digits = static_cast<quint32>(scaled);
    if (static_cast<long double>(digits) / kPow10[places] == magnitude) {
      rec.PctDigits = digits;
      rec.PctForm = static_cast<qint8>(std::signbit(n) ? -(places + 1) : places + 1);
      break;
    }
  }
  return n;
}

void TRowList::Reserve(int count) {
  FRecs.reserve(count);
  FLabels.reserve(count);
  AdviseHugePages(FRecs.data(), FRecs.capacity() * sizeof(TCalcRow));
  AdviseHugePages(FLabels.data(), FLabels.capacity() * sizeof(QString));
}

void TRowList::Resize(int count) {
  FRecs.resize(count);
  FLabels.resize(count);
}

// ---- TMemoColumn ------------------------------------------------------------

const QString& TMemoColumn::Empty() {
  static const QString empty;
  return empty;
}

void TMemoColumn::Set(int row, QString text) {
  quint32& slot = FSlots[row];
  if (text.isEmpty()) {
    if (slot) {
      FTexts[slot - 1] = QString();
      FFree.push_back(slot - 1);
      slot = 0;
    }
    return;
  }
  if (!slot) {
    if (FFree.empty()) {
      FTexts.emplace_back();
      slot = quint32(FTexts.size());
    } else {
      slot = FFree.back() + 1;
      FFree.pop_back();
    }
  }
  FTexts[slot - 1] = std::move(text);
}

void TMemoColumn::Resize(int count) {
  // Rows taken off give their memos back.
  for (size_t row = size_t(std::max(count, 0)); row < FSlots.size(); ++row)
    if (FSlots[row])
      Set(int(row), QString());
  FSlots.resize(size_t(std::max(count, 0)));
  if (FFree.size() == FTexts.size()) {
    FTexts.clear();
    FFree.clear();
  }
}

void TMemoColumn::Reserve(int count) {
  FSlots.reserve(size_t(std::max(count, 0)));
  AdviseHugePages(FSlots.data(), FSlots.capacity() * sizeof(quint32));
}

// ---- TapeCells --------------------------------------------------------------

void TapeCells::Resize(int count) {
  Rows.Resize(count);
  Left.Resize(count);
  Right.Resize(count);
}

void TapeCells::MoveCells(int col, int from, int last, int by) {
  if (by == 0)
    return;
  // One cell of column col copied from row `src` to row `dst`, or emptied.
  auto copy = [&](int src, int dst) {
    if (col == 2) {
      Rows.Rec(dst) = Rows.Rec(src);
      Rows.SetLabel(dst, Rows.Label(src));
    } else {
      TMemoColumn& memos = col == 1 ? Left : Right;
      memos.Set(dst, memos[src]);
    }
  };
  auto clear = [&](int row) {
    if (col == 2) {
      Rows.Rec(row) = TCalcRow{};
      Rows.SetLabel(row, QString());
    } else {
      (col == 1 ? Left : Right).Set(row, QString());
    }
  };
  if (by > 0) {
    // From the bottom, so that no row is overwritten before it has moved.
    for (int i = last; i >= from; --i)
      copy(i, i + by);
    for (int i = from; i < from + by; ++i)
      clear(i);
  } else {
    for (int i = from; i <= last; ++i)
      copy(i, i + by);
    for (int i = std::max(last + by + 1, from + by); i <= last; ++i)
      clear(i);
  }
}

} // namespace quorvin
