#include "core/recovery/recoverykeeper.h"

#include "core/decimal/decimalsettings.h"
#include "core/tape/cellediting.h"
#include "core/tape/tapedocument.h"
#include "core/tape/tapetexts.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <new>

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
                        "ゴミ箱は 編集 → 元に戻す、または Ctrl+Z で開きます。\n"
                        "ゴミ箱でその計算を選んで「全体を戻す」を押すと、表に戻せます。")
      .arg(count);
}

QString texts::RecoveryUnusable(const QString& folder, const QString& problem) {
  return QStringLiteral("控えのフォルダが使えないため、保存していない表を守れません"
                        "（異常終了すると失われます）。こまめに保存してください。\n%1\n（%2）")
      .arg(folder, problem);
}

bool ReadCopy(const QString& path, const TCopyInfo& info, TTrashCalc& calc, QString& reason) {
  const QFileInfo file(path);
  if (file.size() > kMaxFileBytes) {
    reason = QStringLiteral("大きすぎます");
    return false;
  }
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
  calc.FileName = info.FileName;
  return true;
}

TRecoveryOutcome RecoverAbandoned(RecoveryStore& store, TrashIntake& trash,
                                  const TCopyReader& reader) {
  TRecoveryOutcome outcome;
  outcome.Folder = store.Folder();
  outcome.Problem = store.Problem();
  for (const QString& path : store.FindAbandoned()) {
    TCopyInfo info;
    RecoveryStore::ReadInfo(path, info);
    TTrashCalc calc;
    QString reason;
    // Read before it is taken over: a copy that cannot be read keeps its name
    // and is never removed by this copy's clean exit. Whatever reading does
    // (a copy too large to hold throws), the start goes on.
    bool read = false;
    try {
      read = reader(path, info, calc, reason);
    } catch (const std::bad_alloc&) {
      reason = QStringLiteral("大きすぎて読み込めません");
    } catch (const std::exception& e) {
      reason = QString::fromLocal8Bit(e.what());
    } catch (...) {
      reason = QStringLiteral("読み込めません");
    }
    if (!read) {
      calc = TTrashCalc{};           // what a failed read left behind goes now
      if (QFileInfo::exists(path)) { // else another starting copy took it
        outcome.Unreadable << QFileInfo(path).fileName() + u'（' + reason + u'）';
        outcome.UnreadablePaths << path;
      }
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
  if (outcome.Restored == 0 && outcome.Unreadable.isEmpty() && outcome.Problem.isEmpty())
    return std::nullopt;
  QStringList parts;
  if (!outcome.Problem.isEmpty())
    parts << texts::RecoveryUnusable(outcome.Folder, outcome.Problem);
  if (outcome.Restored > 0)
    parts << texts::RecoveredCalcs(outcome.Restored);
  if (!outcome.Unreadable.isEmpty())
    parts << texts::RecoveryUnreadable + u'\n' + outcome.Folder + u'\n' +
                 outcome.Unreadable.join(u'\n') + u'\n' + texts::RecoverySetAside;
  if (!outcome.Unreadable.isEmpty())
    return TMsgRecord{TMsgKind::mkConfirmation, parts.join(QStringLiteral("\n\n")), kHelpRecovery,
                      mbYes | mbNo | mbHelp};
  return TMsgRecord{outcome.Problem.isEmpty() ? TMsgKind::mkInformation : TMsgKind::mkError,
                    parts.join(QStringLiteral("\n\n")), kHelpRecovery, mbOK | mbHelp};
}

RecoveryKeeper::RecoveryKeeper(TapeDocument& doc, const QString& folder, int delayMs,
                               QObject* parent, int longestWaitMs)
    : QObject(parent), FDoc(doc),
      FStore(folder.isEmpty() ? RecoveryStore::StandardFolder() : folder), FDelay(delayMs),
      FLongestWait(longestWaitMs) {
  FTimer.setSingleShot(true);
  connect(&FTimer, &QTimer::timeout, this, &RecoveryKeeper::StartWrite);
  // Cells, the memo pane and the document state: whatever a save would write.
  connect(&FDoc, &TapeDocument::cellsChanged, this, &RecoveryKeeper::Changed);
  connect(&FDoc, &TapeDocument::memoPaneChanged, this, &RecoveryKeeper::Changed);
  connect(&FDoc, &TapeDocument::titleChanged, this, &RecoveryKeeper::Changed);
}

RecoveryKeeper::~RecoveryKeeper() {
  WaitForWriter();
}

std::optional<TMsgRecord> RecoveryKeeper::RecoverInto(TrashIntake& trash) {
  const TRecoveryOutcome outcome = RecoverAbandoned(FStore, trash);
  FUnreadable = outcome.UnreadablePaths;
  return RecoveryMessage(outcome);
}

void RecoveryKeeper::SetAsideUnreadable() {
  for (const QString& path : std::as_const(FUnreadable))
    FStore.SetAside(path);
  FUnreadable.clear();
}

void RecoveryKeeper::Changed() {
  if (FDoc.Unsaved()) {
    // The delay starts again with every change, but never runs past the
    // longest wait counted from the first change the copy does not hold.
    if (!FFirstChange.isValid())
      FFirstChange.start();
    const qint64 left = FLongestWait - FFirstChange.elapsed();
    FTimer.start(int(std::clamp<qint64>(left, 0, FDelay)));
  } else {
    // Saved, cleared or opened: the file or nothing holds the tape now.
    FTimer.stop();
    FFirstChange.invalidate();
    WaitForWriter();
    FWriteAgain = false;
    FStore.Remove();
  }
}

void RecoveryKeeper::StartWrite() {
  FTimer.stop();
  if (!FDoc.Unsaved()) {
    FFirstChange.invalidate();
    WaitForWriter();
    FStore.Remove();
    return;
  }
  if (Writing()) {
    FWriteAgain = true; // the writer takes the newer tape when it is done
    return;
  }
  FFirstChange.invalidate();
  TCopyInfo info;
  if (FDoc.FileName() != texts::Untitled)
    info.FileName = FDoc.FileName();
  info.Written = QDateTime::currentDateTimeUtc();
  TTrashCalc position;
  position.RowCount = FDoc.LastUsedRow();
  CellEditing::TakePosition(FDoc, position);
  info.PosCode = position.PosCode;
  info.TopRow = position.TopRow;
  // What the copy is made of is taken here, where the tape cannot change under
  // it: a plain copy of the rows and memos. Writing them out as the file's
  // text, encoding it and the file with its flush to disk go on in the
  // background while the user types; the writer never looks at the tape.
  TPendingCell pending;
  const bool editing = FPendingCell && FPendingCell(pending);
  TCalcFileSource source = FDoc.CalcFileSource(editing ? &pending : nullptr);
  const int generation = ++FGeneration;
  FWriter = std::thread([this, source = std::move(source), info, generation] {
    // A copy that cannot be written leaves the last one; the next change tries again.
    FStore.Write(source.Bytes(), info);
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
          if (generation == FGeneration) // else a later write is under way
            WriterDone();
        },
        Qt::QueuedConnection);
  });
}

void RecoveryKeeper::WriterDone() {
  WaitForWriter();
  if (FWriteAgain) {
    FWriteAgain = false;
    StartWrite();
  }
}

void RecoveryKeeper::WaitForWriter() {
  if (FWriter.joinable())
    FWriter.join();
}

void RecoveryKeeper::Flush() {
  WaitForWriter();
  FWriteAgain = false;
  StartWrite();
  WaitForWriter();
}

void RecoveryKeeper::CleanExit() {
  FTimer.stop();
  WaitForWriter();
  FWriteAgain = false;
  FStore.RemoveAll();
}

} // namespace quorvin
