#pragma once
// Keeps the emergency copy of one tape and brings back the copies of programs
// that died. Owned by the main window next to its TapeDocument: every change
// of the tape restarts a short timer, and when it runs out the tape's bytes
// (CalcFileSnapshot, which leaves the tape as it is) go to the RecoveryStore.
// A tape with nothing unsaved has no copy. At start the copies of dead
// programs become calculation groups in the trash, as if new calculation had
// cleared them, so "全体を戻す" puts them back.

#include "core/platform/messages.h"
#include "core/platform/trashintake.h"
#include "core/recovery/recoverystore.h"

#include <QObject>
#include <QTimer>

#include <optional>

namespace quorvin {

class TapeDocument;

inline constexpr int kHelpRecovery = 1400;

// What the start-up recovery did.
struct TRecoveryOutcome {
  int Restored = 0;       // calculation groups put into the trash
  QStringList Unreadable; // copies left where they are: "name（reason）"
  QString Folder;
};

// Reads an emergency copy with the tape's own reader into a calculation group.
// False with reason set when it cannot be read; the copy is not touched.
bool ReadCopy(const QString& path, const TCopyInfo& info, TTrashCalc& calc, QString& reason);

// Takes over every copy of a program that no longer runs and pushes it into
// the trash, oldest first. A copy that cannot be read stays where it is; one
// that another starting copy takes first is left to it.
TRecoveryOutcome RecoverAbandoned(RecoveryStore& store, TrashIntake& trash);

// The one message that tells the user; none when nothing was found.
std::optional<TMsgRecord> RecoveryMessage(const TRecoveryOutcome& outcome);

class RecoveryKeeper : public QObject {
  Q_OBJECT

public:
  static constexpr int kDefaultDelay = 3000; // ms after the last change
  // An empty folder: RecoveryStore::StandardFolder().
  RecoveryKeeper(TapeDocument& doc, const QString& folder, int delayMs = kDefaultDelay,
                 QObject* parent = nullptr);
  ~RecoveryKeeper() override;

  RecoveryStore& Store() { return FStore; }
  // The start-up recovery into trash; the message to show, if any.
  std::optional<TMsgRecord> RecoverInto(TrashIntake& trash);
  // Writes or removes the copy at once, as the timer does when it runs out.
  void Flush();
  // A clean exit: every file of this copy goes.
  void CleanExit();

private:
  void Changed();

  TapeDocument& FDoc;
  RecoveryStore FStore;
  QTimer FTimer;
};

namespace texts {
QString RecoveredCalcs(int count);
inline const QString RecoveryUnreadable =
    QStringLiteral("次の控えは読み込めなかったため、消さずに残しています。");
inline const QString RecoveryNote = QStringLiteral("%1（%2 の控え）");
} // namespace texts

} // namespace quorvin
