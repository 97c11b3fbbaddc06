/*
 * Tests for reading and writing the tape's CSV file through TapeDocument, using the fixture's doc,
 * msgs and decimal, and a temporary folder that holds every file a test writes. They check the
 * byte layout a save writes (header, memo, rows, decimal section and end markers, each line ending
 * in CRLF) and that opening a saved file gives the same tape back. They also check the refusals
 * and the message each one reports, and that a document holds its file from a save until
 * CloseDocFile. A second namespace block checks that CalcFileSnapshot writes what a save would
 * while leaving typing in progress untouched.
 */
#include "support/tapefixture.h"

#include "core/documents/cp932text.h"
#include "core/platform/launcher.h"
#include "core/tape/tapetexts.h"
#include "support/filefaults.h"
#include "support/freshtape.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quorvin::test {
namespace {

// Records each path the document asks to open in another instance and reports success, so a test
// can read the paths afterwards without starting anything.
class RecordingLauncher : public InstanceLauncher {
public:
  bool OpenInNewInstance(const QString& path) override {
    paths << path;
    return true;
  }
  QStringList paths;
};

// Each test gets its own temporary folder, which QTemporaryDir removes with the fixture, and a
// launcher that is handed to the document before any open runs.
class TapeFile : public TapeFixture {
protected:
  QTemporaryDir dir;
  RecordingLauncher launcher;

  TapeFile() { doc.SetLauncher(&launcher); }

