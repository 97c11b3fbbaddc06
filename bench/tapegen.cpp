/*
 * Builds seeded benchmark tapes and loads them into a TapeDocument. GenerateTape emits blocks of
 * 40 to 58 rows: a start row (an opening amount or, at times, a memory recall), then operations,
 * then an equals row, sometimes followed by an M+ or M− row. It tracks the running value and
 * memory as it goes so that every value stays below 10^9. FillTape writes the rows and memos into
 * a document and recalculates it, and CalcFileBytes and WriteTapeFiles build saved file bytes from
 * that. PlaceAfterLastRow and TakeTypedRowsOff move the cursor past the tape, take typed rows back
 * off, and report whether the document is in the expected state.
 */
#include "bench/tapegen.h"

#include "core/tape/tapecommands.h"
#include "core/tape/tapenumber.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace quorvin::bench {

namespace {

// splitmix64: tiny, and the same sequence on every compiler and library (the
// standard distributions are not).
class TRandom {
public:
  explicit TRandom(std::uint64_t seed) : FState(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (FState += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // lo..hi inclusive
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % std::uint64_t(hi - lo + 1)); }
  // True for percent of the 100 equally likely values 0..99, so Chance(12) holds for 0..11.
  bool Chance(int percent) { return Range(0, 99) < percent; }

private:
  std::uint64_t FState;
};

const QString kLeftMemos[] = {
    QStringLiteral("交通費"),     QStringLiteral("会議費"),     QStringLiteral("消耗品"),
    QStringLiteral("仕入"),       QStringLiteral("売上"),       QStringLiteral("家賃"),
    QStringLiteral("電気代"),     QStringLiteral("通信費"),     QStringLiteral("書籍代"),
    QStringLiteral("雑費"),       QStringLiteral("タクシー代"), QStringLiteral("振込手数料"),
    QStringLiteral("前月繰越"),   QStringLiteral("立替金"),     QStringLiteral("お弁当"),
    QStringLiteral("A社 請求分"), // a blank: written in quotes
};
const QString kBlockMemos[] = {
    QStringLiteral("１月分"), QStringLiteral("２月分"), QStringLiteral("３月分"),
    QStringLiteral("上期"),   QStringLiteral("下期"),   QStringLiteral("見積"),
};
const QString kRightMemos[] = {
    QStringLiteral("確認済"),     QStringLiteral("領収書あり"), QStringLiteral("税込"),
    QStringLiteral("済"),         QStringLiteral("要確認"),     QStringLiteral("現金"),
    QStringLiteral("山田, 佐藤"), // a comma: written in quotes
};
const QString kPercentLabels[] = {
    QStringLiteral("＋5%"), QStringLiteral("＋8%"),  QStringLiteral("＋10%"),
    QStringLiteral("－3%"), QStringLiteral("－10%"),
};
// Parallel to kPercentLabels by index, signed so that −3% lowers the running value.
const long double kPercentValues[] = {5, 8, 10, -3, -10};

// N is deduced from the array, so the index covers every element and never runs past the end.
template <typename T, size_t N> const T& Pick(TRandom& rnd, const T (&items)[N]) {
  return items[rnd.Range(0, int(N) - 1)];
}

// An amount with no, one or two decimals, as a user types it.
QString Amount(TRandom& rnd, int lo, int hi, long double& value) {
  const int whole = rnd.Range(lo, hi);
  // kind 0..5 gives a whole number (6 in 10), 6 gives one decimal (1 in 10), and 7..9 gives two
  // decimals (3 in 10).
  const int kind = rnd.Range(0, 9);
  if (kind < 6) {
    value = whole;
    return QString::number(whole);
  }
  if (kind < 7) {
    const int tenth = rnd.Range(1, 9);
    value = whole + tenth / 10.0L;
    return QString::number(whole) + u'.' + QString::number(tenth);
  }
  const int cents = rnd.Range(1, 99);
  value = whole + cents / 100.0L;
  // Cents are padded to two digits: whole 12 with cents 5 gives "12.05", and the value is 12.05.
  return QString::number(whole) + u'.' + QString::number(cents).rightJustified(2, u'0');
}

// A factor for × and ÷: a small whole number or a rate such as 1.08.
QString Factor(TRandom& rnd, long double& value) {
  if (rnd.Chance(50)) {
    const int whole = rnd.Range(2, 12);
    value = whole;
    return QString::number(whole);
  }
  const int hundredths = rnd.Range(50, 150);
  value = hundredths / 100.0L;
  // The number is split into whole and hundredths parts: 108 gives "1.08", 50 gives "0.50" and 150
  // gives "1.50".
  return QString::number(hundredths / 100) + u'.' +
         QString::number(hundredths % 100).rightJustified(2, u'0');
}

// Computed values such as answers, recalled memory and percentage amounts are written in the
// tape's plain number format.
QString Plain(long double value) {
  return FormatTapeNumber(TNumberStyle::Plain, value);
}

} // namespace

