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

namespace quorvin {

class PendingList {
public:
  // Opens one file in the main window (the window calls OpenCalcFile).
  using OpenOneHook = std::function<void(const QString& path)>;
  // Collects every pending file into the data center's tree and shows it.
  using CollectHook = std::function<void(const QStringList& paths)>;

  explicit PendingList(MessageSink& messages);

  void SetOpenOneHook(OpenOneHook hook) { FOpenOne = std::move(hook); }
  void SetCollectHook(CollectHook hook) { FCollect = std::move(hook); }

  // A ".csv" file (the extension in any letter case), or every ".csv" file
  // directly inside a folder; anything else, or a path that names nothing,
  // adds nothing.
  void AddPath(const QString& path);
  // AddPath for each file a file manager put on the clipboard.
  void AddClipboardFiles(const QStringList& files);
  // Finishes an add request: the message when nothing is pending, the open
  // hook for a single file asked for outside the data center, else the
  // collect hook. The list is empty and FFromDataCenter clear afterwards.
  void DispatchPending();

  // Set by the data center's own add commands before they run the main
  // window's open or paste command; cleared by DispatchPending and when the
  // open dialog is cancelled.
  bool FromDataCenter() const { return FFromDataCenter; }
  void SetFromDataCenter(bool on) { FFromDataCenter = on; }

  // Full paths in ascending order (letter case ignored), each once.
  const QStringList& Pending() const { return FPending; }

private:
  void AddPending(const QString& path);

  MessageSink& FMessages;
  OpenOneHook FOpenOne;
  CollectHook FCollect;
  QStringList FPending;
  bool FFromDataCenter = false;
};

namespace texts {
inline const QString NoCsvFile = QStringLiteral("ＣＳＶファイルが有りませんでした。");
inline constexpr int kHelpCollect = 190;
} // namespace texts

} // namespace quorvin
