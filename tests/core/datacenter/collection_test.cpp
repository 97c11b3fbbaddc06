/*
 * Tests the data-center collection, which reads calculation files in the program's CSV layout from
 * single paths or whole folders into a tree of file nodes whose children are memo lines, numbered
 * rows and a decimal line, and which handles duplicates, stale files, ticks and built totals. The
 * CollectionTest fixture shares one ScriptedSink between a PendingList and a Collection. Each test
 * queues paths on the pending list and then calls CollectPending, so the paths queued together
 * form one batch. Write places files in a temporary folder through EncodeAnsi and sets a fixed
 * modification time, so the dates in questions can be predicted exactly. Watch records every
 * emission of a Qt signal, and free-function tests cover field splitting, number reading, word
 * normalising and native path round trips.
 */
#include "core/datacenter/collection.h"
#include "core/datacenter/rowlabel.h"

#include "core/documents/calcfile.h"
#include "core/documents/cp932text.h"
#include "core/platform/fileaccess.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace quorvin {
namespace {

// Answers confirmations from a script (Cancel when it runs out) and every
// other box with a fixed button; keeps every box in order.
class ScriptedSink : public MessageSink {
public:
  TMsgButton ShowMsg(const TMsgRecord& msg) override {
    Messages.push_back(msg);
    // Only confirmations take from the queue, so information and error boxes shown between two
    // questions leave the scripted answers in their order.
    if (msg.Kind == TMsgKind::mkConfirmation) {
      if (Answers.empty())
        return mbCancel;
      const TMsgButton a = Answers.front();
      Answers.pop_front();
      return a;
    }
    return OtherAnswer;
  }
  // Every record shown, confirmations included, in call order; tests count questions by its size.
  std::vector<TMsgRecord> Messages;
  std::deque<TMsgButton> Answers;
  // A test sets this to mbAbort to see an error box end the rest of a batch.
  TMsgButton OtherAnswer = mbOK;
};

// The arguments of every emission of one signal.
template <typename... Args> struct Emissions {
  // std::decay_t drops const and references from the signal's parameter types, so each tuple holds
  // its own values rather than references into the emitter.
  std::vector<std::tuple<std::decay_t<Args>...>> All;
  int count() const { return int(All.size()); }
};
// The lambda captures the shared_ptr, so the record outlives the returned handle for as long as
// the connection lasts; the connection has no receiver object and ends only with obj.
template <typename Obj, typename... Args>
std::shared_ptr<Emissions<Args...>> Watch(Obj* obj, void (Obj::*signal)(Args...)) {
  auto e = std::make_shared<Emissions<Args...>>();
  QObject::connect(obj, signal, [e](Args... a) { e->All.emplace_back(a...); });
  return e;
}

// Seconds are the finest unit, so two times within one second give the same text; the stale test
// depends on that.
QString Date(const QDateTime& t) {
  return t.toString(QStringLiteral("yyyy年MM月dd日 HH時mm分ss秒"));
}

// Members are built in declaration order: msgs exists before pending and coll take it by
// reference, and pending exists before coll. t1 is the default file time and t2 the later one used
// for changed files.
class CollectionTest : public testing::Test {
protected:
  QTemporaryDir dir;
  ScriptedSink msgs;
  PendingList pending{msgs};
  Collection coll{msgs, pending};
  const QDateTime t1{QDate(2024, 1, 2), QTime(3, 4, 5)};
  const QDateTime t2{QDate(2025, 11, 30), QTime(23, 59, 58)};

  QString Path(const QString& name) const { return dir.filePath(name); }

  // A calculation file as the program writes it, with the given raw lines.
  QString Write(const QString& name, const QStringList& rows, const QStringList& memo = {},
                const QString& decimal = "標準,<000000000>,,", const QDateTime& modified = {}) {
    // The memo marker opens the memo block, the given memo lines follow, and the column header
    // line closes it; rows come next, then the decimal marker, the decimal record and the end
    // marker. Lines are joined with CRLF and end with one, and without a valid time t1 is used, so
    // plain Write calls give every file the same date.
    QStringList lines{"<Quorvin作成>,,,", "<メモ>,,,"};
    lines += memo;
    lines << "<メモ>,<命令>,<数値>,<メモ>";
    lines += rows;
    lines << "<小数の処理>,,," << decimal << "<End>,,,";
    return WriteRaw(name, lines.join("\r\n") + "\r\n", modified.isValid() ? modified : t1);
  }
  QString WriteRaw(const QString& name, const QString& text, const QDateTime& modified) {
    const QString path = Path(name);
    // mkpath creates subfolders such as "in" or "x/"; failures only fail the expectation, so the
    // helper still returns the path.
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(EncodeAnsi(text));
    f.close(); // written out before the time is set
    SetTime(path, modified);
    return path;
  }
  // setFileTime needs an open file, hence the ReadWrite open; an ASSERT here returns from this
  // helper only, not from the calling test.
  static void SetTime(const QString& path, const QDateTime& t) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
  }

  // All paths are queued before one CollectPending, so they form one batch; Abort, Cancel and the
  // To All answers act on a whole batch.
  void Collect(const QStringList& paths) {
    for (const QString& p : paths)
      pending.AddPath(p);
    coll.CollectPending();
  }
  // Labels of the children of one file node, in tree order.
  QStringList Labels(int root) const {
    QStringList out;
    for (const TDcNode& c : coll.Tree().Root(root).Children)
      out << c.Label;
    return out;
  }
  // Child states as ints, for comparing with the node state constants.
  std::vector<int> States(int root) const {
    std::vector<int> out;
    for (const TDcNode& c : coll.Tree().Root(root).Children)
      out.push_back(c.State);
    return out;
  }
  // File node labels: the file name, an arrow and the ticked numbers of that file.
  QStringList RootLabels() const {
    QStringList out;
    for (int r = 0; r < coll.Tree().RootCount(); ++r)
      out << coll.Tree().Root(r).Label;
    return out;
  }
};