TGenTape GenerateTape(int rowCount, std::uint64_t seed) {
  TRandom rnd(seed);
  TGenTape tape;
  tape.MemoLines = {QStringLiteral("経費精算（営業部）"), QStringLiteral("担当: 山田"),
                    QStringLiteral("\"至急\" 月末までに")};
  tape.Rows.reserve(size_t(rowCount));

  // The running value and memory are followed roughly, only to keep every
  // value far from the limits (answers below 10^9, the engine allows 10^11).
  constexpr long double kKeepBelow = 1e9L;
  long double running = 0;
  long double mem = 0;
  bool memUsed = false;
  int blockLeft = 0;

  while (int(tape.Rows.size()) < rowCount) {
    TGenRow row;
    long double v = 0;
    if (blockLeft == 0) {
      // A new block: a start value, now and then the memory.
      if (memUsed && rnd.Chance(10)) {
        row.Label = labels::MemRecall;
        running = mem;
        row.Number = Plain(mem);
      } else {
        row.Label = labels::Open;
        row.Number = Amount(rnd, 1, 99999, v);
        running = v;
      }
      if (rnd.Chance(50))
        row.Left = Pick(rnd, kBlockMemos);
      // The block is this many rows including the start and equals rows. With 40, the start row
      // leaves 39, operations run while the count is 39..2 (38 rows), and the equals row takes 1.
      blockLeft = rnd.Range(40, 58);
    } else if (blockLeft == 1) {
      row.Label = labels::Equal;
      row.Number = Plain(running);
    } else {
      const long double before = running;
      const int what = rnd.Range(0, 99);
      if (what < 4) {
        const int i = rnd.Range(0, 4);
        row.Label = kPercentLabels[i];
        // The row holds the percentage's amount without its sign, and the label carries the
        // direction. For running 200 and "－3%", the amount is −6, running becomes 194 and the
        // number is "6".
        const long double amount = running * kPercentValues[i] / 100.0L;
        running += amount;
        row.Number = Plain(std::fabs(amount));
      } else if (what < 14 && std::fabs(running) < kKeepBelow / 12) {
        row.Label = labels::Mul;
        row.Number = Factor(rnd, v);
        running *= v;
      } else if (what < 22 && std::fabs(running) > 1) {
        row.Label = labels::Div;
        row.Number = Factor(rnd, v);
        running /= v;
      } else if (what < 70 || running < 0) {
        row.Label = labels::Add;
        row.Number = Amount(rnd, 1, 99999, v);
        running += v;
      } else {
        row.Label = labels::Sub;
        row.Number = Amount(rnd, 1, 9999, v);
        running -= v;
      }
      // The row is replaced by ÷1000 of the value before it, so the oversized operation never
      // reaches the tape.
      if (std::fabs(running) >= kKeepBelow) {
        // Bring it back with a division, as a user would split a sum.
        row.Label = labels::Div;
        row.Number = QStringLiteral("1000");
        running = before / 1000;
      }
      if (rnd.Chance(12))
        row.Left = Pick(rnd, kLeftMemos);
      if (rnd.Chance(4))
        row.Right = Pick(rnd, kRightMemos);
    }
    --blockLeft;
    tape.Rows.push_back(std::move(row));

    // After some answers the total goes into memory.
    if (blockLeft == 0 && int(tape.Rows.size()) < rowCount && rnd.Chance(25)) {
      TGenRow m;
      const bool add = std::fabs(mem + running) < kKeepBelow;
      m.Label = add ? labels::MemAdd : labels::MemSub;
      m.Number = Plain(running);
      mem += add ? running : -running;
      memUsed = true;
      tape.Rows.push_back(std::move(m));
    }
  }
  return tape;
}

void FillTape(TapeDocument& doc, const TGenTape& tape) {
  doc.SetMemoLines(tape.MemoLines);
  int row = 1;
  for (const TGenRow& r : tape.Rows) {
    // Rows are numbered from 1. Left memos go to column 1 and right memos to column 3.
    doc.SetRowFromText(r.Label, r.Number, row);
    if (!r.Left.isEmpty())
      doc.SetMemoCell(1, row, r.Left);
    if (!r.Right.isEmpty())
      doc.SetMemoCell(3, row, r.Right);
    ++row;
  }
  // row - 1 is the number of the last row written, and Recalc runs only after all rows are set.
  doc.FindLastRow(1, row - 1);
  doc.FindLastRow(3, row - 1);
  doc.Recalc();
}

QByteArray CalcFileBytes(const TGenTape& tape) {
  TBenchDoc d;
  FillTape(d.Doc, tape);
  return d.Doc.BuildCalcFile();
}

QStringList WriteTapeFiles(const QString& folder, int files, int rows, std::uint64_t seed) {
  QStringList paths;
  const QDir dir(folder);
  for (int i = 0; i < files; ++i) {
    // Files are named with a zero-padded index, so i = 7 gives tape-00007.csv. Each file uses seed
    // + i, so their contents differ.
    const QString path = dir.filePath(QStringLiteral("tape-%1.csv").arg(i, 5, 10, QChar(u'0')));
    const QByteArray bytes = CalcFileBytes(GenerateTape(rows, seed + std::uint64_t(i)));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
      return {};
    paths << path;
  }
  return paths;
}

std::string PlaceAfterLastRow(TapeDocument& doc, bool quiet, int& last) {
  // last is set before the checks, so callers get it even when a reason is returned. An empty
  // string means success.
  last = doc.LastRow(2);
  doc.SetCurrentCell(2, last + 1);
  if (doc.CalcError() != ceNone || !quiet)
    return "the generated tape ends in an error state";
  if (doc.CurRow() != last + 1 || doc.CellMode() != TCellMode::cmCalcCell)
    return "the calculator row is not after the last row";
  return {};
}

bool TakeTypedRowsOff(TapeDocument& doc, int last, int added, bool quiet) {
  // This is evaluated before anything is cleared. It needs exactly the added rows, no pending
  // typed digits, no calc error and no messages.
  const bool typed =
      doc.LastRow(2) == last + added && doc.TypedLen() == 0 && doc.CalcError() == ceNone && quiet;
  // Rows are cleared from the last down to just after last. The last row is then found again and
  // the cursor placed after it.
  for (int row = doc.LastRow(2); row > last; --row)
    doc.ClearCalcRow(row);
  doc.FindLastRow(2, 0);
  doc.SetCurrentCell(2, doc.LastRow(2) + 1);
  return typed && doc.LastRow(2) == last && doc.CurRow() == last + 1;
}

} // namespace quorvin::bench
