#pragma once
// The data center's intake: the calculation files waiting to be collected after
// an open dialog, a drop, a paste of files or the command line. The data center
// owns it; the main window's file commands feed it and then dispatch it once,
// which opens a single file in the main window or hands the batch to the
// collection.

#include "core/platform/messages.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace quorvin {

// What a pending path waits for: to be collected, to be asked about because
// a file of its name is collected already, or nothing (passed over).
enum class TPendingMark : quint8 { pmNew = 0, pmDuplicate = 1, pmSkip = 2 };

// The pending paths of one request, taken out of the list as a whole.
struct TPendingBatch {
  QStringList Paths;
  std::vector<TPendingMark> Marks; // one per path
  int DupCount = 0;                // duplicates not asked about yet
};

class PendingList {
public:
  // Opens one file in the main window (the window calls OpenCalcFile).
  using OpenOneHook = std::function<void(const QString& path)>;
  // Collects the pending files into the data center's tree and shows it; the
  // hook takes them out of the list (Collection::CollectPending does).
  using CollectHook = std::function<void()>;
  // Whether a file of this name (no folder) is collected; letter case is the
  // hook's to ignore.
  using IsCollectedHook = std::function<bool(const QString& fileName)>;

  explicit PendingList(MessageSink& messages);

  void SetOpenOneHook(OpenOneHook hook) { FOpenOne = std::move(hook); }
  void SetCollectHook(CollectHook hook) { FCollect = std::move(hook); }
  void SetIsCollectedHook(IsCollectedHook hook) { FIsCollected = std::move(hook); }

  // A ".csv" file (the extension in any letter case), or every ".csv" file
  // directly inside a folder; anything else, or a path that names nothing,
  // adds nothing.
  void AddPath(const QString& path);
  // AddPath for each file a file manager put on the clipboard.
  void AddClipboardFiles(const QStringList& files);
  // Finishes an add request: the message when nothing is pending, the open
  // hook for a single file asked for outside the data center, else the
  // collect hook. The list is empty and FFromDataCenter clear afterwards
  // (a collect hook that leaves paths behind has them dropped).
  void DispatchPending();

  // Set by the data center's own add commands before they run the main
  // window's open or paste command; cleared by DispatchPending and when the
  // open dialog is cancelled.
  bool FromDataCenter() const { return FFromDataCenter; }
  void SetFromDataCenter(bool on) { FFromDataCenter = on; }

  // Full paths in ascending order (letter case ignored), each once.
  const QStringList& Pending() const { return FPending; }
  // The mark of Pending()[i].
  TPendingMark Mark(qsizetype i) const { return FMarks[size_t(i)]; }
  // FDupCount: pending duplicates of this request not asked about yet.
  int DupCount() const { return FDupCount; }
  // Takes every pending path with its mark out; the list is empty afterwards.
  TPendingBatch TakeBatch();

private:
  // A path with a collected file's name is marked duplicate.
  void AddPending(const QString& path);

  MessageSink& FMessages;
  OpenOneHook FOpenOne;
  CollectHook FCollect;
  IsCollectedHook FIsCollected;
  QStringList FPending;
  std::vector<TPendingMark> FMarks;
  int FDupCount = 0;
  bool FFromDataCenter = false;
};

namespace texts {
inline const QString NoCsvFile = QStringLiteral("ＣＳＶファイルが有りませんでした。");
inline constexpr int kHelpCollect = 190;
} // namespace texts

} // namespace quorvin