  QString Path(const QString& name) const { return dir.filePath(name); }
  QString WriteBytes(const QString& name, const QByteArray& bytes) const {
    return WriteFileBytes(Path(name), bytes);
  }
  // Joins the lines with CRLF and adds a CRLF after the last one before encoding, because the
  // expected files are compared byte for byte with what the document writes.
  static QByteArray Lines(const QStringList& lines) {
    return EncodeAnsi(lines.join("\r\n") + "\r\n");
  }
};

// Rows 3 and 6 have no command, yet every row up to the last used one is written with four fields;
// the ＝ row gets its answer 1500 + 200 = 1700, and the × and MW rows are written with an empty
// number. A memo holding a comma and quotes is quoted, with each quote doubled.
TEST_F(TapeFile, WritesTheDocumentedLayout) {
  doc.SetMemoLines({"見積, \"A\"", "２行目"});
  doc.SetRowFromText("　", "1500", 1);
  doc.SetMemoCell(1, 2, "交通費");
  doc.SetRowFromText("＋", "200", 2);
  doc.SetRowFromText("×", "", 4);
  doc.SetRowFromText("MW", "", 5);
  doc.SetMemoCell(3, 6, "支払済");
  doc.SetRowFromText("＝", "", 7);
  doc.FindLastRow(1, 10);
  doc.FindLastRow(3, 10);
  doc.Recalc();
  // Set after Recalc; the written decimal section puts the preset name in the first field and the
  // code in angle brackets in the second.
  decimal.FPresetName = "会計";
  decimal.FDecimalCode = "00001B000";

  const QString path = Path("out.csv");
  ASSERT_TRUE(doc.WriteCalcFile(path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), Lines({"<Quorvin作成>,,,", "<メモ>,,,", "\"見積, \"\"A\"\"\",,,",
                                "２行目,,,", "<メモ>,<命令>,<数値>,<メモ>", ",　,1500,",
                                "交通費,＋,200,", ",,,", ",×,,", ",MW,,", ",,,支払済", ",＝,1700,",
                                "<小数の処理>,,,", "会計,<00001B000>,,", "<End>,,,"}));
}

// Checks a full round trip: the memo lines, the cells of all three columns and each row's command
// come back. Memo cells run to row 20 while commands end at row 15, so LastUsedRow is 20 and the
// cursor lands on row 16. The loop runs to row 21 to check one row past the end.
TEST_F(TapeFile, RoundTripReproducesTheTape) {
  doc.SetMemoLines({"memo, with comma", "\"quoted\"", " lead blank", ""});
  const std::vector<RowTexts> rows = {{"　", "1234567.125"},
                                      {"＋5%", ""},
                                      {"=(%)", ""},
                                      {"÷", "3"},
                                      {"＝", ""},
                                      {"M+", ""},
                                      {"MC", ""},
                                      {"　MR", ""},
                                      {"－MR", ""},
                                      {"√", ""},
                                      {"×", ""},
                                      {"　", "-0.5"},
                                      {"MW", ""},
                                      {"M-", ""},
                                      {"－12.5%", ""}};
  Calc(rows);
  doc.SetMemoCell(1, 3, "a,b");
  doc.SetMemoCell(3, 3, "x \"y\"");
  doc.SetMemoCell(3, 20, "末尾");
  doc.FindLastRow(1, 30);
  doc.FindLastRow(3, 30);
  // The code is applied and then Recalc runs, so the answers that get written follow the new
  // rounding.
  decimal.FDecimalCode = "0000002A0";
  doc.ApplyDecimalCode();
  doc.Recalc();
  const QString path = Path("trip.csv");
  ASSERT_TRUE(doc.WriteCalcFile(path));
  // Releases the hold on the file so doc2 can open it; a held file is reported as in use, as
  // HeldFilesAreInUse shows.
  doc.CloseDocFile();

  MessageRecorder msgs2;
  DecimalSettings decimal2{msgs2};
  // With preset lookup off, doc2 takes the file's decimal code as it is instead of a registered
  // preset's code.
  decimal2.FLookUpPresets = false;
  TapeDocument doc2{msgs2, decimal2};
  doc2.OpenCalcFile(path);
  ASSERT_EQ(msgs2.Messages().size(), 0u) << msgs2.Messages().front().Text.toStdString();
  EXPECT_EQ(doc2.MemoLines(), doc.MemoLines());
  EXPECT_EQ(doc2.LastUsedRow(), 20);
  for (int row = 1; row <= 21; ++row) {
    for (int col = 1; col <= 3; ++col)
      EXPECT_EQ(doc2.CellText(col, row), doc.CellText(col, row)) << col << "," << row;
    EXPECT_EQ(doc2.Rec(row).Cmd, doc.Rec(row).Cmd) << row;
  }
  EXPECT_EQ(decimal2.FDecimalCode, "0000002A0");
  // No preset name was set, so the status text begins with the parenthesised rule.
  EXPECT_EQ(doc2.StatusText(4), "(＝ *.?)");
  EXPECT_EQ(doc2.FileName(), path);
  EXPECT_EQ(doc2.DocState(), TDocState::dsSaved);
  EXPECT_EQ(doc2.Title(), "trip.csv - Quorvin");
  EXPECT_EQ(doc2.CurRow(), 16); // the row after the last calculator row
  EXPECT_EQ(doc2.CurCol(), 2);
}

// The memo section holds one line per line of the pane, none for an empty
// pane; a file written with one empty memo line still opens to an empty pane.
TEST_F(TapeFile, TheMemoSectionHasALinePerPaneLine) {
  // The bytes before and after the memo section are the same in every case; only the section
  // between the two memo markers differs.
  const QString header = "<Quorvin作成>,,,\r\n<メモ>,,,\r\n";
  const QString rest = "<メモ>,<命令>,<数値>,<メモ>\r\n,　,7,\r\n<小数の処理>,,,\r\n"
                       ",<000000000>,,\r\n<End>,,,\r\n";
  const struct {
    QStringList Pane;     // as the pane reports its lines
    QString Section;      // the lines written between the markers
    QStringList ReadBack; // the pane after reading the file
  } cases[] = {
      {{}, "", {}},
      {{""}, "", {}},
      {{"", ""}, ",,,\r\n,,,\r\n", {"", ""}},
      {{"上", ""}, "上,,,\r\n,,,\r\n", {"上", ""}},
  };
  // Each case builds a fresh tape, so no memo or row carries over from the case before. The bytes
  // come from CalcFileSnapshot, not from a save, and memo.csv is overwritten each time.
  for (const auto& c : cases) {
    FreshTape tape;
    tape.Doc.SetMemoLines(c.Pane);
    tape.Doc.SetRowFromText("　", "7", 1);
    tape.Doc.FindLastRow(2, 1);
    const QByteArray bytes = tape.Doc.CalcFileSnapshot();
    EXPECT_EQ(DecodeFileText(bytes), header + c.Section + rest) << c.Pane.join('|').toStdString();
    FreshTape back;
    ASSERT_EQ(back.Doc.ReadCalcFile(WriteBytes("memo.csv", bytes)),
              TapeDocument::TOpenResult::Opened);
    EXPECT_EQ(back.Doc.MemoLines(), c.ReadBack) << c.Pane.join('|').toStdString();
  }
  // Written before: one empty memo line for an empty pane.
  FreshTape old;
  ASSERT_EQ(old.Doc.ReadCalcFile(WriteBytes("old.csv", EncodeAnsi(header + ",,,\r\n" + rest))),
            TapeDocument::TOpenResult::Opened);
  // The single empty memo line of the older layout reads as an empty pane, and the row after it is
  // still read.
  EXPECT_EQ(old.Doc.MemoLines(), QStringList());
  QString label, number;
  old.Doc.GetRowText(1, label, number);
  EXPECT_EQ(number, "7");
}

// A memo cell in column 1 whose text is the decimal section's marker must be read back as a memo,
// not as the start of that section, or row 2's value 5 would be lost.
TEST_F(TapeFile, ARowLikeTheDecimalMarkerSurvivesSaving) {
  doc.SetMemoCell(1, 1, "<小数の処理>");
  doc.SetRowFromText("　", "5", 2);
  doc.FindLastRow(1, 2);
  const QString path = Path("marker.csv");
  ASSERT_TRUE(doc.WriteCalcFile(path));
  doc.CloseDocFile();
  MessageRecorder msgs2;
  DecimalSettings decimal2{msgs2};
  TapeDocument doc2{msgs2, decimal2};
  ASSERT_EQ(doc2.OpenCalcFile(path), TapeDocument::TOpenResult::Opened);
  EXPECT_EQ(doc2.MemoCell(1, 1), "<小数の処理>");
  EXPECT_EQ(doc2.Rec(2).Value, 5);
}

// Opens the file into a fresh tape and saves it to another: the bytes saved
// and what the tape shows after opening (nothing when it did not open).
struct SavedTape {
  bool opened = false;
  int lastUsedRow = 0;
  QByteArray bytes;
  QStringList cells; // the calculator column
  // Collected even when the file is refused, so a caller can print why.
  QStringList messages;
};

// The messages are gathered before the opened check, so a refusal still returns its message. The
// write and the read use EXPECT rather than ASSERT because gtest's ASSERT macros need a function
// that returns void.
SavedTape OpenAndSave(const QString& from, const QString& to) {
  FreshTape fresh;
  TapeDocument& tape = fresh.Doc;
  SavedTape out;
  out.opened = tape.OpenCalcFile(from) == TapeDocument::TOpenResult::Opened;
  for (const TMsgRecord& msg : fresh.Msgs.Messages())
    out.messages << msg.Text;
  if (!out.opened)
    return out;
  out.lastUsedRow = tape.LastUsedRow();
  for (int row = 1; row <= tape.LastRow(2); ++row)
    out.cells << tape.CellText(2, row);
  EXPECT_TRUE(tape.WriteCalcFile(to));
  QFile f(to);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  out.bytes = f.readAll();
  return out;
}

// A label read from a UTF-8 or UTF-16 file may hold characters CP932 cannot
// write; saving loses them, but never the row's command.
TEST_F(TapeFile, LabelsKeepTheirCommandWhenCharactersAreLost) {
  // The byte-order mark is put in by hand: QString's UTF-8 reading drops it.
  const QString start =
      QChar(0xFEFF) + QString("<Quorvin作成>,,,\r\n<メモ>,,,\r\n<メモ>,<命令>,<数値>,<メモ>\r\n");
  const QString end = "<小数の処理>,,,\r\n,<000000000>,,\r\n<End>,,,\r\n";
  // The emoji is one character but two UTF-16 units; the euro sign stands alone and next to a
  // percent sign.
  const QString rows = ",　,1,\r\n,M😀,,\r\n,＝,,\r\n,😀,,\r\n,＋€%,,\r\n,€,5,\r\n,＝,,\r\n";
  for (const bool utf16 : {false, true}) {
    SCOPED_TRACE(utf16 ? "UTF-16" : "UTF-8");
    const QString text = start + rows + end;
    QByteArray bytes;
    if (utf16) {
      // Writes the UTF-16 units in the host's byte order; the byte-order mark at the front of the
      // text tells the reader which order that is.
      bytes = QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    } else {
      bytes = text.toUtf8();
    }
    const QString path = WriteBytes("labels.csv", bytes);
    const SavedTape first = OpenAndSave(path, Path("once.csv"));
    // On failure, prints the messages the open gave, so a refusal is explained.
    ASSERT_EQ(first.cells.size(), 7) << first.messages.join(' ').toStdString();
    const SavedTape second = OpenAndSave(Path("once.csv"), Path("twice.csv"));
    // The characters are lost only at the first save; saving the saved file again changes no byte.
    EXPECT_EQ(second.bytes, first.bytes);
    // The labels lost their characters; the commands and answers stayed:
    // "M😀" is an MR row (three units) before and after.
    EXPECT_EQ(first.cells[1], "M😀" + QString(15, u' ') + "0");
    // Each of the emoji's two units becomes "?", so the label keeps its width of three units and
    // the padding before the answer stays at 15.
    EXPECT_EQ(second.cells[1], "M??" + QString(15, u' ') + "0");
    for (const int row : {0, 2, 6})
      EXPECT_EQ(second.cells[row], first.cells[row]) << "row " << row + 1;
    EXPECT_EQ(first.cells[6], "＝" + QString(17, u' ') + "5");
    // Removed so the next encoding's pass writes new files rather than replacing these.
    QFile::remove(Path("once.csv"));
    QFile::remove(Path("twice.csv"));
  }
}

// Inputs the fuzzers found: each opens or is refused, and what opens saves to a
// file that opens again with the same rows; saving that again writes the same
// bytes and shows the same tape.
TEST_F(TapeFile, FuzzerFindingsStayFixed) {
  // QUORVIN_TEST_DATA is a build definition; each fixture is copied into the temporary folder so
  // opening and saving never touch the original.
  const QDir fixtures(QStringLiteral(QUORVIN_TEST_DATA) + "/fuzz");
  const QStringList names = fixtures.entryList({"*.csv"}, QDir::Files);
  ASSERT_FALSE(names.isEmpty());
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QString copy = Path(name);
    QFile::copy(fixtures.filePath(name), copy);
    const SavedTape first = OpenAndSave(copy, Path("once-" + name));
    // A refused input needs no more checks; only what opens has to survive saving.
    if (!first.opened)
      continue;
    const SavedTape second = OpenAndSave(Path("once-" + name), Path("twice-" + name));
    ASSERT_TRUE(second.opened);
    EXPECT_EQ(second.lastUsedRow, first.lastUsedRow);
    EXPECT_EQ(second.bytes, first.bytes);
    // A third pass compares the cells shown and the messages, not the bytes, which the second pass
    // already checked.
    const SavedTape third = OpenAndSave(Path("twice-" + name), Path("thrice-" + name));
    EXPECT_EQ(third.cells, second.cells);
    EXPECT_EQ(third.messages, second.messages);
  }
}

