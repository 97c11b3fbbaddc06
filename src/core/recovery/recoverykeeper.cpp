#include "core/recovery/recoverykeeper.h"

#include "core/decimal/decimalsettings.h"
#include "core/tape/cellediting.h"
#include "core/tape/tapedocument.h"
#include "core/tape/tapetexts.h"

#include <QFileInfo>

namespace quorvin {

namespace {

// The trash group's note: the tape's file (or 無題) and when the copy was made.
QString NoteOf(const TCopyInfo& info) {
  const QString name =
      info.FileName.isEmpty() ? texts::Untitled : QFileInfo(info.FileName).fileName();
  const QString when = info.Written.isValid()
                           ? info.Written.toLocalTime().toString(QStringLiteral("M/d HH:mm"))
                           : QStringLiteral("?");
  return texts::RecoveryNote.arg(name, when);
}

// A position from the side file is taken only where the restored tape has
// that row: it comes from outside, and a far row would grow the tape to it.
void CheckPosition(TTrashCalc& calc) {
  const int n = calc.RowCount;
  const int pos = calc.PosCode;
  const int offset = pos >= 150 ? pos - 150 : pos - 50;
  const bool valid =
      pos >= 50 && pos < 250 && calc.TopRow >= 1 && calc.TopRow <= n && calc.TopRow + offset <= n;
  if (!valid) {
    calc.PosCode = 250;
    calc.TopRow = 1;
  }
}

} // namespace

QString texts::RecoveredCalcs(int count) {
  return QStringLiteral("前回正しく終了しなかったときの、保存していない計算を%1件、"
                        "データセンターのゴミ箱に移しました。\n"
                        "ゴミ箱でその計算を選んで「全体を戻す」を押すと、表に戻せます。")
      .arg(count);
}

bool ReadCopy(const QString& path, const TCopyInfo& info, TTrashCalc& calc, QString& reason) {
  // A tape of its own, as the batch tool reads files: the copy's rounding
  // rules as they stand, messages kept instead of shown.
  MessageRecorder messages;
  DecimalSettings decimal(messages);
  decimal.FLookUpPresets = false;
  TapeDocument doc(messages, decimal);
  if (doc.ReadCalcFile(path) != TapeDocument::TOpenResult::Opened) {
    // The reader's messages begin with the path.
    const QString text = messages.Messages().empty() ? QString() : messages.Messages().back().Text;
    reason = (text.startsWith(path) ? text.mid(path.size()) : text).trimmed();
    return false;
  }
  calc = TTrashCalc{};
  calc.MemoLines = doc.MemoLines();
  const int n = doc.LastUsedRow();
  calc.RowCount = n;
  calc.Rows.reserve(size_t(n));
  for (int r = 1; r <= n; ++r) {
    TTrashRow t;
    t.Row = r;
    t.Left = doc.MemoCell(1, r);
    doc.GetRowText(r, t.Label, t.Number);
    t.Right = doc.MemoCell(3, r);
    calc.Rows.push_back(std::move(t));
  }
  calc.PosCode = info.PosCode;
  calc.TopRow = info.TopRow;
  CheckPosition(calc);
  calc.Note = NoteOf(info);
  return true;
}

TRecoveryOutcome RecoverAbandoned(RecoveryStore& store, TrashIntake& trash) {
  TRecoveryOutcome outcome;
  outcome.Folder = store.Folder();
  for (const QString& path : store.FindAbandoned()) {
    TCopyInfo info;
    RecoveryStore::ReadInfo(path, info);
    TTrashCalc calc;
    QString reason;
    // Read before it is taken over: a copy that cannot be read keeps its name
    // and is never removed by this copy's clean exit.
    if (!ReadCopy(path, info, calc, reason)) {
      if (QFileInfo::exists(path)) // else another starting copy took it
        outcome.Unreadable << QFileInfo(path).fileName() + u'（' + reason + u'）';
      continue;
    }
    if (store.Adopt(path).isEmpty())
      continue; // another copy took it meanwhile and shows it
    const bool empty =
        calc.RowCount == 0 && std::all_of(calc.MemoLines.cbegin(), calc.MemoLines.cend(),
                                          [](const QString& line) { return line.isEmpty(); });
    if (empty)
      continue; // nothing to lose, as new calculation does
    trash.PushAC(calc);
    ++outcome.Restored;
  }
  return outcome;
}

std::optional<TMsgRecord> RecoveryMessage(const TRecoveryOutcome& outcome) {
  if (outcome.Restored == 0 && outcome.Unreadable.isEmpty())
    return std::nullopt;
  QStringList parts;
  if (outcome.Restored > 0)
    parts << texts::RecoveredCalcs(outcome.Restored);
  if (!outcome.Unreadable.isEmpty())
    parts << texts::RecoveryUnreadable + u'\n' + outcome.Folder + u'\n' +
                 outcome.Unreadable.join(u'\n');
  return TMsgRecord{TMsgKind::mkInformation, parts.join(QStringLiteral("\n\n")), kHelpRecovery,
                    mbOK | mbHelp};
}

RecoveryKeeper::RecoveryKeeper(TapeDocument& doc, const QString& folder, int delayMs,
                               QObject* parent)
    : QObject(parent), FDoc(doc),
      FStore(folder.isEmpty() ? RecoveryStore::StandardFolder() : folder) {
  FTimer.setSingleShot(true);
  FTimer.setInterval(delayMs);
  connect(&FTimer, &QTimer::timeout, this, &RecoveryKeeper::Flush);
  // Cells, the memo pane and the document state: whatever a save would write.
  connect(&FDoc, &TapeDocument::cellsChanged, this, &RecoveryKeeper::Changed);
  connect(&FDoc, &TapeDocument::memoPaneChanged, this, &RecoveryKeeper::Changed);
  connect(&FDoc, &TapeDocument::titleChanged, this, &RecoveryKeeper::Changed);
}

RecoveryKeeper::~RecoveryKeeper() = default;

std::optional<TMsgRecord> RecoveryKeeper::RecoverInto(TrashIntake& trash) {
  return RecoveryMessage(RecoverAbandoned(FStore, trash));
}

void RecoveryKeeper::Changed() {
  if (FDoc.Unsaved()) {
    FTimer.start();
  } else {
    // Saved, cleared or opened: the file or nothing holds the tape now.
    FTimer.stop();
    FStore.Remove();
  }
}

void RecoveryKeeper::Flush() {
  FTimer.stop();
  if (!FDoc.Unsaved()) {
    FStore.Remove();
    return;
  }
  TCopyInfo info;
  if (FDoc.FileName() != texts::Untitled)
    info.FileName = FDoc.FileName();
  info.Written = QDateTime::currentDateTimeUtc();
  TTrashCalc position;
  position.RowCount = FDoc.LastUsedRow();
  CellEditing::TakePosition(FDoc, position);
  info.PosCode = position.PosCode;
  info.TopRow = position.TopRow;
  // A copy that cannot be written leaves the last one; the next change tries again.
  FStore.Write(FDoc.CalcFileSnapshot(), info);
}

void RecoveryKeeper::CleanExit() {
  FTimer.stop();
  FStore.RemoveAll();
}

} // namespace quorvin
