// Any bytes collected by the data center as one calculation file (through a
// file on disk, as the collection reads paths): the file is taken or refused
// with a message, never a crash. A file taken has one node per memo line, per
// tape row (unless the left memo is too wide) and for the decimal line; every
// row label comes apart into the fields its line was split into; and the check
// commands and the total work on what was collected.

#include "tests/fuzz/fuzzcheck.h"

#include "core/datacenter/collection.h"
#include "core/documents/calcfile.h"
#include "core/documents/cp932text.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr const char* kTarget = "collectfile_fuzz";

using quorvin::fuzz::Check;

QString TrimBlanksRight(QString s) {
  while (s.endsWith(u' '))
    s.chop(1);
  return s;
}

QString TrimBlanks(QString s) {
  s = TrimBlanksRight(s);
  while (s.startsWith(u' '))
    s.remove(0, 1);
  return s;
}

// The four fields of a row line as the collection reads it, missing ones empty.
QStringList RowFields(QStringView line) {
  QStringList f = quorvin::SplitCollectFields(line).mid(0, 4);
  while (f.size() < 4)
    f.append(QString());
  return f;
}

int TotalLines(const quorvin::Collection& c) {
  return int(c.BuildShukei().size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvin;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString path = fuzz::ScratchPath(QStringLiteral("fuzz.csv"));
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      std::abort();
    f.write(bytes);
  }

  MessageRecorder msgs;
  PendingList pending(msgs);
  Collection coll(msgs, pending);
  coll.SetQuiet(true);
  pending.AddPath(path);
  Check(pending.Pending().size() == 1, kTarget, "the scratch file is not pending");
  coll.CollectPending();
  Check(pending.Pending().isEmpty(), kTarget, "the pending list is not emptied");

  // The reference: the lines and markers as the file holds them.
  const QString text = DecodeFileText(bytes);
  std::vector<QStringView> lines;
  SplitLines(text, lines);
  TCalcMarks marks;
  if (!CheckCalcHeader(lines, marks)) {
    Check(coll.Tree().RootCount() == 0, kTarget, "no calculation file, yet collected");
    Check(msgs.Messages().size() == 1 && msgs.Messages()[0].Kind == TMsgKind::mkError, kTarget,
          "no calculation file, yet no error");
    return 0;
  }
  Check(coll.Tree().RootCount() == 1, kTarget, "a calculation file was not collected");
  const TDcNode& file = coll.Tree().Root(0);
  const int memoCount = int(marks.RowHeader - marks.Memo - 1);
  const int rowCount = int(marks.Decimal - marks.RowHeader - 1);
  Check(file.Group.RowCount == rowCount, kTarget, "the file node counts other rows");
  const bool tooWide = !msgs.Messages().empty();
  Check(msgs.Messages().size() <= 1, kTarget, "more than one message for one file");
  if (tooWide)
    Check(msgs.Messages()[0].Text.endsWith(texts::LeftMemoTooLong), kTarget,
          "an unexpected message");
  const int expected = memoCount + (tooWide ? 0 : rowCount) + 1;
  Check(int(file.Children.size()) == expected, kTarget, "the file has other children");

  for (int i = 0; i < memoCount; ++i) {
    const TDcNode& memo = file.Children[size_t(i)];
    Check(memo.Row.Kind == TRowKind::rkMemoLine && memo.Row.Index == i, kTarget,
          "a memo line is tagged wrongly");
    const QStringList f = SplitCollectFields(lines[size_t(marks.Memo + 1 + i)]);
    Check(memo.Label == (f.isEmpty() ? QString() : f[0]), kTarget,
          "a memo line shows other than its first field");
  }

  QString lastNumber;
  int lastNumberChild = -1;
  if (!tooWide) {
    for (int r = 0; r < rowCount; ++r) {
      const int child = memoCount + r;
      const TDcNode& row = file.Children[size_t(child)];
      const QStringList f = RowFields(lines[size_t(marks.RowHeader + 1 + r)]);
      Check(row.Row.Kind == TRowKind::rkTapeRow, kTarget, "a tape row is tagged wrongly");
      Check(row.State == (f[2].isEmpty() ? nsNoCheck : nsRowOff) || row.State == nsRowOn, kTarget,
            "a row's check box does not follow its number");
      if (!f[2].isEmpty()) {
        lastNumber = f[2];
        lastNumberChild = child;
      }
      // The label comes apart into the fields it was made of.
      const TMCMStr m = ParseRowLabel(row.Label, row.Row);
      Check(m.RowNo == r + 1, kTarget, "a label gives another row number");
      // The left memo whole: a quoted one keeps the blanks that end it.
      Check(m.LeftMemo == f[0], kTarget, "a label gives another left memo");
      Check(m.CmdText == TrimBlanksRight(f[1]), kTarget, "a label gives another command");
      Check(m.NumText == TrimBlanks(f[2]), kTarget, "a label gives another number");
      Check(m.RightMemo == f[3], kTarget, "a label gives another right memo");
      QString left, number, right;
      coll.RowWords(0, child, left, number, right);
      Check(left == NormaliseWord(f[0]) && right == NormaliseWord(f[3]), kTarget,
            "the row's words are not its memos normalised");
      Check(TrimBlanks(number) == TrimBlanks(f[2]), kTarget, "the row's number is not its field");
    }
    for (int c = memoCount; c < memoCount + rowCount; ++c)
      Check((file.Children[size_t(c)].State == nsRowOn) == (c == lastNumberChild), kTarget,
            "not only the last number row is ticked");
  }
  const QString fileLabel = QStringLiteral("fuzz.csv") + texts::FileArrow;
  Check(file.Label == (lastNumberChild >= 0 ? fileLabel + u' ' + lastNumber : fileLabel), kTarget,
        "the file label does not end in the last number as the file holds it");
  const TDcNode& decimal = file.Children.back();
  Check(decimal.Row.Kind == TRowKind::rkDecimal, kTarget, "the last child is no decimal line");
  Check(decimal.Label.startsWith(texts::DecimalLinePrefix), kTarget, "the decimal line's label");

  // The check commands and the total.
  const int numbered =
      int(std::count_if(file.Children.begin(), file.Children.end(), [](const TDcNode& n) {
        return n.State == nsRowOff || n.State == nsRowOn;
      }));
  QStringList unreadable;
  const QStringList total = coll.BuildShukei(&unreadable);
  Check(total.size() == (lastNumberChild >= 0 ? 2 : 1), kTarget,
        "the total lists other than the ticked row");
  Check(unreadable.size() <= total.size() - 1, kTarget, "more unreadable lines than lines");
  coll.TickLastNumbers();
  Check(TotalLines(coll) == (lastNumberChild >= 0 ? 2 : 1), kTarget,
        "the last number is not the one ticked");
  if (lastNumberChild >= 0) {
    QString left, number, right;
    coll.RowWords(0, lastNumberChild, left, number, right);
    coll.TickByWord(false, left);
    coll.TickByWord(true, right);
    const int ticks = TotalLines(coll) - 1;
    Check(ticks >= 1 && ticks <= numbered, kTarget, "ticking by word ticks other rows");
  }
  for (int c = 0; c < int(file.Children.size()); ++c)
    coll.ClickCheck(0, c, true);
  coll.ClickCheck(0, -1, true);
  Check(coll.Tree().Root(0).State == nsFileOff, kTarget, "a click does not uncheck the file");
  Check(TotalLines(coll) == 1, kTarget, "an unchecked file adds to the total");
  Check(coll.Tree().Root(0).Label == fileLabel, kTarget, "an unchecked file's label lists numbers");
  coll.ClickCheck(0, -1, true);
  coll.TickNone();
  Check(TotalLines(coll) == 1, kTarget, "nothing ticked, yet the total lists a row");
  return 0;
}
