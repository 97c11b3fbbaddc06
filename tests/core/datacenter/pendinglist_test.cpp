/*
 * Tests for the list of files waiting to be opened: AddPath and AddClipboardFiles keep only csv
 * files, expand folders one level, drop duplicates and sort the paths ignoring letter case.
 * DispatchPending then shows an information message when nothing is usable, hands a single file to
 * the open hook unless the data center asked, and otherwise calls the collect hook. Each dispatch
 * ends with an empty list and the data-center flag cleared. An optional IsCollected hook marks
 * paths whose file name is already collected, and TakeBatch hands over paths, marks and duplicate
 * count together and resets them.
 */
#include "core/datacenter/pendinglist.h"

#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <string>
#include <unistd.h>

namespace quorvin {
namespace {

class PendingListTest : public testing::Test {
protected:
  QTemporaryDir dir;
  MessageRecorder msgs;
  // Declared after msgs because members are built in declaration order, so the recorder exists
  // before the list receives it.
  PendingList pending{msgs};
  QStringList opened;
  std::vector<QStringList> collected;

  PendingListTest() {
    pending.SetOpenOneHook([this](const QString& path) { opened << path; });
    // The collect hook takes the batch, as a real collector would, and records its paths.
    pending.SetCollectHook([this] { collected.push_back(pending.TakeBatch().Paths); });
  }

