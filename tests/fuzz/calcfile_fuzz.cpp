// Any bytes as a calculation file: parsing must not crash, and what it accepts
// must hold together the way the tape document relies on.

#include "core/documents/calcfile.h"
#include "core/documents/cp932text.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Aborts so the fuzzer keeps the input as a crash, after naming the broken promise on stderr.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "calcfile_fuzz: %s\n", what);
    std::abort();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvin;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  TCalcFileText file;
  QString error;
  const TCalcParse result = ParseCalcFile(bytes, file, error);
  // This holds even for refused input: the ANSI width of Text must equal the byte count of its
  // encoding.
  Check(AnsiWidth(file.Text) == EncodeAnsi(file.Text).size(), "width differs from encoded length");
  if (result != TCalcParse::Ok) {
    // Any refusal other than NotCalcFile must say why.
    Check(result == TCalcParse::NotCalcFile || !error.isEmpty(), "unreadable without a reason");
    return 0;
  }

  const TCalcMarks& m = file.Marks;
  const std::vector<QStringView> lines = file.Lines();
  Check(0 <= m.Memo && m.Memo < m.RowHeader && m.RowHeader < m.Decimal && m.Decimal + 1 < m.End &&
            m.End < qsizetype(lines.size()),
        "markers out of order");
  Check(qsizetype(file.MemoLines.size()) == m.RowHeader - m.Memo - 1, "memo lines miscounted");
  Check(file.DecimalRecord == lines[size_t(m.Decimal + 1)], "decimal record is another line");

  std::array<QString, 4> f;
  TRowReader rows(file.Rows);
  QStringView views[4];
  QString unquoted[4];
  for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
    const QStringView line = lines[size_t(i)];
    const int count = ReadFields(line, f.data(), 4);
    if (m.Memo < i && i < m.RowHeader)
      Check(count >= 1 && file.MemoLines[size_t(i - m.Memo - 1)] == line, "memo line misread");
    if (m.RowHeader < i && i < m.Decimal) {
      Check(count >= 4, "row line with fewer than four fields");
      // The row reader advances once per row line, in step with the loop, so its fields must match
      // what ReadFields took from the same line.
      Check(rows.Next(views, unquoted), "row reader ends early");
      for (std::size_t k = 0; k < 4; ++k)
        Check(views[k] == f[k], "row reader reads another field");
    }
    // Whatever was read is written so that it reads back the same.
    const QString again = ComposeRecord(f[0], f[1], f[2], f[3]);
    std::array<QString, 4> back;
    Check(ReadFields(again, back.data(), 4) == 4, "composed record has not four fields");
    Check(back == f, "composed record reads back differently");
  }

  // After the last row line the reader must be used up.
  Check(!rows.Next(views, unquoted), "row reader reads past the rows");
  QString name, code;
  ReadDecimalRecord(file.DecimalRecord, name, code);
  // Only the code's length is bounded; the name may be anything.
  Check(code.size() <= 9, "decimal code longer than nine characters");
  return 0;
}
