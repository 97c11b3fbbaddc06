#include "core/commands/tapesender.h"

#include "core/commands/filecommands.h"
#include "core/datacenter/dctree.h"
#include "core/decimal/decimalsettings.h"
#include "core/tape/cellediting.h"
#include "core/tape/tapecommands.h"
#include "core/tape/tapedocument.h"

#include <algorithm>

namespace quorvin {

namespace {

// The largest row a node's rows go back to: a tag that says less must not
// leave a written row beyond the tape's last used row.
int LastRowOf(const TDcNode& node) {
  int last = std::max(node.Group.RowCount, 0);
  for (const TDcNode& c : node.Children)
    if (c.Row.Kind == TRowKind::rkTapeRow)
      last = std::max(last, ParseRowLabel(c.Label, c.Row).RowNo);
  return last;
}

// A total line of the preview: its sign, its number without blanks and what
// follows the number field (the file name, or the count and "ファイル").
void SplitShukeiLine(const QString& line, QString& sign, QString& number, QString& name) {
  sign = line.left(1);
  QStringView rest = QStringView(line).mid(1);
  while (!rest.isEmpty() && rest.front() == u' ')
    rest = rest.mid(1);
  qsizetype end = 0;
  while (end < rest.size() && rest[end] != u' ')
    ++end;
  number = rest.left(end).toString();
  rest = rest.mid(end);
  // The number field's own alignment blanks, then the one blank before the name.
  while (!rest.isEmpty() && rest.front() == u' ')
    rest = rest.mid(1);
  name = rest.toString();
}

} // namespace

bool TapeSender::IsMark(const QString& text) const {
  return !FRow.AllTaken && text == kNotTaken;
}

TapeSender::TapeSender(TapeDocument& doc, CellEditing& editing, FileCommands& files,
                       MessageSink& messages)
    : FDoc(doc), FEditing(editing), FFiles(files), FMessages(messages) {}

// ---- Writing steps --------------------------------------------------------------

TMsgButton TapeSender::AskOverwrite() {
  FAnswer = FMessages.ShowMsg({TMsgKind::mkConfirmation, texts::OverwriteQuestion, kHelpOverwrite,
                               mbYes | mbAbort | mbHelp, TMsgPlace::Centre});
  return FAnswer;
}

bool TapeSender::CalcCellOccupied(int row) const {
  // A number being typed is as good as written.
  return HoldsValue(FDoc.Rec(row).Cmd) || (row == FDoc.CurRow() && FDoc.TypedLen() > 0);
}

bool TapeSender::CheckRowTarget(int row) {
  const bool busy = (FRow.UseLeft && !IsMark(FRow.LeftMemo) && !FDoc.MemoCell(1, row).isEmpty()) ||
                    (FRow.UseNum && !IsMark(FRow.NumText) && CalcCellOccupied(row)) ||
                    (FRow.UseRight && !IsMark(FRow.RightMemo) && !FDoc.MemoCell(3, row).isEmpty());
  if (!busy)
    return true;
  AskOverwrite();
  return false;
}

bool TapeSender::CheckMemoTarget(int index) {
  const QStringList& lines = FDoc.MemoLines();
  if (index < 0 || index >= lines.size() || lines[index].isEmpty())
    return true;
  AskOverwrite();
  return false;
}

void TapeSender::PutMemoLine(int index, const QString& text) {
  if (index < 0)
    return;
  QStringList lines = FDoc.MemoLines();
  PutLine(lines, index, text);
  FDoc.SetMemoLines(lines);
}

void TapeSender::PutLine(QStringList& lines, int index, const QString& text) {
  while (lines.size() <= index)
    lines.append(QString());
  lines[index] = text;
}

void TapeSender::WriteRowToTape(int r) {
  if (r >= 1) {
    if (FRow.UseLeft && !IsMark(FRow.LeftMemo))
      FDoc.SetMemoCell(1, r, FRow.LeftMemo);
    if (FRow.UseNum && !IsMark(FRow.NumText)) {
      if (FKeepCmd || FRow.CmdText.isEmpty())
        FEditing.SetRowNumber(r, FRow.NumText);
      else
        FDoc.SetRowFromText(FRow.CmdText, FRow.NumText, r);
    }
    if (FRow.UseRight && !IsMark(FRow.RightMemo))
      FDoc.SetMemoCell(3, r, FRow.RightMemo);
    // A column whose last cell was just emptied ends higher up now; one that
    // grew is found by whoever closes the write.
    for (int col = 1; col <= 3; ++col) {
      const bool empty = col == 2 ? FDoc.Label(r).isEmpty() : FDoc.MemoCell(col, r).isEmpty();
      if (empty && r == FDoc.LastRow(col))
        FDoc.FindLastRow(col, 0);
    }
  }
  FKeepCmd = false;
}

bool TapeSender::WriteSelectedRow(int row) {
  if (row == 0 || (!CheckRowTarget(row) && FAnswer != mbYes))
    return false;
  FKeepCmd = true;
  WriteRowToTape(row);
  FDoc.Selection().EndTapeWrite(0);
  return true;
}

void TapeSender::TakeRow(const TDcNode& node, bool left, bool num, bool right) {
  FRow = ParseRowLabel(node.Label, node.Row);
  FRow.UseLeft = left;
  FRow.UseNum = num;
  FRow.UseRight = right;
}

void TapeSender::AdoptDecimal(const TDcNode& node) {
  const int len = node.Row.Index;
  const QString name = node.Label.mid(6, len);
  const QString code = node.Label.mid(len + 8, 9);
  FDoc.Decimal().ApplyFileDecimal(name, code);
  FDoc.ApplyDecimalCode();
}

TMsgButton TapeSender::CheckSelectedRows(const TDcNode& parent, const std::vector<int>& selected) {
  FAnswer = mbYes;
  TapeSelection& sel = FDoc.Selection();
  sel.BeginTapeWrite(0);
  for (int i : selected) {
    if (i < 0 || i >= int(parent.Children.size()))
      continue;
    const TDcNode& child = parent.Children[size_t(i)];
    switch (child.Row.Kind) {
    case TRowKind::rkMemoLine:
      if (!CheckMemoTarget(child.Row.Index))
        return FAnswer;
      break;
    case TRowKind::rkTapeRow: {
      bool l = false, c = false, r = false;
      const int row = sel.NextSelectedRow(l, c, r);
      if (row == 0)
        return FAnswer;
      TakeRow(child, l, c, r);
      if (!CheckRowTarget(row))
        return FAnswer;
      break;
    }
    case TRowKind::rkDecimal: break;
    }
  }
  return FAnswer;
}

bool TapeSender::SendSelectedRows(const TDcNode& parent, const std::vector<int>& selected) {
  if (CheckSelectedRows(parent, selected) != mbYes)
    return false;
  TapeSelection& sel = FDoc.Selection();
  sel.BeginTapeWrite(0);
  FKeepCmd = true;
  for (int i : selected) {
    if (i < 0 || i >= int(parent.Children.size()))
      continue;
    const TDcNode& child = parent.Children[size_t(i)];
    switch (child.Row.Kind) {
    case TRowKind::rkMemoLine: PutMemoLine(child.Row.Index, child.Label); break;
    case TRowKind::rkTapeRow: {
      bool l = false, c = false, r = false;
      // Surplus rows find no destination and are left out.
      if (const int row = sel.NextSelectedRow(l, c, r); row > 0) {
        TakeRow(child, l, c, r);
        WriteRowToTape(row);
      }
      break;
    }
    case TRowKind::rkDecimal: AdoptDecimal(child); break;
    }
  }
  sel.EndTapeWrite(0);
  return true;
}

void TapeSender::WriteAllRows(const TDcNode& node) {
  FKeepCmd = false;
  // The memo pane is set once: a calculation may bring many lines.
  QStringList memo = FDoc.MemoLines();
  bool memoChanged = false;
  for (const TDcNode& child : node.Children) {
    switch (child.Row.Kind) {
    case TRowKind::rkMemoLine:
      if (child.Row.Index >= 0) {
        PutLine(memo, child.Row.Index, child.Label);
        memoChanged = true;
      }
      break;
    case TRowKind::rkTapeRow:
      TakeRow(child, true, true, true);
      WriteRowToTape(FRow.RowNo);
      break;
    case TRowKind::rkDecimal: AdoptDecimal(child); break;
    }
  }
  if (memoChanged)
    FDoc.SetMemoLines(memo);
}

// ---- The collection's send commands -------------------------------------------------

bool TapeSender::FInpFile(const TDcNode& file) {
  if (!FFiles.AskSaveChanges(texts::ActionSendFile))
    return false;
  FDoc.PrepareTape(LastRowOf(file));
  WriteAllRows(file);
  FDoc.FinishTapeLoad(QStringLiteral("*InpFile"));
  return true;
}

bool TapeSender::FInpLine(const TDcNode& file, const std::vector<int>& selected) {
  return SendSelectedRows(file, selected);
}

bool TapeSender::FInpShuukei(const QStringList& lines) {
  if (lines.isEmpty() || !FFiles.AskSaveChanges(texts::ActionSendTotal))
    return false;
  const int n = int(lines.size());
  FDoc.PrepareTape(n);
  QString sign, number, name;
  for (int i = 1; i <= n; ++i) {
    SplitShukeiLine(lines[i - 1], sign, number, name);
    FDoc.SetMemoCell(1, i, QString());
    FDoc.SetRowFromText(sign, number, i);
    FDoc.SetMemoCell(3, i, name);
  }
  FDoc.FinishTapeLoad(QStringLiteral("*Shukei"));
  return true;
}

bool TapeSender::ShukeiAns(const QStringList& lines) {
  if (lines.isEmpty())
    return false;
  TapeSelection& sel = FDoc.Selection();
  sel.BeginTapeWrite(0);
  bool l = false, c = false, r = false;
  const int row = sel.NextSelectedRow(l, c, r);
  QString sign;
  FRow = TMCMStr{};
  SplitShukeiLine(lines.last(), sign, FRow.NumText, FRow.RightMemo);
  FRow.UseLeft = l;
  FRow.UseNum = c;
  FRow.UseRight = r;
  return WriteSelectedRow(row);
}

// ---- The trash's put-back commands ----------------------------------------------------

bool TapeSender::CheckGroupTarget(const TDcNode& group) {
  for (const TDcNode& child : group.Children) {
    switch (child.Row.Kind) {
    case TRowKind::rkMemoLine:
      if (!CheckMemoTarget(child.Row.Index))
        return FAnswer == mbYes;
      break;
    case TRowKind::rkTapeRow:
      TakeRow(child, true, true, true);
      if (!CheckRowTarget(FRow.RowNo))
        return FAnswer == mbYes;
      break;
    case TRowKind::rkDecimal: break;
    }
  }
  return true;
}

bool TapeSender::DInpFile(const TDcNode& group) {
  if (!group.IsGroup || group.Children.empty())
    return false;
  if (group.State == nsTrashAC) {
    if (!FFiles.AskSaveChanges(texts::ActionRestoreAC))
      return false;
    FDoc.PrepareTape(LastRowOf(group));
    WriteAllRows(group);
    FDoc.FinishTapeLoad(QStringLiteral("*AC"));
    // A recovered copy of a named file goes back under that name, still
    // changed and without holding the file: saving asks before writing there.
    if (!group.Group.FileName.isEmpty())
      FDoc.SetFileName(group.Group.FileName);
    RestoreView(group.Group);
    return true;
  }
  // What the user is typing or editing counts as written when the cells are checked.
  FDoc.CommitTyping();
  FDoc.LeaveTextEntry();
  if (!CheckGroupTarget(group))
    return false;
  TapeSelection& sel = FDoc.Selection();
  sel.BeginTapeWrite(std::max(LastRowOf(group), 1));
  WriteAllRows(group);
  sel.EndTapeWrite(2);
  return true;
}

void TapeSender::RestoreView(const TGroupTag& tag) {
  const int pos = tag.PosCode;
  int calcRow = 0;
  bool reopen = false;
  if (pos >= 50 && pos < 150) {
    calcRow = tag.TopRow + pos - 50;
    reopen = true;
  } else if (pos >= 150 && pos < 250) {
    calcRow = tag.TopRow + pos - 150;
  }
  if (calcRow >= 1) {
    FDoc.SetTopRow(tag.TopRow);
    FDoc.SetCurRow(calcRow);
    // Only a row that carries its number can have it typed again.
    const int cmd = FDoc.Rec(calcRow).Cmd;
    if (reopen && IsNumberRow(cmd))
      FDoc.ReopenNumber();
  } else {
    calcRow = tag.RowCount + 1;
    const int visible = FDoc.VisibleRows();
    FDoc.SetCurRow(calcRow);
    FDoc.SetTopRow(visible < tag.RowCount + 1 ? tag.RowCount - visible + 1 : 1);
  }
  // Moving the grid's cursor onto the calculator row enters it, which finishes
  // a reopened number; a cursor already there leaves it open for typing.
  if (FDoc.CurCol() != 2 || FDoc.CurCellRow() != calcRow)
    FDoc.SetCurrentCell(2, calcRow);
}

bool TapeSender::DInpLine(const TDcNode& node, const TDcNode* group,
                          const std::vector<int>& selected) {
  if (group && selected.size() >= 2)
    return SendSelectedRows(*group, selected);
  if (node.IsGroup)
    return false;
  switch (node.Row.Kind) {
  case TRowKind::rkMemoLine:
    // The memo pane's own editor may hold text the tape does not have yet.
    FDoc.LeaveTextEntry();
    if (!CheckMemoTarget(node.Row.Index) && FAnswer != mbYes)
      return false;
    PutMemoLine(node.Row.Index, node.Label);
    FDoc.SetDocState(TDocState::dsChanged);
    return true;
  case TRowKind::rkTapeRow: {
    TapeSelection& sel = FDoc.Selection();
    sel.BeginTapeWrite(0);
    bool l = false, c = false, r = false;
    const int row = sel.NextSelectedRow(l, c, r);
    if (row == 0)
      return false;
    TakeRow(node, l, c, r);
    return WriteSelectedRow(row);
  }
  case TRowKind::rkDecimal: break;
  }
  return false;
}

} // namespace quorvin