// After a save the document holds the file. A second save replaces it on disk and holds the new
// file, and only CloseDocFile lets it go.
TEST_F(TapeFile, OpenedFileStaysLockedAcrossSaves) {
  const QString path = Path("held.csv");
  doc.SetRowFromText("　", "1", 1);
  ASSERT_TRUE(doc.WriteCalcFile(path));
  EXPECT_FALSE(IsFileFree(path));
  ASSERT_TRUE(doc.WriteCalcFile(path)); // replaced on disk: the new file is held
  EXPECT_FALSE(IsFileFree(path));
  doc.CloseDocFile();
  EXPECT_TRUE(IsFileFree(path));
}

// The file's answer 9999 is ignored: the quoted "1,000" reads as 1000, and the answer is worked
// out again as 1000 + 250 = 1250.
TEST_F(TapeFile, AnswersAreWorkedOutAgainOnReading) {
  const QString path =
      WriteBytes("stale.csv", Lines({"<Quorvin作成>,,,", "<メモ>,,,", "<メモ>,<命令>,<数値>,<メモ>",
                                     ",　,\"1,000\",", ",＋,250,", ",＝,9999,", "<小数の処理>,,,",
                                     ",<000000000>,,", "<End>,,,"}));
  doc.OpenCalcFile(path);
  ASSERT_TRUE(msgs.Messages().empty());
  EXPECT_EQ(Shown(3), "1,250");
}

