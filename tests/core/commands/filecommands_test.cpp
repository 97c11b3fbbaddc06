/*
 * Tests FileCommands: save, save as, the save-changes question, open, dropped paths and recent
 * entries. It runs on the TapeFixture document, with fakes that record every dialog and prompt
 * call and return set answers. A RecentFiles list starts in a temporary folder. The PendingList
 * hooks record which paths are opened one at a time and which are handed over for collection.
 * Helpers write and read calculation files through separate TapeDocument objects, so what is on
 * disk is checked apart from the tape under test.
 */
#include "core/commands/filecommands.h"

#include "core/datacenter/pendinglist.h"
#include "core/documents/recentfiles.h"
#include "core/tape/tapetexts.h"
#include "support/tapefixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <ostream>
#include <string>

namespace quorvin::test {
namespace {

// The dialogs answer what the test put in; every call is kept.
class RecordingDialogs : public FileDialogs {
public:
  // The arguments of one AskSaveAsPath call.
  struct SaveCall {
    QString suggestedName, folder;
  };
  // An unset answer stands for a cancelled dialog.
  std::optional<QString> saveAnswer;
  std::optional<QStringList> openAnswer;
  std::vector<SaveCall> saveCalls;
  QStringList openFolders;

  std::optional<QString> AskSaveAsPath(const QString& suggestedName,
                                       const QString& folder) override {
    saveCalls.push_back({suggestedName, folder});
    return saveAnswer;
  }
  std::optional<QStringList> AskOpenPaths(const QString& folder) override {
    openFolders << folder;
    return openAnswer;
  }
};

// Answers every question the same way, Cancel unless a test sets another.
class RecordingPrompt : public SavePrompt {
public:
  Answer answer = Cancel;
  // Three strings are appended per call, so asked.size() is 3 for each question.
  QStringList asked; // question, yes text, no text of each call

  Answer Ask(const QString& question, const QString& yesText, const QString& noText) override {
    asked << question << yesText << noText;
    return answer;
  }
};

// The members are initialized in declaration order. files takes references to doc, recent,
// pending, dialogs and prompt, so it must come after them; doc and msgs come from TapeFixture.
class FileCommandsTest : public TapeFixture {
protected:
  QTemporaryDir dir;
  RecentFiles recent;
  PendingList pending{msgs};
  RecordingDialogs dialogs;
  RecordingPrompt prompt;
  FileCommands files{doc, recent, pending, dialogs, prompt};
  QStringList opened, collected;

  // The starting folder is the temporary one, so the dialogs are offered dir.path(). A single path
  // is recorded and then opened in the tape; a batch's paths are only recorded.
  FileCommandsTest() {
    recent.SetInitialFolder(dir.path());
    pending.SetOpenOneHook([this](const QString& path) {
      opened << path;
      doc.OpenCalcFile(path);
    });
    pending.SetCollectHook([this] { collected += pending.TakeBatch().Paths; });
  }