// Each case's rule text goes into the failure message. An empty line gives no fields, while ",,,"
// gives four, one more than its commas.
TEST(SplitCollectFields, EndsUnquotedFieldsAtCommasBlanksAndControls) {
  struct Case {
    const char* rule;
    QString line;
    QStringList fields;
  };
  const Case table[] = {
      {"commas", "a,b,,d", {"a", "b", "", "d"}},
      {"a trailing comma gives an empty last field", ",,,", {"", "", "", ""}},
      {"a blank ends a field, blanks around commas are skipped",
       "a b , c,\td",
       {"a", "b", "c", "d"}},
      {"leading blanks are skipped", "  x,y", {"x", "y"}},
      {"quotes keep commas and blanks, a doubled quote is one",
       "\"a, b\",\"say \"\"hi\"\"\",z",
       {"a, b", "say \"hi\"", "z"}},
      {"a full-width space is no separator", "交通　費,＋", {"交通　費", "＋"}},
      {"an unclosed quote runs to the end", "\"open, end", {"open, end"}},
      {"an empty line has no fields", "", {}},
  };
  for (const Case& c : table)
    EXPECT_EQ(SplitCollectFields(c.line), c.fields) << c.rule;
}

// v starts at -1, so the cases expecting 0 on failure show that the output is written even when
// reading fails.
TEST(ReadShukeiNumber, ReadsPlainAndHandEditedNumbers) {
  struct Case {
    QString field;
    bool ok;
    long double value;
  };
  const Case table[] = {
      {"  12.5 ", true, 12.5L},       {"1,234,567.25", true, 1234567.25L},
      {"１２．５", true, 12.5L},      {"－３", true, -3.0L},
      {"-0.000000001", true, -1e-9L}, {"abc", false, 0.0L},
      {"1.2.3", false, 0.0L},         {"", false, 0.0L},
      {"12円", false, 0.0L},
  };
  for (const Case& c : table) {
    long double v = -1;
    EXPECT_EQ(ReadShukeiNumber(c.field, v), c.ok) << c.field.toStdString();
    EXPECT_EQ(v, c.value) << c.field.toStdString();
  }
}

// A full-width space becomes two blanks; tab, blank and control characters at the ends are
// trimmed, so " \x01" leaves nothing.
TEST(NormaliseWord, FullWidthSpaceIsTwoBlanksAndEndsAreTrimmed) {
  EXPECT_EQ(NormaliseWord(u"　交通　費\t "), "交通  費");
  EXPECT_EQ(NormaliseWord(u" \x01"), "");
}

// Only the two .csv files are collected, whatever the case of the extension; c.txt is passed over.
TEST_F(CollectionTest, CollectsAFolderIntoFileNodesWithMemoLinesRowsAndTheDecimalLine) {
  const QString a = Write("in/a.csv", {"品代,　,12.5,右", ",＋,3,", "只のメモ,,,", ",＝,15.5,合計"},
                          {"月次", "\"two words\",,,"});
  const QString b = Write("in/b.CSV", {",　,7,"});
  Write("in/c.txt", {",　,9,"});
  const auto folder = Watch(&coll, &Collection::startFolderChanged);
  const auto files = Watch(&coll, &Collection::filesAddedOrRemoved);
  const auto shown = Watch(&coll.Tree(), &DcTree::showNode);

  // Collecting the folder emits startFolderChanged once with the folder and filesAddedOrRemoved
  // once for the batch; showNode is emitted with the index of the last file added.
  Collect({Path("in")});

  EXPECT_TRUE(msgs.Messages.empty());
  ASSERT_EQ(coll.Tree().RootCount(), 2);
  // Each root label ends with the number of the last number row, which is ticked on collecting; a
  // memo-only row takes no check.
  EXPECT_EQ(RootLabels(), (QStringList{"a.csv → 15.5", "b.CSV → 7"}));
  const TDcNode& file = coll.Tree().Root(0);
  EXPECT_EQ(file.State, nsFileOn);
  EXPECT_EQ(file.Group.PosCode, 10);
  EXPECT_EQ(file.Group.RowCount, 4);
  // Row labels are "[n] ", the left memo padded to the file's widest left memo (full-width
  // characters count two columns), a blank, the command (empty takes two columns), a blank, the
  // number aligned on its decimal point, a blank and the right memo. Here the widest left memo is
  // 8 columns, so an empty one gives 8 + 1 = 9 blanks, and 3 becomes " 3" plus two blanks where
  // ".5" stands in 12.5.
  const QString nine(9, u' ');
  EXPECT_EQ(Labels(0),
            (QStringList{"月次", "two words", "[1] 品代     　 12.5 右", "[2] " + nine + "＋  3   ",
                         "[3] 只のメモ" + nine, "[4] " + nine + "＝ 15.5 合計",
                         "小数の処理 標準 <000000000>"}));
  EXPECT_EQ(States(0), (std::vector<int>{nsNoCheck, nsNoCheck, nsRowOff, nsRowOff, nsNoCheck,
                                         nsRowOn, nsNoCheck}));
  // Memo lines and the decimal line carry their kind and index in Row so they can be told apart
  // from numbered rows.
  EXPECT_EQ(file.Children[1].Row.Kind, TRowKind::rkMemoLine);
  EXPECT_EQ(file.Children[1].Row.Index, 1);
  EXPECT_EQ(file.Children[6].Row.Kind, TRowKind::rkDecimal);
  EXPECT_EQ(file.Children[6].Row.Index, 2);
  // Each row comes apart again into what the file holds.
  const TMCMStr row = ParseRowLabel(file.Children[2].Label, file.Children[2].Row);
  EXPECT_EQ(row.LeftMemo, "品代");
  EXPECT_EQ(row.CmdText, "　");
  EXPECT_EQ(row.NumText, "12.5");
  EXPECT_EQ(row.RightMemo, "右");

  EXPECT_EQ(coll.PathOf(0), a);
  EXPECT_EQ(coll.PathOf(1), b);
  EXPECT_EQ(coll.FileNameOf(1), "b.CSV");
  EXPECT_EQ(coll.DateTextOf(1), Date(t1));
  EXPECT_EQ(FileDateText(b), Date(t1));
  EXPECT_EQ(FileDateText(Path("in/none.csv")), "");
  // ExpandLongPath drops a trailing slash and gives an empty string for a path that does not
  // exist.
  EXPECT_EQ(ExpandLongPath(Path("in") + "/"), Path("in"));
  EXPECT_EQ(ExpandLongPath(Path("in/none.csv")), "");
  ASSERT_EQ(folder->count(), 1);
  EXPECT_EQ(std::get<0>(folder->All[0]), Path("in"));
  EXPECT_EQ(files->count(), 1);
  ASSERT_EQ(shown->count(), 1);
  EXPECT_EQ(std::get<0>(shown->All[0]), coll.Tree().IndexOf(1));
  EXPECT_TRUE(pending.Pending().isEmpty());
}

