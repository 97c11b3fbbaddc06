// A file collected by the data center, sent whole to the tape (ActFInpFile),
// saved and collected again gives the same memo lines, the same left and
// right memos on every row and the same total: sending changes no memo.

#include "tests/fuzz/fuzzcheck.h"
#include "tests/support/freshtape.h"

#include "core/commands/filecommands.h"
#include "core/commands/tapesender.h"
#include "core/datacenter/collection.h"
#include "core/datacenter/numbertrash.h"
#include "core/documents/recentfiles.h"
#include "core/platform/clipboard.h"
#include "core/tape/cellediting.h"

#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

constexpr const char* kTarget = "sendround_fuzz";

using namespace quorvin;
using fuzz::Check;

class NoDialogs : public FileDialogs {
public:
  std::optional<QString> AskSaveAsPath(const QString&, const QString&) override { return {}; }
  std::optional<QStringList> AskOpenPaths(const QString&) override { return {}; }
};

class DiscardPrompt : public SavePrompt {
public:
  Answer Ask(const QString&, const QString&, const QString&) override { return No; }
};

void WriteScratch(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    std::abort();
  f.write(bytes);
}

// What a collected file holds besides its numbers: the memo lines, and the
// left and right memo of each row.
struct TMemos {
  QStringList Lines;
  QStringList Left;
  QStringList Right;
  bool operator==(const TMemos&) const = default;
};

TMemos MemosOf(const TDcNode& file) {
  TMemos m;
  for (const TDcNode& c : file.Children) {
    if (c.Row.Kind == TRowKind::rkMemoLine) {
      m.Lines << c.Label;
    } else if (c.Row.Kind == TRowKind::rkTapeRow) {
      const TMCMStr row = ParseRowLabel(c.Label, c.Row);
      m.Left << row.LeftMemo;
      m.Right << row.RightMemo;
    }
  }
  return m;
}

// The total line without the file count's name part.
QString TotalOf(const Collection& c) {
  return c.BuildShukei().last();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString first = fuzz::ScratchPath(QStringLiteral("send-a.csv"));
  WriteScratch(first, bytes);

  FreshTape tape;
  MemoryClipboard clip;
  NumberTrash trash;
  CellEditing edit{tape.Doc, clip, trash};
  RecentFiles recent;
  MessageRecorder msgs;
  PendingList pending{msgs};
  NoDialogs dialogs;
  DiscardPrompt prompt;
  FileCommands files{tape.Doc, recent, pending, dialogs, prompt};
  TapeSender sender{tape.Doc, edit, files, msgs};

  Collection before(msgs, pending);
  before.SetQuiet(true);
  pending.AddPath(first);
  before.CollectPending();
  if (before.Tree().RootCount() != 1)
    return 0;
  const TDcNode& file = before.Tree().Root(0);
  // Rows left out for a left memo too wide to line up are not sent.
  int rows = 0;
  for (const TDcNode& c : file.Children)
    rows += c.Row.Kind == TRowKind::rkTapeRow;
  if (rows != file.Group.RowCount)
    return 0;

  Check(sender.FInpFile(file), kTarget, "the file is not sent");
  const QString second = fuzz::ScratchPath(QStringLiteral("send-b.csv"));
  WriteScratch(second, tape.Doc.BuildCalcFile());

  Collection after(msgs, pending);
  after.SetQuiet(true);
  pending.AddPath(second);
  after.CollectPending();
  Check(after.Tree().RootCount() == 1, kTarget, "the saved tape is not collected");
  Check(MemosOf(after.Tree().Root(0)) == MemosOf(file), kTarget, "a memo changed");
  Check(TotalOf(after) == TotalOf(before), kTarget, "the total changed");
  return 0;
}
