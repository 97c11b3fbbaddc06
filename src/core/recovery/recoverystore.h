#pragma once
// The recovery folder, where each running copy of the program keeps an
// emergency copy of its unsaved tape. A copy of the program has an id of its
// own and holds the lock file <id>.lock (flock) for its whole life; its tape
// goes to <id>.csv with a side file <id>.json saying what the tape was. A copy
// whose lock no one holds belongs to a program that died: the next start
// takes it over under its own id and keeps it until its own clean exit.
//
// Names in the folder come from outside: only names of the form this class
// makes are looked at, and only regular files, never links.

#include "core/platform/fileaccess.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace quorvin {

// What an emergency copy says about itself.
struct TCopyInfo {
  QString FileName;  // the tape's file; empty for an untitled tape
  QDateTime Written; // when the copy was written
  // Where the calculator row stood on screen (TTrashCalc's PosCode, TopRow).
  int PosCode = 250;
  int TopRow = 1;
};

class RecoveryStore {
public:
  // Makes the folder when it is missing (for the user only) and takes the
  // lock. Without folder or lock the store is inactive and writes nothing.
  explicit RecoveryStore(const QString& folder);
  // Lets the lock go and leaves every file, as a crash would.
  ~RecoveryStore();
  RecoveryStore(const RecoveryStore&) = delete;
  RecoveryStore& operator=(const RecoveryStore&) = delete;

  // "recovery" under the user's application data folder.
  static QString StandardFolder();

  bool Active() const { return FLockFd >= 0; }
  // Why the folder cannot be used (missing, not a folder, not the user's, open
  // to others, not writable); empty when it can.
  const QString& Problem() const { return FProblem; }
  const QString& Folder() const { return FFolder; }
  const QString& Id() const { return FId; }
  QString CopyPath() const;
  bool HasCopy() const { return FHasCopy; }

  // Replaces this copy's emergency copy atomically, the side file before it.
  TFileResult Write(const QByteArray& bytes, const TCopyInfo& info);
  // Removes this copy's own emergency copy (not the adopted ones).
  void Remove();

  // The emergency copies of programs that no longer run, oldest first.
  QStringList FindAbandoned() const;
  // Moves an abandoned copy and its side file under this copy's id. The new
  // path; empty when another copy took it first or it could not be moved.
  QString Adopt(const QString& path);
  const QStringList& Adopted() const { return FAdopted; }
  // The side file of a copy; false when it is missing or unreadable (the
  // copy's own time then stands for Written).
  static bool ReadInfo(const QString& copyPath, TCopyInfo& info);

  // Moves a copy that cannot be read (and its side file) into the folder's
  // "set-aside" subfolder, where no start looks for it again. The new path;
  // empty when it could not be moved.
  QString SetAside(const QString& path);

  // A clean exit: this copy's emergency copy, the adopted ones and the lock
  // file go. The store is inactive afterwards.
  void RemoveAll();
  // Lets the lock go without removing anything, as a crash does.
  void Abandon();

private:
  bool TakeLock();
  // Lock files of dead copies that have no emergency copy left.
  void RemoveDeadLocks() const;
  // Temporary files of copies killed while writing (ReplaceFile's name form),
  // once no one holds them and they are a while old.
  void RemoveDeadTemporaries() const;
  QString PathOf(const QString& name) const { return FFolder + u'/' + name; }

  QString FFolder;
  QString FProblem;
  QString FId;
  int FLockFd = -1;
  bool FHasCopy = false;
  int FAdoptedCount = 0;
  QStringList FAdopted;
};

} // namespace quorvin
