/*
 * Exercises the decimal-handling page against a real presets file in a temporary documents folder.
 * SetUp writes four presets, loads them into a DecimalSettings with "会計" in force, and shows a
 * DecimalPage over it. The page edits rule rows, the name and the preset list, and only Ok (Apply)
 * or Cancel commits or drops those edits. FakeAsker replaces the name dialog and records what it
 * was offered. Ok records the codeChanged flag of each tape callback, so tests can check both the
 * file, re-read through FileLines, and whether a recalculation was asked for.
 */
#include "core/decimal/decimalpage.h"

#include "core/decimal/decimalsettings.h"
#include "core/decimal/roundrule.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace quorvin {
namespace {

// Error text expected when a typed name already belongs to another preset.
const QString kSameName = QStringLiteral("同じ名前で登録済みです。");
// "Same" shares the code of "会計", so choosing it changes the name but not the code; "Round" and
// "Cut" have other codes.
const QStringList kInitialPresets{
    QStringLiteral("会計=00001B000"), QStringLiteral("Round=666666666"),
    QStringLiteral("Same=00001B000"), QStringLiteral("Cut=111111111")};

// Stands in for the input dialog: answers with a fixed text (or cancels) and
// refuses an empty or unchanged text as the dialog does.
struct FakeAsker {
  explicit FakeAsker(std::optional<QString> a) : answer(std::move(a)) {}

  // Empty optional means the dialog is cancelled.
  std::optional<QString> answer;
  QString title;
  QString prompt;
  QString offered;
  int calls = 0;