TEST_F(CollectionTest, FilesWithoutRowsOrWithABlankInTheirNameAreCollectedWhole) {
  // A file with memo lines but no rows still gets a root, with no number after the arrow and a
  // RowCount of 0.
  const QString empty = Write("empty.csv", {}, {"メモだけ"});
  const QString blank = Write("my file.csv", {",　,5,"});
  Collect({empty, blank});
  ASSERT_EQ(coll.Tree().RootCount(), 2);
  EXPECT_EQ(RootLabels(), (QStringList{"empty.csv →", "my file.csv → 5"}));
  EXPECT_EQ(Labels(0), (QStringList{"メモだけ", "小数の処理 標準 <000000000>"}));
  EXPECT_EQ(coll.Tree().Root(0).Group.RowCount, 0);
  // The empty file adds no line to the total, so the first line belongs to the file whose name
  // holds a blank.
  EXPECT_EQ(coll.BuildShukei().first(), "　         5 my file.csv");
  coll.Delete({1});
  EXPECT_EQ(RootLabels(), QStringList{"empty.csv →"});

  // A decimal marker followed at once by the end marker: the end marker is
  // not taken for the decimal record.
  const QString bare = WriteRaw("bare.csv",
                                "<Quorvin作成>,,,\r\n<メモ>,,,\r\n<メモ>,<命令>,<数値>,<メモ>\r\n"
                                ",　,4,\r\n<小数の処理>,,,\r\n<End>,,,\r\n",
                                t1);
  Collect({bare});
  ASSERT_EQ(coll.Tree().RootCount(), 2);
  // With no left memos the memo column has no width, so "[1] " is followed at once by the
  // separating blank; the empty decimal record leaves two blanks after the label.
  EXPECT_EQ(Labels(1), (QStringList{"[1]  　 4 ", "小数の処理  "}));
}

TEST_F(CollectionTest, ARowAsTheProgramWritesItKeepsItsFieldsWhateverTheMemosHold) {
  // This reader ends a bare field at every character up to the blank, NUL
  // included; the writer's quoting must keep such memos whole.
  const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
  const QString path =
      Write("memos.csv",
            {ComposeRecord(nul, QStringLiteral("＋"), QStringLiteral("5"), QStringLiteral("r s")),
             ComposeRecord(QChar(0) + QStringLiteral("x"), {}, {}, nul)});
  Collect({path});
  ASSERT_EQ(coll.Tree().RootCount(), 1);
  const TDcNode& file = coll.Tree().Root(0);
  // Two rows and the decimal line; no memo lines were given.
  ASSERT_EQ(file.Children.size(), 3u);
  const TMCMStr first = ParseRowLabel(file.Children[0].Label, file.Children[0].Row);
  EXPECT_EQ(first.LeftMemo, nul);
  EXPECT_EQ(first.CmdText, QStringLiteral("＋"));
  EXPECT_EQ(first.NumText, QStringLiteral("5"));
  EXPECT_EQ(first.RightMemo, QStringLiteral("r s"));
  const TMCMStr second = ParseRowLabel(file.Children[1].Label, file.Children[1].Row);
  EXPECT_EQ(second.LeftMemo, QChar(0) + QStringLiteral("x"));
  EXPECT_EQ(second.RightMemo, nul);
}

TEST_F(CollectionTest, ALeftMemoOf231ColumnsLeavesTheRowsOutWithAMessage) {
  // 230 ASCII columns is within the limit; 115 full-width characters plus "a" make 115 × 2 + 1 =
  // 231 columns, one too many.
  const QString ok = Write("ok.csv", {QString(230, 'a') + ",　,1,", ",＋,2,"});
  const QString wide = Write("wide.csv", {QString(115, u'漢') + "a,　,1,", ",＋,2,"});
  Collect({ok, wide});
  ASSERT_EQ(coll.Tree().RootCount(), 2);
  EXPECT_EQ(coll.Tree().Root(0).Children.size(), 3u);
  EXPECT_EQ(RootLabels(), (QStringList{"ok.csv → 2", "wide.csv →"}));
  EXPECT_EQ(Labels(1), QStringList{"小数の処理 標準 <000000000>"});
  // The rows are left out of the tree, but RowCount still counts both rows of the file.
  EXPECT_EQ(coll.Tree().Root(1).Group.RowCount, 2);
  ASSERT_EQ(msgs.Messages.size(), 1u);
  const TMsgRecord& m = msgs.Messages[0];
  EXPECT_EQ(m.Kind, TMsgKind::mkInformation);
  EXPECT_EQ(m.Text, "wide.csv の左メモが長過ぎるので、表は省きます。");
  EXPECT_EQ(m.HelpContext, 190);
  EXPECT_EQ(m.Buttons, mbOK | mbHelp);
  EXPECT_EQ(m.Place, TMsgPlace::MainWindowCorner);
}

TEST_F(CollectionTest, UnreadableAndForeignFilesAreReportedAndAbortEndsTheBatch) {
  const QString gone = Write("a.csv", {",　,1,"});
  const QString foreign = WriteRaw("b.csv", "x,y\r\n", t1);
  const QString good = Write("c.csv", {",　,3,"});
  const QString alsoForeign = WriteRaw("d.csv", "", t1);
  for (const QString& p : {gone, foreign, good, alsoForeign})
    pending.AddPath(p);
  // The first file is removed after it is queued, so the read fails during collecting and the
  // error text gets a reason appended after its fixed start.
  ASSERT_TRUE(QFile::remove(gone));
  coll.CollectPending();

  // One error for each of the missing, foreign and empty files, in queue order; the good file
  // between them is still collected.
  ASSERT_EQ(msgs.Messages.size(), 3u);
  EXPECT_TRUE(msgs.Messages[0].Text.startsWith("a.csv ファイルが読めません。"));
  EXPECT_GT(msgs.Messages[0].Text.size(), QString("a.csv ファイルが読めません。").size());
  EXPECT_EQ(msgs.Messages[1].Text, "b.csv ファイルは違います。");
  EXPECT_EQ(msgs.Messages[2].Text, "d.csv ファイルは違います。");
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(msgs.Messages[i].Kind, TMsgKind::mkError);
    EXPECT_EQ(msgs.Messages[i].HelpContext, 190);
    EXPECT_EQ(msgs.Messages[i].Place, TMsgPlace::DataCenterCorner);
  }
  // Only the last pending path offers no Abort.
  EXPECT_EQ(msgs.Messages[0].Buttons, mbOK | mbAbort | mbHelp);
  EXPECT_EQ(msgs.Messages[2].Buttons, mbOK | mbHelp);
  EXPECT_EQ(RootLabels(), QStringList{"c.csv → 3"});

  coll.Clear();
  msgs.Messages.clear();
  // Answering Abort to the first error ends the batch before the good file is read, so the tree
  // stays empty.
  msgs.OtherAnswer = mbAbort;
  Collect({foreign, good});
  EXPECT_EQ(msgs.Messages.size(), 1u);
  EXPECT_TRUE(coll.Tree().IsEmpty());
}

