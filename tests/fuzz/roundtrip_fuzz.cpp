// Saving is a fixed point: whatever bytes a tape was opened from, once it has
// been saved, opening that file and saving again writes the same bytes, and the
// reopened tapes show the same thing (every cell, memory M, the error state).
// The first save may drop what the format cannot hold (digits past the ninth
// decimal, characters CP932 lacks); nothing may change after it.

#include "tests/fuzz/fuzztape.h"

#include <cstdint>

namespace {

constexpr const char* kTarget = "roundtrip_fuzz";

void CheckSameTape(const quorvin::TapeDocument& a, const quorvin::TapeDocument& b) {
  using quorvin::fuzz::Check;
  Check(a.LastUsedRow() == b.LastUsedRow(), kTarget, "last used row differs");
  Check(a.MemoLines() == b.MemoLines(), kTarget, "memo pane differs");
  for (int row = 1; row <= a.LastUsedRow(); ++row) {
    for (int col = 1; col <= 3; ++col)
      Check(a.CellText(col, row) == b.CellText(col, row), kTarget, "a cell differs");
    Check(a.Rec(row).Cmd == b.Rec(row).Cmd, kTarget, "a command differs");
    Check(a.Rec(row).Failed == b.Rec(row).Failed, kTarget, "a failed mark differs");
  }
  Check(a.CalcError() == b.CalcError(), kTarget, "the error state differs");
  Check(a.StatusText(3) == b.StatusText(3), kTarget, "memory M differs");
  Check(a.StatusText(4) == b.StatusText(4), kTarget, "the decimal setting differs");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvin;
  using fuzz::Check;
  fuzz::TFuzzTape first;
  if (first.Open(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), 0) !=
      TapeDocument::TOpenResult::Opened)
    return 0;
  const QByteArray once = first.Doc.BuildCalcFile();

  fuzz::TFuzzTape second;
  Check(second.Open(once, 1) == TapeDocument::TOpenResult::Opened, kTarget,
        "a saved tape does not open");
  const QByteArray twice = second.Doc.BuildCalcFile();
  Check(once == twice, kTarget, "saving the reopened tape writes other bytes");

  fuzz::TFuzzTape third;
  Check(third.Open(twice, 2) == TapeDocument::TOpenResult::Opened, kTarget,
        "a saved tape does not open the second time");
  CheckSameTape(second.Doc, third.Doc);
  return 0;
}