  // The lambda captures this, so the FakeAsker must outlive every call of the returned NameAsker.
  // It returns false and leaves name untouched when cancelled, empty or unchanged: typing "会計"
  // when "会計" is offered counts as a refusal, not a rename.
  NameAsker Asker() {
    return [this](const QString& t, const QString& p, QString& name) {
      ++calls;
      title = t;
      prompt = p;
      offered = name;
      if (!answer || answer->isEmpty() || *answer == name)
        return false;
      name = *answer;
      return true;
    };
  }
};

class DecimalPageTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FTemp.isValid());
    FDocs = FTemp.path() + QStringLiteral("/docs");
    ASSERT_TRUE(QDir().mkpath(FDocs + QStringLiteral("/Quorvin")));
    // A UTF-8 byte-order mark lets the test write its presets file as UTF-8.
    QFile f(FDocs + QStringLiteral("/Quorvin/小数の処理.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Every line, the last included, ends in CR LF.
    f.write("\xEF\xBB\xBF" + kInitialPresets.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    f.close();
    FDs.FPresetName = QStringLiteral("会計");
    FDs.FDecimalCode = QStringLiteral("00001B000");
    // The loaded list must equal kInitialPresets exactly, so every test starts from a known list
    // and order.
    ASSERT_EQ(FDs.LoadPresets(FDocs), DecimalSettings::LoadResult::Loaded);
    ASSERT_EQ(FDs.FPresets, kInitialPresets);
    // Show fills the page from FDs; every test starts from this shown state.
    FPage.Show();
  }

  // The presets as the file holds them, read as the program reads them.
  QStringList FileLines() {
    // A fresh DecimalSettings reads the file again, so the result shows what reached the disk
    // rather than FDs's in-memory list.
    MessageRecorder messages;
    DecimalSettings fresh(messages);
    EXPECT_EQ(fresh.LoadPresets(FDocs), DecimalSettings::LoadResult::Loaded);
    return fresh.FPresets;
  }

  // OK of the dialog; records the codeChanged of every call to the tape.
  void Ok() {
    // Apply may call the callback never or once; each call appends its flag, so an empty tape
    // means no recalculation was requested.
    FPage.Apply([this](bool codeChanged) { FTapeCalls.push_back(codeChanged); });
  }

  QTemporaryDir FTemp;
  QString FDocs;
  MessageRecorder FMessages;
  // FDs and FPage take references to members declared above them, which are constructed first
  // because members are built in declaration order.
  DecimalSettings FDs{FMessages};
  DecimalPage FPage{FDs, FMessages};
  std::vector<bool> FTapeCalls;
};

TEST_F(DecimalPageTest, ShowFillsRowsNameAndImageFromTheSettingInForce) {
  EXPECT_EQ(FPage.RegName(), QStringLiteral("会計"));
  EXPECT_EQ(FPage.RulesToCode(), QStringLiteral("00001B000"));
  // The nine code characters map one to each row: row 5 reads '1', giving code 1, and row 6 reads
  // 'B', giving code 11 and so pick-list entry 11.
  EXPECT_EQ(FPage.RuleCode(5), 1);
  EXPECT_EQ(FPage.RuleText(6), RulePickList().at(11));
  EXPECT_EQ(FPage.AnswerImage(), QStringLiteral("＝ *. "));
  EXPECT_EQ(FPage.PresetNames(), (QStringList{QStringLiteral("会計"), QStringLiteral("Round"),
                                              QStringLiteral("Same"), QStringLiteral("Cut")}));

  // With no preset name the page shows kUntitledSetting, and a lowercase code comes back
  // uppercased.
  FDs.FPresetName.clear();
  FDs.FDecimalCode = QStringLiteral("00000000f");
  FPage.Show();
  EXPECT_EQ(FPage.RegName(), kUntitledSetting);
  EXPECT_EQ(FPage.RulesToCode(), QStringLiteral("00000000F"));
}

struct RegisterCase {
  const char* name;
  std::optional<QString> typed; // none: the dialog is cancelled
  std::optional<QString> added; // the registered name, none when refused
  bool message;
};

// Lets gtest print the case description in failure output.
void PrintTo(const RegisterCase& c, std::ostream* os) {
  *os << c.name;
}

class RegisterTest : public DecimalPageTest, public testing::WithParamInterface<RegisterCase> {};

TEST_P(RegisterTest, AddsTheCurrentRulesUnderANewName) {
  const RegisterCase& c = GetParam();
  // Row 1 is set to code 7, so the registered code becomes "70001B000", which differs from that of
  // "会計"; this is why the tape later gets true.
  ASSERT_TRUE(FPage.SetRuleText(1, RulePickList().at(7)));
  FakeAsker ask{c.typed};
  EXPECT_EQ(FPage.ActRegInpName(ask.Asker()), c.added.has_value());
  EXPECT_EQ(ask.title, QStringLiteral("名前の入力"));
  EXPECT_EQ(ask.prompt, QStringLiteral("左の現在の小数の処理に名前を付けて登録します。"));
  // The dialog is offered the name in force.
  EXPECT_EQ(ask.offered, QStringLiteral("会計"));

  if (c.message) {
    ASSERT_EQ(FMessages.Messages().size(), 1u);
    const TMsgRecord& msg = FMessages.Messages()[0];
    EXPECT_EQ(msg.Text, kSameName);
    EXPECT_EQ(msg.HelpContext, 420);
    EXPECT_EQ(msg.Kind, TMsgKind::mkError);
    EXPECT_EQ(msg.Buttons, mbOK);
    EXPECT_EQ(msg.Place, TMsgPlace::Centre);
  } else {
    EXPECT_TRUE(FMessages.Messages().empty());
  }

  // A refused name adds nothing, keeps the name shown and leaves no preset selected.
  if (!c.added) {
    EXPECT_EQ(FDs.FPresets, kInitialPresets);
    EXPECT_EQ(FPage.RegName(), QStringLiteral("会計"));
    EXPECT_EQ(FPage.Selected(), -1);
    return;
  }
  Ok();
  const QString line = *c.added + QStringLiteral("=70001B000");
  EXPECT_EQ(FPage.RegName(), *c.added);
  // The new preset is appended after the four initial ones, at index 4, and selected.
  EXPECT_EQ(FPage.Selected(), 4);
  EXPECT_EQ(FPage.PresetNames().last(), *c.added);
  EXPECT_EQ(FileLines(), kInitialPresets + QStringList{line});
  // The new name becomes the setting in force; the old preset keeps its code.
  EXPECT_EQ(FDs.FPresetName, *c.added);
  EXPECT_EQ(FDs.FPresets.at(0), QStringLiteral("会計=00001B000"));
  EXPECT_EQ(FTapeCalls, std::vector<bool>{true});
}

// The '=' in "a=b" is stored full width because '=' separates name from code in a preset line.
// "ROUND" matches "Round" ignoring case and raises kSameName. "会計" is refused by the asker itself,
// so no message is shown. gtest test names may hold only letters, digits and underscores, so the
// index is used instead of the description.
INSTANTIATE_TEST_SUITE_P(
    Names, RegisterTest,
    testing::Values(RegisterCase{"new name is registered", QStringLiteral("税込"),
                                 QStringLiteral("税込"), false},
                    RegisterCase{"equals sign is stored full width", QStringLiteral("a=b"),
                                 QStringLiteral("a＝b"), false},
                    RegisterCase{"current name is unchanged input", QStringLiteral("会計"),
                                 std::nullopt, false},
                    RegisterCase{"other existing name in another case", QStringLiteral("ROUND"),
                                 std::nullopt, true},
                    RegisterCase{"untitled is no name", QStringLiteral("（無題）"), std::nullopt,
                                 false},
                    RegisterCase{"cancelled", std::nullopt, std::nullopt, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

struct RenameCase {
  const char* name;
  int index;
  bool current;
};

void PrintTo(const RenameCase& c, std::ostream* os) {
  *os << c.name;
}

class RenameTest : public DecimalPageTest, public testing::WithParamInterface<RenameCase> {};

// The prompt names the current setting only when the selected preset is the one in force. Only
// then is the shown name renamed at once and, after Ok, the tape called with false, because the
// code does not change. The renamed line keeps its place and its code.
TEST_P(RenameTest, KeepsThePresetsPlaceAndFollowsTheCurrentName) {
  const RenameCase& c = GetParam();
  FPage.Select(c.index);
  const QString old = FPage.PresetNames().at(c.index);
  FakeAsker ask{QStringLiteral("経理")};
  ASSERT_TRUE(FPage.ActEditName(ask.Asker()));
  EXPECT_EQ(ask.title, QStringLiteral("名前の修正"));
  EXPECT_EQ(ask.prompt, (c.current ? QStringLiteral("左の現在の小数の処理の名前と") : QString()) +
                            QStringLiteral("登録の名前を修正します。"));
  EXPECT_EQ(ask.offered, old);
  EXPECT_EQ(FPage.RegName(), c.current ? QStringLiteral("経理") : QStringLiteral("会計"));

  Ok();
  QStringList expected = kInitialPresets;
  // PresetCode returns the text after the first '=', so the expected line keeps the old code under
  // the new name.
  expected[c.index] = QStringLiteral("経理=") + DecimalSettings::PresetCode(expected[c.index]);
  EXPECT_EQ(FDs.FPresets, expected);
  EXPECT_EQ(FileLines(), expected);
  EXPECT_EQ(FDs.FPresetName, c.current ? QStringLiteral("経理") : QStringLiteral("会計"));
  EXPECT_EQ(FTapeCalls, c.current ? std::vector<bool>{false} : std::vector<bool>{});
}

INSTANTIATE_TEST_SUITE_P(Presets, RenameTest,
                         testing::Values(RenameCase{"current preset", 0, true},
                                         RenameCase{"another preset", 3, false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// With nothing selected the asker is never called. With "Round" selected, "same" matches "Same"
// ignoring case, so one message is shown and the list stays as it was.
TEST_F(DecimalPageTest, RenameToAnotherExistingNameOrWithoutSelectionChangesNothing) {
  FakeAsker ask{QStringLiteral("same")};
  EXPECT_FALSE(FPage.ActEditName(ask.Asker()));
  EXPECT_EQ(ask.calls, 0);
  FPage.Select(1);
  EXPECT_FALSE(FPage.ActEditName(ask.Asker()));
  EXPECT_EQ(FMessages.Messages().size(), 1u);
  EXPECT_EQ(FDs.FPresets, kInitialPresets);
}

// Deleting the preset in force keeps its rules but makes them untitled; Ok stores an empty name
// with the same code, so the tape gets false and the file loses its first line.
TEST_F(DecimalPageTest, DeletingTheCurrentPresetLeavesItsRulesUnnamed) {
  FPage.Select(0);
  FPage.ActRegDel();
  EXPECT_EQ(FPage.RegName(), kUntitledSetting);
  EXPECT_EQ(FPage.RulesToCode(), QStringLiteral("00001B000"));
  EXPECT_EQ(FPage.Selected(), -1);
  EXPECT_FALSE(FPage.HasSelection());

  Ok();
  EXPECT_TRUE(FDs.FPresetName.isEmpty());
  EXPECT_EQ(FDs.FDecimalCode, QStringLiteral("00001B000"));
  EXPECT_EQ(FTapeCalls, std::vector<bool>{false});
  EXPECT_EQ(FileLines(), kInitialPresets.mid(1));
}

// Deleting a preset that is not in force leaves the setting alone, so Ok calls no tape.
TEST_F(DecimalPageTest, DeletingAnotherPresetKeepsTheName) {
  FPage.Select(2);
  FPage.ActRegDel();
  EXPECT_EQ(FPage.RegName(), QStringLiteral("会計"));
  Ok();
  EXPECT_TRUE(FTapeCalls.empty());
  EXPECT_EQ(FileLines(), (QStringList{kInitialPresets[0], kInitialPresets[1], kInitialPresets[3]}));
}

// Row 9 set to code 15 turns the last character into 'F', giving "00001B00F"; the line of the
// preset in force is rewritten at index 0, not appended.
TEST_F(DecimalPageTest, ChangedRuleOfTheCurrentPresetRewritesItsLineInPlace) {
  ASSERT_TRUE(FPage.SetRuleText(9, RulePickList().at(15)));
  Ok();
  EXPECT_EQ(FDs.FPresetName, QStringLiteral("会計"));
  EXPECT_EQ(FDs.FDecimalCode, QStringLiteral("00001B00F"));
  EXPECT_EQ(FTapeCalls, std::vector<bool>{true});
  QStringList expected = kInitialPresets;
  expected[0] = QStringLiteral("会計=00001B00F");
  EXPECT_EQ(FileLines(), expected);
}

// "Same" has the same code as "会計", so only the name changes and codeChanged is false; "Round"
// brings a new code, so it is true.
TEST_F(DecimalPageTest, ChoosingAPresetRecalculatesOnlyWhenItsCodeDiffers) {
  const struct {
    int index;
    QString name;
    QString code;
    bool codeChanged;
  } cases[] = {
      {2, QStringLiteral("Same"), QStringLiteral("00001B000"), false},
      {1, QStringLiteral("Round"), QStringLiteral("666666666"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    // Each pass resets the setting in force and the tape, then calls Show again, so the first case
    // leaves nothing behind for the second.
    FDs.FPresetName = QStringLiteral("会計");
    FDs.FDecimalCode = QStringLiteral("00001B000");
    FTapeCalls.clear();
    FPage.Show();
    FPage.Select(c.index);
    FPage.ActSetFromReg();
    EXPECT_EQ(FPage.RegName(), c.name);
    EXPECT_EQ(FPage.RulesToCode(), c.code);
    Ok();
    EXPECT_EQ(FDs.FPresetName, c.name);
    EXPECT_EQ(FDs.FDecimalCode, c.code);
    EXPECT_EQ(FTapeCalls, std::vector<bool>{c.codeChanged});
    EXPECT_EQ(FDs.FPresets, kInitialPresets);
  }
}

TEST_F(DecimalPageTest, OkWithNothingChangedLeavesTheTapeAlone) {
  Ok();
  EXPECT_TRUE(FTapeCalls.empty());
}

// Clear sets every row to code 0 and drops the name; Ok then stores nine zeros with no name and
// calls the tape with true, while the presets file stays untouched.
TEST_F(DecimalPageTest, ClearThenOkRemovesAllRounding) {
  FPage.Select(1);
  FPage.ActRegClear();
  EXPECT_EQ(FPage.RegName(), kUntitledSetting);
  EXPECT_EQ(FPage.Selected(), -1);
  EXPECT_EQ(FPage.AnswerImage(), QStringLiteral("＝ *.*"));
  for (int row = 1; row <= kRuleCount; ++row)
    EXPECT_EQ(FPage.RuleText(row), QStringLiteral(" ----------------"));
  Ok();
  EXPECT_EQ(FDs.FDecimalCode, QStringLiteral("000000000"));
  EXPECT_TRUE(FDs.FPresetName.isEmpty());
  EXPECT_EQ(FTapeCalls, std::vector<bool>{true});
  EXPECT_EQ(FileLines(), kInitialPresets);
}

// The preset added before Cancel is dropped from both the page and FDs, and the file was never
// written; the setting in force keeps its name and code, so a new Show brings back "会計".
TEST_F(DecimalPageTest, CancelDropsAddedPresetButNotTheSettingInForce) {
  FakeAsker ask{QStringLiteral("新")};
  ASSERT_TRUE(FPage.ActRegInpName(ask.Asker()));
  ASSERT_EQ(FPage.Selected(), 4);
  FPage.Cancel();
  EXPECT_EQ(FPage.PresetNames().size(), 4);
  EXPECT_EQ(FDs.FPresets, kInitialPresets);
  EXPECT_EQ(FPage.Selected(), -1);
  EXPECT_EQ(FileLines(), kInitialPresets);
  EXPECT_EQ(FDs.FPresetName, QStringLiteral("会計"));
  EXPECT_EQ(FDs.FDecimalCode, QStringLiteral("00001B000"));
  FPage.Show();
  EXPECT_EQ(FPage.RegName(), QStringLiteral("会計"));
}

// MovePreset(from, to) refuses a target equal to the preset count (4 here) and a source of -1.
// Moving 0 to 2 puts the first preset at index 2 and keeps it selected there.
TEST_F(DecimalPageTest, DragMovesAPresetOnlyBetweenItems) {
  EXPECT_FALSE(FPage.MovePreset(0, 4));  // dropped below the last item
  EXPECT_FALSE(FPage.MovePreset(-1, 1)); // drag not started on an item
  EXPECT_EQ(FDs.FPresets, kInitialPresets);

  ASSERT_TRUE(FPage.MovePreset(0, 2));
  EXPECT_EQ(FPage.Selected(), 2);
  const QStringList moved{kInitialPresets[1], kInitialPresets[2], kInitialPresets[0],
                          kInitialPresets[3]};
  EXPECT_EQ(FDs.FPresets, moved);
  Ok();
  EXPECT_EQ(FileLines(), moved);
}

// A folder in place of the file makes the save fail with help context 440; the list goes back to
// its state before the edit, yet the new name stays in force.
TEST_F(DecimalPageTest, FailedSaveRestoresTheListButKeepsTheNewSetting) {
  FakeAsker ask{QStringLiteral("新")};
  ASSERT_TRUE(FPage.ActRegInpName(ask.Asker()));
  const QString path = FDs.FPresetsPath;
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file should be
  Ok();
  ASSERT_EQ(FMessages.Messages().size(), 1u);
  EXPECT_EQ(FMessages.Messages()[0].HelpContext, 440);
  EXPECT_EQ(FDs.FPresets, kInitialPresets);
  EXPECT_EQ(FDs.FPresetName, QStringLiteral("新"));
}

// Typed text is accepted only when it equals a pick-list entry after outer ASCII and ideographic
// spaces are trimmed. Full-width and ASCII digits are both accepted: "３" gives code 3 and "3"
// gives code 8. "----------------" gives code 0 even though the row shows it with a leading space.
// An inner space, a shortened verb, place 6 or blank text are refused, and a refused row keeps
// code 4.
TEST_F(DecimalPageTest, TypedRuleTextIsTakenOnlyWhenItNamesAPickListText) {
  const QStringList& pick = RulePickList();
  const struct {
    QString typed;
    int code; // -1: refused, the row keeps code 4
  } cases[] = {
      {pick.at(12), 12},
      {QStringLiteral("小数第３位を、切り捨て"), 3},
      {QStringLiteral("　 小数第3位を、四捨五入\u3000"), 8},
      {QStringLiteral("  小数第5位を、切り上げ "), 15},
      {QStringLiteral("----------------"), 0},
      {QStringLiteral("小数第6位を、切り捨て"), -1},
      {QStringLiteral("小数第１位を、切捨て"), -1},
      {QStringLiteral("小数第 1位を、切り捨て"), -1},
      {QStringLiteral("\u3000"), -1},
      {QString(), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    ASSERT_TRUE(FPage.SetRuleText(2, pick.at(4)));
    EXPECT_EQ(FPage.SetRuleText(2, c.typed), c.code >= 0);
    const int code = c.code >= 0 ? c.code : 4;
    EXPECT_EQ(FPage.RuleCode(2), code);
    EXPECT_EQ(FPage.RuleText(2), pick.at(code));
    // Accepted or not, every attempt must leave a valid nine-character code.
    EXPECT_TRUE(IsValidDecimalCode(FPage.RulesToCode()));
  }
  // Rows run from 1 to 9, so rows 0 and 10 are refused.
  EXPECT_FALSE(FPage.SetRuleText(0, pick.at(1)));
  EXPECT_FALSE(FPage.SetRuleText(10, pick.at(1)));
}

TEST_F(DecimalPageTest, AnswerImageFollowsEveryRowChange) {
  const QStringList& pick = RulePickList();
  const struct {
    int row;
    int code;
    QString image;
  } steps[] = {
      {5, 0, QStringLiteral("＝ *. ")},     // row 6 still rounds up at place 1
      {6, 0, QStringLiteral("＝ *.*")},     // nothing set
      {9, 10, QStringLiteral("＝ *.????")}, // place 5
      {3, 7, QStringLiteral("＝ *.?")},     // place 2
      {1, 11, QStringLiteral("＝ *. ")},    // place 1
      {1, 0, QStringLiteral("＝ *.?")},
  };
  // Steps build on one another; each starts from the rows the previous step left.
  for (const auto& s : steps) {
    // The trace key packs row and code, e.g. row 9 with code 10 gives 910.
    SCOPED_TRACE(s.row * 100 + s.code);
    ASSERT_TRUE(FPage.SetRuleText(s.row, pick.at(s.code)));
    EXPECT_EQ(FPage.AnswerImage(), s.image);
  }
}

} // namespace
} // namespace quorvin