TEST_F(CollectionTest, AnUnchangedFileCollectedAgainIsSkippedWithoutAQuestion) {
  const QString a = Write("a.csv", {",　,1,"});
  Collect({a});
  // A left click on the file node (row -1) unticks the file; the unchanged second collect must
  // leave that state alone.
  coll.ClickCheck(0, -1, true);
  Collect({a});
  EXPECT_TRUE(msgs.Messages.empty());
  EXPECT_EQ(coll.Tree().Root(0).State, nsFileOff); // the node was left alone
}

TEST_F(CollectionTest, AChangedFileIsAskedAboutWithBothDatesAndYesRebuildsItInPlace) {
  const QString a = Write("a.csv", {",　,1,", ",＋,2,"});
  const QString b = Write("b.csv", {",　,9,"});
  Collect({a, b});
  coll.ClickCheck(0, -1, true);
  // Rewritten with a third row and the later time t2, so the second collect finds a changed file
  // of the same name.
  Write("a.csv", {",　,1,", ",＋,2,", ",＋,30,"}, {}, "標準,<000000000>,,", t2);

  msgs.Answers = {mbNo};
  Collect({a});
  ASSERT_EQ(msgs.Messages.size(), 1u);
  // No keeps the old node as it was, still unticked, so no number follows the arrow.
  EXPECT_EQ(RootLabels(), (QStringList{"a.csv →", "b.csv → 9"}));

  msgs.Answers = {mbYes};
  Collect({a});
  ASSERT_EQ(msgs.Messages.size(), 2u);
  const TMsgRecord& q = msgs.Messages[1];
  EXPECT_EQ(q.Kind, TMsgKind::mkConfirmation);
  EXPECT_EQ(q.Text,
            "「 a.csv 」ファイルのデータは、既にあります。\r\n\r\n既存のファイルの場所は、" +
                dir.path() + "\r\nその更新日時は、" + Date(t1) +
                " ですが、\r\n今回のファイルの場所は、" + dir.path() + "\r\nその更新日時は、" +
                Date(t2) +
                " です。\r\n\r\n今回のファイルを使って上書きしますか（はい/いいえ）？。\r\n\r\n");
  EXPECT_EQ(q.Buttons, mbYes | mbNo | mbCancel);
  EXPECT_EQ(q.HelpContext, 190);
  EXPECT_EQ(q.Place, TMsgPlace::DataCenterCorner);
  // In place, checked afresh with its last number.
  EXPECT_EQ(RootLabels(), (QStringList{"a.csv → 30", "b.csv → 9"}));
  // Rebuilt at index 0: the last number row is ticked again and the file is on, whatever the
  // earlier ticks were.
  EXPECT_EQ(States(0), (std::vector<int>{nsRowOff, nsRowOff, nsRowOn, nsNoCheck}));
  EXPECT_EQ(coll.Tree().Root(0).State, nsFileOn);
}

TEST_F(CollectionTest, SeveralChangedDuplicatesOfferToAllButtonsUntilTheLast) {
  QStringList paths;
  for (const char* n : {"a.csv", "b.csv", "c.csv"})
    paths << Write(n, {",　,1,"});
  Collect(paths);

  struct Case {
    const char* rule;
    std::deque<TMsgButton> answers;
    int questions;
    QStringList labels;
  };
  const Case table[] = {
      {"No each time asks all three",
       {mbNo, mbNo, mbNo},
       3,
       {"a.csv → 1", "b.csv → 1", "c.csv → 1"}},
      {"Yes to All asks no more and replaces the rest",
       {mbNo, mbYesToAll},
       2,
       {"a.csv → 1", "b.csv → 2", "c.csv → 2"}},
      {"No to All asks no more and keeps the rest",
       {mbYes, mbNoToAll},
       2,
       {"a.csv → 2", "b.csv → 1", "c.csv → 1"}},
  };
  // Each case starts from the same tree: files rewritten with 1 at t1 and collected, then
  // rewritten with 2 at t2 and collected again under the scripted answers.
  for (const Case& c : table) {
    coll.Clear();
    for (const QString& p : paths)
      Write(QFileInfo(p).fileName(), {",　,1,"});
    Collect(paths);
    for (const QString& p : paths)
      Write(QFileInfo(p).fileName(), {",　,2,"}, {}, "標準,<000000000>,,", t2);
    msgs.Messages.clear();
    msgs.Answers = c.answers;
    Collect(paths);
    ASSERT_EQ(int(msgs.Messages.size()), c.questions) << c.rule;
    // While more changed duplicates follow, the question offers No to All and Yes to All; the last
    // one of the batch offers only Yes, No and Cancel.
    EXPECT_EQ(msgs.Messages[0].Buttons, mbYes | mbNo | mbCancel | mbNoToAll | mbYesToAll) << c.rule;
    if (c.questions == 3) {
      EXPECT_EQ(msgs.Messages[2].Buttons, mbYes | mbNo | mbCancel) << c.rule;
    }
    EXPECT_EQ(RootLabels(), c.labels) << c.rule;
  }
}

