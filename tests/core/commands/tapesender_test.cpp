/*
 * Tests TapeSender, which writes data-center nodes back into the tape: a collected file's rows,
 * memo lines and decimal line, a total's lines, and trash entries left by clears and AC. The
 * Sender fixture builds on TrashFixture and adds FileCommands, with dialogs that always cancel and
 * a prompt that gives a set answer and records each question's "no" text. It also adds a
 * TapeController whose ActAC fills the trash. FileNode builds file nodes by hand, so the write
 * methods can be called without a collection.
 */
#include "core/commands/tapesender.h"

#include "core/commands/filecommands.h"
#include "core/datacenter/collection.h"
#include "core/datacenter/pendinglist.h"
#include "core/documents/cp932text.h"
#include "core/documents/recentfiles.h"
#include "core/tape/tapecontroller.h"
#include "core/tape/tapetexts.h"
#include "support/trashfixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace quorvin::test {
namespace {

// Both dialogs answer as if cancelled.
class NoDialogs : public FileDialogs {
public:
  std::optional<QString> AskSaveAsPath(const QString&, const QString&) override { return {}; }
  std::optional<QStringList> AskOpenPaths(const QString&) override { return {}; }
};

class AnsweringPrompt : public SavePrompt {
public:
  // No unless a test sets another, so a changed tape is replaced without saving.
  Answer answer = No;
  QStringList asked; // the "no" text of each question
  Answer Ask(const QString&, const QString&, const QString& noText) override {
    asked << noText;
    return answer;
  }
};

// A row of a collected file or of the trash, before it becomes a label.
struct TSrcRow {
  // The row number that the label shows.
  int No;
  QString Left, Cmd, Num, Right;
};

// Members are initialized in declaration order: sender takes files, so it comes after it, and ctl
// and sender use doc, edit, clip and trash from TrashFixture.
class Sender : public TrashFixture {
protected:
  RecentFiles recent;
  PendingList pending{msgs};
  NoDialogs dialogs;
  AnsweringPrompt prompt;
  FileCommands files{doc, recent, pending, dialogs, prompt};
  TapeController ctl{doc, clip, trash, msgs};
  TapeSender sender{doc, edit, files, msgs};

