// The recalculation: the engine walks the tape (WalkTape), the document then
// shows what came of it: the errors met, memory in status panel 3, the rows
// walked, and the answers the walk found changed.
#include "core/tape/tapedocument.h"

#include "core/tape/tapeengine.h"
#include "core/tape/tapenumber.h"
#include "core/tape/tapetexts.h"

#include <climits>

namespace quorvin {

void TapeDocument::ShowCalcError(int error) {
  const QString* text = nullptr;
  switch (error) {
  case ceDivByZero: text = &texts::ErrDivByZero; break;
  case ceOverflow: text = &texts::ErrOverflow; break;
  case ceTooWide: text = &texts::ErrTooWide; break;
  case ceNegativeRoot: text = &texts::ErrNegativeRoot; break;
  default: return;
  }
  FMessages.ShowMsg({TMsgKind::mkError, *text, kHelpCalcError, mbOK | mbHelp});
}

void TapeDocument::Recalc() {
  RecalcTape(!FFilling);
}

void TapeDocument::RecalcTape(bool markAnswers) {
  const int last = std::min(std::max(FLastRow[1], 1), RowCount() - 1);
  const TWalkResult result =
      WalkTape(FRows, last, FRules, FAnswerMarks.Context(markAnswers, FWrittenFirst, FWrittenLast),
               FAnswerMarks.WalkBuffer());
  FMem = result.Mem;
  FMemUsed = result.MemUsed;
  FCalcError = result.Error;
  for (const int error : result.ErrorsToShow)
    ShowCalcError(error);
  ShowMemory();
  emit cellsChanged(1, last);
  if (markAnswers)
    FinishAnswerMarks(last, result.MarksCarried);
  FWrittenFirst = INT_MAX;
  FWrittenLast = 0;
}

void TapeDocument::ShowMemory() {
  QString text;
  if (FMemUsed)
    text = FCalcError > 0
               ? texts::MemoryFailed
               : texts::MemoryPrefix + FormatTapeNumber(TNumberStyle::WithSeparators, FMem);
  SetStatus(3, text);
}

} // namespace quorvin