TEST_F(CollectionTest, CancelCollectsNothingOfTheBatchAndKeepsTheStartFolder) {
  const QString a = Write("a.csv", {",　,1,"});
  Collect({a});
  Write("a.csv", {",　,2,"}, {}, "標準,<000000000>,,", t2);
  const QString n = Write("new/n.csv", {",　,5,"});
  const auto folder = Watch(&coll, &Collection::startFolderChanged);
  const auto files = Watch(&coll, &Collection::filesAddedOrRemoved);
  msgs.Answers = {mbCancel};
  // Cancel at the question about a.csv drops the whole batch, the new n.csv included; no signal is
  // emitted and the pending list and its duplicate count are emptied.
  Collect({a, n});
  EXPECT_EQ(msgs.Messages.size(), 1u);
  EXPECT_EQ(RootLabels(), QStringList{"a.csv → 1"});
  EXPECT_EQ(folder->count(), 0);
  EXPECT_EQ(files->count(), 0);
  EXPECT_TRUE(pending.Pending().isEmpty());
  EXPECT_EQ(pending.DupCount(), 0);
}

TEST_F(CollectionTest, TwoFilesOfOneNameInOneBatchAskAboutTheSecond) {
  const QString x = Write("x/a.csv", {",　,1,"});
  const QString y = Write("y/A.csv", {",　,2,"});
  struct Case {
    TMsgButton answer;
    QString path;
    QString label;
  };
  // Names match regardless of case. Although y is queued first, the question treats x as the
  // existing file and y as the new one: No keeps x and Yes replaces it with y.
  for (const Case& c : {Case{mbNo, x, "a.csv → 1"}, Case{mbYes, y, "A.csv → 2"}}) {
    coll.Clear();
    msgs.Messages.clear();
    msgs.Answers = {c.answer};
    Collect({y, x});
    // Asked although both dates are equal: it is another file.
    ASSERT_EQ(msgs.Messages.size(), 1u);
    // Both dates are equal: only the folders tell the two files apart.
    const QString& q = msgs.Messages[0].Text;
    EXPECT_EQ(q, texts::DuplicateQuestion("A.csv", Path("x"), Date(t1), Path("y"), Date(t1)));
    EXPECT_LT(q.indexOf(Path("x") + "\r\n"), q.indexOf(Path("y") + "\r\n"));
    EXPECT_GE(q.indexOf(Path("x") + "\r\n"), 0);
    // Within one batch the question offers only Yes and No.
    EXPECT_EQ(msgs.Messages[0].Buttons, mbYes | mbNo);
    ASSERT_EQ(coll.Tree().RootCount(), 1);
    EXPECT_EQ(coll.PathOf(0), c.path);
    EXPECT_EQ(RootLabels(), QStringList{c.label});
  }
  // Reload acts on the file the node shows.
  SetTime(y, t2);
  msgs.Messages.clear();
  msgs.Answers = {mbYes};
  // Reload works from the path the node holds (y after the Yes case), so the question names y's
  // folder twice with its old and new dates.
  coll.Reload(0);
  ASSERT_EQ(msgs.Messages.size(), 1u);
  EXPECT_EQ(msgs.Messages[0].Text,
            texts::DuplicateQuestion("A.csv", Path("y"), Date(t1), Path("y"), Date(t2)));
}

TEST_F(CollectionTest, QuietCollectingPassesOverASecondFileOfOneName) {
  const QString x = Write("x/a.csv", {",　,1,"});
  const QString y = Write("y/a.csv", {",　,2,"});
  // Quiet collecting asks nothing: the second file of a name is passed over with one information
  // box naming both paths.
  coll.SetQuiet(true);
  Collect({x, y});
  ASSERT_EQ(msgs.Messages.size(), 1u);
  EXPECT_EQ(msgs.Messages[0].Kind, TMsgKind::mkInformation);
  EXPECT_EQ(msgs.Messages[0].Text, texts::SameNamePassedOver(y, x));
  EXPECT_EQ(RootLabels(), QStringList{"a.csv → 1"});
}

TEST_F(CollectionTest, StaleFilesAreMarkedAndReloadTakesThemInAgain) {
  const QString a = Write("a.csv", {",　,1,"});
  const QString b = Write("b.csv", {",　,2,"});
  Collect({a, b});
  coll.CheckStale();
  EXPECT_FALSE(coll.Tree().Root(0).Stale);

  // Changed within the same second: the date text alone would not tell.
  Write("a.csv", {",　,100,"}, {}, "標準,<000000000>,,", t1);
  ASSERT_TRUE(QFile::remove(b));
  coll.CheckStale();
  EXPECT_TRUE(coll.Tree().Root(0).Stale);
  EXPECT_TRUE(coll.Tree().Root(1).Stale);

  msgs.Answers = {mbYes};
  coll.Reload(0);
  EXPECT_EQ(msgs.Messages.size(), 1u);
  EXPECT_FALSE(coll.Tree().Root(0).Stale);
  EXPECT_EQ(coll.Tree().Root(0).Label, "a.csv → 100");

  // A file that is gone: nothing is added, nothing collected, the node stays.
  msgs.Messages.clear();
  const auto folder = Watch(&coll, &Collection::startFolderChanged);
  // Reloading a file that no longer exists shows nothing, emits no folder change and leaves the
  // node stale.
  coll.Reload(1);
  EXPECT_TRUE(msgs.Messages.empty());
  EXPECT_EQ(folder->count(), 0);
  EXPECT_EQ(RootLabels(), (QStringList{"a.csv → 100", "b.csv → 2"}));
  EXPECT_TRUE(coll.Tree().Root(1).Stale);
}

TEST_F(CollectionTest, MovingSortingAndDeletingKeepEachNodeOnItsOwnFile) {
  const QString a = Write("a.csv", {",　,1,"});
  const QString b = Write("b.csv", {",　,2,"});
  const QString c = Write("c.csv", {",　,3,"});
  Collect({a, b, c});
  // MoveFile(from, to) moves a root and its path together; moving to 3 in a three-file tree puts
  // the file last.
  coll.MoveFile(2, 0);
  EXPECT_EQ(RootLabels(), (QStringList{"c.csv → 3", "a.csv → 1", "b.csv → 2"}));
  EXPECT_EQ(coll.PathOf(0), c);
  // RootOfName matches names regardless of case.
  EXPECT_EQ(coll.RootOfName("C.CSV"), 0);
  coll.MoveFile(0, 3);
  EXPECT_EQ(coll.PathOf(2), c);
  coll.MoveFile(2, 0);
  coll.Sort();
  EXPECT_EQ(RootLabels(), (QStringList{"a.csv → 1", "b.csv → 2", "c.csv → 3"}));
  EXPECT_EQ(coll.PathOf(2), c);

  const auto files = Watch(&coll, &Collection::filesAddedOrRemoved);
  // Indices may come in any order; deleting both emits filesAddedOrRemoved once.
  coll.Delete({2, 0});
  EXPECT_EQ(files->count(), 1);
  EXPECT_EQ(RootLabels(), QStringList{"b.csv → 2"});
  EXPECT_EQ(coll.PathOf(0), b);
  EXPECT_EQ(coll.RootOfName("a.csv"), -1);
  // A deleted file's name is free again: no question.
  Collect({a});
  EXPECT_TRUE(msgs.Messages.empty());
  EXPECT_EQ(coll.PathOf(1), a);
}

