#include "core/tape/inplaceeditors.h"

#include "core/tape/tapedocument.h"
#include "core/tape/tapenumber.h"
#include "core/tape/tapetexts.h"

#include <algorithm>
#include <utility>

namespace quorvin {

namespace {

const QString kMR = QStringLiteral("MR");

// In a number row's cell the number never starts before the 6th character: the
// label and at least four blanks come first.
constexpr int kNumberFrom = 5;

// Rows whose number part the number editor can change.
bool HasEditableNumber(int cmd) {
  return IsNumberRow(cmd) || IsMemoryRecall(cmd) || IsPercentRow(cmd);
}

bool HasPickerItems(int cmd) {
  return IsKnownCode(cmd);
}

QStringList AllCommandItems() {
  return {labels::Open,     labels::Add,      labels::Sub,      labels::Mul,
          labels::Div,      labels::Equal,    labels::MemAdd,   labels::MemSub,
          labels::MemClear, labels::MemWrite, labels::EqualPct, labels::Sqrt};
}

QStringList PickerItemsFor(int cmd, const QString& label) {
  if (IsWaitingOperator(cmd) || IsAnswerRow(cmd))
    return AllCommandItems();
  if (IsNumberRow(cmd))
    return {labels::Open, labels::Add, labels::Sub, labels::Mul, labels::Div};
  if (IsMemoryRecall(cmd))
    return {labels::MemRecall, labels::Add + kMR, labels::Sub + kMR, labels::Mul + kMR,
            labels::Div + kMR};
  if (IsPercentRow(cmd)) {
    // Only "＋" and "－" take a percentage.
    const QString rest = label.mid(1);
    return {labels::Open + rest, labels::Add + rest, labels::Sub + rest};
  }
  return {};
}

bool IsAsciiDigit(QChar ch) {
  return ch >= u'0' && ch <= u'9';
}

} // namespace

InplaceEditors::InplaceEditors(TapeDocument& doc, MessageSink& messages,
                               std::function<void()> deleteCell)
    : FDoc(doc), FMessages(messages), FDeleteCell(std::move(deleteCell)) {}

// ---- Opening -------------------------------------------------------------------

TEditorKind InplaceEditors::OpenAt(int mouseX, int col0Width, int col1Width, int charWidth) {
  if (FDoc.CurCol() != 2)
    return TEditorKind::GridEditor;
  if (FShown != TEditorKind::None)
    return TEditorKind::None;
  // The editors work on row records, so a number still being typed is finished.
  FDoc.CommitTyping();
  const int row = FDoc.CurRow();
  if (FDoc.Label(row).isEmpty()) {
    FMessages.ShowMsg({TMsgKind::mkInformation, texts::FirstInputIsCalculator,
                       texts::kHelpFirstInputIsCalculator, mbOK | mbHelp});
  }
  FMouseX = mouseX;
  FCharWidth = std::max(charWidth, 1);
  FClickCol = (mouseX - col0Width - col1Width) / FCharWidth + 1;
  TakeSnapshot();

  const int cmd = FDoc.Rec(row).Cmd;
  TEditorKind kind = TEditorKind::None;
  if (IsWaitingOperator(cmd) || IsAnswerRow(cmd))
    kind = TEditorKind::CmdPicker;
  else if (HasEditableNumber(cmd))
    // Left of the number, on the two-column label, the command is meant.
    kind = FClickCol > 2 ? TEditorKind::NumEditor : TEditorKind::CmdPicker;
  if (kind == TEditorKind::None)
    return kind;

  if (kind == TEditorKind::CmdPicker)
    OpenCmdPicker();
  else
    OpenNumEditor();
  FEditExit = TEditExit::Other;
  EnterTextEntry();
  return kind;
}

void InplaceEditors::TakeSnapshot() {
  const int row = FDoc.CurRow();
  FEditCellText = FDoc.CellText(2, row);
  FDoc.GetRowText(row, FEditLabel, FEditNumber);
}

void InplaceEditors::EnterTextEntry() {
  FSavedDocState = FDoc.DocState();
  FDoc.SetDocState(TDocState::dsTextEntry);
}

TEditorPlace InplaceEditors::Place() const {
  switch (FShown) {
  case TEditorKind::CmdPicker: return {0, 0, 0, FPickerWidth, 0};
  case TEditorKind::NumEditor:
    // Over the number part, a little taller than the cell so its frame shows.
    return {5, 6, 1, 15, 4};
  default: return {};
  }
}

// ---- Command picker -------------------------------------------------------------

void InplaceEditors::OpenCmdPicker() {
  const int row = FDoc.CurRow();
  const TCalcRow& rec = FDoc.Rec(row);
  const QString& label = FDoc.Label(row);
  FPickerItems = PickerItemsFor(rec.Cmd, label);
  FPickerWidth = rec.LabelWidth < 2 ? 6 : rec.LabelWidth + 4;
  if (IsPercentRow(rec.Cmd)) {
    const int restLen = static_cast<int>(label.size()) - 1;
    if (restLen >= 5)
      FPickerWidth = restLen + 3;
  }
  FPickerIndex = label.isEmpty() ? 0 : static_cast<int>(FPickerItems.indexOf(label));
  // The answer shown belongs to the old command; the cell stays empty until one is chosen.
  if (IsAnswerRow(rec.Cmd))
    FDoc.SetCalcCellOverride(row, QString());
  FShown = TEditorKind::CmdPicker;
}

bool InplaceEditors::PickerKey(QChar key) {
  if (!PickerShown())
    return false;
  // Space and the keypad's operators, in the order of the first five items.
  const int index = static_cast<int>(QStringView(u" +-*/").indexOf(key));
  if (index < 0)
    return false;
  static const QString* const kSigns[] = {&labels::Open, &labels::Add, &labels::Sub, &labels::Mul,
                                          &labels::Div};
  if (index >= FPickerItems.size() || !FPickerItems[index].startsWith(*kSigns[index]))
    return false;
  FPickerIndex = index;
  return true;
}

bool InplaceEditors::SelectPickerItem(const QString& label) {
  if (!PickerShown())
    return false;
  const int index = static_cast<int>(FPickerItems.indexOf(label));
  if (index < 0)
    return false;
  FPickerIndex = index;
  return true;
}

void InplaceEditors::PickerSelect(int index) {
  if (PickerShown() && index >= 0 && index < FPickerItems.size())
    FPickerIndex = index;
}

void InplaceEditors::LeavePicker(TEditExit exit) {
  if (!PickerShown())
    return;
  FShown = TEditorKind::None;
  FEditExit = exit;
  TDocState s = FSavedDocState;
  FDoc.ClearCalcCellOverride();
  if (exit != TEditExit::Escape) {
    const int row = FDoc.CurRow();
    const QString label = FDoc.Label(row);
    const QString p = FPickerIndex >= 0 ? FPickerItems[FPickerIndex] : label;
    bool changed = p != label;
    const int cmd = FDoc.Rec(row).Cmd;
    const bool plainCommand = IsWaitingOperator(cmd) || IsAnswerRow(cmd);
    if (plainCommand && p == labels::Open) {
      // The delete command acts on the calculator cell only outside text entry.
      FDoc.SetDocState(s);
      if (FDeleteCell)
        FDeleteCell();
      // Deleting an empty row changes nothing.
      changed = !label.isEmpty();
    } else if (IsAnswerRow(cmd)) {
      // The old answer means nothing under another command; the engine gives the new one.
      FDoc.SetRowFromText(p, QString(), row);
    } else {
      FDoc.SetRowFromText(p, FEditNumber, row);
    }
    FDoc.Recalc();
    if (changed)
      s = TDocState::dsChanged;
  }
  if (exit == TEditExit::Enter)
    FDoc.GoToRow(FDoc.CurRow() + 1);
  FDoc.SetDocState(s);
}

// ---- Number editor --------------------------------------------------------------

void InplaceEditors::OpenNumEditor() {
  const int row = FDoc.CurRow();
  const int cmd = FDoc.Rec(row).Cmd;
  int caret = 0;
  if (IsNumberRow(cmd)) {
    // The number is read back from the cell so that the caret can be put where
    // the user clicked, the thousands separators left out.
    const QString& cell = FEditCellText;
    const int size = static_cast<int>(cell.size());
    int start = 0;
    while (start < size && !IsAsciiDigit(cell[start]) && cell[start] != u'-')
      ++start;
    // Only a number pushed over its label starts before the usual place.
    const int from = std::min(kNumberFrom, start);
    // Counted against the clicked place itself: against a count lowered at each
    // separator, the digit right after a third separator would be missed.
    const int clicked = FClickCol - 1;
    int separators = 0;
    FEditNumber.clear();
    for (int i = from; i < size; ++i) {
      const QChar ch = cell[i];
      if (IsAsciiDigit(ch) || ch == u'-' || ch == u'.')
        FEditNumber += ch;
      else if (ch == u',' && i + 1 <= clicked)
        ++separators;
    }
    FNedText = FEditNumber;
    // The label's first character is full width: one column more than characters.
    caret = clicked - separators - start - 1;
  } else {
    FNedText = FEditLabel.mid(1);
    caret = FClickCol - 1;
  }
  FNedCaret = std::clamp(caret, 0, static_cast<int>(FNedText.size()));
  FNedSelStart = FNedCaret;
  FNedSelLength = 0;
  FDoc.SetCalcCellOverride(row, FEditLabel.left(1));
  FShown = TEditorKind::NumEditor;
}

std::optional<QChar> InplaceEditors::NedAcceptChar(QChar ch) {
  if (ch == u'm')
    return QChar(u'M');
  if (ch == u'r')
    return QChar(u'R');
  if (IsAsciiDigit(ch) || ch == u'%' || ch == u'.' || ch == u'M' || ch == u'R')
    return ch;
  // Backspace and the like keep their usual meaning.
  if (ch.category() == QChar::Other_Control)
    return ch;
  return std::nullopt;
}

bool InplaceEditors::InsertIntoNed(const QString& text) {
  if (!NedShown())
    return false;
  const int at = FNedSelLength > 0 ? FNedSelStart : FNedCaret;
  FNedText.replace(at, FNedSelLength, text);
  FNedCaret = at + static_cast<int>(text.size());
  FNedSelStart = FNedCaret;
  FNedSelLength = 0;
  return true;
}

bool InplaceEditors::NedChangeSign() {
  if (!NedShown())
    return false;
  if (FNedText.startsWith(u'-'))
    FNedText.remove(0, 1);
  else
    FNedText.prepend(u'-');
  FNedCaret = 0;
  FNedSelStart = 0;
  FNedSelLength = 0;
  return true;
}

void InplaceEditors::SetNedText(const QString& text) {
  FNedText = text;
  FNedSelLength = 0;
  ClampNedCaret();
}

void InplaceEditors::SetNedCaret(int pos) {
  FNedCaret = pos;
  FNedSelLength = 0;
  ClampNedCaret();
}

void InplaceEditors::SetNedSelection(int start, int length) {
  const int size = static_cast<int>(FNedText.size());
  FNedSelStart = std::clamp(start, 0, size);
  FNedSelLength = std::clamp(length, 0, size - FNedSelStart);
  FNedCaret = FNedSelStart + FNedSelLength;
}

void InplaceEditors::ClampNedCaret() {
  FNedCaret = std::clamp(FNedCaret, 0, static_cast<int>(FNedText.size()));
  FNedSelStart = FNedCaret;
}

void InplaceEditors::LeaveNumEditor(TEditExit exit) {
  if (!NedShown())
    return;
  FShown = TEditorKind::None;
  FEditExit = exit;
  TDocState s = FSavedDocState;
  FDoc.ClearCalcCellOverride();
  if (exit != TEditExit::Escape && TakeOverNumber(FNedText))
    s = TDocState::dsChanged;
  if (exit == TEditExit::Enter)
    FDoc.GoToRow(FDoc.CurRow() + 1);
  FDoc.SetDocState(s);
}

// Puts the editor's text into the row and recalculates; true when the row changed.
bool InplaceEditors::TakeOverNumber(const QString& text) {
  const int row = FDoc.CurRow();
  const QString sign = FEditLabel.left(1);
  QString t = text;
  QString label;
  QString number;
  bool keep = false;
  if (t.isEmpty()) {
    label = sign;
  } else if (t == kMR) {
    label = sign + kMR;
  } else if (t.endsWith(u'%')) {
    t.chop(1);
    if (sign == labels::Mul || sign == labels::Div) {
      // Refused as the "%" key refuses it: there is no percent command for them.
      FMessages.ShowMsg({TMsgKind::mkInformation, texts::PercentOnMulDiv,
                         texts::kHelpPercentOnMulDiv, mbOK | mbHelp});
      keep = true;
    } else if (CheckNumberText(t, QStringLiteral("+"))) {
      label = sign + t + u'%';
    } else {
      // An unreadable or negative percentage changes nothing, not even the
      // number of a number row.
      keep = true;
    }
  } else if (FEditLabel.size() == 1) {
    label = FEditLabel;
    if (!CheckNumberText(t, FEditNumber))
      t = FEditNumber;
    number = t;
  } else if (CheckNumberText(t, QStringLiteral("?"))) {
    // An MR or percent row given a plain number becomes a number row.
    label = sign;
    number = t;
  } else {
    keep = true;
  }
  if (!keep) {
    FDoc.SetRowFromText(label, number, row);
    // A start value without its number is an empty row: the last row may move up.
    if (FDoc.Label(row).isEmpty() && row == FDoc.LastRow(2))
      FDoc.FindLastRow(2, 0);
  }
  FDoc.Recalc();
  if (keep)
    return false;
  // The number shown on an MR or percent row is the engine's, not the user's:
  // there the label alone says whether anything changed.
  return label != FEditLabel || (FEditLabel.size() == 1 && number != FEditNumber);
}

// ---- F2 switching ---------------------------------------------------------------

TEditorKind InplaceEditors::F2InPicker() {
  if (!PickerShown() || !HasEditableNumber(FDoc.Rec(FDoc.CurRow()).Cmd))
    return TEditorKind::None;
  LeavePicker(TEditExit::Other);
  return TEditorKind::NumEditor;
}

TEditorKind InplaceEditors::F2InNumEditor() {
  if (!NedShown())
    return TEditorKind::None;
  LeaveNumEditor(TEditExit::Other);
  return TEditorKind::CmdPicker;
}

TEditorKind InplaceEditors::OpenAfterTimer(TEditorKind kind) {
  if (FShown != TEditorKind::None || FDoc.CurCol() != 2)
    return TEditorKind::None;
  const int cmd = FDoc.Rec(FDoc.CurRow()).Cmd;
  if (kind == TEditorKind::CmdPicker && HasPickerItems(cmd)) {
    // The editor just left may have changed the row: read it again.
    TakeSnapshot();
    OpenCmdPicker();
  } else if (kind == TEditorKind::NumEditor && HasEditableNumber(cmd)) {
    TakeSnapshot();
    OpenNumEditor();
  } else {
    return TEditorKind::None;
  }
  FEditExit = TEditExit::Other;
  EnterTextEntry();
  return kind;
}

} // namespace quorvin
