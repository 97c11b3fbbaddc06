#include "core/commands/filecommands.h"

#include "core/datacenter/pendinglist.h"
#include "core/documents/calcfile.h"
#include "core/documents/recentfiles.h"
#include "core/tape/tapedocument.h"
#include "core/tape/tapetexts.h"

#include <QFileInfo>

namespace quorvin {

namespace texts {
QString SaveQuestion(const QString& fileName) {
  return QStringLiteral("変更された ") + fileName + QStringLiteral(" を保存しますか？");
}
QString SaveYesText(const QString& action) {
  return QStringLiteral("保存してから、") + action + QStringLiteral("(&Y)");
}
QString SaveNoText(const QString& action) {
  return QStringLiteral("保存しないで、") + action + QStringLiteral("(&N)");
}
QString FileReplacedQuestion(const QString& path) {
  return path +
         QStringLiteral(" ファイルは、開いた後で別のファイルに置き換えられています。\r\n"
                        "上書きしますか？\r\n\r\n"
                        "はい：上書きする　いいえ：名前を付けて保存する　キャンセル：保存しない");
}
QString FileRemovedQuestion(const QString& path) {
  return path +
         QStringLiteral(
             " ファイルは、開いた後で削除または移動されています。\r\n"
             "この名前で保存し直しますか？\r\n\r\n"
             "はい：この名前で保存する　いいえ：名前を付けて保存する　キャンセル：保存しない");
}
} // namespace texts

FileCommands::FileCommands(TapeDocument& doc, RecentFiles& recent, PendingList& pending,
                           FileDialogs& dialogs, SavePrompt& prompt)
    : FDoc(doc), FRecent(recent), FPending(pending), FDialogs(dialogs), FPrompt(prompt) {
  QObject::connect(&FDoc, &TapeDocument::fileOpened, &FRecent, &RecentFiles::AddUsedFile);
}

void FileCommands::Open() {
  FDoc.LeaveTextEntry();
  const std::optional<QStringList> paths = FDialogs.AskOpenPaths(FRecent.InitialFolder());
  if (!paths) {
    FPending.SetFromDataCenter(false);
    return;
  }
  for (const QString& path : *paths)
    FPending.AddPath(path);
  FPending.DispatchPending();
}

void FileCommands::OpenRecent(int position) {
  FDoc.LeaveTextEntry();
  const QString path = FRecent.File(position);
  if (!path.isEmpty())
    FDoc.OpenCalcFile(path);
}

void FileCommands::DropPaths(const QStringList& paths) {
  FDoc.LeaveTextEntry();
  for (const QString& path : paths)
    FPending.AddPath(path);
  FPending.DispatchPending();
}

bool FileCommands::Save() {
  FDoc.LeaveTextEntry();
  if (FDoc.FileName() == texts::Untitled)
    return SaveAs();
  // Another program may have put a file of its own at the name, or taken the
  // file away, since this tape was opened or saved: writing without asking
  // would silently replace that work with this tape.
  const DocFile::TPathCheck check = FDoc.CheckDocFile();
  if (check != DocFile::TPathCheck::pcSame) {
    const QString& path = FDoc.FileName();
    const TMsgRecord question{TMsgKind::mkConfirmation,
                              check == DocFile::TPathCheck::pcReplaced
                                  ? texts::FileReplacedQuestion(path)
                                  : texts::FileRemovedQuestion(path),
                              kHelpFile, mbYes | mbNo | mbCancel | mbHelp};
    switch (FDoc.Messages().ShowMsg(question)) {
    case mbYes: break;
    case mbNo: return SaveAs();
    default: return false;
    }
  }
  // A failed write has reported itself and leaves the tape changed.
  if (FDoc.WriteCalcFile(FDoc.FileName()))
    FDoc.SetDocState(TDocState::dsSaved);
  return FDoc.DocState() == TDocState::dsSaved;
}

bool FileCommands::SaveAs() {
  // What is being typed belongs to the tape that gets the new name.
  FDoc.LeaveTextEntry();
  const bool untitled = FDoc.FileName() == texts::Untitled;
  const QString suggested = untitled ? QString() : QFileInfo(FDoc.FileName()).fileName();
  const std::optional<QString> path = FDialogs.AskSaveAsPath(suggested, FRecent.InitialFolder());
  if (!path || path->isEmpty())
    return false;
  return SaveAsPath(*path);
}

bool FileCommands::SaveAsPath(const QString& path) {
  FDoc.LeaveTextEntry();
  // The write replaces the file atomically and only then moves the document
  // file to it, so a failure leaves the old file on disk and held open.
  if (!FDoc.WriteCalcFile(path))
    return false;
  FDoc.SetFileName(path);
  FDoc.SetDocState(TDocState::dsSaved);
  FRecent.AddUsedFile(path);
  return true;
}

bool FileCommands::AskSaveChanges(const QString& action) {
  // An edit in progress counts as a change.
  FDoc.LeaveTextEntry();
  if (FDoc.DocState() != TDocState::dsChanged)
    return true;
  const QString name = QFileInfo(FDoc.FileName()).fileName();
  switch (FPrompt.Ask(texts::SaveQuestion(name), texts::SaveYesText(action),
                      texts::SaveNoText(action))) {
  case SavePrompt::Yes:
    // A cancelled save dialog or a failed write keeps the tape and stops the caller.
    Save();
    return FDoc.DocState() == TDocState::dsSaved;
  case SavePrompt::No: return true;
  case SavePrompt::Cancel: break;
  }
  return false;
}

bool FileCommands::CanClose(bool warnUnsaved) {
  FDoc.LeaveTextEntry();
  return !warnUnsaved || AskSaveChanges(texts::ActionExit);
}

} // namespace quorvin
