// Any bytes as a calculation file: parsing must not crash, and what it accepts
// must hold together the way the tape document relies on.

#include "core/documents/calcfile.h"
#include "core/documents/cp932text.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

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
  Check(AnsiWidth(file.Text) == EncodeAnsi(file.Text).size(), "width differs from encoded length");
  if (result != TCalcParse::Ok) {
    Check(result == TCalcParse::NotCalcFile || !error.isEmpty(), "unreadable without a reason");
    return 0;
  }

  const TCalcMarks& m = file.Marks;
  Check(0 <= m.Memo && m.Memo < m.RowHeader && m.RowHeader < m.Decimal && m.Decimal + 1 < m.End &&
            m.End < qsizetype(file.Lines.size()),
        "markers out of order");

  std::array<QString, 4> f;
  for (qsizetype i = 0; i < qsizetype(file.Lines.size()); ++i) {
    const QStringView line = file.Lines[size_t(i)];
    const int count = ReadFields(line, f.data(), 4);
    if (m.Memo < i && i < m.RowHeader)
      Check(count >= 1, "memo line without a field");
    if (m.RowHeader < i && i < m.Decimal)
      Check(count >= 4, "row line with fewer than four fields");
    // Whatever was read is written so that it reads back the same.
    const QString again = ComposeRecord(f[0], f[1], f[2], f[3]);
    std::array<QString, 4> back;
    Check(ReadFields(again, back.data(), 4) == 4, "composed record has not four fields");
    Check(back == f, "composed record reads back differently");
  }

  QString name, code;
  ReadDecimalRecord(file.Lines[size_t(m.Decimal + 1)], name, code);
  Check(code.size() <= 9, "decimal code longer than nine characters");
  return 0;
}