  // A collected file's node as the collection builds it: its memo lines,
  // its rows labelled in one batch, and its decimal-processing line.
  static TDcNode FileNode(const QStringList& memo, const std::vector<TSrcRow>& rows,
                          const QString& presetName = {}, const QString& code = {}) {
    // The group's PosCode and the "月次.csv →" label are fixed; RowCount is the number of tape rows,
    // not counting memo or decimal children.
    TDcNode file;
    file.IsGroup = true;
    file.State = nsFileOn;
    file.Label = "月次.csv →";
    file.Group.PosCode = 10;
    file.Group.RowCount = int(rows.size());
    for (qsizetype i = 0; i < memo.size(); ++i) {
      TDcNode line;
      line.Label = memo[i];
      line.Row.Kind = TRowKind::rkMemoLine;
      line.Row.Index = int(i);
      line.State = nsNoCheck;
      file.Children.push_back(line);
    }
    // Every row is measured before any label is formatted, so all labels share the widths of the
    // widest fields.
    TLabelBatch batch;
    batch.ResetWidths(int(rows.size()));
    for (const TSrcRow& r : rows)
      batch.MeasureRow(r.Left, r.Cmd, r.Num);
    for (const TSrcRow& r : rows) {
      TDcNode n;
      n.Label = batch.FormatRowLabel(r.No, r.Left, r.Cmd, r.Num, r.Right, n.Row);
      // FormatRowLabel fills n.Row; a row with no number is left unchecked, and the others start
      // checked off.
      n.State = r.Num.isEmpty() ? nsNoCheck : nsRowOff;
      file.Children.push_back(n);
    }
    // The decimal child is only added when a code is given, and its Row.Index holds the length of
    // the preset name.
    if (!code.isEmpty()) {
      TDcNode dec;
      dec.Label = "小数の処理 " + presetName + " <" + code + ">";
      dec.Row.Kind = TRowKind::rkDecimal;
      dec.Row.Index = int(presetName.size());
      dec.State = nsNoCheck;
      file.Children.push_back(dec);
    }
    return file;
  }
  // Indexes of a node's children that are tape rows.
  static std::vector<int> RowChildren(const TDcNode& node) {
    // The tests pass these indexes as the rows to send, so memo and decimal children are left out.
    std::vector<int> out;
    for (size_t i = 0; i < node.Children.size(); ++i)
      if (node.Children[i].Row.Kind == TRowKind::rkTapeRow)
        out.push_back(int(i));
    return out;
  }
  // A preview line as the total builds it.
  static QString Line(const QString& sign, const QString& number, const QString& name) {
    // rightJustified pads to ten but does not cut, so a number of ten or more characters follows
    // the sign directly.
    return sign + number.rightJustified(10, u' ') + u' ' + name;
  }
  bool Changed() const { return doc.DocState() == TDocState::dsChanged; }
  int OverwriteQuestions() const {
    int n = 0;
    for (const TMsgRecord& m : msgs.Messages())
      n += m.Text == texts::OverwriteQuestion;
    return n;
  }
};

// ---- Writing steps ----------------------------------------------------------------

TEST_F(Sender, AnOccupiedCellAsksOnceAndOnlyYesOverwrites) {
  // Rows 2 and 3 hold numbers and both are selected, so the test expects one question for the two
  // cells. Abort writes neither cell and returns false; Yes writes 7 and 8 over them.
  Calc({{"　", "100"}, {"＋", "5"}, {"＋", "6"}});
  const TDcNode file = FileNode({}, {{1, "", "　", "7", ""}, {2, "", "＋", "8", ""}});
  struct {
    TMsgButton answer;
    RowTexts row2, row3;
  } cases[] = {
      {mbAbort, {"＋", "5"}, {"＋", "6"}},
      {mbYes, {"＋", "7"}, {"＋", "8"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    msgs.Clear();
    msgs.SetAnswer(c.answer);
    Select(2, 2, 2, 3);

    EXPECT_EQ(sender.FInpLine(file, RowChildren(file)), c.answer == mbYes);

    ASSERT_EQ(msgs.Messages().size(), 1u);
    const TMsgRecord& m = msgs.Messages()[0];
    EXPECT_EQ(m.Kind, TMsgKind::mkConfirmation);
    EXPECT_EQ(m.Text, "選択セルのデータを、上書きで消して良いですか？");
    EXPECT_EQ(m.HelpContext, 195);
    EXPECT_EQ(m.Buttons, mbYes | mbAbort | mbHelp);
    EXPECT_EQ(m.Place, TMsgPlace::Centre);
    EXPECT_EQ(Row(2), c.row2);
    EXPECT_EQ(Row(3), c.row3);
  }
}

TEST_F(Sender, OneTargetCellTakesTheFirstNumberAndKeepsItsCommand) {
  Calc({{"　", "100"}, {"×", ""}});
  const TDcNode file =
      FileNode({}, {{1, "a", "　", "7", "x"}, {2, "b", "＋", "8", "y"}, {3, "c", "－", "9", "z"}});
  // Row 2 holds × with no number: the single empty cell takes the first source number and keeps ×,
  // without a question. The source memos a and x are not copied.
  Click(2, 2);

  EXPECT_TRUE(sender.FInpLine(file, RowChildren(file)));

  EXPECT_EQ(Row(2), RowTexts("×", "7"));
  EXPECT_EQ(doc.LastUsedRow(), 2);
  EXPECT_EQ(doc.MemoCell(1, 2), "");
  EXPECT_EQ(doc.MemoCell(3, 2), "");
  EXPECT_TRUE(msgs.Messages().empty());
  EXPECT_TRUE(Changed());
}

TEST_F(Sender, ThreeTargetRowsKeepTheFirstCommandAndTakeTheOthers) {
  Calc({{"　", "1"}, {"＋", "1"}, {"＋", "1"}, {"＋", "1"}, {"×", ""}, {"", ""}, {"", ""}});
  const TDcNode file =
      FileNode({}, {{1, "a", "　", "7", "x"}, {2, "b", "＋", "8", "y"}, {3, "c", "－", "9", "z"}});
  // Three selected rows take three source rows. Row 5 keeps its own ×, rows 6 and 7 take ＋ and －,
  // and the cursor ends on row 7.
  Select(2, 5, 2, 7);

  EXPECT_TRUE(sender.FInpLine(file, RowChildren(file)));

  EXPECT_EQ(Row(5), RowTexts("×", "7"));
  EXPECT_EQ(Row(6), RowTexts("＋", "8"));
  EXPECT_EQ(Row(7), RowTexts("－", "9"));
  for (int r = 5; r <= 7; ++r) {
    EXPECT_EQ(doc.MemoCell(1, r), "") << r;
    EXPECT_EQ(doc.MemoCell(3, r), "") << r;
  }
  EXPECT_EQ(doc.LastRow(2), 7);
  EXPECT_EQ(doc.CurCellRow(), 7); // the last row written
}

TEST_F(Sender, AMemoLineGoesBackToItsOwnLineWithEmptyLinesAbove) {
  doc.SetMemoLines({"first"});
  const TDcNode file = FileNode({"m0", "m1", "m2", "m3"}, {{1, "", "　", "1", ""}});
  Click(2, 1);

  // Child 3 is memo line index 3, so it goes to the fourth line, with empty lines filling the gap
  // after "first"; the selected calculator cell is not written.
  EXPECT_TRUE(sender.FInpLine(file, {3}));

  EXPECT_EQ(doc.MemoLines(), QStringList({"first", "", "", "m3"}));
  EXPECT_EQ(Row(1), RowTexts("", "")); // the selected cell is not the memo's place
}

TEST_F(Sender, TheDecimalLineSwitchesTheTapeToTheFilesPreset) {
  // With preset lookup on, the code 222222222 names the preset 二桁, which the status bar's fourth
  // part then shows.
  decimal.FLookUpPresets = true;
  decimal.FPresets = QStringList{"円未満切捨=000000000", "二桁=222222222"};
  const TDcNode file = FileNode({}, {{1, "", "　", "1", ""}}, "二桁", "222222222");
  Click(2, 3);

  EXPECT_TRUE(sender.FInpLine(file, {int(file.Children.size()) - 1}));

  EXPECT_EQ(decimal.FPresetName, "二桁");
  EXPECT_EQ(decimal.FDecimalCode, "222222222");
  EXPECT_TRUE(doc.StatusText(4).startsWith("二桁"));
}

// ---- The collection's whole sends -------------------------------------------------

TEST_F(Sender, AFileBecomesAnUntitledChangedTapeWithItsMemoAndRule) {
  Calc({{"　", "5"}});
  doc.SetDocState(TDocState::dsChanged);
  std::vector<TSrcRow> rows;
  for (int r = 1; r <= 8; ++r)
    rows.push_back({r, r == 3 ? "家賃" : "", r == 1 ? "　" : "＋", QString::number(r * 10),
                    r == 8 ? "end" : ""});
  const TDcNode file = FileNode({"三月分", "控え"}, rows, "", "100000000");

  // Cancel on the save question stops the send and leaves the old tape. No replaces it with an
  // untitled, changed tape that holds the memo lines, the 8 rows, their memos and the file's
  // decimal code. The cursor goes to column 2, row 9, one past the last row.
  prompt.answer = SavePrompt::Cancel;
  EXPECT_FALSE(sender.FInpFile(file));
  EXPECT_EQ(Row(1), RowTexts("　", "5"));

  prompt.answer = SavePrompt::No;
  EXPECT_TRUE(sender.FInpFile(file));

  EXPECT_EQ(prompt.asked.back(), texts::SaveNoText("ファイルを送る"));
  EXPECT_EQ(doc.FileName(), "無題");
  EXPECT_FALSE(doc.HasDocFile());
  EXPECT_TRUE(Changed());
  EXPECT_EQ(doc.Title(), "無題 * - Quorvin");
  EXPECT_EQ(doc.MemoLines(), QStringList({"三月分", "控え"}));
  EXPECT_EQ(doc.LastUsedRow(), 8);
  EXPECT_EQ(Row(8), RowTexts("＋", "80"));
  EXPECT_EQ(doc.MemoCell(1, 3), "家賃");
  EXPECT_EQ(doc.MemoCell(3, 8), "end");
  EXPECT_EQ(decimal.FDecimalCode, "100000000");
  EXPECT_EQ(doc.CurCol(), 2);
  EXPECT_EQ(doc.CurCellRow(), 9);
  EXPECT_EQ(doc.CurRow(), 9);
}

// A collected file's memos go to the tape as the file holds them: blanks that
// end a left memo, and a memo that is one TAB (the trash's not-taken mark is
// no thing of a file's), survive the send.
TEST_F(Sender, ACollectedFileKeepsItsMemosExactly) {
  QTemporaryDir dir;
  const QString path = dir.filePath("memo.csv");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        EncodeAnsi(QStringLiteral("<Quorvin作成>,,,\r\n<メモ>,,,\r\n<メモ>,<命令>,<数値>,<メモ>\r\n"
                                  "\"交通費  \",　,100,\"\t\"\r\n"
                                  "\"\t\",＋,20,\" 右 \"\r\n"
                                  "<小数の処理>,,,\r\n標準,<000000000>,,\r\n<End>,,,\r\n")));
  }
  // Here the node comes from a real Collection reading the file, not from FileNode.
  Collection coll(msgs, pending);
  pending.AddPath(path);
  coll.CollectPending();
  ASSERT_EQ(coll.Tree().RootCount(), 1);
  ASSERT_TRUE(sender.FInpFile(coll.Tree().Root(0)));
  const struct {
    int col, row;
    QString text;
  } table[] = {{1, 1, "交通費  "}, {3, 1, "\t"}, {1, 2, "\t"}, {3, 2, " 右 "}};
  for (const auto& c : table)
    EXPECT_EQ(doc.MemoCell(c.col, c.row), c.text) << c.col << "," << c.row;
  EXPECT_EQ(Row(2), (RowTexts{"＋", "20"}));
}

TEST_F(Sender, ATotalBecomesAStartValueAdditionsAndAnAnswer) {
  // Three lines give a start value, an addition and an answer row; the tape works out the answer,
  // shown grouped, and each line's name goes to its row's right memo.
  const QStringList lines = {Line("　", "100", "一月.csv"), Line("＋", "1234567.125", "二月.csv"),
                             Line("＝", "1234667.125", "2ファイル")};
  ASSERT_EQ(lines[1], "＋1234567.125 二月.csv"); // ten characters or more: no blank in front

  EXPECT_TRUE(sender.FInpShuukei(lines));

  // The tape is new and unchanged, so no save question is asked; the cursor ends on row 4, after
  // the answer.
  EXPECT_EQ(prompt.asked, QStringList()); // an unchanged tape is not asked about
  EXPECT_EQ(doc.LastUsedRow(), 3);
  EXPECT_EQ(Row(1), RowTexts("　", "100"));
  EXPECT_EQ(Row(2), RowTexts("＋", "1234567.125"));
  EXPECT_EQ(Row(3).first, "＝");
  EXPECT_EQ(Shown(3), "1,234,667.125");
  EXPECT_EQ(doc.MemoCell(3, 1), "一月.csv");
  EXPECT_EQ(doc.MemoCell(3, 2), "二月.csv");
  EXPECT_EQ(doc.MemoCell(3, 3), "2ファイル");
  EXPECT_EQ(doc.FileName(), "無題");
  EXPECT_TRUE(Changed());
  EXPECT_EQ(doc.CurCellRow(), 4);
}

TEST_F(Sender, TheTotalIntoAWaitingRowKeepsItsOperatorAndWritesOnlySelectedCells) {
  // Row 2 waits with ＋ and no number. Only its calculator cell is selected, so it takes the total
  // and keeps ＋, and its memos are untouched.
  Calc({{"　", "10"}, {"＋", ""}});
  SetMemo(1, 2, "left");
  Click(2, 2);

  EXPECT_TRUE(sender.ShukeiAns({Line("　", "100", "a.csv"), Line("＝", "100", "1ファイル")}));

  EXPECT_EQ(Row(2), RowTexts("＋", "100"));
  EXPECT_EQ(doc.MemoCell(1, 2), "left");
  EXPECT_EQ(doc.MemoCell(3, 2), "");
  EXPECT_TRUE(Changed());

  // With the whole row selected the memos get their parts too.
  Select(1, 3, 3, 3);
  EXPECT_TRUE(sender.ShukeiAns({Line("＝", "7", "3ファイル")}));
  EXPECT_EQ(Row(3), RowTexts("　", "7"));
  EXPECT_EQ(doc.MemoCell(1, 3), "");
  EXPECT_EQ(doc.MemoCell(3, 3), "3ファイル");
}

// ---- The trash's put-backs -------------------------------------------------------

TEST_F(Sender, ALeftMemoEntryGoesOnlyIntoASelectedLeftMemoCell) {
  // Clearing the left memo cell at row 4 puts one entry in the trash before the tape is refilled.
  SetMemo(1, 4, "note");
  Click(1, 4);
  edit.ActC();
  ASSERT_EQ(Tree().RootCount(), 1);
  Calc({{"　", "1"}, {"＋", "2"}});
  struct {
    const char* name;
    int col, row;
    QString left;
    RowTexts calc;
  } cases[] = {
      {"calculator cell", 2, 2, "", {"＋", "2"}},
      {"left memo cell", 1, 2, "note", {"＋", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Click(c.col, c.row);
    // The entry writes only into a selected left memo cell, and sending does not take it out of
    // the trash.
    sender.DInpLine(Tree().Root(0), nullptr, {});
    EXPECT_EQ(doc.MemoCell(1, 2), c.left);
    EXPECT_EQ(Row(2), c.calc);
  }
  EXPECT_EQ(Tree().RootCount(), 1); // the entry stays in the trash
}

TEST_F(Sender, AMemoLineFromTheTrashAsksBeforeReplacingALineAndMarksTheTapeChanged) {
  Calc({{"　", "1"}});
  doc.SetMemoLines({"kept", "old"});
  doc.SetDocState(TDocState::dsChanged);
  // AC puts the tape, with memo lines kept and old, into the trash; child 1 of that entry is the
  // line "old".
  ctl.ActAC();
  ASSERT_EQ(Tree().RootCount(), 1);
  doc.SetMemoLines({"today", "busy"});
  const TDcNode& line1 = Tree().Root(0).Children.at(1);

  msgs.SetAnswer(mbAbort);
  EXPECT_FALSE(sender.DInpLine(line1, &Tree().Root(0), {1}));
  EXPECT_EQ(doc.MemoLines(), QStringList({"today", "busy"}));
  EXPECT_FALSE(Changed());

  msgs.SetAnswer(mbYes);
  EXPECT_TRUE(sender.DInpLine(line1, &Tree().Root(0), {1}));
  EXPECT_EQ(doc.MemoLines(), QStringList({"today", "old"}));
  EXPECT_TRUE(Changed());
  EXPECT_EQ(OverwriteQuestions(), 2);
}

TEST_F(Sender, DeletedNumbersGoBackToTheirRowsAndLeaveTodaysMemos) {
  Calc({{"　", "1"}, {"＋", "2"}, {"×", "3"}, {"－", "4"}, {"÷", "5"}, {"＝", ""}});
  const QString before = Shown(6);
  // Clearing rows 3 to 5 changes the answer on row 6; putting them back restores that answer and
  // keeps memos added since. The cursor ends in column 2 on row 5, the last row put back.
  Select(2, 3, 2, 5);
  edit.ActC();
  ASSERT_EQ(Tree().RootCount(), 1);
  EXPECT_EQ(Row(3), RowTexts("", ""));
  SetMemo(1, 4, "new");
  SetMemo(3, 5, "later");
  const QString answer = Shown(6);
  Click(1, 1);

  EXPECT_TRUE(sender.DInpFile(Tree().Root(0)));

  EXPECT_EQ(Row(3), RowTexts("×", "3"));
  EXPECT_EQ(Row(4), RowTexts("－", "4"));
  EXPECT_EQ(Row(5), RowTexts("÷", "5"));
  EXPECT_NE(answer, before);
  EXPECT_EQ(Shown(6), before);
  EXPECT_EQ(doc.MemoCell(1, 4), "new");
  EXPECT_EQ(doc.MemoCell(3, 5), "later");
  EXPECT_EQ(doc.CurCol(), 2);
  EXPECT_EQ(doc.CurCellRow(), 5);
  EXPECT_TRUE(Changed());
  EXPECT_TRUE(msgs.Messages().empty());

  // Once back, the same put-back finds its cells taken and asks.
  msgs.SetAnswer(mbAbort);
  doc.SetRowFromText("×", "30", 3);
  EXPECT_FALSE(sender.DInpFile(Tree().Root(0)));
  EXPECT_EQ(OverwriteQuestions(), 1);
  EXPECT_EQ(Row(3), RowTexts("×", "30"));
}

TEST_F(Sender, ANumberBeingTypedCountsAsWrittenWhenAGroupGoesBack) {
  Calc({{"　", "1"}, {"＋", "2"}, {"＋", "3"}});
  Select(2, 2, 2, 3);
  edit.ActC();
  ASSERT_EQ(Tree().RootCount(), 1);
  doc.SetRowFromText("＋", "", 2);
  Click(2, 2);
  // A number being typed into row 2 counts as an occupied cell. Abort leaves the typed 9,
  // finished, and row 3 is not written either.
  Type("9");
  msgs.SetAnswer(mbAbort);

  EXPECT_FALSE(sender.DInpFile(Tree().Root(0)));

  EXPECT_EQ(OverwriteQuestions(), 1);
  EXPECT_EQ(Row(2), RowTexts("＋", "9"));
  EXPECT_EQ(Row(3), RowTexts("", ""));
}

TEST_F(Sender, TwoTrashRowsIntoRowsSevenAndEight) {
  Calc({{"　", "1"}, {"＋", "2"}, {"×", "3"}});
  Select(2, 2, 2, 3);
  edit.ActC();
  ASSERT_EQ(Tree().RootCount(), 1);
  // Rows 7 and 8 wait with － and ÷: row 7 keeps its own － and takes 2, while row 8 takes the
  // entry's own × 3.
  Calc({{"　", "1"}, {"＋", ""}, {"×", ""}, {"", ""}, {"", ""}, {"", ""}, {"－", ""}, {"÷", ""}});
  Select(2, 7, 2, 8);

  EXPECT_TRUE(sender.DInpLine(Tree().Root(0).Children[0], &Tree().Root(0), {0, 1}));

  EXPECT_EQ(Row(7), RowTexts("－", "2"));
  EXPECT_EQ(Row(8), RowTexts("×", "3"));
  EXPECT_EQ(doc.LastRow(2), 8);
}

class SenderAC : public Sender {
protected:
  // A changed tape of 40 rows with 2 memo lines, shown from top row `top`
  // with the calculator row at `cur`, cleared by new calculation.
  void ClearedTape(int top, int cur, bool typing) {
    // When typing, row 35 is left empty so that 77 can be typed into it; AC then leaves an empty
    // tape and one trash entry.
    for (int r = 1; r <= 40; ++r)
      doc.SetRowFromText(r == 1 ? "　" : "＋", r == 35 && typing ? "" : QString::number(r), r);
    doc.Recalc();
    SetMemo(3, 40, "last");
    doc.SetMemoLines({"memo", "two"});
    doc.SetVisibleRows(20);
    doc.SetTopRow(top);
    Click(2, cur);
    if (typing)
      Type("77");
    doc.SetDocState(TDocState::dsChanged);
    ctl.ActAC();
    ASSERT_EQ(Tree().RootCount(), 1);
    ASSERT_EQ(doc.LastUsedRow(), 0);
  }
};

TEST_F(SenderAC, ANumberTypedWhenClearedComesBackFinishedWhenTheCursorMoves) {
  // After AC the cursor is on row 1, so restoring moves it to row 35, and the typed 77 is written
  // as finished. Top row 30 and the memos come back, and the unchanged empty tape is replaced
  // without a question.
  ClearedTape(30, 35, true);
  ASSERT_EQ(doc.CurCellRow(), 1);

  EXPECT_TRUE(sender.DInpFile(Tree().Root(0)));

  EXPECT_EQ(prompt.asked, QStringList()); // the new tape was unchanged
  EXPECT_EQ(doc.MemoLines(), QStringList({"memo", "two"}));
  EXPECT_EQ(doc.LastUsedRow(), 40);
  EXPECT_EQ(doc.MemoCell(3, 40), "last");
  EXPECT_EQ(doc.FileName(), "無題");
  EXPECT_TRUE(Changed());
  EXPECT_EQ(doc.TopRow(), 30);
  EXPECT_EQ(doc.CurRow(), 35);
  EXPECT_EQ(doc.CurCol(), 2);
  EXPECT_EQ(doc.CurCellRow(), 35);
  EXPECT_EQ(doc.TypedLen(), 0);
  EXPECT_EQ(Row(35), RowTexts("＋", "77"));
}

TEST_F(SenderAC, ANumberTypedWhenClearedStaysOpenWhenTheCursorStandsOnItsRow) {
  ClearedTape(30, 35, true);
  // The cursor already stands on row 35, so 77 stays open for typing; one more digit and a commit
  // give 771.
  doc.SetCurrentCell(2, 35);

  EXPECT_TRUE(sender.DInpFile(Tree().Root(0)));

  EXPECT_EQ(doc.TopRow(), 30);
  EXPECT_EQ(doc.CurRow(), 35);
  EXPECT_EQ(doc.Typed(), "77");
  doc.EnterDigit(u'1');
  doc.CommitTyping();
  EXPECT_EQ(Row(35), RowTexts("＋", "771"));
}

TEST_F(SenderAC, AFinishedCalculatorRowComesBackWithoutTyping) {
  ClearedTape(3, 12, false);
  // The PosCode is checked only as the value this top and cursor are expected to give.
  ASSERT_EQ(Tree().Root(0).Group.PosCode, 150 + 9);

  EXPECT_TRUE(sender.DInpFile(Tree().Root(0)));

  EXPECT_EQ(doc.TopRow(), 3);
  EXPECT_EQ(doc.CurRow(), 12);
  EXPECT_EQ(doc.CurCellRow(), 12);
  EXPECT_EQ(doc.TypedLen(), 0);
  EXPECT_EQ(Row(12), RowTexts("＋", "12"));
}

TEST_F(SenderAC, AViewScrolledFarDownBringsTheCalculatorRowAfterTheLastRow) {
  for (int r = 1; r <= 400; ++r)
    doc.SetRowFromText("＋", "1", r);
  doc.Recalc();
  doc.SetVisibleRows(20);
  doc.SetTopRow(300);
  Click(2, 310);
  doc.SetDocState(TDocState::dsChanged);
  ctl.ActAC();
  // The cursor is restored to row 401, one past the last row, and the top row to 400 − 20 + 1 =
  // 381.
  ASSERT_EQ(Tree().Root(0).Group.PosCode, 250);

  EXPECT_TRUE(sender.DInpFile(Tree().Root(0)));

  EXPECT_EQ(doc.CurRow(), 401);
  EXPECT_EQ(doc.CurCellRow(), 401);
  EXPECT_EQ(doc.TopRow(), 400 - 20 + 1);
  EXPECT_EQ(doc.LastUsedRow(), 400);
}

TEST_F(SenderAC, AChangedTapeIsAskedAboutBeforeItIsReplaced) {
  // The tape was refilled and marked changed after AC, so the put-back asks with the AC action's
  // text. Cancel keeps the new tape.
  ClearedTape(1, 5, false);
  Calc({{"　", "9"}});
  doc.SetDocState(TDocState::dsChanged);
  prompt.answer = SavePrompt::Cancel;

  EXPECT_FALSE(sender.DInpFile(Tree().Root(0)));

  EXPECT_EQ(prompt.asked, QStringList{texts::SaveNoText("ＡＣした計算を戻す")});
  EXPECT_EQ(Row(1), RowTexts("　", "9"));
  EXPECT_EQ(doc.LastUsedRow(), 1);
}

TEST_F(SenderAC, ACalculationOfMoreThan65535RowsComesBackWhole) {
  // A memo on row 70000 makes the calculation 70000 rows long, and the row count past 65535
  // survives the trip; the cursor comes back one past it.
  SetMemo(1, 2, "second");
  SetMemo(3, 70000, "far");
  doc.SetRowFromText("　", "5", 69999);
  doc.SetDocState(TDocState::dsChanged);
  ctl.ActAC();
  ASSERT_EQ(Tree().Root(0).Group.RowCount, 70000);

  EXPECT_TRUE(sender.DInpFile(Tree().Root(0)));

  EXPECT_EQ(doc.LastUsedRow(), 70000);
  EXPECT_EQ(doc.MemoCell(1, 2), "second");
  EXPECT_EQ(doc.MemoCell(3, 70000), "far");
  EXPECT_EQ(Row(69999), RowTexts("　", "5"));
  EXPECT_EQ(doc.CurRow(), 70001);
}

} // namespace
} // namespace quorvin::test
