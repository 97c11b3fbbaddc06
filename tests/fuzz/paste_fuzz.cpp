// Any text pasted into the tape grid, at a cell or into a selected block, over
// a small calculation (with a number being typed, sometimes). The first two
// bytes choose where, the rest is the clipboard's text. The paste fills the
// cells its lines and tabs reach and nothing else: memo cells take their
// field, the calculator column the number the field starts with (a start value
// or the row's operator first, additions below); the trash gets only cells of
// the target; and the tape still saves to a file that reads.

#include "tests/fuzz/fuzztape.h"

#include "core/documents/calcfile.h"
#include "core/platform/clipboard.h"
#include "core/platform/trashintake.h"
#include "core/tape/cellediting.h"
#include "core/tape/tapenumber.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr const char* kTarget = "paste_fuzz";

using quorvin::fuzz::Check;

// Lines end at CR LF, CR or LF; a final break adds no line.
std::vector<QStringView> Lines(QStringView text) {
  std::vector<QStringView> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n')
      continue;
    lines.push_back(text.mid(start, i - start));
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
      ++i;
    start = i + 1;
  }
  if (start < text.size())
    lines.push_back(text.mid(start));
  return lines;
}

QString TabField(QStringView line, int k) {
  const auto fields = line.split(u'\t');
  return k < fields.size() ? fields[k].toString() : QString();
}

bool SameNumber(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty())
    return a.isEmpty() == b.isEmpty();
  long double x = 0, y = 0;
  return quorvin::ReadDecimal(a, x) && quorvin::ReadDecimal(b, y) && x == y;
}

// What a pasted number promises on its own.
void CheckPastedNumber(const QString& field) {
  using quorvin::CellEditing;
  const QString n = CellEditing::PastedNumber(field);
  Check(n.size() <= 11, kTarget, "a pasted number is longer than eleven characters");
  long double v = 0;
  Check(n.isEmpty() || quorvin::ReadDecimal(n, v), kTarget, "a pasted number does not read");
  Check(CellEditing::PastedNumber(n) == n, kTarget, "a pasted number changes when pasted again");
}

struct TSnapshot {
  int Rows = 0;
  std::vector<QString> Left, Labels, Right;
};

TSnapshot Take(const quorvin::TapeDocument& doc, int rows) {
  TSnapshot s;
  s.Rows = rows;
  for (int r = 1; r <= rows; ++r) {
    s.Left.push_back(doc.MemoCell(1, r));
    s.Labels.push_back(doc.Label(r));
    s.Right.push_back(doc.MemoCell(3, r));
  }
  return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvin;
  if (size < 2)
    return 0;
  const int left = 1 + data[0] % 3;
  const bool shiftClick = (data[0] >> 2) & 1;
  const bool typing = (data[0] >> 3) & 1;
  const int top = 1 + data[1] % 6;
  const int selRight = std::min(3, left + (data[1] >> 3) % 3);
  const int selBottom = top + (data[1] >> 5);
  const QString text = fuzz::FuzzText(data + 2, size - 2);

  fuzz::TFuzzTape tape;
  TapeDocument& doc = tape.Doc;
  MemoryClipboard clip;
  TrashRecorder trash;
  CellEditing edit(doc, clip, trash);
  const char* const calc[][2] = {{"　", "100"}, {"＋", "200"}, {"×", "3"}, {"＝", ""}, {"M+", ""}};
  int r = 1;
  for (const auto& [label, number] : calc) {
    doc.SetRowFromText(QString::fromUtf8(label), QString::fromUtf8(number), r);
    doc.SetMemoCell(1, r, QStringLiteral("L%1").arg(r));
    doc.SetMemoCell(3, r, QStringLiteral("R%1").arg(r));
    ++r;
  }
  for (int c = 1; c <= 3; ++c)
    doc.FindLastRow(c, r - 1);
  doc.Recalc();
  if (typing && !shiftClick && left == 2) {
    doc.SetCurrentCell(2, top);
    doc.EnterCell(2, top);
    doc.EnterDigit(u'7');
  }
  doc.SetCurrentCell(left, top);
  doc.Selection().MouseDown(left, top, false, ssNone);
  doc.Selection().MouseUp(left, top, 0);
  if (shiftClick) {
    doc.SetCurrentCell(selRight, selBottom);
    doc.Selection().MouseDown(selRight, selBottom, false, ssShift);
    doc.Selection().MouseUp(selRight, selBottom, 0);
  }
  // A Shift-click on the same cell makes no range: the paste then runs from the cell.
  const bool range = doc.Selection().HasRange();
  const int before = std::max(doc.LastUsedRow(), selBottom) + 2;
  const TSnapshot old = Take(doc, before);

  clip.SetText(text);
  edit.ActPaste();

  const std::vector<QStringView> lines = Lines(text);
  if (lines.empty()) {
    Check(trash.Entries().empty(), kTarget, "an empty paste fills the trash");
    return 0;
  }
  const int columns = int(lines[0].count(u'\t')) + 1;
  const int right = std::min(range ? selRight : 3, left + columns - 1);
  const int bottom =
      int(std::min<qint64>(range ? selBottom : 1LL << 30, top + qint64(lines.size()) - 1));
  // Each column's last row is the last one that holds something.
  for (int c = 1; c <= 3; ++c) {
    int last = doc.RowCount() - 1;
    while (last > 0 && (c == 2 ? doc.Label(last) : doc.MemoCell(c, last)).isEmpty())
      --last;
    Check(doc.LastRow(c) == last, kTarget, "a column's last row is not its last cell in use");
  }

  for (int row = top; row <= bottom; ++row) {
    const QStringView line = lines[size_t(row - top)];
    for (int c = left; c <= right; ++c) {
      const QString field = TabField(line, c - left);
      if (c != 2) {
        Check(doc.MemoCell(c, row) == field, kTarget, "a memo cell does not hold its field");
        continue;
      }
      CheckPastedNumber(field);
      QString label, number;
      doc.GetRowText(row, label, number);
      Check(SameNumber(number, CellEditing::PastedNumber(field)), kTarget,
            "a calculator cell does not hold the number its field starts with");
      if (row > top)
        Check(label == labels::Add, kTarget, "a further pasted row is no addition");
    }
  }

  // Nothing outside the target changed, and only the target went to the trash.
  for (int row = 1; row <= old.Rows; ++row) {
    const bool inRows = row >= top && row <= bottom;
    if (!(inRows && left <= 1 && 1 <= right))
      Check(doc.MemoCell(1, row) == old.Left[size_t(row - 1)], kTarget,
            "a left memo outside changed");
    if (!(inRows && left <= 2 && 2 <= right))
      Check(doc.Label(row) == old.Labels[size_t(row - 1)], kTarget, "a command outside changed");
    if (!(inRows && left <= 3 && 3 <= right))
      Check(doc.MemoCell(3, row) == old.Right[size_t(row - 1)], kTarget,
            "a right memo outside changed");
  }
  for (const auto& entry : trash.Entries()) {
    Check(entry.State == nsTrashPaste, kTarget, "a paste pushes other than a paste entry");
    for (const TTrashRow& t : entry.Rows)
      Check(t.Row >= top && t.Row <= bottom, kTarget, "the trash got a row outside the paste");
  }

  TCalcFileText saved;
  QString error;
  Check(ParseCalcFile(doc.BuildCalcFile(), saved, error) == TCalcParse::Ok, kTarget,
        "the tape after a paste does not save to a readable file");
  return 0;
}
