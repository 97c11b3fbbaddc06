#pragma once
// The main window's file commands without the window: open (through the data
// center's pending list), the recent-file entries, dropped files, save, save
// as, the save-changes prompt and the close question. The window owns one and
// supplies the dialogs through FileDialogs and SavePrompt; tests pass recorders.

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvin {

class PendingList;
class RecentFiles;
class TapeDocument;

// The open and save dialogs. Nothing (std::nullopt) means cancelled.
class FileDialogs {
public:
  virtual ~FileDialogs() = default;
  // suggestedName is the file-name part of the document's name, empty when
  // the tape is untitled.
  virtual std::optional<QString> AskSaveAsPath(const QString& suggestedName,
                                               const QString& folder) = 0;
  virtual std::optional<QStringList> AskOpenPaths(const QString& folder) = 0;
};

// The save-changes question (TCanDoItDlg).
class SavePrompt {
public:
  enum Answer { Yes, No, Cancel };
  virtual ~SavePrompt() = default;
  virtual Answer Ask(const QString& question, const QString& yesText, const QString& noText) = 0;
};

class FileCommands {
public:
  // Files opened into the tape go to the head of the recent files from here on.
  FileCommands(TapeDocument& doc, RecentFiles& recent, PendingList& pending, FileDialogs& dialogs,
               SavePrompt& prompt);

  // ActFileOpen: every chosen file goes to the pending list, which is then
  // dispatched once.
  void Open();
  // ActFL0..ActFL9: opens the entry at that position, if there is one.
  void OpenRecent(int position);
  // Files and folders dropped on the main window, in the order given.
  void DropPaths(const QStringList& paths);

  // ActFileSave. True when the tape is saved afterwards. When the file at the
  // tape's name is no longer the one it holds, asks first.
  bool Save();
  // ActFileSaveAs: the save dialog, then SaveAsPath. False when cancelled or failed.
  bool SaveAs();
  // Writes the tape to path and binds it there. On failure the document keeps
  // its old name and file, and stays changed.
  bool SaveAsPath(const QString& path);

  // True when the caller may go on and discard or replace the tape.
  bool AskSaveChanges(const QString& action);
  // Whether the main window may close; warnUnsaved is the close-warning option.
  bool CanClose(bool warnUnsaved);

private:
  TapeDocument& FDoc;
  RecentFiles& FRecent;
  PendingList& FPending;
  FileDialogs& FDialogs;
  SavePrompt& FPrompt;
};

namespace texts {
// Action texts of the save-changes prompt, by caller.
inline const QString ActionExit = QStringLiteral("終了する");
inline const QString ActionSendFile = QStringLiteral("ファイルを送る");
inline const QString ActionSendTotal = QStringLiteral("集計計算全体を送る");
inline const QString ActionRestoreAC = QStringLiteral("ＡＣした計算を戻す");

QString SaveQuestion(const QString& fileName);
QString SaveYesText(const QString& action);
QString SaveNoText(const QString& action);
// Asked before Save writes when the name no longer leads to the file this
// tape holds. Yes writes there all the same, No opens the save dialog, Cancel
// writes nothing.
QString FileReplacedQuestion(const QString& path);
QString FileRemovedQuestion(const QString& path);
} // namespace texts

} // namespace quorvin