struct RefusedCase {
  const char* name;
  QByteArray bytes;
  const char* message; // after the file's path
  TMsgKind kind;
};

// Each refusal gives exactly one message beginning with the path; startsWith allows more text
// after it. The tape stays empty and untitled, and the file is not left held.
TEST_F(TapeFile, RefusedFilesLeaveTheTapeAlone) {
  const auto valid = [](const QStringList& rows) {
    QStringList lines{"<Quorvin作成>,,,", "<メモ>,,,", "<メモ>,<命令>,<数値>,<メモ>"};
    lines += rows;
    lines += QStringList{"<小数の処理>,,,", ",<000000000>,,", "<End>,,,"};
    return Lines(lines);
  };
  // The binary case gives its length, 6, because the bytes include a zero that would otherwise end
  // the array early.
  const RefusedCase cases[] = {
      {"no markers", "hello,world\r\n", " ファイルは違います。", TMsgKind::mkError},
      {"empty file", "", " ファイルは違います。", TMsgKind::mkError},
      {"binary", QByteArray("\x00\x01\xff\xfe>\x81", 6), " ファイルは違います。",
       TMsgKind::mkError},
      {"row with two fields", valid({",　,5,", "a,b"}), " ファイルが読めません。",
       TMsgKind::mkError},
      {"empty line among rows", valid({",　,5,", ""}), " ファイルが読めません。",
       TMsgKind::mkError},
  };
  for (const auto& c : cases) {
    // The fixture shares one recorder across the cases, so it is cleared before each one.
    msgs.Clear();
    const QString path = WriteBytes("bad.csv", c.bytes);
    doc.OpenCalcFile(path);
    ASSERT_EQ(msgs.Messages().size(), 1u) << c.name;
    const auto& m = msgs.Messages().front();
    EXPECT_TRUE(m.Text.startsWith(path + QString::fromUtf8(c.message))) << c.name;
    EXPECT_EQ(m.HelpContext, 180);
    EXPECT_EQ(m.Kind, c.kind);
    EXPECT_EQ(doc.LastUsedRow(), 0) << c.name;
    EXPECT_EQ(doc.FileName(), "無題");
    EXPECT_TRUE(IsFileFree(path)) << c.name << ": the file was left open";
  }
}