class ChecksTest : public CollectionTest {
protected:
  void SetUp() override {
    Write("f.csv", {"交通　費,　,12.5,Taxi", "\"交通  費\",＋,3,fare", "食費,＋,40,"});
    Write("g.csv",
          {"\"交通 費\",　,7,TAXI", "ＴＡＸＩ,＋,8,ＴＡＸＩ", "交通　費,＋,100,", "メモだけ,,,"});
    Collect({Path("f.csv"), Path("g.csv")});
  }
};

TEST_F(ChecksTest, TheBuiltTotalListsCheckedNumbersWithTheirAlignmentBlanks) {
  coll.TickNone();
  // With nothing ticked the built list holds only the total line, with 0 and a count of 0.
  EXPECT_EQ(coll.BuildShukei(), QStringList{"＝         0 0ファイル"});
  EXPECT_EQ(RootLabels(), (QStringList{"f.csv →", "g.csv →"}));
  coll.ClickCheck(0, 0, true);
  coll.ClickCheck(0, 1, true);
  // Ticked numbers are joined by a blank and padded to the file's widest integer and fraction
  // parts: 3 becomes "  3  " beside 12.5.
  EXPECT_EQ(RootLabels()[0], "f.csv → 12.5  3  ");
  // The count on the total line counts listed lines, here two rows of one file.
  EXPECT_EQ(coll.BuildShukei(),
            (QStringList{"　      12.5 f.csv", "＋       3   f.csv", "＝      15.5 2ファイル"}));
}

TEST_F(ChecksTest, UnTickingAFileTakesItsRowsOutAndTickingBringsThemBack) {
  // Ticks f's first two rows by their left word; the last row (40) is already ticked from
  // collecting.
  coll.TickByWord(false, "交通　費");
  EXPECT_EQ(States(0), (std::vector<int>{nsRowOn, nsRowOn, nsRowOn, nsNoCheck}));
  coll.ClickCheck(0, -1, false); // a right click changes no tick
  EXPECT_EQ(coll.Tree().Root(0).State, nsFileOn);
  coll.ClickCheck(0, -1, true);
  EXPECT_EQ(coll.Tree().Root(0).State, nsFileOff);
  // Unticking a file dims its rows but keeps whether each was on.
  EXPECT_EQ(States(0), (std::vector<int>{nsRowOnDim, nsRowOnDim, nsRowOnDim, nsNoCheck}));
  EXPECT_EQ(RootLabels()[0], "f.csv →");
  EXPECT_EQ(coll.BuildShukei().size(), 2); // g's tick and the total
  coll.ClickCheck(0, 1, true);             // a dim row toggles 5 → 6
  EXPECT_EQ(States(0)[1], nsRowOffDim);
  coll.ClickCheck(0, -1, true);
  EXPECT_EQ(States(0), (std::vector<int>{nsRowOn, nsRowOff, nsRowOn, nsNoCheck}));
  // f's ticked numbers are now 12.5 and 40: integer width 2 and fraction width 2, so 40 is written
  // "40  ".
  EXPECT_EQ(RootLabels()[0], "f.csv → 12.5 40  ");
}

TEST_F(ChecksTest, WordCommandsMatchNormalisedWordsAndAsciiCaseAcrossFiles) {
  QString left, number, right;
  coll.RowWords(0, 0, left, number, right);
  EXPECT_EQ(left, "交通  費");
  EXPECT_EQ(number, "12.5");
  EXPECT_EQ(right, "Taxi");
  // Row -1 is the file node, which has no words.
  coll.RowWords(0, -1, left, number, right);
  EXPECT_EQ(left + number + right, "");

  coll.TickNone();
  coll.TickByWord(false, "交通  費");
  // "交通 費" (one blank) is another word.
  EXPECT_EQ(States(0), (std::vector<int>{nsRowOn, nsRowOn, nsRowOff, nsNoCheck}));
  EXPECT_EQ(States(1), (std::vector<int>{nsRowOff, nsRowOff, nsRowOn, nsNoCheck, nsNoCheck}));

  coll.TickNone();
  // ASCII letters are compared without case, so "Taxi" and "TAXI" match while "fare" does not.
  coll.TickByWord(true, "taxi");
  // Full-width letters are not folded.
  EXPECT_EQ(States(0), (std::vector<int>{nsRowOn, nsRowOff, nsRowOff, nsNoCheck}));
  EXPECT_EQ(States(1), (std::vector<int>{nsRowOn, nsRowOff, nsRowOff, nsNoCheck, nsNoCheck}));
  // g's widest integer part is 100, so its ticked 7 is written "  7".
  EXPECT_EQ(RootLabels(), (QStringList{"f.csv → 12.5", "g.csv →   7"}));
}

TEST_F(ChecksTest, LastNumbersSkipAMemoOnlyLastRow) {
  coll.TickNone();
  coll.TickLastNumbers();
  // g's last row holds only a memo, so the tick goes to the row before it, 100.
  EXPECT_EQ(States(1), (std::vector<int>{nsRowOff, nsRowOff, nsRowOn, nsNoCheck, nsNoCheck}));
  EXPECT_EQ(States(0), (std::vector<int>{nsRowOff, nsRowOff, nsRowOn, nsNoCheck}));
}

