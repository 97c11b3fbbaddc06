#pragma once
// 検算: the tape is checked by keying the same slips a second time. The keys
// go into a tape of the check's own, through the same entry the tape uses, and
// every entry the keying finishes (a number with its command, an answer, a
// memory or percent row) is compared with the next row of the tape in order:
// same label, same number as the row shows it, answers as the keying works
// them out. The tape is read once when the check starts and never written.

#include "core/platform/messages.h"
#include "core/tape/tapedocument.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace quorvin {

class DecimalSettings;

enum class TCheckMark { None, Equal, Mismatch };

// A row of the tape or of the keying as the check compares it.
struct TCheckEntry {
  int Row = 0;    // its row on its tape
  QString Label;  // the command label
  QString Number; // the number as a file holds it; empty for a row without one
  QString Shown;  // the number as the cell shows it ("?" for a failed answer)
  // Equal entries: same command, same number (the row numbers may differ).
  bool operator==(const TCheckEntry& other) const {
    return Label == other.Label && Number == other.Number;
  }
};

// One line of the check's result: a row of the tape with what was keyed for
// it, or something keyed after the tape's last row (TapeRow 0).
struct TCheckLine {
  int TapeRow = 0;
  bool Ok = false;
  QString TapeText;  // label and number, empty for a row keyed beyond the tape
  QString KeyedText; // empty for a row not reached
};

// What the last key did to the comparison.
struct TCheckStep {
  bool Mismatch = false; // an entry it finished (or changed) differs
  QString Status;        // what the status bar shows now
};

class ReKeyCheck {
public:
  // The tape's rules round the keying's answers; refusals of the keying go
  // to messages, as typing on the tape would show them.
  ReKeyCheck(const TapeDocument& tape, DecimalSettings& decimal, MessageSink& messages);
  ~ReKeyCheck();

  // Rows of the tape that have a number or a command to check.
  int Total() const { return static_cast<int>(FTape.size()); }
  int EqualCount() const;
  // Entries the keying has finished, beyond the tape's rows included.
  int KeyedCount() const { return static_cast<int>(FKeyed.size()); }
  TCheckMark Mark(int tapeRow) const;
  // Tape rows marked as mismatches, in order.
  QList<int> MismatchRows() const;

  // ---- Keys, as typed in a calculator cell --------------------------------
  // Digits, ".", "+", "-", "*", "/", "=", "\r" (Enter), "%" and "\b"
  // (Backspace). Backspace takes back what was keyed, as in typing; on the
  // row after a finished entry it opens that entry again, so a mismatch can
  // be keyed anew.
  TCheckStep Char(QChar c);
  // The memory, percent and zero commands by their tags, and the tax keys.
  TCheckStep Command(int tag);
  // A menu or keypad key named by its caption's first character.
  TCheckStep SoftKey(QChar c);
  TCheckStep Sign();
  void SetTaxRate(const QString& rate) { FTaxRate = rate; }

  // Finishes a number still being typed and compares it: the check is over.
  // One line per row of the tape (rows not reached are NG), then one per
  // entry keyed after the tape's last row (NG too).
  std::vector<TCheckLine> Finish();
  // The report shown once at the end: every row agrees, which rows do not,
  // or how far an early end got.
  QString Report() const;
  // 「検算 k/N」.
  QString Progress() const;

  // Whether two checks read the same tape rows (row numbers included).
  bool SameTape(const ReKeyCheck& other) const;

  // The keying's own tape (tests and the batch tool look at it).
  const TapeDocument& Keying() const { return *FKeying; }

  // An entry as one text: its label and its number ("＋ 1280"), the start
  // label left out.
  static QString EntryText(const TCheckEntry& entry, bool shown);

private:
  void Backspace();
  TCheckStep Update();
  QString MismatchStatus(int index) const;

  std::vector<TCheckEntry> FTape;
  std::unique_ptr<TapeDocument> FKeying;
  std::vector<TCheckEntry> FKeyed;
  std::vector<TCheckMark> FMarks; // per tape entry
  QString FTaxRate;
  QString FStatus; // stays while the keys only type within an entry
};

// The texts of the check.
namespace texts {
inline const QString CheckProgress = QStringLiteral("検算 %1/%2");
inline const QString CheckMismatch = QStringLiteral("検算 %1行目：元 %2 ／ 入力 %3");
inline const QString CheckExtra = QStringLiteral("検算：元の計算にない入力 %1");
inline const QString CheckAllEqual = QStringLiteral("検算：%1行すべて一致");
inline const QString CheckSomeDiffer = QStringLiteral("検算：%1行中 %2行が不一致（%3行目）");
inline const QString CheckEarlyEqual = QStringLiteral("検算：%1行中 %2行まで確認、すべて一致");
inline const QString CheckEarlyDiffer =
    QStringLiteral("検算：%1行中 %2行まで確認、%3行が不一致（%4行目）");
inline const QString CheckExtraCount = QStringLiteral("、元の計算にない入力 %1件");
inline const QString CheckNothing = QStringLiteral("検算する数値がありません。");
} // namespace texts

} // namespace quorvin