// A second document opening a file the first one holds gets exactly one message, saying the file
// is in use.
TEST_F(TapeFile, HeldFilesAreInUse) {
  const QString held = Path("held.csv");
  doc.SetRowFromText("　", "1", 1);
  ASSERT_TRUE(doc.WriteCalcFile(held));
  MessageRecorder msgs2;
  DecimalSettings decimal2{msgs2};
  TapeDocument other{msgs2, decimal2};
  other.OpenCalcFile(held);
  ASSERT_EQ(msgs2.Messages().size(), 1u);
  EXPECT_EQ(msgs2.Messages()[0].Text, held + " ファイルは使用中では。");
}

// The tape is marked changed, so opening a file sends its path to the launcher instead. The tape
// keeps its one row and stays untitled, and the file is not held.
TEST_F(TapeFile, NamedOrChangedTapeOpensASecondCopy) {
  const QString first = Path("first.csv");
  const QString second = Path("second.csv");
  doc.SetRowFromText("　", "1", 1);
  ASSERT_TRUE(doc.WriteCalcFile(second));
  doc.CloseDocFile();

  doc.SetDocState(TDocState::dsChanged);
  doc.OpenCalcFile(second);
  EXPECT_EQ(launcher.paths, QStringList{second});
  EXPECT_EQ(doc.FileName(), "無題");
  EXPECT_EQ(doc.LastRow(2), 1);
  EXPECT_TRUE(IsFileFree(second));
}

// Opening the file the document already has gives no message and launches nothing.
TEST_F(TapeFile, OpeningTheDocumentItselfDoesNothing) {
  const QString path = Path("self.csv");
  doc.SetRowFromText("　", "1", 1);
  ASSERT_TRUE(doc.WriteCalcFile(path));
  doc.CloseDocFile();
  doc.OpenCalcFile(path);
  ASSERT_EQ(doc.FileName(), path);
  msgs.Clear();
  doc.OpenCalcFile(path);
  EXPECT_TRUE(msgs.Messages().empty());
  EXPECT_TRUE(launcher.paths.isEmpty());
}