  QString Path(const QString& name) const { return dir.filePath(name); }
  // An empty array if the file cannot be opened.
  static QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // The number on row 1 of a calculation file, as a tape opening it shows it.
  static QString OnDisk(const QString& path) {
    // Its own recorder and decimal settings with preset lookup off, so reading does not touch the
    // tape under test. The shown label of row 1 is cut off the cell text, leaving only the number.
    MessageRecorder m;
    DecimalSettings d{m};
    d.FLookUpPresets = false;
    TapeDocument t{m, d};
    if (t.ReadCalcFile(path) != TapeDocument::TOpenResult::Opened)
      return "unreadable";
    return t.CellText(2, 1).mid(t.Label(1).size()).trimmed();
  }
  // The tape as its file would hold it, to tell whether it was kept.
  QByteArray Tape() { return doc.BuildCalcFile(); }
  // Sets row 1 to a start value, recalculates, and marks the tape changed.
  void Change(const QString& number) {
    doc.SetRowFromText("　", number, 1);
    doc.Recalc();
    doc.SetDocState(TDocState::dsChanged);
  }
  // A tape saved under name and changed afterwards.
  QString NamedAndChanged(const QString& name) {
    // On disk the file holds 100 and the tape holds 200.
    Change("100");
    const QString path = Path(name);
    EXPECT_TRUE(files.SaveAsPath(path));
    Change("200");
    return path;
  }
  // A calculation file written by another tape.
  QString CalcFile(const QString& name, const QString& number) {
    // Another document writes the file, so the tape under test is not bound to it.
    MessageRecorder otherMsgs;
    DecimalSettings otherDecimal{otherMsgs};
    otherDecimal.FLookUpPresets = false;
    TapeDocument other{otherMsgs, otherDecimal};
    other.SetRowFromText("　", number, 1);
    other.Recalc();
    const QString path = Path(name);
    EXPECT_TRUE(other.WriteCalcFile(path));
    return path;
  }
};

// Untitled: the dialog gets an empty name and the starting folder. Afterwards the tape is bound,
// saved and titled, the file matches BuildCalcFile, and the path heads the recent list.
TEST_F(FileCommandsTest, SaveOnAnUntitledTapeOpensTheSaveDialogWithNoName) {
  Change("1500");
  dialogs.saveAnswer = Path("一月.csv");

  EXPECT_TRUE(files.Save());

  ASSERT_EQ(dialogs.saveCalls.size(), 1u);
  EXPECT_EQ(dialogs.saveCalls[0].suggestedName, QString());
  EXPECT_EQ(dialogs.saveCalls[0].folder, dir.path());
  EXPECT_EQ(doc.FileName(), Path("一月.csv"));
  EXPECT_EQ(doc.DocState(), TDocState::dsSaved);
  EXPECT_EQ(doc.Title(), "一月.csv" + texts::TitleSuffix);
  EXPECT_EQ(Bytes(Path("一月.csv")), Tape());
  EXPECT_TRUE(doc.HasDocFile());
  EXPECT_EQ(recent.Files(), QStringList{Path("一月.csv")});
}

// Named: no dialog; the file changes from the 100 version to the 200 version.
TEST_F(FileCommandsTest, SaveOnANamedTapeWritesWithoutAsking) {
  const QString path = NamedAndChanged("二月.csv");
  dialogs.saveCalls.clear();
  const QByteArray before = Bytes(path);

  EXPECT_TRUE(files.Save());

  EXPECT_TRUE(dialogs.saveCalls.empty());
  EXPECT_NE(Bytes(path), before);
  EXPECT_EQ(Bytes(path), Tape());
  EXPECT_EQ(doc.DocState(), TDocState::dsSaved);
  EXPECT_EQ(doc.Title(), "二月.csv" + texts::TitleSuffix);
}

// The dialog is offered the current name. The new path goes before the old one in the recent list,
// and the starting folder follows it into sub.
TEST_F(FileCommandsTest, SaveAsBindsTheTapeToTheChosenFile) {
  const QString old = NamedAndChanged("三月.csv");
  dialogs.saveAnswer = Path("sub/別名.csv");
  ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));

  EXPECT_TRUE(files.SaveAs());

  ASSERT_EQ(dialogs.saveCalls.size(), 1u);
  EXPECT_EQ(dialogs.saveCalls[0].suggestedName, "三月.csv");
  EXPECT_EQ(doc.DocState(), TDocState::dsSaved);
  EXPECT_EQ(doc.FileName(), Path("sub/別名.csv"));
  EXPECT_EQ(recent.Files(), (QStringList{Path("sub/別名.csv"), old}));
  EXPECT_EQ(recent.InitialFolder(), Path("sub"));
}

// A cancelled dialog returns false and leaves the tape changed.
TEST_F(FileCommandsTest, CancelledSaveAsKeepsTheTapeChanged) {
  NamedAndChanged("四月.csv");
  dialogs.saveAnswer.reset();

  EXPECT_FALSE(files.SaveAs());

  ASSERT_FALSE(dialogs.saveCalls.empty());
  EXPECT_EQ(dialogs.saveCalls.back().suggestedName, "四月.csv");
  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);
}