// A collection that only totals keeps, of every file, the number rows the
// word commands and the last-number tick can take, labelled as in the full
// tree, and totals exactly as the full tree does; the other rows are not made.
TEST_F(CollectionTest, KeepingTotalRowsOnlyTotalsAsTheWholeTree) {
  // Extra rows: a memo-only last row in f and a thousands number "1,100" in g.
  Write("f.csv",
        {"交通　費,　,12.5,Taxi", "\"交通  費\",＋,3,fare", "食費,＋,40,", "交通費,,,taxi"},
        {"memo line"});
  Write("g.csv", {"\"交通 費\",　,7,TAXI", "ＴＡＸＩ,＋,8,ＴＡＸＩ", "交通　費,＋,\"1,100\",",
                  "メモだけ,,,"});
  // Line breaks of every kind, a quoted blank field and a memo in column 3
  // of the last number row.
  WriteRaw("h.csv",
           "<Quorvin作成>,,,\n<メモ>,,,\r<メモ>,<命令>,<数値>,<メモ>\r\n"
           "\" x \",　,5,\n,＋,-2.25,Taxi\r,＝,2.75,\r\n"
           "<小数の処理>,,,\n標準,<000000000>,,\r<End>,,,",
           t1);
  // 231 ASCII columns is over the left-memo limit, and gone.csv is never written, so both full and
  // lean collecting must report the same messages.
  Write("wide.csv", {QString(231, u'x') + ",　,9,"});
  const QStringList paths{Path("f.csv"), Path("g.csv"), Path("h.csv"), Path("wide.csv"),
                          Path("gone.csv")};
  coll.SetQuiet(true);
  Collect(paths);
  const auto fullMessages = msgs.Messages;

  struct Case {
    QString left, right;
  };
  for (const Case& c :
       {Case{}, Case{"交通  費", ""}, Case{"", "taxi"}, Case{"ｘ", "TAXI"}, Case{" x ", "fare"}}) {
    SCOPED_TRACE(qPrintable(c.left + "|" + c.right));
    ScriptedSink leanMsgs;
    PendingList leanPending(leanMsgs);
    Collection lean(leanMsgs, leanPending);
    lean.SetQuiet(true);
    // Set before anything is queued so the lean collection builds only the kept rows.
    lean.KeepTotalRowsOnly(c.left, c.right);
    for (const QString& p : paths)
      leanPending.AddPath(p);
    lean.CollectPending();
    ASSERT_EQ(leanMsgs.Messages.size(), fullMessages.size());
    for (size_t i = 0; i < fullMessages.size(); ++i)
      EXPECT_EQ(leanMsgs.Messages[i].Text, fullMessages[i].Text);

    const bool words = !c.left.isEmpty() || !c.right.isEmpty();
    for (Collection* x : {&coll, &lean}) {
      // The case without words keeps the ticks as collected, so only the last-number tick is
      // compared.
      if (!words)
        continue;
      x->TickNone();
      if (!c.left.isEmpty())
        x->TickByWord(false, c.left);
      if (!c.right.isEmpty())
        x->TickByWord(true, c.right);
    }
    QStringList fullUnreadable, leanUnreadable;
    EXPECT_EQ(lean.BuildShukei(&leanUnreadable), coll.BuildShukei(&fullUnreadable));
    EXPECT_EQ(leanUnreadable, fullUnreadable);
    ASSERT_EQ(lean.Tree().RootCount(), coll.Tree().RootCount());
    for (int r = 0; r < coll.Tree().RootCount(); ++r) {
      const TDcNode& full = coll.Tree().Root(r);
      EXPECT_EQ(lean.Tree().Root(r).Label, full.Label);
      // The full tree's rows that a total can take, in their order.
      QStringList expected;
      // Number rows are the children whose state is on or off; memo lines, memo-only rows and the
      // decimal line have no check.
      int lastNumber = -1;
      for (int i = 0; i < int(full.Children.size()); ++i)
        if (full.Children[size_t(i)].State == nsRowOn || full.Children[size_t(i)].State == nsRowOff)
          lastNumber = i;
      for (int i = 0; i < int(full.Children.size()); ++i) {
        const TDcNode& row = full.Children[size_t(i)];
        if (row.State != nsRowOn && row.State != nsRowOff)
          continue;
        // A number row is expected when its left or right field matches the normalised word of the
        // case, or when it is the last number row.
        const bool wordRow = IsRowWord(LeftField(row.Label, row.Row), NormaliseWord(c.left)) ||
                             IsRowWord(RightField(row.Label, row.Row), NormaliseWord(c.right));
        if (wordRow || i == lastNumber)
          expected << row.Label + QString::number(row.State);
      }
      QStringList kept;
      for (const TDcNode& row : lean.Tree().Root(r).Children)
        kept << row.Label + QString::number(row.State);
      EXPECT_EQ(kept, expected) << qPrintable(full.Label);
    }
    // Put back as collected for the next case.
    coll.TickNone();
    coll.TickLastNumbers();
  }
  EXPECT_EQ(RootLabels(),
            (QStringList{"f.csv → 40  ", "g.csv → 1,100", "h.csv →  2.75", "wide.csv →"}));
  // Last numbers 40 + 1100 + 2.75 = 1142.75 over three files; wide.csv has no rows and adds
  // nothing.
  EXPECT_EQ(coll.BuildShukei().last(), "＝   1142.75 3ファイル");
}

TEST_F(CollectionTest, TotalsOfTheTwoFilesExample) {
  Write("one.csv", {",　,100,"});
  Write("two.csv", {",　,250.5,"});
  Collect({Path("one.csv"), Path("two.csv")});
  // The first listed line takes the blank command and the following ones take ＋, whatever command
  // the row holds; 100 + 250.5 = 350.5.
  EXPECT_EQ(coll.BuildShukei(), (QStringList{"　       100 one.csv", "＋     250.5 two.csv",
                                             "＝     350.5 2ファイル"}));
}

TEST_F(CollectionTest, NumbersThatDoNotReadAreListedAddZeroAndAreReported) {
  Write("h.csv", {",　,\"1,234.5\",", ",＋,１２,", ",＋,abc,"});
  Collect({Path("h.csv")});
  // The last number row, "abc", is ticked on collecting; the two clicks tick the other two rows as
  // well.
  coll.TickLastNumbers();
  coll.ClickCheck(0, 0, true);
  coll.ClickCheck(0, 1, true);
  QStringList unreadable;
  const QStringList lines = coll.BuildShukei(&unreadable);
  ASSERT_EQ(lines.size(), 4);
  // The unreadable "abc" adds zero: 1234.5 + 12 + 0 = 1246.5 over three listed lines.
  EXPECT_EQ(lines.last(), "＝    1246.5 3ファイル");
  EXPECT_EQ(unreadable, QStringList{lines[2]});
}