// The name in the file matches a registered preset, so the preset's code replaces the file's code.
// That leaves the tape changed, which shows in the first status field, and the fourth shows the
// preset name before the rule.
TEST_F(TapeFile, RegisteredPresetWinsOverTheFilesCode) {
  decimal.FLookUpPresets = true;
  decimal.FPresets = QStringList{"会計=00001B000"};
  const QString path = WriteBytes(
      "preset.csv", Lines({"<Quorvin作成>,,,", "<メモ>,,,", "<メモ>,<命令>,<数値>,<メモ>", ",　,5,",
                           "<小数の処理>,,,", "会計,<000000000>,,", "<End>,,,"}));
  doc.OpenCalcFile(path);
  EXPECT_EQ(decimal.FDecimalCode, "00001B000");
  EXPECT_EQ(doc.DocState(), TDocState::dsChanged);
  EXPECT_EQ(doc.StatusText(1), "変更");
  EXPECT_EQ(doc.StatusText(4), "会計(＝ *. )");
}

// make builds the path inside the test folder; a null result fails the case before anything is
// opened.
struct OpenMessageCase {
  const char* rule;
  QString (*make)(const QString& folder);
  const char* message; // after the path
  TMsgKind kind;
};

// Lets gtest print a case as its rule text when a parameter is shown.
void PrintTo(const OpenMessageCase& c, std::ostream* os) {
  *os << c.rule;
}

class OpenMessages : public TapeFile, public testing::WithParamInterface<OpenMessageCase> {};

// Each reason a file cannot be opened has its own words; "in use" is kept for a
// file another copy holds.
TEST_P(OpenMessages, SayWhatHappened) {
  const OpenMessageCase& c = GetParam();
  const QString path = c.make(dir.path());
  ASSERT_FALSE(path.isNull());

  // Every case here must be refused, with one message of the case's own kind and help context 180.
  EXPECT_EQ(doc.OpenCalcFile(path), TapeDocument::TOpenResult::Refused);

  ASSERT_EQ(msgs.Messages().size(), 1u);
  const TMsgRecord& m = msgs.Messages()[0];
  EXPECT_EQ(m.Text, path + QString::fromUtf8(c.message));
  EXPECT_EQ(m.Kind, c.kind);
  EXPECT_EQ(m.HelpContext, 180);
  EXPECT_EQ(doc.FileName(), texts::Untitled);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenMessages,
    testing::Values(
        OpenMessageCase{"a missing file", [](const QString& d) { return d + "/none.csv"; },
                        " ファイルが見つかりません。", TMsgKind::mkInformation},
        OpenMessageCase{"a folder", [](const QString& d) { return d; },
                        " ファイルではなく、フォルダです。", TMsgKind::mkError},
        OpenMessageCase{"a name not valid in the system's encoding",
                        [](const QString& d) { return d + "/" + QFile::decodeName("\xff.csv"); },
                        " ファイル名をシステムの文字コードで表せません。", TMsgKind::mkError},
        OpenMessageCase{"a pipe", [](const QString& d) { return MakeFifo(d + "/p.csv"); },
                        " 通常のファイルではありません。", TMsgKind::mkError},
        OpenMessageCase{"a device", [](const QString&) { return QStringLiteral("/dev/zero"); },
                        " 通常のファイルではありません。", TMsgKind::mkError},
        OpenMessageCase{
            "a file too large to be a calculation",
            [](const QString& d) { return MakeSparse(d + "/huge.csv", kMaxFileBytes + 1); },
            " ファイルが大きすぎます（1 GiB まで）。", TMsgKind::mkError}),
    [](const testing::TestParamInfo<OpenMessageCase>& info) {
      // Rule texts hold spaces, which gtest does not allow in test names, so cases are named by
      // index.
      return "case" + std::to_string(info.index);
    });

