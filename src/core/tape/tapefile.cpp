// Reading a calculation file into the tape and writing the tape to one.
#include "core/tape/tapedocument.h"

#include "core/decimal/decimalsettings.h"
#include "core/documents/calcfile.h"
#include "core/documents/cp932text.h"
#include "core/platform/launcher.h"
#include "core/tape/tapetexts.h"

#include <QSaveFile>

namespace quorvin {

namespace {
TMsgRecord FileMessage(TMsgKind kind, const QString& path, const QString& text) {
  return {kind, path + text, kHelpFile, mbOK | mbHelp};
}
} // namespace

TapeDocument::TOpenResult TapeDocument::OpenCalcFile(const QString& path) {
  if (path == FFileName)
    return TOpenResult::Unchanged;
  if (!IsFileFree(path)) {
    FMessages.ShowMsg(FileMessage(TMsgKind::mkInformation, path, texts::FileInUse));
    return TOpenResult::Refused;
  }
  LeaveTextEntry();

  DocFile file;
  QByteArray bytes;
  if (!file.Open(path) || !file.ReadAll(bytes)) {
    FMessages.ShowMsg(
        FileMessage(TMsgKind::mkError, path, texts::FileUnreadable + file.ErrorText()));
    return TOpenResult::Refused;
  }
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
  for (qsizetype i = marks.Memo + 1; i < marks.RowHeader; ++i) {
    ReadFields(content.Lines[i], fields, 1);
    memo.append(fields[0]);
  }
  FMemoLines = memo;

  int row = 1;
  for (qsizetype i = marks.RowHeader + 1; i < marks.Decimal; ++i, ++row) {
    ReadFields(content.Lines[i], fields, 4); // reuses the fields' buffers
    FLeft[row] = std::move(fields[0]);
    SetRowFromText(fields[1], fields[2], row);
    FRight[row] = std::move(fields[3]);
  }

  QString name, code;
  ReadDecimalRecord(content.Lines[marks.Decimal + 1], name, code);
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
  QString text;
  const int last = LastUsedRow();
  text.reserve((last + FMemoLines.size() + 8) * 24);
  const QLatin1String crlf("\r\n");
  text += kTitleLine + crlf + kMemoMarker + crlf;
  for (const QString& line : FMemoLines) {
    AppendField(text, line);
    text += QLatin1String(",,,") + crlf;
  }
  text += kRowHeader + crlf;
  QString label, number;
  for (int row = 1; row <= last; ++row) {
    GetRowText(row, label, number);
    const qsizetype lineStart = text.size();
    AppendField(text, FLeft[row]);
    text += u',';
    AppendField(text, MarkUnwritable(label));
    text += u',';
    AppendField(text, number);
    text += u',';
    AppendField(text, FRight[row]);
    // A row that reads exactly like the decimal marker would end the rows
    // there when the file is read back; its memo in quotes reads the same.
    if (QStringView(text).mid(lineStart) == kDecimalMarker) {
      text.truncate(lineStart);
      text += u'"' + FLeft[row] + QLatin1String("\",,,");
    }
    text += crlf;
  }
  text += kDecimalMarker + crlf;
  AppendField(text, FDecimal.FPresetName);
  text += u',';
  AppendField(text, u'<' + FDecimal.FDecimalCode + u'>');
  text += QLatin1String(",,") + crlf;
  text += kEndMarker + crlf;
  return EncodeAnsi(text);
}

bool TapeDocument::WriteCalcFile(const QString& path) {
  const QByteArray bytes = BuildCalcFile();
  QSaveFile out(path);
  bool ok = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
  if (ok)
    ok = out.commit();
  if (!ok) {
    const QString reason = out.errorString();
    out.cancelWriting();
    FMessages.ShowMsg(FileMessage(TMsgKind::mkError, path, texts::FileNotSaved + reason));
    return false;
  }
  // The save replaced the file: the lock held on the old one is gone.
  FDocFile.Open(path);
  return true;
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
  FLeft.reserve(rowCount + 2 + 2 * FVisibleRows);
  FRight.reserve(rowCount + 2 + 2 * FVisibleRows);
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
    Recalc();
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
