// A file collected by the data center, sent whole to the tape (ActFInpFile),
// saved and collected again gives the same memo lines and the same left and
// right memos on every row, but for what the file format cannot hold; sent and
// saved once more, it also gives the same total: sending changes no memo.

#include "tests/fuzz/fuzzcheck.h"
#include "tests/support/freshtape.h"

#include "core/commands/filecommands.h"
#include "core/commands/tapesender.h"
#include "core/datacenter/collection.h"
#include "core/datacenter/numbertrash.h"
#include "core/documents/cp932text.h"
#include "core/documents/recentfiles.h"
#include "core/platform/clipboard.h"
#include "core/tape/cellediting.h"
#include "core/tape/tapedocument.h"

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
// left and right memo of each row. Rows without memos at the end are not
// counted: the tape does not save a row that holds nothing, such as a blank
// label without a number, below its last filled one.
struct TMemos {
  QStringList Lines;
  QStringList Left;
  QStringList Right;
  bool operator==(const TMemos&) const = default;
};

TMemos MemosOf(const TDcNode& file) {
  TMemos m;
  int filled = 0;
  for (const TDcNode& c : file.Children) {
    if (c.Row.Kind == TRowKind::rkMemoLine) {
      m.Lines << c.Label;
    } else if (c.Row.Kind == TRowKind::rkTapeRow) {
      const TMCMStr row = ParseRowLabel(c.Label, c.Row);
      m.Left << row.LeftMemo;
      m.Right << row.RightMemo;
      if (!row.LeftMemo.isEmpty() || !row.RightMemo.isEmpty())
        filled = int(m.Left.size());
    }
  }
  m.Left.resize(filled);
  m.Right.resize(filled);
  return m;
}

// A file as the data center collects it: the file's node and the total line.
struct TCollected {
  bool Whole = false; // one file, every row lined up
  TDcNode File;
  QString Total;
};

TCollected Collect(const QByteArray& bytes, const QString& name) {
  const QString path = fuzz::ScratchPath(name);
  WriteScratch(path, bytes);
  MessageRecorder msgs;
  PendingList pending{msgs};
  Collection c(msgs, pending);
  c.SetQuiet(true);
  pending.AddPath(path);
  c.CollectPending();
  TCollected got;
  if (c.Tree().RootCount() != 1)
    return got;
  got.File = c.Tree().Root(0);
  got.Total = c.BuildShukei().last();
  // Rows left out for a left memo too wide to line up are not sent.
  int rows = 0;
  for (const TDcNode& child : got.File.Children)
    rows += child.Row.Kind == TRowKind::rkTapeRow;
  got.Whole = rows == got.File.Group.RowCount;
  return got;
}

// The file sent whole to an untitled tape, and the tape saved.
QByteArray SendAndSave(const TDcNode& file) {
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
  Check(sender.FInpFile(file), kTarget, "the file is not sent");
  return tape.Doc.BuildCalcFile();
}

// The memos as a save writes them: in CP932, where what the code page cannot
// hold is a "?". A memo block of one empty line is an empty memo pane, which
// holds no line.
TMemos Writable(TMemos m) {
  for (QStringList* list : {&m.Lines, &m.Left, &m.Right})
    for (QString& text : *list)
      text = DecodeFileText(EncodeAnsi(text));
  m.Lines = TapeDocument::PaneLines(m.Lines);
  return m;
}

} // namespace

// The first save may drop what the format cannot hold and recalculates the
// answers a file stores; the memos keep everything else. From then on a send
// and a save change nothing, the total included.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TCollected first = Collect(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                                   QStringLiteral("send-a.csv"));
  if (!first.Whole)
    return 0;

  const TCollected second = Collect(SendAndSave(first.File), QStringLiteral("send-b.csv"));
  Check(second.Whole, kTarget, "the saved tape is not collected whole");
  Check(MemosOf(second.File) == Writable(MemosOf(first.File)), kTarget, "a memo changed");

  const TCollected third = Collect(SendAndSave(second.File), QStringLiteral("send-c.csv"));
  Check(third.Whole, kTarget, "the tape saved again is not collected whole");
  Check(MemosOf(third.File) == MemosOf(second.File), kTarget, "a memo changed on a second send");
  Check(third.Total == second.Total, kTarget, "the total changed");
  return 0;
}