// The other document holds the file, so this save is refused with an information message. The
// bytes on disk remain those of the other document, it still holds the file, and this document
// holds no file.
TEST_F(TapeFile, WriteRefusesAFileAnotherTapeHolds) {
  const QString path = Path("theirs.csv");
  MessageRecorder theirMsgs;
  DecimalSettings theirDecimal{theirMsgs};
  TapeDocument theirs{theirMsgs, theirDecimal};
  theirs.SetRowFromText("　", "1", 1);
  ASSERT_TRUE(theirs.WriteCalcFile(path));
  const QByteArray onDisk = theirs.BuildCalcFile();

  doc.SetRowFromText("　", "2", 1);
  EXPECT_FALSE(doc.WriteCalcFile(path));

  ASSERT_EQ(msgs.Messages().size(), 1u);
  EXPECT_EQ(msgs.Messages()[0].Text, path + " ファイルは使用中では。");
  EXPECT_EQ(msgs.Messages()[0].Kind, TMsgKind::mkInformation);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), onDisk);
  EXPECT_EQ(theirs.CheckDocFile(), DocFile::TPathCheck::pcSame);
  EXPECT_FALSE(doc.HasDocFile());
}

TEST_F(TapeFile, FileWithALongNameCanBeSavedAgain) {
  // 246 x's plus ".csv" make a name of 250 bytes. The second save must succeed without messages
  // and leave exactly one file, hidden ones included, in the folder.
  const QString path = Path(QString(246, u'x') + ".csv"); // a 250-byte name
  doc.SetRowFromText("　", "1", 1);
  ASSERT_TRUE(doc.WriteCalcFile(path));
  doc.SetRowFromText("　", "2", 1);
  EXPECT_TRUE(doc.WriteCalcFile(path));
  EXPECT_TRUE(msgs.Messages().empty()) << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(TapeFile, FailedWriteGivesTheSystemsReason) {
  const QString path = Path("full.csv");
  doc.SetRowFromText("　", "1", 1);
  ASSERT_TRUE(doc.WriteCalcFile(path));
  const QByteArray onDisk = doc.BuildCalcFile();
  // 4000 characters are far more than the 2048-byte limit allows in any encoding, so this write
  // cannot fit.
  doc.SetMemoLines({QString(4000, u'あ')});
  {
    FileSizeLimit limit(2048); // stands in for a full disk
    // The limit lasts only for this scope; the write fails with the system's EFBIG text, and the
    // old bytes stay on disk and stay held.
    EXPECT_FALSE(doc.WriteCalcFile(path));
  }
  ASSERT_EQ(msgs.Messages().size(), 1u);
  EXPECT_EQ(msgs.Messages()[0].Text,
            path + " ファイルへの保存ができません。" + SystemErrorText(EFBIG));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), onDisk);
  EXPECT_EQ(doc.CheckDocFile(), DocFile::TPathCheck::pcSame); // still holds the old file
}

// A start number too large to show makes the answer of start minus 1 the too-wide error, reported
// once. The start number is saved as itself, rounded, or, beyond the long double range, as its
// largest value printed to 15 significant digits.
TEST_F(TapeFile, NumbersTooLargeToShowSurviveSavingAsThemselves) {
  const QString start = "<Quorvin作成>,,,\r\n<メモ>,,,\r\n<メモ>,<命令>,<数値>,<メモ>\r\n";
  const QString end = "<小数の処理>,,,\r\n,<000000000>,,\r\n<End>,,,\r\n";
  const struct {
    const char* name;
    QString number; // of the start row, followed by "－ 1" and "＝"
    QString saved;  // the start row's number in the saved file
  } cases[] = {
      {"ten to the eleventh", "100000000000", "100000000000"},
      {"shown as ten to the eleventh", "99999999999.99999999", "100000000000"},
      {"beyond the 80-bit range", "1e5000", "1.18973149535723e+4932"},
      {"thousands of digits", "9" + QString(5000, u'0'), "1.18973149535723e+4932"},
      {"negative beyond the range", "-1e5000", "-1.18973149535723e+4932"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = WriteBytes(
        "big.csv", EncodeAnsi(start + ",　," + c.number + ",\r\n,－,1,\r\n,＝,,\r\n" + end));
    const SavedTape first = OpenAndSave(path, Path("once.csv"));
    // Too large to show: the answer is the design's "too wide" error, never 0.
    ASSERT_EQ(first.cells.size(), 3);
    EXPECT_EQ(first.cells[2], "＝" + QString(17, u' ') + "?");
    EXPECT_EQ(first.messages, QStringList{texts::ErrTooWide});
    // The failed answer is saved as 0 while the tape shows "?"; reopening works it out again, so
    // the second pass matches the first.
    EXPECT_EQ(first.bytes,
              EncodeAnsi(start + ",　," + c.saved + ",\r\n,－,1,\r\n,＝,0,\r\n" + end));
    const SavedTape second = OpenAndSave(Path("once.csv"), Path("twice.csv"));
    EXPECT_EQ(second.bytes, first.bytes);
    EXPECT_EQ(second.cells, first.cells);
    EXPECT_EQ(second.messages, first.messages);
    QFile::remove(Path("once.csv"));
    QFile::remove(Path("twice.csv"));
  }
}

// The folder does not exist, so the save fails and reports the path followed by the failure text,
// with help context 180.
TEST_F(TapeFile, SaveFailureIsReported) {
  const QString path = Path("no/such/folder/x.csv");
  EXPECT_FALSE(doc.WriteCalcFile(path));
  ASSERT_EQ(msgs.Messages().size(), 1u);
  EXPECT_TRUE(msgs.Messages()[0].Text.startsWith(path + " ファイルへの保存ができません。"));
  EXPECT_EQ(msgs.Messages()[0].HelpContext, 180);
}

} // namespace
} // namespace quorvin::test