TEST_F(CollectionTest, AThousandFilesInOneBatch) {
  // Names are zero-padded to four digits; the empty ＝ row has no number, so each file's last
  // number is i.
  for (int i = 0; i < 1000; ++i)
    Write(QStringLiteral("many/f%1.csv").arg(i, 4, 10, QChar(u'0')),
          {",　,0.1,", QStringLiteral(",＋,%1,").arg(i), ",＝,,"});
  Collect({Path("many")});
  EXPECT_TRUE(msgs.Messages.empty());
  ASSERT_EQ(coll.Tree().RootCount(), 1000);
  EXPECT_EQ(coll.Tree().Root(999).Label, "f0999.csv → 999");
  EXPECT_EQ(coll.PathOf(500), Path("many/f0500.csv"));
  const QStringList lines = coll.BuildShukei();
  ASSERT_EQ(lines.size(), 1001);
  // The sum of 0 to 999 is 999 × 1000 / 2 = 499500.
  EXPECT_EQ(lines.last(), "＝    499500 1000ファイル");
  coll.TickByWord(false, ""); // an empty word ticks nothing
  coll.TickNone();
  coll.TickLastNumbers();
  // Unticking f0007 takes out its 7: 499500 − 7 = 499493 over 999 files.
  coll.ClickCheck(7, -1, true);
  EXPECT_EQ(coll.BuildShukei().last(), "＝    499493 999ファイル");
}

// Names are bytes: a Windows archive unpacked as it stands gives CP932 names,
// which are no UTF-8. Every such file is collected, shown decoded and counted.
TEST_F(CollectionTest, FilesWhoseNamesAreNotUtf8AreCollectedAndCounted) {
  // Qt cannot remove names it cannot decode: they go by their bytes.
  std::vector<QByteArray> made;
  // The destructor runs even when an ASSERT ends the test early; it goes in reverse so files go
  // before their folders, and rmdir is tried when unlink fails on a folder.
  struct Remove {
    std::vector<QByteArray>& Made;
    ~Remove() {
      for (auto it = Made.rbegin(); it != Made.rend(); ++it)
        if (::unlink(it->constData()) != 0)
          ::rmdir(it->constData());
    }
  } remove{made};
  // POSIX calls take the bytes as they stand; a folder is recorded only when mkdir creates it, so
  // it is removed only once. ASSERT inside the lambda leaves only the lambda.
  auto writeNative = [&](const QByteArray& folder, const QByteArray& name, const QString& number) {
    const QByteArray dirBytes = QFile::encodeName(dir.path()) + '/' + folder;
    if (::mkdir(dirBytes.constData(), 0700) == 0)
      made.push_back(dirBytes);
    const QString text = "<Quorvin作成>,,,\r\n<メモ>,,,\r\n<メモ>,<命令>,<数値>,<メモ>\r\n,　," +
                         number + ",\r\n<小数の処理>,,,\r\n,<000000000>,,\r\n<End>,,,\r\n";
    const QByteArray bytes = EncodeAnsi(text);
    const QByteArray file = dirBytes + '/' + name;
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
    made.push_back(file);
  };
  const QByteArray cpFolder = EncodeAnsi(u"集計");
  writeNative("m", "4\xE6\x9C\x88.csv", "1000"); // 4月.csv in UTF-8
  writeNative("m", EncodeAnsi(u"5月.csv"), "200");
  writeNative("m", EncodeAnsi(u"6月.csv"), "30");
  writeNative("m", "\xFF\xFD.csv", "4"); // neither UTF-8 nor CP932
  writeNative(cpFolder, EncodeAnsi(u"7月.csv"), "5");

  struct Case {
    const char* rule;
    QString path;
    QStringList labels;
    QString total;
  };
  const QString folder = PathFromNative(QFile::encodeName(dir.path()) + '/' + cpFolder);
  const Case table[] = {
      {"a UTF-8 folder with CP932 names",
       Path("m"),
       {"4月.csv → 1000", "5月.csv → 200", "6月.csv → 30", "\uFFFD\uFFFD.csv → 4"},
       "＝      1234 4ファイル"},
      {"a CP932 folder", folder, {"7月.csv → 5"}, "＝         5 1ファイル"},
  };
  for (const Case& c : table) {
    coll.Clear();
    msgs.Messages.clear();
    Collect({c.path});
    EXPECT_TRUE(msgs.Messages.empty()) << c.rule;
    QStringList labels = RootLabels();
    // Both lists are sorted, so the order in which the folder listing returns these byte names
    // does not matter.
    labels.sort();
    QStringList want = c.labels;
    want.sort();
    EXPECT_EQ(labels, want) << c.rule;
    // 1000 + 200 + 30 + 4 = 1234 for the first folder.
    EXPECT_EQ(coll.BuildShukei().last(), c.total) << c.rule;
  }
  // A file's path keeps its bytes: reading it again finds it.
  EXPECT_EQ(DisplayFolder(coll.PathOf(0)), dir.path() + "/集計");
  msgs.Answers = {mbYes};
  // A successful reload shows that the stored path still reaches the file by its original bytes.
  coll.Reload(0);
  EXPECT_EQ(RootLabels(), QStringList{"7月.csv → 5"});
  EXPECT_TRUE(std::none_of(msgs.Messages.begin(), msgs.Messages.end(),
                           [](const TMsgRecord& m) { return m.Kind == TMsgKind::mkError; }));
}

// A path's bytes come back from the text that carries them, whatever they are.
TEST(NativePath, EveryByteStringRoundTrips) {
  // Each byte string goes through PathFromNative and back through NativeFromPath; its hex form
  // names any failing case.
  const QByteArray table[] = {"plain/ascii.csv", "4\xE6\x9C\x88.csv", "\x35\x8C\x8E.csv",
                              "\xFF\xFE\x80",    "\xED\xA0\x80",      "\xF0\x9F\x98\x80x",
                              "\xC0\xAF",        "a\xE6\x9C"};
  for (const QByteArray& bytes : table) {
    QByteArray back;
    const QString path = PathFromNative(bytes);
    ASSERT_TRUE(NativeFromPath(path, back)) << bytes.toHex().constData();
    EXPECT_EQ(back, bytes) << bytes.toHex().constData();
  }
  QByteArray none;
  EXPECT_FALSE(NativeFromPath(QString(QChar(0xD800)), none)); // stands for no byte
}

} // namespace
} // namespace quorvin