  QString Path(const QString& name) const { return dir.filePath(name); }
  // Creates an empty file and returns its full path; a failed open is reported but the path is
  // still returned.
  QString Touch(const QString& name) const {
    QFile f(Path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
    return Path(name);
  }
  // An ASSERT in a helper returns only from the helper, so the calling test goes on.
  void MakeDir(const QString& name) const { ASSERT_TRUE(QDir(dir.path()).mkpath(name)); }
};

TEST_F(PendingListTest, TakesCsvFilesAndTheCsvFilesDirectlyInAFolder) {
  MakeDir("folder/sub");
  MakeDir("folder/dir.csv");
  const QString b = Touch("folder/b.csv");
  const QString a = Touch("folder/A.CSV");
  const QString hidden = Touch("folder/.h.csv");
  Touch("folder/c.txt");
  Touch("folder/d.csv.bak");
  Touch("folder/sub/deep.csv");
  // A named pipe with a csv name checks that only regular files are taken.
  ASSERT_EQ(::mkfifo(QFile::encodeName(Path("folder/pipe.csv")).constData(), 0600), 0);
  const QString upper = Touch("UPPER.Csv");
  Touch("plain.txt");
  Touch("nocsv");
  Touch("csv");

  struct Case {
    const char* rule;
    QStringList given;
    QStringList expected;
  };
  const Case table[] = {
      {"a folder gives its csv files by name, hidden ones too, not its subfolders or pipes",
       {Path("folder")},
       {hidden, a, b}},
      {"the extension in any letter case", {upper}, {upper}},
      {"other files are ignored", {Path("plain.txt"), Path("nocsv"), Path("csv")}, {}},
      {"a path that names nothing is ignored", {Path("missing.csv"), QString()}, {}},
      {"a folder named like a csv file is searched, not taken", {Path("folder/dir.csv")}, {}},
      {"each path once, in ascending order whatever the letter case",
       {b, upper, Path("folder"), b},
       {hidden, a, b, upper}},
      {"a trailing separator or a dot step names the same folder",
       {Path("folder") + "/", Path("folder/sub/..")},
       {hidden, a, b}},
  };
  for (const Case& c : table) {
    for (const QString& p : c.given)
      pending.AddPath(p);
    EXPECT_EQ(pending.Pending(), c.expected) << c.rule;
    // Dispatching empties the list, so each case starts fresh.
    pending.DispatchPending();
  }
}

TEST_F(PendingListTest, ClipboardFilesGoThroughTheSameRule) {
  MakeDir("f");
  const QString x = Touch("f/x.csv");
  const QString y = Touch("y.CSV");
  pending.AddClipboardFiles({Path("f"), Touch("z.txt"), y});
  // The folder gives x.csv and z.txt is dropped, the same as with AddPath.
  EXPECT_EQ(pending.Pending(), (QStringList{x, y}));
}

// One row of the dispatch table: how many csv files are added, whether the data center asked, and
// which of message, open or collect should follow.
struct DispatchCase {
  const char* rule;
  int files;
  bool fromDataCenter;
  bool expectMessage;
  bool expectOpen;
  bool expectCollect;
};

// Failures name the rule instead of dumping the bytes.
void PrintTo(const DispatchCase& c, std::ostream* os) {
  *os << c.rule;
}

class Dispatch : public PendingListTest, public testing::WithParamInterface<DispatchCase> {};

TEST_P(Dispatch, ChoosesBetweenMessageOpenAndCollect) {
  const DispatchCase& c = GetParam();
  QStringList paths;
  for (int i = 0; i < c.files; ++i)
    paths << Touch(QStringLiteral("f%1.csv").arg(i));
  Touch("other.txt");
  // A non-csv path is added first to show it never counts toward the file count.
  pending.AddPath(Path("other.txt"));
  for (const QString& p : paths)
    pending.AddPath(p);
  pending.SetFromDataCenter(c.fromDataCenter);

  pending.DispatchPending();

  if (c.expectMessage) {
    ASSERT_EQ(msgs.Messages().size(), 1u);
    const TMsgRecord& m = msgs.Messages()[0];
    EXPECT_EQ(m.Kind, TMsgKind::mkInformation);
    EXPECT_EQ(m.Text, "ＣＳＶファイルが有りませんでした。");
    EXPECT_EQ(m.HelpContext, 190);
    EXPECT_EQ(m.Buttons, mbOK | mbHelp);
    EXPECT_EQ(m.Place, TMsgPlace::DataCenterCorner);
  } else {
    EXPECT_TRUE(msgs.Messages().empty());
  }
  // The open hook gets the one path, and every other case opens nothing.
  EXPECT_EQ(opened, c.expectOpen ? paths : QStringList());
  if (c.expectCollect) {
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0], paths);
  } else {
    EXPECT_TRUE(collected.empty());
  }
  // Every request ends with an empty list and the data center's flag down.
  EXPECT_TRUE(pending.Pending().isEmpty());
  EXPECT_FALSE(pending.FromDataCenter());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Dispatch,
    testing::Values(DispatchCase{"nothing usable gives the message", 0, false, true, false, false},
                    DispatchCase{"nothing usable from the data center gives the message too", 0,
                                 true, true, false, false},
                    DispatchCase{"one file opens in the main window", 1, false, false, true, false},
                    DispatchCase{"one file asked for by the data center is collected", 1, true,
                                 false, false, true},
                    DispatchCase{"two files are collected", 2, false, false, false, true},
                    DispatchCase{"two files from the data center are collected", 2, true, false,
                                 false, true}),
    [](const testing::TestParamInfo<DispatchCase>& info) {
      // Test names come from the index because gtest names allow only letters, digits and
      // underscores.
      return "case" + std::to_string(info.index);
    });

TEST_F(PendingListTest, PathsWithACollectedNameAreMarkedDuplicateAndCounted) {
  MakeDir("f");
  const QString a = Touch("f/A.csv");
  const QString b = Touch("b.csv");
  const QString a2 = Touch("a.csv");
  QStringList asked;
  // The hook is asked with the file name alone, not the full path, once for each path that is new
  // to the list.
  pending.SetIsCollectedHook([&](const QString& name) {
    asked << name;
    return name.compare("a.csv", Qt::CaseInsensitive) == 0;
  });
  pending.AddPath(Path("f"));
  pending.AddPath(b);
  pending.AddPath(a2);
  // The path is already pending, so it is neither asked about again nor counted again.
  pending.AddPath(a2); // already pending: no second count
  EXPECT_EQ(asked, (QStringList{"A.csv", "b.csv", "a.csv"}));
  // Marks follow the sorted list: a.csv in the top folder, then b.csv, then f/A.csv.
  ASSERT_EQ(pending.Pending(), (QStringList{a2, b, a}));
  EXPECT_EQ(pending.Mark(0), TPendingMark::pmDuplicate);
  EXPECT_EQ(pending.Mark(1), TPendingMark::pmNew);
  EXPECT_EQ(pending.Mark(2), TPendingMark::pmDuplicate);
  EXPECT_EQ(pending.DupCount(), 2);

  // TakeBatch hands over paths, marks and count together and clears both the list and the count.
  const TPendingBatch batch = pending.TakeBatch();
  EXPECT_EQ(batch.Paths, (QStringList{a2, b, a}));
  EXPECT_EQ(batch.DupCount, 2);
  ASSERT_EQ(batch.Marks.size(), 3u);
  EXPECT_EQ(batch.Marks[1], TPendingMark::pmNew);
  EXPECT_TRUE(pending.Pending().isEmpty());
  EXPECT_EQ(pending.DupCount(), 0);
}

TEST_F(PendingListTest, ACollectHookThatTakesNothingLeavesTheListEmpty) {
  pending.SetCollectHook([] {});
  pending.AddPath(Touch("a.csv"));
  pending.AddPath(Touch("b.csv"));
  // Even when the hook leaves the batch untaken, the dispatch still empties the list.
  pending.DispatchPending();
  EXPECT_TRUE(pending.Pending().isEmpty());
  EXPECT_EQ(pending.DupCount(), 0);
}

TEST_F(PendingListTest, AHookThatAddsPathsStartsANewRequest) {
  const QString a = Touch("a.csv");
  const QString b = Touch("b.csv");
  pending.SetOpenOneHook([&](const QString& path) {
    opened << path;
    pending.AddPath(b);
  });
  pending.AddPath(a);
  pending.DispatchPending();
  EXPECT_EQ(opened, QStringList{a});
  // The path added from inside the hook survives as the next request, so the dispatch must not
  // clear the list after the hook returns.
  EXPECT_EQ(pending.Pending(), QStringList{b});
}

} // namespace
} // namespace quorvin