// The target folder does not exist. The tape keeps its old name, changed mark and hold on the old
// file, and the old file and the recent list are untouched. One error message starts with the new
// path.
TEST_F(FileCommandsTest, FailedSaveAsKeepsTheOldBinding) {
  const QString old = NamedAndChanged("old.csv");
  const QByteArray onDisk = Bytes(old);
  const QStringList recentBefore = recent.Files();
  msgs.Clear();

  EXPECT_FALSE(files.SaveAsPath(Path("missing/new.csv")));

  EXPECT_EQ(doc.FileName(), old);
  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);
  EXPECT_EQ(doc.Title(), "old.csv" + texts::ChangedMark + texts::TitleSuffix);
  EXPECT_TRUE(doc.HasDocFile());
  EXPECT_FALSE(IsFileFree(old)); // still held by this tape
  EXPECT_EQ(Bytes(old), onDisk);
  EXPECT_FALSE(QFile::exists(Path("missing/new.csv")));
  EXPECT_EQ(recent.Files(), recentBefore);
  ASSERT_EQ(msgs.Messages().size(), 1u);
  EXPECT_EQ(msgs.Messages()[0].Kind, TMsgKind::mkError);
  EXPECT_TRUE(msgs.Messages()[0].Text.startsWith(Path("missing/new.csv") + texts::FileNotSaved));

  // A later save still goes to the old file.
  EXPECT_TRUE(files.Save());
  EXPECT_EQ(Bytes(old), Tape());
}

// Save first asks about the missing file; the Yes answer means write again, and writing then fails
// for lack of the folder, so there are two messages.
TEST_F(FileCommandsTest, FailedSaveKeepsTheTapeChanged) {
  // Bound to a file whose folder then disappears; saving there all the same fails.
  ASSERT_TRUE(QDir(dir.path()).mkdir("gone"));
  const QString path = NamedAndChanged("gone/x.csv");
  ASSERT_TRUE(QDir(Path("gone")).removeRecursively());
  msgs.Clear();
  msgs.SetAnswer(mbYes);

  EXPECT_FALSE(files.Save());

  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);
  EXPECT_EQ(doc.FileName(), path);
  ASSERT_EQ(msgs.Messages().size(), 2u);
  EXPECT_EQ(msgs.Messages()[0].Text, texts::FileRemovedQuestion(path));
  EXPECT_TRUE(msgs.Messages()[1].Text.startsWith(path + texts::FileNotSaved));
}

// What another program may do to the file behind the tape's back.
enum class TBehindBack { Replaced, Removed };

// expectedAtPath is "none" when no file is left at the tape's name; expectDialog says whether Save
// goes through the save-as dialog.
struct BehindBackCase {
  const char* rule;
  TBehindBack what;
  TMsgButton answer;
  bool expectedResult;
  const char* expectedAtPath; // the number the file at the tape's name holds afterwards
  bool expectDialog;
};

// gtest uses this to print a parameter in failures.
void PrintTo(const BehindBackCase& c, std::ostream* os) {
  *os << c.rule;
}

class SaveBehindBack : public FileCommandsTest,
                       public testing::WithParamInterface<BehindBackCase> {};

