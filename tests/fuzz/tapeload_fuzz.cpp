// Any bytes opened as a calculation file: the tape either takes them or
// refuses them with a message, never crashes, and what it took saves to a file
// that opens again to the same tape.

#include "tests/fuzz/fuzztape.h"

#include "core/documents/calcfile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvin;
  using fuzz::Check;
  constexpr const char* kTarget = "tapeload_fuzz";
  fuzz::TFuzzTape tape;
  TapeDocument& doc = tape.Doc;
  const auto result =
      tape.Open(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), 0);
  if (result != TapeDocument::TOpenResult::Opened) {
    Check(result == TapeDocument::TOpenResult::Refused, kTarget, "neither opened nor refused");
    Check(!tape.Msgs.Messages().empty(), kTarget, "refused without a message");
    return 0;
  }
  const int last = doc.LastUsedRow();
  Check(doc.RowCount() > last, kTarget, "last used row outside the grid");
  Check(doc.RowCount() > doc.CurRow(), kTarget, "current row outside the grid");
  for (int row = 1; row <= last; ++row)
    for (int col = 0; col <= 3; ++col)
      (void)doc.CellText(col, row);

  // What was opened saves to bytes that open again to the same tape.
  const QByteArray saved = doc.BuildCalcFile();
  TCalcFileText again;
  QString error;
  Check(ParseCalcFile(saved, again, error) == TCalcParse::Ok, kTarget, "saved tape does not parse");
  Check(again.Marks.Decimal - again.Marks.RowHeader - 1 == last, kTarget,
        "saved row count differs");
  return 0;
}
