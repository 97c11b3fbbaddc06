// Reading a calculation file into the tape and writing the tape to one.
#include "core/tape/tapedocument.h"

#include "core/decimal/decimalsettings.h"
#include "core/documents/calcfile.h"
#include "core/documents/cp932text.h"
#include "core/platform/fileaccess.h"
#include "core/platform/launcher.h"
#include "core/tape/tapenumber.h"
#include "core/tape/tapetexts.h"

#include <QFileInfo>

#include <array>

namespace quorvin {

namespace {
TMsgRecord FileMessage(TMsgKind kind, const QString& path, const QString& text) {
  return {kind, path + text, kHelpFile, mbOK | mbHelp};
}

// A file that could not be held or read, worded by what happened. The "in use"
// box is kept for a file another copy really holds; the missing and read-only
// files it used to cover keep its kind of box.
TMsgRecord ReadFailureMessage(const QString& path, const TFileResult& result) {
  const QString reason = FileFaultText(result);
  switch (result.Fault) {
  case TFileFault::ffInUse: return FileMessage(TMsgKind::mkInformation, path, texts::FileInUse);
  case TFileFault::ffSystem:
    return FileMessage(TMsgKind::mkError, path, texts::FileUnreadable + reason);
  case TFileFault::ffMissing:
  case TFileFault::ffReadOnly: return FileMessage(TMsgKind::mkInformation, path, u' ' + reason);
  default: return FileMessage(TMsgKind::mkError, path, u' ' + reason);
  }
}

TMsgRecord WriteFailureMessage(const QString& path, const TFileResult& result) {
  if (result.Fault == TFileFault::ffInUse)
    return FileMessage(TMsgKind::mkInformation, path, texts::FileInUse);
  TMsgRecord msg =
      FileMessage(TMsgKind::mkError, path, texts::FileNotSaved + FileFaultText(result));
  msg.Text = msg.Text.trimmed(); // no name to begin with
  return msg;
}
} // namespace

TapeDocument::TOpenResult TapeDocument::OpenCalcFile(const QString& path) {
  if (path == FFileName)
    return TOpenResult::Unchanged;
  if (const TFileResult free = ProbeFileFree(path); !free) {
    FMessages.ShowMsg(ReadFailureMessage(path, free));
    return TOpenResult::Refused;
  }
  LeaveTextEntry();

  DocFile file;
  QByteArray bytes;
  TFileResult read = file.Open(path);
  if (read)
    read = file.ReadAll(bytes);
  if (!read) {
    FMessages.ShowMsg(ReadFailureMessage(path, read));
    return TOpenResult::Refused;
  }
  return LoadCalcFile(path, std::move(bytes), std::move(file));
}

TapeDocument::TOpenResult TapeDocument::ReadCalcFile(const QString& path) {
  if (path == FFileName)
    return TOpenResult::Unchanged;
  LeaveTextEntry();
  QByteArray bytes;
  if (const TFileResult read = ReadFile(path, bytes); !read) {
    FMessages.ShowMsg(ReadFailureMessage(path, read));
    return TOpenResult::Refused;
  }
  return LoadCalcFile(path, std::move(bytes), DocFile());
}

TapeDocument::TOpenResult TapeDocument::LoadCalcFile(const QString& path, QByteArray bytes,
                                                     DocFile file) {
  TCalcFileText content;
  QString errorText;
  const TCalcParse parsed = ParseCalcFile(bytes, content, errorText);
  bytes.clear();
  if (parsed == TCalcParse::NotCalcFile) {
    FMessages.ShowMsg(FileMessage(TMsgKind::mkError, path, texts::FileNotCalc));
    return TOpenResult::Refused;
  }
  // Every line is checked before the tape is touched, so a damaged file leaves
  // the tape as it was instead of half filled.
  if (parsed == TCalcParse::Unreadable) {
    FMessages.ShowMsg(FileMessage(TMsgKind::mkError, path, texts::FileUnreadable + errorText));
    return TOpenResult::Refused;
  }
  if (FFileName != texts::Untitled || FDocState == TDocState::dsChanged) {
    file.Close();
    if (FLauncher)
      FLauncher->OpenInNewInstance(path);
    return TOpenResult::HandedOver;
  }

  const TCalcMarks& marks = content.Marks;
  const int rowCount = static_cast<int>(marks.Decimal - marks.RowHeader - 1);
  PrepareTape(rowCount);

  QStringList memo;
  QString fields[4];
  for (const QStringView line : content.MemoLines) {
    ReadFields(line, fields, 1);
    memo.append(fields[0]);
  }
  FMemoLines = PaneLines(memo);

  // The fields are views into the text (or into the buffers of the quoted
  // ones); a label becomes a string only the first time the tape meets it.
  QStringView views[4];
  QString unquoted[4];
  // A memo that comes back down the tape (a handful of words do) shares the
  // string of its last time.
  std::array<QString, 8> recent;
  std::size_t nextRecent = 0;
  const auto memoText = [&](QStringView memo) {
    for (const QString& seen : recent)
      if (seen.size() == memo.size() && QStringView(seen) == memo)
        return seen;
    QString text = memo.toString();
    recent[nextRecent] = text;
    nextRecent = (nextRecent + 1) % recent.size();
    return text;
  };
  TRowReader rows(content.Rows);
  for (int row = 1; rows.Next(views, unquoted); ++row) {
    // An empty memo changes nothing in a row that has none.
    if (!views[0].isEmpty() || !FLeft[row].isEmpty())
      FLeft.Set(row, memoText(views[0]));
    SetRowFromView(views[1], views[2], row);
    if (!views[3].isEmpty() || !FRight[row].isEmpty())
      FRight.Set(row, memoText(views[3]));
  }

  QString name, code;
  ReadDecimalRecord(content.DecimalRecord, name, code);
  content = TCalcFileText{};

  FFileName = path;
  emit fileOpened(path);
  const bool differs = FDecimal.ApplyFileDecimal(name, code);
  ApplyDecimalCode();
  SetDocState(differs ? TDocState::dsChanged : TDocState::dsSaved);
  Recalc();
  FinishTapeLoad(path);
  FDocFile = std::move(file);
  return TOpenResult::Opened;
}

QByteArray TapeDocument::BuildCalcFile() {
  CommitTyping();
  return CalcFileSnapshot();
}

QByteArray TapeDocument::CalcFileSnapshot(const TPendingCell* pending) const {
  return CalcFileSource(pending).Bytes();
}

TCalcFileSource TapeDocument::CalcFileSource(const TPendingCell* pending) const {
  TCalcFileSource source;
  if (pending &&
      ((pending->Col != 1 && pending->Col != 3) || pending->Row < 1 || pending->Row >= RowCount()))
    pending = nullptr;
  source.Last = LastUsedRow();
  source.Pending = pending ? *pending : TPendingCell{};
  if (pending && !pending->Text.isEmpty())
    source.Last = std::max(source.Last, pending->Row);
  source.TypedRow = FTypedLen > 0 ? FCurRow : 0;
  source.TypedValue = FTypedLen > 0 ? TypedValue() : 0;
  // Plain copies: the row list's vectors and the memos' strings, which share
  // their text with the tape's until either side changes it.
  source.Rows = FRows;
  source.Left = FLeft;
  source.Right = FRight;
  source.MemoLines = FMemoLines;
  source.PresetName = FDecimal.FPresetName;
  source.DecimalCode = FDecimal.FDecimalCode;
  return source;
}

namespace {
// A number text as a field: digits, sign and point only, so no quotes and no
// string of its own.
void AppendNumber(QString& text, long double value, int textLen = 0, int intLen = 0) {
  char buf[kNumberBufSize];
  const int len = textLen > 0 ? FormatTapeNumber(buf, TNumberStyle::Plain, value, textLen, intLen)
                              : FormatTapeNumber(buf, TNumberStyle::Plain, value);
  char16_t wide[kNumberBufSize];
  for (int i = 0; i < len; ++i)
    wide[i] = char16_t(uchar(buf[i]));
  AppendField(text, QStringView(wide, len));
}
} // namespace

QByteArray TCalcFileSource::Bytes() const {
  const TPendingCell* pending = Pending.Col != 0 ? &Pending : nullptr;
  QString text;
  text.reserve((Last + MemoLines.size() + 8) * 24);
  const QLatin1String crlf("\r\n");
  text += kTitleLine + crlf + kMemoMarker + crlf;
  for (const QString& line : MemoLines) {
    AppendField(text, line);
    text += QLatin1String(",,,") + crlf;
  }
  text += kRowHeader + crlf;
  // A tape uses a handful of labels: each is checked for what the code page
  // cannot write once, not once a row.
  struct TMarked {
    QString Label, Marked;
  };
  std::array<TMarked, 16> marked;
  std::size_t markedCount = 0, markedNext = 0;
  const auto markedLabel = [&](const QString& label) -> const QString& {
    for (std::size_t i = 0; i < markedCount; ++i)
      if (marked[i].Label == label)
        return marked[i].Marked;
    TMarked& slot = marked[markedNext];
    markedNext = (markedNext + 1) % marked.size();
    markedCount = std::max(markedCount, markedNext == 0 ? marked.size() : markedNext);
    slot = TMarked{label, MarkUnwritable(label)};
    return slot.Marked;
  };
  for (int row = 1; row <= Last; ++row) {
    const QString& label = Rows.Label(row);
    const QString& fileLabel = markedLabel(label);
    const TCalcRow& rec = Rows.Rec(row);
    const qsizetype lineStart = text.size();
    const bool pendingRow = pending && pending->Row == row;
    const QString& left = pendingRow && pending->Col == 1 ? pending->Text : Left[row];
    AppendField(text, left);
    text += u',';
    AppendField(text, fileLabel);
    text += u',';
    if (row == TypedRow)
      AppendNumber(text, TypedValue); // as finishing it would write it
    else if (CarriesNumber(rec.Cmd) && rec.Failed)
      text += u'0'; // a failed answer is worked out again on reading
    else if (CarriesNumber(rec.Cmd))
      AppendNumber(text, rec.Value, rec.TextLen, rec.IntLen);
    text += u',';
    AppendField(text, pendingRow && pending->Col == 3 ? pending->Text : Right[row]);
    // A row that reads exactly like the decimal marker would end the rows
    // there when the file is read back; its memo in quotes reads the same.
    if (QStringView(text).mid(lineStart) == kDecimalMarker) {
      text.truncate(lineStart);
      text += u'"' + left + QLatin1String("\",,,");
    }
    text += crlf;
  }
  text += kDecimalMarker + crlf;
  AppendField(text, PresetName);
  text += u',';
  AppendField(text, u'<' + DecimalCode + u'>');
  text += QLatin1String(",,") + crlf;
  text += kEndMarker + crlf;
  return EncodeAnsi(text);
}

bool TapeDocument::WriteCalcFile(const QString& path) {
  const QByteArray bytes = BuildCalcFile();
  // The new file comes back open and locked: it is the document file from the
  // moment it carries the name.
  DocFile written;
  const TFileResult result = ReplaceFile(path, bytes, &FDocFile, &written);
  if (written.IsOpen())
    FDocFile = std::move(written);
  if (!result) {
    FMessages.ShowMsg(WriteFailureMessage(path, result));
    return false;
  }
  return true;
}

DocFile::TPathCheck TapeDocument::CheckDocFile() const {
  if (FDocFile.IsOpen())
    return FDocFile.CheckPath();
  // Nothing held to compare with: whatever is at the name now is not known.
  return QFileInfo::exists(FFileName) ? DocFile::TPathCheck::pcReplaced
                                      : DocFile::TPathCheck::pcRemoved;
}

void TapeDocument::PrepareTape(int rowCount) {
  LeaveTextEntry();
  FPreparedRows = rowCount;
  FFilling = true;
  FMemoLines.clear();
  emit memoPaneChanged();
  FSel.DropSelection();
  ClearAll();
  ResetDocument();
  // Room for the row after the last, where the cursor goes, without copying
  // the whole tape once more when it is added.
  FRows.Reserve(rowCount + 2 + 2 * FVisibleRows);
  FLeft.Reserve(rowCount + 2 + 2 * FVisibleRows);
  FRight.Reserve(rowCount + 2 + 2 * FVisibleRows);
  EnsureRows(rowCount);
}

void TapeDocument::FinishTapeLoad(const QString& source) {
  FFilling = false;
  emit memoPaneChanged();
  for (int col = 1; col <= 3; ++col)
    FindLastRow(col, FPreparedRows);
  // The rows were filled in without announcing each one.
  emit cellsChanged(1, RowCount() - 1);
  if (source.startsWith(u'*')) {
    FDocFile.Close();
    RecalcTape(false); // a calculation put in whole: nothing to point at
    FFileName = texts::Untitled;
    SetDocState(TDocState::dsChanged);
    if (source == QLatin1String("*AC"))
      return;
  }
  const int last = FLastRow[1];
  SetCurrentCell(2, last + 1);
  SetTopRow(std::max(FVisibleRows > 2 ? last - FVisibleRows + 3 : last, 1));
}

} // namespace quorvin