// Save never writes silently over a file that is no longer the one the tape
// opened: it asks, and does what the answer says.
TEST_P(SaveBehindBack, AsksBeforeWriting) {
  // Replaced puts another file, holding 999, at the tape's name; Removed just deletes it. Yes
  // writes 200 there. No saves to chosen.csv through the dialog and leaves the name's file as it
  // was. Cancel returns false and writes nothing.
  const BehindBackCase& c = GetParam();
  const QString path = NamedAndChanged("doc.csv"); // holds 100 on disk, 200 on the tape
  if (c.what == TBehindBack::Replaced) {
    const QString other = CalcFile("other.csv", "999");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
  } else {
    ASSERT_TRUE(QFile::remove(path));
  }
  msgs.Clear();
  msgs.SetAnswer(c.answer);
  dialogs.saveCalls.clear();
  dialogs.saveAnswer = Path("chosen.csv");

  EXPECT_EQ(files.Save(), c.expectedResult);

  ASSERT_FALSE(msgs.Messages().empty());
  const TMsgRecord& question = msgs.Messages()[0];
  EXPECT_EQ(question.Text, c.what == TBehindBack::Replaced ? texts::FileReplacedQuestion(path)
                                                           : texts::FileRemovedQuestion(path));
  EXPECT_EQ(question.Kind, TMsgKind::mkConfirmation);
  // Exactly one question, with Yes, No, Cancel and Help.
  EXPECT_EQ(question.Buttons, mbYes | mbNo | mbCancel | mbHelp);
  EXPECT_EQ(msgs.Messages().size(), 1u);
  const QString atPath = QFile::exists(path) ? OnDisk(path) : QString("none");
  EXPECT_EQ(atPath, c.expectedAtPath);
  EXPECT_EQ(dialogs.saveCalls.size(), c.expectDialog ? 1u : 0u);
  if (c.expectDialog) {
    EXPECT_EQ(doc.FileName(), Path("chosen.csv"));
    EXPECT_EQ(OnDisk(Path("chosen.csv")), "200");
  }
  EXPECT_EQ(doc.DocState(), c.expectedResult ? TDocState::dsSaved : TDocState::dsChanged);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SaveBehindBack,
    testing::Values(BehindBackCase{"replaced, yes overwrites it", TBehindBack::Replaced, mbYes,
                                   true, "200", false},
                    BehindBackCase{"replaced, no saves under another name", TBehindBack::Replaced,
                                   mbNo, true, "999", true},
                    BehindBackCase{"replaced, cancel writes nothing", TBehindBack::Replaced,
                                   mbCancel, false, "999", false},
                    BehindBackCase{"removed, yes writes it again", TBehindBack::Removed, mbYes,
                                   true, "200", false},
                    BehindBackCase{"removed, no saves under another name", TBehindBack::Removed,
                                   mbNo, true, "none", true},
                    BehindBackCase{"removed, cancel writes nothing", TBehindBack::Removed, mbCancel,
                                   false, "none", false}),
    [](const testing::TestParamInfo<BehindBackCase>& info) {
      // The rule strings have blanks and Japanese, which gtest does not allow in test names, so
      // each case is named by its index.
      return "case" + std::to_string(info.index);
    });

TEST_F(FileCommandsTest, SaveOfAnUntouchedFileAsksNothing) {
  const QString path = NamedAndChanged("same.csv");
  msgs.Clear();
  // Once saved, the file at the name is the one the tape now holds, so neither save asks.
  EXPECT_TRUE(files.Save());
  EXPECT_TRUE(msgs.Messages().empty());
  EXPECT_EQ(OnDisk(path), "200");
  // Saved again: the tape now holds the new file, which is still the one at the name.
  Change("300");
  EXPECT_TRUE(files.Save());
  EXPECT_TRUE(msgs.Messages().empty());
  EXPECT_EQ(OnDisk(path), "300");
}

TEST_F(FileCommandsTest, SaveAsOntoAFileAnotherTapeHoldsIsRefused) {
  // A second document opens theirs.csv and holds it. SaveAsPath onto it is refused with FileInUse.
  // Their file and their hold stay the same, and this tape keeps its own file.
  const QString old = NamedAndChanged("mine.csv");
  MessageRecorder theirMsgs;
  DecimalSettings theirDecimal{theirMsgs};
  theirDecimal.FLookUpPresets = false;
  TapeDocument theirs{theirMsgs, theirDecimal};
  const QString held = CalcFile("theirs.csv", "5");
  ASSERT_EQ(theirs.OpenCalcFile(held), TapeDocument::TOpenResult::Opened);
  msgs.Clear();

  EXPECT_FALSE(files.SaveAsPath(held));

  ASSERT_EQ(msgs.Messages().size(), 1u);
  EXPECT_EQ(msgs.Messages()[0].Text, held + texts::FileInUse);
  EXPECT_EQ(OnDisk(held), "5");
  EXPECT_EQ(theirs.CheckDocFile(), DocFile::TPathCheck::pcSame);
  EXPECT_EQ(doc.FileName(), old);
  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);
  EXPECT_EQ(doc.CheckDocFile(), DocFile::TPathCheck::pcSame);
}

struct PromptCase {
  const char* rule;
  bool named;
  bool changed;
  SavePrompt::Answer answer;
  // Unset leaves saveAnswer unset, so the dialog is cancelled.
  std::optional<QString> dialogAnswer; // a name inside the test folder
  bool expectedResult;
  TDocState expectedState;
  bool expectAsked;
};

