#include "core/tape/tapecells.h"

#include "core/platform/hugepages.h"
#include "core/tape/tapecommands.h"
#include "core/tape/tapenumber.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvin {

namespace {

// The labels of the commands, in the order of their indices after 0 (no
// label): the one-character ones first.
constexpr quint32 kOneCharCommands = 7;
const std::vector<const QString*>& CommandLabels() {
  static const std::vector<const QString*> labels = {
      &labels::Open,   &labels::Add,    &labels::Sub,      &labels::Mul,      &labels::Div,
      &labels::Equal,  &labels::Sqrt,   &labels::EqualPct, &labels::MemWrite, &labels::MemClear,
      &labels::MemAdd, &labels::MemSub, &labels::MemRecall};
  return labels;
}

} // namespace

// ---- TRowList ---------------------------------------------------------------

TRowList::TRowList() {
  StartLabels();
}

void TRowList::StartLabels() {
  FLabelTexts.emplace_back();
  for (const QString* command : CommandLabels())
    FLabelTexts.push_back(*command);
  for (const QString& label : FLabelTexts)
    FLabels.push_back(&label);
}

TRowList::TRowList(const TRowList& other)
    : FRecs(other.FRecs), FLabelIds(other.FLabelIds), FLabelTexts(other.FLabelTexts),
      FLabelIndex(other.FLabelIndex), FLastLabel(other.FLastLabel) {
  // The copy's own labels, not the other list's.
  FLabels.reserve(FLabelTexts.size());
  for (const QString& label : FLabelTexts)
    FLabels.push_back(&label);
}

TRowList& TRowList::operator=(const TRowList& other) {
  if (this != &other) {
    TRowList copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void TRowList::SetLabel(int row, QStringView label) {
  FLabelIds[size_t(row)] = LabelId(label);
  FRecs[size_t(row)].PctForm = 0;
}

quint32 TRowList::LabelId(QStringView label) {
  const qsizetype n = label.size();
  if (n == 0)
    return 0;
  if (n == 1) {
    for (quint32 id = 1; id <= kOneCharCommands; ++id)
      if (FLabels[id]->front() == label.front())
        return id;
  }
  const auto same = [&](quint32 id) {
    const QString& known = *FLabels[id];
    return known.size() == n && std::equal(label.begin(), label.end(), known.begin());
  };
  if (FLastLabel != 0 && same(FLastLabel))
    return FLastLabel;
  quint32 id = 0;
  if (n <= 4) {
    for (quint32 i = kOneCharCommands + 1; i <= CommandLabels().size() && id == 0; ++i)
      if (same(i))
        id = i;
  }
  for (std::size_t i = 0; i < FRecent.size() && id == 0; ++i)
    if (FRecent[i] != 0 && same(FRecent[i]))
      id = FRecent[i];
  if (id == 0) {
    const QString text = label.toString();
    const auto found = FLabelIndex.constFind(text);
    if (found != FLabelIndex.constEnd()) {
      id = *found;
    } else {
      id = quint32(FLabelTexts.size());
      FLabelTexts.push_back(text);
      FLabels.push_back(&FLabelTexts.back());
      FLabelIndex.insert(text, id);
    }
    std::copy_backward(FRecent.begin(), FRecent.end() - 1, FRecent.end());
    FRecent[0] = id;
  }
  FLastLabel = id;
  return id;
}

long double TRowList::ReadPercentage(int row) {
  const QString& label = Label(row);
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
  FLabelIds.reserve(count);
  AdviseHugePages(FRecs.data(), FRecs.capacity() * sizeof(TCalcRow));
  AdviseHugePages(FLabelIds.data(), FLabelIds.capacity() * sizeof(quint32));
}

void TRowList::Resize(int count) {
  if (FLabels.empty())
    StartLabels(); // a list moved from, used again
  FRecs.resize(count);
  FLabelIds.resize(count);
}

// ---- TMemoColumn ------------------------------------------------------------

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
