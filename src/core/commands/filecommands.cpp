#include "core/commands/filecommands.h"

#include "core/datacenter/pendinglist.h"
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