// Failures name the rule instead of dumping the bytes.
void PrintTo(const PromptCase& c, std::ostream* os) {
  *os << c.rule;
}

class AskSaveChanges : public FileCommandsTest, public testing::WithParamInterface<PromptCase> {};

TEST_P(AskSaveChanges, GuardsTheTape) {
  const PromptCase& c = GetParam();
  // A named tape is saved as 五月.csv and then changed; an untitled one is only changed, to 700.
  if (c.named)
    NamedAndChanged("五月.csv");
  else
    Change("700");
  if (!c.changed)
    doc.SetDocState(TDocState::dsSaved);
  prompt.answer = c.answer;
  dialogs.saveCalls.clear();
  if (c.dialogAnswer)
    dialogs.saveAnswer = Path(*c.dialogAnswer);
  // Kept to show the question never alters the tape's content, whatever the answer.
  const QByteArray tape = Tape();

  EXPECT_EQ(files.AskSaveChanges(texts::ActionSendFile), c.expectedResult);

  EXPECT_EQ(doc.DocState(), c.expectedState);
  EXPECT_EQ(Tape(), tape); // the prompt never discards the tape itself
  if (!c.expectAsked) {
    EXPECT_TRUE(prompt.asked.isEmpty());
    return;
  }
  // The question names the file, or texts::Untitled, and the two answer texts come from
  // ActionSendFile.
  const QString name = c.named ? QStringLiteral("五月.csv") : texts::Untitled;
  EXPECT_EQ(prompt.asked,
            (QStringList{"変更された " + name + " を保存しますか？",
                         "保存してから、ファイルを送る(&Y)", "保存しないで、ファイルを送る(&N)"}));
  // Only an untitled tape answered Yes goes through the save dialog.
  EXPECT_EQ(dialogs.saveCalls.size(), !c.named && c.answer == SavePrompt::Yes ? 1u : 0u);
}

// The last case's folder "missing" does not exist, so the save after Yes fails.
INSTANTIATE_TEST_SUITE_P(
    Flows, AskSaveChanges,
    testing::Values(
        PromptCase{"an unchanged tape goes on without a question", true, false, SavePrompt::Cancel,
                   std::nullopt, true, TDocState::dsSaved, false},
        PromptCase{"cancel stops the caller", true, true, SavePrompt::Cancel, std::nullopt, false,
                   TDocState::dsChanged, true},
        PromptCase{"no goes on without saving", true, true, SavePrompt::No, std::nullopt, true,
                   TDocState::dsChanged, true},
        PromptCase{"yes on a named tape saves and goes on", true, true, SavePrompt::Yes,
                   std::nullopt, true, TDocState::dsSaved, true},
        PromptCase{"yes on an untitled tape with the save dialog cancelled stops the caller", false,
                   true, SavePrompt::Yes, std::nullopt, false, TDocState::dsChanged, true},
        PromptCase{"yes on an untitled tape saved in the dialog goes on", false, true,
                   SavePrompt::Yes, "六月.csv", true, TDocState::dsSaved, true},
        PromptCase{"yes with the write failing stops the caller", false, true, SavePrompt::Yes,
                   "missing/六月.csv", false, TDocState::dsChanged, true}),
    [](const testing::TestParamInfo<PromptCase>& info) {
      return "case" + std::to_string(info.index);
    });

TEST_F(FileCommandsTest, TextBeingTypedCountsAsAChange) {
  // The tape is saved and then typing starts; the state before typing counts, so nothing is asked.
  Change("100");
  doc.SetDocState(TDocState::dsSaved);
  doc.SetDocState(TDocState::dsTextEntry);
  prompt.answer = SavePrompt::Cancel;
  EXPECT_TRUE(files.AskSaveChanges(texts::ActionExit)); // saved before the typing started
  EXPECT_TRUE(prompt.asked.isEmpty());

  // Typing on a changed tape is asked about; Cancel returns false and the typing ends, leaving
  // dsChanged.
  doc.SetDocState(TDocState::dsChanged);
  doc.SetDocState(TDocState::dsTextEntry);
  EXPECT_FALSE(files.AskSaveChanges(texts::ActionExit));
  EXPECT_EQ(prompt.asked.size(), 3);
  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);
}