namespace quorvin::test {
namespace {

// Keys as the soft keypad gives them; "s" changes the sign.
void TypeKeys(TapeDocument& doc, const QString& keys) {
  // Each character goes to SoftKey except "s", which calls SignChange.
  for (const QChar c : keys) {
    if (c == u's')
      doc.SignChange();
    else
      doc.SoftKey(c);
  }
}

// What typing leaves on the tape: the digits typed so far, the cursor rows, the last calculator
// row, the current row's command and text, and the document state.
struct TapeState {
  QString Typed;
  int CurRow, CurCellRow, LastCalcRow, Cmd;
  QString Cell;
  TDocState State;
  bool operator==(const TapeState&) const = default;
};

TapeState StateOf(const TapeDocument& doc) {
  return {doc.Typed(),
          doc.CurRow(),
          doc.CurCellRow(),
          doc.LastRow(2),
          doc.Rec(doc.CurRow()).Cmd,
          doc.CellText(2, doc.CurRow()),
          doc.DocState()};
}

// While a number is still being typed, the snapshot must match what BuildCalcFile writes and must
// leave every field of TapeState as it was, so taking a snapshot never commits the typing.
TEST(TapeSnapshot, WritesWhatASaveWritesAndLeavesTheTypingAlone) {
  const struct {
    const char* Rule;
    QString Keys;
  } cases[] = {
      {"a start value being typed", "12.5"},
      {"a number after an operator", "12＋3"},
      {"only a point", "7＋."},
      {"a negative number", "5×4s"},
      {"a number on the row after an answer", "1＋2＝9"},
      {"nothing being typed", "1＋2＝"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rule);
    FreshTape tape;
    tape.Doc.SetMemoLines({"見積"});
    TypeKeys(tape.Doc, c.Keys);
    const TapeState before = StateOf(tape.Doc);
    const QByteArray snapshot = tape.Doc.CalcFileSnapshot();
    EXPECT_TRUE(StateOf(tape.Doc) == before);
    EXPECT_EQ(snapshot, tape.Doc.BuildCalcFile());
  }
}

// After 1＋2＋3＝, retyping row 2 as 21 makes the answer 1 + 21 + 3 = 25. The snapshot is taken with
// 21 still being typed, and once that typing is committed, the file read back shows the same four
// rows as the tape.
TEST(TapeSnapshot, ANumberRetypedMidTapeReadsBackWithItsAnswers) {
  FreshTape tape;
  TypeKeys(tape.Doc, "1＋2＋3＝");
  tape.Doc.SetCurRow(2);
  tape.Doc.EnterDigit(u'1'); // reopens 2 and makes it 21
  ASSERT_EQ(tape.Doc.Typed(), "21");
  QTemporaryDir dir;
  const QString path = WriteFileBytes(dir.filePath("copy.csv"), tape.Doc.CalcFileSnapshot());
  EXPECT_EQ(tape.Doc.Typed(), "21");

  tape.Doc.CommitTyping();
  FreshTape reread;
  ASSERT_EQ(reread.Doc.ReadCalcFile(path), TapeDocument::TOpenResult::Opened);
  for (int row = 1; row <= 4; ++row)
    EXPECT_EQ(reread.Doc.CellText(2, row), tape.Doc.CellText(2, row)) << row;
}

} // namespace
} // namespace quorvin::test
