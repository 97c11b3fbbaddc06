#pragma once
// The cells of a tape as values: the calculator column (a command label and a
// TCalcRow record per row) and the two memo columns, indexed by grid row (row 0
// is the header). No signals and no engine: TapeDocument owns one and tells
// the views what changed.

#include "core/decimal/showndecimal.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <array>
#include <deque>
#include <vector>

namespace quorvin {

// 32 bytes: the engine walks a million of them per keystroke. The value comes
// first (a long double is aligned to 16); the rest fits its second half.
struct TCalcRow {
  long double Value = 0;
  qint32 Cmd = 0;
  qint32 LabelWidth = 0;
  // Lengths of the number text and of its part before the point (a tape
  // number text has at most 64 characters); 0 for a row without a number.
  qint8 TextLen = 0;
  qint8 IntLen = 0;
  // The answer failed: the cell shows the label, 17 spaces and "?", the file
  // gets "0", and Value holds the error sentinel. This flag, not the value,
  // marks the failure: 10^11 is also an ordinary (too large) number.
  bool Failed = false;
  // A percent row's percentage as its label gives it, kept so that a walk need
  // not read the label: PctDigits / 10^(|PctForm| - 1), negative when PctForm
  // is. 0: not read since the label was set; kPctUnkept: no such form, read
  // from the label each time. TRowList::Percentage fills and reads it.
  qint8 PctForm = 0;
  quint32 PctDigits = 0;
};
inline constexpr qint8 kPctUnkept = 127;
static_assert(sizeof(TCalcRow) <= 32, "a row record of more than 32 bytes slows the walk");

// The row list: one entry per grid row, index = grid row; entry 0 is the header.
class TRowList {
public:
  TRowList();
  TRowList(const TRowList& other);
  TRowList& operator=(const TRowList& other);
  TRowList(TRowList&&) = default;
  TRowList& operator=(TRowList&&) = default;
  int Count() const { return static_cast<int>(FRecs.size()); }
  const QString& Label(int row) const { return *FLabels[FLabelIds[row]]; }
  const TCalcRow& Rec(int row) const { return FRecs[row]; }
  TCalcRow& Rec(int row) { return FRecs[row]; }
  // Setting a label forgets the percentage kept from the one before.
  void SetLabel(int row, QStringView label);
  // The number between the first and the last character of the row's label,
  // as a percent row ("＋5%") carries it; 0 when it cannot be read. Read from
  // the label once and kept in the record.
  long double Percentage(int row) {
    const TCalcRow& rec = FRecs[size_t(row)];
    if (rec.PctForm > 0 && rec.PctForm != kPctUnkept)
      return static_cast<long double>(rec.PctDigits) / kPow10[rec.PctForm - 1];
    if (rec.PctForm < 0)
      return -(static_cast<long double>(rec.PctDigits) / kPow10[-rec.PctForm - 1]);
    return ReadPercentage(row);
  }
  void Resize(int count);
  void Reserve(int count);

private:
  long double ReadPercentage(int row);
  void StartLabels();
  quint32 LabelId(QStringView label);

  std::vector<TCalcRow> FRecs;
  // A tape uses a handful of labels: a row holds the index of its label in
  // the list of every label the rows were given (0: none), not a string. The
  // list only grows; the labels are kept in a deque, which never moves them,
  // so a label's reference lasts as long as the list.
  std::vector<quint32> FLabelIds;
  std::deque<QString> FLabelTexts;
  std::vector<const QString*> FLabels; // into FLabelTexts, by index
  QHash<QString, quint32> FLabelIndex; // the labels past the commands' own
  quint32 FLastLabel = 0;              // the one given last, asked again most
  std::array<quint32, 4> FRecent{};    // and the last others past the commands'
};

// The memo cells of one column, index = grid row. Most rows have none: a row
// costs one index, and only a memo that is there holds a string.
class TMemoColumn {
public:
  // Empty for a row without a memo. The reference lasts until the next Set.
  const QString& operator[](int row) const {
    const quint32 slot = FSlots[row];
    return slot ? FTexts[slot - 1] : kEmpty;
  }
  // Taken by value: text may be another cell's reference.
  void Set(int row, QString text);
  void Resize(int count);
  void Reserve(int count);

private:
  static inline const QString kEmpty;
  std::vector<quint32> FSlots; // 0 = no memo, otherwise 1 + index into FTexts
  std::vector<QString> FTexts; // the memos; freed entries are null
  std::vector<quint32> FFree;  // free entries of FTexts
};

// The calculator column and the memo columns 1 and 3 of a tape.
struct TapeCells {
  TRowList Rows;
  TMemoColumn Left;  // column 1
  TMemoColumn Right; // column 3

  int Count() const { return Rows.Count(); }
  void Resize(int count);
  // Moves the cells of column col (1..3) in rows from..last by `by` rows (down
  // when positive, up when negative) and empties the rows they leave: the
  // top `by` rows of the span when moving down, the rows from last + by + 1 on
  // (never above from + by) when moving up. A span with from > last moves
  // nothing and empties rows from + by..last going up. The rows written to
  // must exist.
  void MoveCells(int col, int from, int last, int by);
};

} // namespace quorvin