TEST_F(FileCommandsTest, CloseQuestionFollowsTheWarnOption) {
  Change("100");
  prompt.answer = SavePrompt::Cancel;

  // With the warn option off, a changed tape closes without a question.
  EXPECT_TRUE(files.CanClose(false));
  EXPECT_TRUE(prompt.asked.isEmpty());

  EXPECT_FALSE(files.CanClose(true));
  ASSERT_EQ(prompt.asked.size(), 3);
  EXPECT_EQ(prompt.asked[1], "保存してから、終了する(&Y)");
  EXPECT_EQ(prompt.asked[2], "保存しないで、終了する(&N)");
}

TEST_F(FileCommandsTest, OpenHandsTheChosenFilesToThePendingList) {
  const QString one = CalcFile("one.csv", "10");
  const QString two = CalcFile("two.csv", "20");

  // note.txt is dropped, and the two CSV files come back as one, two, although chosen as two, one.
  // Several files go to collection and none is opened.
  dialogs.openAnswer = QStringList{two, one, Path("note.txt")};
  files.Open();
  EXPECT_EQ(dialogs.openFolders, QStringList{dir.path()});
  EXPECT_EQ(collected, (QStringList{one, two}));
  EXPECT_TRUE(opened.isEmpty());

  // One file opens in the tape and becomes the most recent file.
  dialogs.openAnswer = QStringList{one};
  // One file is opened in the tape and heads the recent list; the starting folder stays the same.
  files.Open();
  EXPECT_EQ(opened, QStringList{one});
  EXPECT_EQ(doc.FileName(), one);
  EXPECT_EQ(recent.Files(), QStringList{one});
  EXPECT_EQ(recent.InitialFolder(), dir.path());
}

TEST_F(FileCommandsTest, CancelledOpenClearsTheDataCenterRequest) {
  // A cancelled open clears the data-center flag without a message and without opening or
  // collecting.
  pending.SetFromDataCenter(true);
  dialogs.openAnswer.reset();
  files.Open();
  EXPECT_FALSE(pending.FromDataCenter());
  EXPECT_TRUE(msgs.Messages().empty());
  EXPECT_TRUE(opened.isEmpty() && collected.isEmpty());
}

TEST_F(FileCommandsTest, OpenWithNothingUsableSaysSo) {
  dialogs.openAnswer = QStringList{Path("none.txt")};
  files.Open();
  ASSERT_EQ(msgs.Messages().size(), 1u);
  EXPECT_EQ(msgs.Messages()[0].Text, texts::NoCsvFile);
}

TEST_F(FileCommandsTest, DroppedFolderGivesItsCsvFiles) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("drop"));
  const QString a = CalcFile("drop/a.csv", "1");
  const QString b = CalcFile("drop/b.csv", "2");
  // Text entry is on at the drop; the test expects dsSaved afterwards, so typing is finished
  // before the folder's CSV files are collected.
  doc.SetDocState(TDocState::dsTextEntry);

  files.DropPaths({Path("drop")});

  EXPECT_EQ(collected, (QStringList{a, b}));
  EXPECT_EQ(doc.DocState(), TDocState::dsSaved); // typing was finished first
}

TEST_F(FileCommandsTest, RecentEntryOpensItsFile) {
  const QString one = CalcFile("one.csv", "10");
  const QString two = CalcFile("two.csv", "20");
  recent.AddUsedFile(one);
  recent.AddUsedFile(two);

  // There is no entry at index 5, so nothing opens and the tape stays untitled.
  files.OpenRecent(5); // no entry there
  EXPECT_EQ(doc.FileName(), texts::Untitled);

  // two was added last, so the list reads two, one and index 1 names one; opening it moves one to
  // the front.
  files.OpenRecent(1);
  EXPECT_EQ(doc.FileName(), one);
  EXPECT_EQ(recent.Files(), (QStringList{one, two}));
  EXPECT_EQ(Shown(1), "10");
}

} // namespace
} // namespace quorvin::test
