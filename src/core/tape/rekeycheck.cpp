/*
 * Runs a second keying against a tape: the tape's finished entries are read once into FTape, and
 * keys given to Char, Command, SoftKey and Sign go into a private TapeDocument. Each of these
 * calls ends in Update, which rereads the keying's entries into FKeyed and marks each one against
 * the tape entry at the same index. Entries are matched by position, not by row number, so a
 * skipped or extra entry shifts every later comparison. FStatus carries the status text from key
 * to key, and Finish commits a number still being typed before the result lines and Report are
 * built.
 */
#include "core/tape/rekeycheck.h"

#include "core/tape/tapecommands.h"
#include "core/tape/tapenumber.h"
#include "core/tape/taxkeys.h"

#include <algorithm>

namespace quorvin {

namespace {

// The rows of a tape that have a number or a command, in order. A number
// still being typed is not finished and not taken.
std::vector<TCheckEntry> ReadEntries(const TapeDocument& doc) {
  std::vector<TCheckEntry> entries;
  // LastRow(2) bounds the walk to the calculator column's last used row; row 0 is the header and
  // is skipped.
  const int last = doc.LastRow(2);
  for (int row = 1; row <= last; ++row) {
    const TCalcRow& rec = doc.Rec(row);
    // Codes 0..4 are operators still waiting for their number, the row being typed among them, so
    // they are no entry yet.
    if (rec.Cmd < cmdStartNum)
      continue;
    TCheckEntry e;
    e.Row = row;
    doc.GetRowText(row, e.Label, e.Number);
    if (!e.Number.isEmpty()) {
      // A failed answer holds "?" in place of its file number, so it equals only another failed
      // answer with the same label, whatever Value holds.
      if (rec.Failed)
        e.Number = QStringLiteral("?");
      // Shown is formatted from Value, not copied from the text, so it carries separators; it
      // stays empty when the row has no number.
      e.Shown = rec.Failed ? e.Number : FormatTapeNumber(TNumberStyle::WithSeparators, rec.Value);
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

QString StartLabelOut(const QString& label) {
  QString l = label;
  while (l.startsWith(labels::Open))
    l.remove(0, 1);
  return l;
}

} // namespace

ReKeyCheck::ReKeyCheck(const TapeDocument& tape, DecimalSettings& decimal, MessageSink& messages)
    : FTape(ReadEntries(tape)), FKeying(std::make_unique<TapeDocument>(messages, decimal)),
      FMarks(FTape.size(), TCheckMark::None), FTaxRate(kDefaultTaxRate) {
  FKeying->ApplyDecimalCode();
  // The keying starts in the calculator column at row 1, the first row under the header.
  FKeying->SetCurrentCell(2, 1);
}

ReKeyCheck::~ReKeyCheck() = default;

bool ReKeyCheck::SameTape(const ReKeyCheck& other) const {
  // The four-iterator form is also false when the entry counts differ; Shown is not compared.
  return std::equal(
      FTape.begin(), FTape.end(), other.FTape.begin(), other.FTape.end(),
      [](const TCheckEntry& a, const TCheckEntry& b) { return a.Row == b.Row && a == b; });
}

QString ReKeyCheck::EntryText(const TCheckEntry& entry, bool shown) {
  const QString label = StartLabelOut(entry.Label);
  const QString number = shown ? entry.Shown : entry.Number;
  if (number.isEmpty())
    return label;
  return label.isEmpty() ? number : label + u' ' + number;
}

int ReKeyCheck::EqualCount() const {
  return static_cast<int>(std::count(FMarks.begin(), FMarks.end(), TCheckMark::Equal));
}

TCheckMark ReKeyCheck::Mark(int tapeRow) const {
  // The binary search holds because ReadEntries collects rows in ascending order; a tape row that
  // was no entry gives None.
  const auto it = std::lower_bound(FTape.begin(), FTape.end(), tapeRow,
                                   [](const TCheckEntry& e, int row) { return e.Row < row; });
  if (it == FTape.end() || it->Row != tapeRow)
    return TCheckMark::None;
  return FMarks[static_cast<std::size_t>(it - FTape.begin())];
}

QList<int> ReKeyCheck::MismatchRows() const {
  QList<int> rows;
  for (std::size_t i = 0; i < FTape.size(); ++i)
    if (FMarks[i] == TCheckMark::Mismatch)
      rows << FTape[i].Row;
  return rows;
}

TCheckStep ReKeyCheck::Char(QChar c) {
  TapeDocument& d = *FKeying;
  if (c == u'.' || (c >= u'0' && c <= u'9'))
    d.EnterDigit(c);
  else if (c == u'+')
    d.PutCommand(cmdAdd, labels::Add);
  else if (c == u'-')
    d.PutCommand(cmdSub, labels::Sub);
  else if (c == u'*')
    d.PutCommand(cmdMul, labels::Mul);
  else if (c == u'/')
    d.PutCommand(cmdDiv, labels::Div);
  else if (c == u'=' || c == u'\r' || c == u'\n')
    d.PutCommandAndCalc(cmdEqual, labels::Equal);
  else if (c == u'%')
    d.EnterPercent();
  else if (c == u'\b')
    Backspace();
  // Any other character leaves the keying as it was but still runs Update.
  return Update();
}

TCheckStep ReKeyCheck::Command(int tag) {
  if (tag == kTagTaxIn)
    EnterTaxIn(*FKeying, FTaxRate);
  else if (tag == kTagTaxOut)
    EnterTaxOut(*FKeying, FTaxRate);
  else
    FKeying->MMKey(tag);
  return Update();
}

TCheckStep ReKeyCheck::SoftKey(QChar c) {
  FKeying->SoftKey(c);
  return Update();
}

TCheckStep ReKeyCheck::Sign() {
  FKeying->SignChange();
  return Update();
}

void ReKeyCheck::Backspace() {
  TapeDocument& d = *FKeying;
  int row = d.CurRow();
  const int cmd = d.Rec(row).Cmd;
  // Typing, or a finished number: as on the tape.
  if (d.TypedLen() > 0 || (cmd >= cmdStartNum && cmd <= cmdDivNum)) {
    d.Bsp();
    return;
  }
  // An operator waiting for its number goes, and the entry before it opens
  // again; so does a finished entry on the row above an empty one.
  if (!d.Label(row).isEmpty()) {
    d.ClearCalcRow(row);
    if (row == d.LastRow(2))
      d.FindLastRow(2, 0);
  }
  if (row <= 1)
    return;
  --row;
  d.SetCurrentCell(2, row);
  const int above = d.Rec(row).Cmd;
  // A number row above is reopened, so the next keys edit it; a waiting operator above only gets
  // the cursor.
  if (above >= cmdStartNum && above <= cmdDivNum) {
    d.ReopenNumber();
  } else if (above >= cmdEqual) {
    // A command: it goes, and memory and answers follow.
    d.ClearCalcRow(row);
    if (row == d.LastRow(2))
      d.FindLastRow(2, 0);
    // Recalc reworks the answers and memory below without the removed command.
    d.Recalc();
  }
}

TCheckStep ReKeyCheck::Update() {
  std::vector<TCheckEntry> keyed = ReadEntries(*FKeying);
  const std::size_t total = FTape.size();
  // keyed.size() means none found; firstNew is set once, at the lowest index that qualifies.
  std::size_t firstNew = keyed.size(); // the first entry that newly differs
  bool anyChanged = keyed.size() != FKeyed.size();
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    const bool changed = i >= FKeyed.size() || !(FKeyed[i] == keyed[i]);
    anyChanged = anyChanged || changed;
    if (i < total) {
      const TCheckMark mark = keyed[i] == FTape[i] ? TCheckMark::Equal : TCheckMark::Mismatch;
      // Only a change or a mark that just turned to Mismatch counts, so an old mismatch higher up
      // does not flag every later key.
      if (mark == TCheckMark::Mismatch && (changed || FMarks[i] != mark) &&
          firstNew == keyed.size())
        firstNew = i;
      FMarks[i] = mark;
    } else if (changed && firstNew == keyed.size()) {
      firstNew = i;
    }
  }
  FKeyed = std::move(keyed);
  TCheckStep step;
  // Example: a tape of 3 entries, two keyed equal and a third keyed differently gives firstNew = 2
  // and a mismatch status; a digit typed next adds no entry, so firstNew stays 3, anyChanged is
  // false and FStatus is kept.
  step.Mismatch = firstNew < FKeyed.size();
  // Typing within an entry leaves what the status says about the last one.
  if (step.Mismatch)
    FStatus = MismatchStatus(static_cast<int>(firstNew));
  else if (anyChanged || FStatus.isEmpty())
    FStatus = Progress();
  step.Status = FStatus;
  return step;
}

QString ReKeyCheck::MismatchStatus(int index) const {
  const TCheckEntry& keyed = FKeyed[static_cast<std::size_t>(index)];
  if (static_cast<std::size_t>(index) >= FTape.size())
    return texts::CheckExtra.arg(EntryText(keyed, true));
  const TCheckEntry& tape = FTape[static_cast<std::size_t>(index)];
  // Same command: the numbers say what differs.
  const bool sameLabel = tape.Label == keyed.Label;
  // The status names the tape's own row number, not the keyed index.
  const QString was = sameLabel ? tape.Shown : EntryText(tape, true);
  const QString now = sameLabel ? keyed.Shown : EntryText(keyed, true);
  return texts::CheckMismatch.arg(QString::number(tape.Row), was, now);
}

QString ReKeyCheck::Progress() const {
  return texts::CheckProgress.arg(EqualCount()).arg(Total());
}

std::vector<TCheckLine> ReKeyCheck::Finish() {
  // CommitTyping makes a number still being typed a finished entry so that Update compares it; the
  // returned step is not needed.
  FKeying->CommitTyping();
  Update();
  std::vector<TCheckLine> lines;
  for (std::size_t i = 0; i < FTape.size(); ++i) {
    TCheckLine line;
    line.TapeRow = FTape[i].Row;
    line.TapeText = EntryText(FTape[i], false);
    // Tape entries not reached keep an empty KeyedText and Ok false.
    if (i < FKeyed.size()) {
      line.KeyedText = EntryText(FKeyed[i], false);
      line.Ok = FMarks[i] == TCheckMark::Equal;
    }
    lines.push_back(line);
  }
  for (std::size_t i = FTape.size(); i < FKeyed.size(); ++i)
    lines.push_back({0, false, QString(), EntryText(FKeyed[i], false)});
  return lines;
}

QString ReKeyCheck::Report() const {
  const int total = Total();
  // Marks are read only for the reached entries. Example: total 5, 3 keyed, index 1 (tape row 4) a
  // mismatch gives CheckEarlyDiffer with 5, 3, 1 and "4".
  const int reached = std::min(KeyedCount(), total);
  const int extra = std::max(KeyedCount() - total, 0);
  QStringList differ;
  for (int i = 0; i < reached; ++i)
    if (FMarks[static_cast<std::size_t>(i)] == TCheckMark::Mismatch)
      differ << QString::number(FTape[static_cast<std::size_t>(i)].Row);
  const QString rows = differ.join(QStringLiteral(", "));
  const QString count = QString::number(differ.size());
  QString report;
  if (reached < total)
    report = differ.isEmpty() ? texts::CheckEarlyEqual.arg(total).arg(reached)
                              : texts::CheckEarlyDiffer.arg(QString::number(total),
                                                            QString::number(reached), count, rows);
  else
    report = differ.isEmpty() ? texts::CheckAllEqual.arg(total)
                              : texts::CheckSomeDiffer.arg(QString::number(total), count, rows);
  if (extra > 0)
    report += texts::CheckExtraCount.arg(extra);
  return report;
}

} // namespace quorvin
