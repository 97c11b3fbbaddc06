#pragma once
// Where the tape hands what it is about to destroy: the data center's number
// trash. The tape decides what is taken and passes it here; the data center
// turns it into trash entries. Nothing the user deletes is lost silently.

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvin {

// A column that was not taken holds this mark instead of a text.
inline const QString kNotTaken = QStringLiteral("\t");

// One tape row as the trash keeps it. Each of the four texts is either what the
// row held (possibly empty) or kNotTaken.
struct TTrashRow {
  int Row = 0;
  QString Left = kNotTaken;
  QString Label = kNotTaken;  // command label
  QString Number = kNotTaken; // plain number text
  QString Right = kNotTaken;
};

enum TTrashState : int { nsTrashAC = 7, nsTrashC = 8, nsTrashPaste = 9 };

// A whole calculation cleared by new calculation.
struct TTrashCalc {
  QStringList MemoLines;
  std::vector<TTrashRow> Rows; // rows 1..RowCount, every column taken
  int PosCode = 250;           // where the calculator row was on screen
  int TopRow = 1;
  int RowCount = 0;
  // What the calculation was, shown after the group's row count; empty for
  // one cleared by new calculation.
  QString Note{};
  // The file an emergency copy was made of: putting the group back names the
  // tape after it again (saving asks before it writes there). Empty otherwise.
  QString FileName{};
};

class TrashIntake {
public:
  virtual ~TrashIntake() = default;
  // One cell (state nsTrashC from delete, nsTrashPaste from a one-cell paste).
  virtual void PushCell(TTrashState state, const TTrashRow& row) = 0;
  // A block of rows with at least one taken cell each (delete: nsTrashC,
  // paste: nsTrashPaste). rows is never empty.
  virtual void PushGroup(TTrashState state, const std::vector<TTrashRow>& rows) = 0;
  virtual void PushAC(const TTrashCalc& calc) = 0;
};

// Keeps every push; used by tests and by the command-line tool.
class TrashRecorder : public TrashIntake {
public:
  struct Entry {
    TTrashState State;
    bool Group;
    std::vector<TTrashRow> Rows;
    TTrashCalc Calc;
  };
  void PushCell(TTrashState state, const TTrashRow& row) override {
    FEntries.push_back({state, false, {row}, {}});
  }
  void PushGroup(TTrashState state, const std::vector<TTrashRow>& rows) override {
    FEntries.push_back({state, true, rows, {}});
  }
  void PushAC(const TTrashCalc& calc) override { FEntries.push_back({nsTrashAC, true, {}, calc}); }
  const std::vector<Entry>& Entries() const { return FEntries; }
  void Clear() { FEntries.clear(); }

private:
  std::vector<Entry> FEntries;
};

} // namespace quorvin
