#pragma once
// Keeps the emergency copy of one tape and brings back the copies of programs
// that died. Owned by the main window next to its TapeDocument: every change
// of the tape restarts a short timer, and when it runs out a copy of what the
// file is written from (CalcFileSource, which leaves the tape as it is) is
// turned into the file's bytes and written to the RecoveryStore on a thread of
// its own.
// A tape with nothing unsaved has no copy. At start the copies of dead
// programs become calculation groups in the trash, as if new calculation had
// cleared them, so "全体を戻す" puts them back.

#include "core/platform/messages.h"
#include "core/platform/trashintake.h"
#include "core/recovery/recoverystore.h"

#include "core/tape/tapedocument.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <thread>

namespace quorvin {

inline constexpr int kHelpRecovery = 1400;

// What the start-up recovery did.
struct TRecoveryOutcome {
  int Restored = 0;       // calculation groups put into the trash
  QStringList Unreadable; // copies left where they are: "name（reason）"
  QString Folder;
  QStringList UnreadablePaths{};
  QString Problem{}; // why the folder cannot keep copies; empty when it can
};

// Reads one copy into a calculation group; ReadCopy unless a test says otherwise.
using TCopyReader = std::function<bool(const QString& path, const TCopyInfo& info, TTrashCalc& calc,
                                       QString& reason)>;

// Reads an emergency copy with the tape's own reader into a calculation group.
// False with reason set when it cannot be read; the copy is not touched.
bool ReadCopy(const QString& path, const TCopyInfo& info, TTrashCalc& calc, QString& reason);

// Takes over every copy of a program that no longer runs and pushes it into
// the trash, oldest first. A copy that cannot be read stays where it is; one
// that another starting copy takes first is left to it.
// Reading may fail in any way (a copy too large to hold included): such a
// copy is skipped and listed, never the end of the start.
TRecoveryOutcome RecoverAbandoned(RecoveryStore& store, TrashIntake& trash,
                                  const TCopyReader& reader = ReadCopy);

// The one message that tells the user; none when nothing was found. With
// unreadable copies it asks whether to set them aside (mbYes).
std::optional<TMsgRecord> RecoveryMessage(const TRecoveryOutcome& outcome);

class RecoveryKeeper : public QObject {
  Q_OBJECT

public:
  static constexpr int kDefaultDelay = 3000; // ms after the last change
  // However steadily the user types, a copy is written at the latest this
  // long after the first change it does not hold yet.
  static constexpr int kLongestWait = 12000;
  // An empty folder: RecoveryStore::StandardFolder().
  RecoveryKeeper(TapeDocument& doc, const QString& folder, int delayMs = kDefaultDelay,
                 QObject* parent = nullptr, int longestWaitMs = kLongestWait);
  ~RecoveryKeeper() override;

  RecoveryStore& Store() { return FStore; }
  // The start-up recovery into trash; the message to show, if any.
  std::optional<TMsgRecord> RecoverInto(TrashIntake& trash);
  // Moves the copies the start-up recovery could not read into the folder's
  // set-aside subfolder.
  void SetAsideUnreadable();
  // The window's open memo-cell editor: its text belongs in the copy (the
  // editor stays open). False when none is open.
  void SetPendingCellSource(std::function<bool(TPendingCell&)> source) {
    FPendingCell = std::move(source);
  }
  // Something the tape does not signal changed (an editor's text).
  void NoteChange() { Changed(); }
  // Writes or removes the copy at once, as the timer does when it runs out,
  // and waits for the write.
  void Flush();
  // A clean exit: every file of this copy goes.
  void CleanExit();
  // Whether a copy is being written in the background.
  bool Writing() const { return FWriter.joinable(); }

private:
  void Changed();
  // Takes what the copy is made of and writes it off the typing path.
  void StartWrite();
  void WaitForWriter();
  void WriterDone();

  TapeDocument& FDoc;
  RecoveryStore FStore;
  QTimer FTimer;
  int FDelay;
  int FLongestWait;
  QElapsedTimer FFirstChange; // valid while a change waits for its copy
  std::function<bool(TPendingCell&)> FPendingCell;
  std::thread FWriter;
  int FGeneration = 0;      // of the last writer started
  bool FWriteAgain = false; // a change came while the writer ran
  QStringList FUnreadable;
};

namespace texts {
QString RecoveredCalcs(int count);
inline const QString RecoveryUnreadable =
    QStringLiteral("次の控えは読み込めなかったため、消さずに残しています。");
inline const QString RecoveryNote = QStringLiteral("%1（%2 の控え）");
inline const QString RecoverySetAside =
    QStringLiteral("読み込めない控えを、このフォルダの set-aside フォルダに移しますか？"
                   "（消しはしません。移さなければ次の起動でもまた知らせます）");
QString RecoveryUnusable(const QString& folder, const QString& problem);
inline const QString RecoveryOffPanel = QStringLiteral("控えなし");
} // namespace texts

} // namespace quorvin
