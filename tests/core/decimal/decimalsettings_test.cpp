/*
 * Tests DecimalSettings, which finds or creates the presets file under the documents folder and
 * reads it in several encodings, repairing or dropping bad lines. It saves the file as code page
 * 932 with CR LF, but only when the list differs from the snapshot taken by BeginEdit, and puts
 * that snapshot back on a failed save or CancelEdit. Failed loads must leave one message, no name,
 * an all-zero code and no presets, as ExpectFailedWith checks. Other tests cover splitting preset
 * lines, case-insensitive look-up, taking over a setting through ApplyFileDecimal and storing the
 * name and code through SettingsStore.
 */
#include "core/decimal/decimalsettings.h"

#include "core/decimal/roundrule.h"
#include "core/settings/settingsstore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <optional>

namespace quorvin {
namespace {

// Prefix of every load-failure message; the reason follows it.
const QString kUnusable = QStringLiteral("小数の処理.dat ファイルが使えません。");
// Prefix of the save-failure message; the system error text follows the blank line.
const QString kSaveFailed =
    QStringLiteral("小数の処理.dat ファイルへの保存ができません。キャンセル扱いとします。\r\n\r\n");
// "会計=00001B000" CR LF in code page 932.
const QByteArray kFirstFile = QByteArray("\x89\xef\x8c\x76=00001B000\r\n");

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one; tests use QFileInfo::exists where that difference matters.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when every byte was written.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class DecimalSettingsTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FTemp.isValid());
    FDocs = FTemp.path() + QStringLiteral("/docs");
    ASSERT_TRUE(QDir().mkpath(FDocs));
    // A setting is put in force before loading so tests can see whether a load clears it (failure)
    // or keeps it (success).
    FDs.FPresetName = QStringLiteral("会計");
    FDs.FDecimalCode = QStringLiteral("00001B000");
  }
  QString Folder() const { return FDocs + QStringLiteral("/Quorvin"); }
  QString PresetsFile() const { return Folder() + QStringLiteral("/小数の処理.dat"); }
  void MakePresetsFile(const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    ASSERT_TRUE(WriteBytes(PresetsFile(), bytes));
  }
  // The state every failed load leaves behind: one message, no name, no rounding.
  void ExpectFailedWith(DecimalSettings::LoadResult result, const QString& reason) {
    EXPECT_EQ(result, DecimalSettings::LoadResult::Failed);
    ASSERT_EQ(FMessages.Messages().size(), 1u);
    const TMsgRecord& msg = FMessages.Messages()[0];
    EXPECT_EQ(msg.Text, kUnusable + reason);
    EXPECT_EQ(msg.HelpContext, 440);
    EXPECT_EQ(msg.Kind, TMsgKind::mkError);
    EXPECT_EQ(msg.Buttons, mbOK | mbHelp);
    EXPECT_TRUE(FDs.FPresetName.isEmpty());
    EXPECT_EQ(FDs.FDecimalCode, QStringLiteral("000000000"));
    EXPECT_TRUE(FDs.FPresets.isEmpty());
  }

  QTemporaryDir FTemp;
  QString FDocs;
  MessageRecorder FMessages;
  DecimalSettings FDs{FMessages};
};

// An empty documents path is Fatal, with its own text and help context 640 instead of 440.
TEST_F(DecimalSettingsTest, NoDocumentsFolderIsFatal) {
  EXPECT_EQ(FDs.LoadPresets(QString()), DecimalSettings::LoadResult::Fatal);
  ASSERT_EQ(FMessages.Messages().size(), 1u);
  const TMsgRecord& msg = FMessages.Messages()[0];
  EXPECT_EQ(msg.Text, QStringLiteral("内部障害１０発生。ソフトを削除してください。"));
  EXPECT_EQ(msg.HelpContext, 640);
  EXPECT_EQ(msg.Kind, TMsgKind::mkError);
  EXPECT_EQ(msg.Buttons, mbOK | mbHelp);
}

// On first start with an existing documents folder, the Quorvin folder and the file are created,
// holding the single "会計" preset, and FPresetsPath points at the new file.
TEST_F(DecimalSettingsTest, FirstStartCreatesFolderAndFileWithTheAccountingPreset) {
  FDs.FirstStart = true;
  EXPECT_EQ(FDs.LoadPresets(FDocs), DecimalSettings::LoadResult::Loaded);
  EXPECT_TRUE(FMessages.Messages().empty());
  EXPECT_EQ(FDs.FPresetsPath, PresetsFile());
  EXPECT_EQ(ReadBytes(PresetsFile()), kFirstFile);
  EXPECT_EQ(FDs.FPresets, QStringList{QStringLiteral("会計=00001B000")});
  // The setting read from the store is left alone.
  EXPECT_EQ(FDs.FPresetName, QStringLiteral("会計"));
  EXPECT_EQ(FDs.FDecimalCode, QStringLiteral("00001B000"));
}

TEST_F(DecimalSettingsTest, FirstStartAlsoCreatesAMissingDocumentsFolder) {
  FDs.FirstStart = true;
  const QString docs = FTemp.path() + QStringLiteral("/not/yet/there");
  EXPECT_EQ(FDs.LoadPresets(docs), DecimalSettings::LoadResult::Loaded);
  EXPECT_EQ(ReadBytes(docs + QStringLiteral("/Quorvin/小数の処理.dat")), kFirstFile);
}

// After the first start a missing folder is an error and is not created.
TEST_F(DecimalSettingsTest, MissingFolderAfterTheFirstStartIsReportedNotCreated) {
  FDs.FirstStart = false;
  ExpectFailedWith(FDs.LoadPresets(FDocs), QStringLiteral("Quorvin フォルダもありません。"));
  EXPECT_FALSE(QFileInfo::exists(Folder()));
}

// The folder exists but the file does not, which fails even on first start and creates no file;
// first start creates the file only together with a missing folder.
TEST_F(DecimalSettingsTest, MissingFileIsReportedOnFirstStartToo) {
  for (const bool first : {false, true}) {
    SCOPED_TRACE(first);
    // Messages are cleared so each pass sees exactly one.
    FMessages.Clear();
    FDs.FirstStart = first;
    ASSERT_TRUE(QDir().mkpath(Folder()));
    ExpectFailedWith(FDs.LoadPresets(FDocs), QStringLiteral("復旧後に再起動してください。"));
    EXPECT_FALSE(QFileInfo::exists(PresetsFile()));
  }
}

// The documents path is a plain file, so creating the folder below it fails with ENOTDIR, and that
// system text becomes the reason.
TEST_F(DecimalSettingsTest, FolderThatCannotBeCreatedGivesTheSystemText) {
  // Tests run as root, so permissions do not stop them: a file where a folder
  // should be does.
  const QString blocker = FTemp.path() + QStringLiteral("/plainfile");
  ASSERT_TRUE(WriteBytes(blocker, "x"));
  FDs.FirstStart = true;
  ExpectFailedWith(FDs.LoadPresets(blocker), SystemErrorText(ENOTDIR));
}

TEST_F(DecimalSettingsTest, UnreadablePresetsFileGivesTheSystemText) {
  // A folder where the file should be makes reading fail; the reason is only checked to follow the
  // prefix.
  ASSERT_TRUE(QDir().mkpath(PresetsFile())); // a folder in the file's place
  EXPECT_EQ(FDs.LoadPresets(FDocs), DecimalSettings::LoadResult::Failed);
  ASSERT_EQ(FMessages.Messages().size(), 1u);
  const QString text = FMessages.Messages()[0].Text;
  EXPECT_TRUE(text.startsWith(kUnusable));
  EXPECT_GT(text.size(), kUnusable.size());
  EXPECT_TRUE(FDs.FPresets.isEmpty());
  EXPECT_EQ(FDs.FDecimalCode, QStringLiteral("000000000"));
}

struct ReadCase {
  const char* name;
  QByteArray bytes;
  QStringList presets;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class PresetsFileReadTest : public DecimalSettingsTest,
                            public testing::WithParamInterface<ReadCase> {};

// Each case writes raw bytes, then expects a clean load with no messages and exactly the listed
// presets.
TEST_P(PresetsFileReadTest, ReadsTheLines) {
  MakePresetsFile(GetParam().bytes);
  EXPECT_EQ(FDs.LoadPresets(FDocs), DecimalSettings::LoadResult::Loaded);
  EXPECT_TRUE(FMessages.Messages().empty());
  EXPECT_EQ(FDs.FPresets, GetParam().presets);
}

const QStringList kTwo{QStringLiteral("会計=00001B000"), QStringLiteral("税込=0000002A0")};

// Without a byte-order mark the bytes are read as code page 932, and lone LF or a missing final
// break is accepted. Blank and whitespace-only lines are dropped, as are lines without '=' or with
// a blank name. A code is trimmed, uppercased, and cut or zero-padded to nine characters, and each
// non-hex character becomes '0': "a=b" after the first '=' gives "A0B000000" and "xyz" gives nine
// zeros. Names are kept untrimmed.
const ReadCase kReadCases[] = {
    {"Cp932WithCrLf", QByteArray("\x89\xef\x8c\x76=00001B000\r\n\x90\xc5\x8d\x9e=0000002A0\r\n"),
     kTwo},
    {"LoneLfAndNoFinalBreak", QByteArray("\x89\xef\x8c\x76=00001B000\n\x90\xc5\x8d\x9e=0000002A0"),
     kTwo},
    {"Utf8Bom",
     QByteArray("\xef\xbb\xbf") + QStringLiteral("会計=00001B000\r\n税込=0000002A0\r\n").toUtf8(),
     kTwo},
    {"Utf16LeBom",
     [] {
       const QString text = QStringLiteral("\uFEFF会計=00001B000\r\n税込=0000002A0\r\n");
       // Copies the UTF-16 units as they lie in memory, which yields little-endian bytes on a
       // little-endian host.
       return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
     }(),
     kTwo},
    {"Utf16BeBom",
     [] {
       QByteArray bytes;
       // High byte first, giving big-endian UTF-16 after the mark.
       for (const QChar ch : QStringLiteral("\uFEFF会計=00001B000\r\n税込=0000002A0\r\n")) {
         bytes += char(ch.unicode() >> 8);
         bytes += char(ch.unicode() & 0xff);
       }
       return bytes;
     }(),
     kTwo},
    {"EmptyFile", QByteArray(), QStringList()},
    {"BlankLinesSkipped",
     QByteArray("\r\n\r\na=000000001\r\n\r\n   \r\nb=000000002\r\n\r\n"),
     {QStringLiteral("a=000000001"), QStringLiteral("b=000000002")}},
    {"LinesWithoutANameOrEqualsLeftOut",
     QByteArray("no equals sign\r\n=00001B000\r\n  =00001B000\r\nok=00001B000\r\n"),
     {QStringLiteral("ok=00001B000")}},
    {"BadCodesRepaired",
     QByteArray("lower=00001b000\r\nshort=12\r\nlong=1234567890\r\nbad=xyz\r\nempty=\r\n"
                "blanks= 00001B000 \r\nsecond=a=b\r\n"),
     {QStringLiteral("lower=00001B000"), QStringLiteral("short=120000000"),
      QStringLiteral("long=123456789"), QStringLiteral("bad=000000000"),
      QStringLiteral("empty=000000000"), QStringLiteral("blanks=00001B000"),
      QStringLiteral("second=A0B000000")}},
    {"NamesKeptAsWritten",
     QByteArray("  spaced name =000000001\r\nABC=000000002\r\n"),
     {QStringLiteral("  spaced name =000000001"), QStringLiteral("ABC=000000002")}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PresetsFileReadTest, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                           return std::string(info.param.name);
                         });

// BeginEdit takes the snapshot that SavePresets compares against. The added lines are appended
// after the first file's bytes, each ending in CR LF, and a second load reads back the same list.
TEST_F(DecimalSettingsTest, SaveWritesCp932WithCrLfAfterEveryLineAndReadsBack) {
  MakePresetsFile(kFirstFile);
  ASSERT_EQ(FDs.LoadPresets(FDocs), DecimalSettings::LoadResult::Loaded);
  FDs.BeginEdit();
  FDs.FPresets << QStringLiteral("税込=0000002A0") << QStringLiteral("ＡＢＣ=500000000");
  EXPECT_TRUE(FDs.SavePresets());
  EXPECT_TRUE(FMessages.Messages().empty());
  EXPECT_EQ(ReadBytes(PresetsFile()),
            kFirstFile +
                QByteArray("\x90\xc5\x8d\x9e=0000002A0\r\n\x82\x60\x82\x61\x82\x62=500000000\r\n"));

  DecimalSettings again(FMessages);
  ASSERT_EQ(again.LoadPresets(FDocs), DecimalSettings::LoadResult::Loaded);
  EXPECT_EQ(again.FPresets, FDs.FPresets);
}

// The file is deleted after loading; because the list still equals the snapshot, SavePresets
// returns true without writing, so the file stays absent. An edit that was undone also counts as
// unchanged, since lists are compared by content.
TEST_F(DecimalSettingsTest, SaveWritesNothingWhenThePresetsAreUnchanged) {
  MakePresetsFile(kFirstFile);
  ASSERT_EQ(FDs.LoadPresets(FDocs), DecimalSettings::LoadResult::Loaded);
  ASSERT_TRUE(QFile::remove(PresetsFile()));
  // Unchanged since loading, and unchanged after an edit that was undone.
  EXPECT_TRUE(FDs.SavePresets());
  FDs.BeginEdit();
  FDs.FPresets << QStringLiteral("x=000000001");
  FDs.FPresets.removeLast();
  EXPECT_TRUE(FDs.SavePresets());
  EXPECT_FALSE(QFileInfo::exists(PresetsFile()));
  EXPECT_TRUE(FMessages.Messages().empty());
}

// A mere swap counts as a change, and an emptied list writes an empty file rather than deleting
// it.
TEST_F(DecimalSettingsTest, SaveNoticesAReorderAndAnEmptiedList) {
  MakePresetsFile("a=000000001\r\nb=000000002\r\n");
  ASSERT_EQ(FDs.LoadPresets(FDocs), DecimalSettings::LoadResult::Loaded);
  FDs.BeginEdit();
  FDs.FPresets.swapItemsAt(0, 1);
  EXPECT_TRUE(FDs.SavePresets());
  EXPECT_EQ(ReadBytes(PresetsFile()), QByteArray("b=000000002\r\na=000000001\r\n"));
  FDs.BeginEdit();
  FDs.FPresets.clear();
  EXPECT_TRUE(FDs.SavePresets());
  EXPECT_EQ(ReadBytes(PresetsFile()), QByteArray());
}

TEST_F(DecimalSettingsTest, FailedSaveReportsAndPutsThePresetsBack) {
  MakePresetsFile(kFirstFile);
  ASSERT_EQ(FDs.LoadPresets(FDocs), DecimalSettings::LoadResult::Loaded);
  const QString blocker = FTemp.path() + QStringLiteral("/plainfile");
  ASSERT_TRUE(WriteBytes(blocker, "x"));
  // Opening a path beneath a plain file fails with ENOTDIR, while the real file stays as it was.
  FDs.FPresetsPath = blocker + QStringLiteral("/小数の処理.dat");

  FDs.BeginEdit();
  const QStringList before = FDs.FPresets;
  FDs.FPresets << QStringLiteral("new=000000001");
  FDs.FSelectedPreset = 1;
  EXPECT_FALSE(FDs.SavePresets());
  ASSERT_EQ(FMessages.Messages().size(), 1u);
  const TMsgRecord& msg = FMessages.Messages()[0];
  EXPECT_EQ(msg.Text, kSaveFailed + SystemErrorText(ENOTDIR));
  EXPECT_EQ(msg.HelpContext, 440);
  EXPECT_EQ(msg.Kind, TMsgKind::mkError);
  EXPECT_EQ(msg.Buttons, mbOK | mbHelp);
  EXPECT_EQ(FDs.FPresets, before);
  // The selection pointed at the line the rollback removed, so it is reset to -1.
  EXPECT_EQ(FDs.FSelectedPreset, -1); // the new line it pointed at is gone
  EXPECT_EQ(ReadBytes(PresetsFile()), kFirstFile);
}

// After a Fatal load no path is known; saving still reports the failure and rolls the list back to
// its empty snapshot.
TEST_F(DecimalSettingsTest, SaveAfterAFailedLoadReportsInsteadOfCrashing) {
  EXPECT_EQ(FDs.LoadPresets(QString()), DecimalSettings::LoadResult::Fatal);
  FMessages.Clear();
  FDs.BeginEdit();
  FDs.FPresets << QStringLiteral("x=000000001");
  EXPECT_FALSE(FDs.SavePresets());
  ASSERT_EQ(FMessages.Messages().size(), 1u);
  EXPECT_TRUE(FMessages.Messages()[0].Text.startsWith(kSaveFailed));
  EXPECT_TRUE(FDs.FPresets.isEmpty());
}

TEST_F(DecimalSettingsTest, CancelEditPutsThePresetsBack) {
  FDs.FPresets = kTwo;
  FDs.BeginEdit();
  FDs.FPresets.removeFirst();
  FDs.CancelEdit();
  EXPECT_EQ(FDs.FPresets, kTwo);
}

// Name and code split at the first '=' only; a line without '=' gives an empty name and an empty
// code.
TEST(DecimalSettingsNames, PresetLinesSplitAtTheFirstEquals) {
  EXPECT_EQ(DecimalSettings::PresetName(QStringLiteral("会計=00001B000")), QStringLiteral("会計"));
  EXPECT_EQ(DecimalSettings::PresetCode(QStringLiteral("会計=00001B000")),
            QStringLiteral("00001B000"));
  EXPECT_EQ(DecimalSettings::PresetName(QStringLiteral("a=b=c")), QStringLiteral("a"));
  EXPECT_EQ(DecimalSettings::PresetCode(QStringLiteral("a=b=c")), QStringLiteral("b=c"));
  EXPECT_TRUE(DecimalSettings::PresetName(QStringLiteral("no equals")).isEmpty());
  EXPECT_TRUE(DecimalSettings::PresetCode(QStringLiteral("no equals")).isEmpty());
}

// Look-up compares whole names ignoring case, full-width letters included, and returns the first
// match. Codes, prefixes and an empty name give -1.
TEST(DecimalSettingsNames, PresetIndexIgnoresLetterCase) {
  MessageRecorder messages;
  DecimalSettings ds(messages);
  ds.FPresets = {QStringLiteral("Tax=000020000"), QStringLiteral("ＡＢＣ=000000001"),
                 QStringLiteral("tax=000000005")};
  EXPECT_EQ(ds.PresetIndex(QStringLiteral("Tax")), 0);
  EXPECT_EQ(ds.PresetIndex(QStringLiteral("TAX")), 0); // the first of equal names
  EXPECT_EQ(ds.PresetIndex(QStringLiteral("ａｂｃ")), 1);
  EXPECT_EQ(ds.PresetIndex(QStringLiteral("Ta")), -1);
  EXPECT_EQ(ds.PresetIndex(QStringLiteral("000020000")), -1);
  EXPECT_EQ(ds.PresetIndex(QString()), -1);
}

// result is the return value of ApplyFileDecimal; selected is the expected FSelectedPreset
// afterwards.
struct ApplyCase {
  const char* name;
  QString currentName, currentCode;
  QString fileName, fileCode;
  bool result;
  QString newName, newCode;
  int selected;
};

void PrintTo(const ApplyCase& c, std::ostream* os) {
  *os << c.name;
}

class ApplyFileDecimalTest : public testing::TestWithParam<ApplyCase> {};

TEST_P(ApplyFileDecimalTest, TakesOverTheFileSetting) {
  const ApplyCase& c = GetParam();
  MessageRecorder messages;
  DecimalSettings ds(messages);
  ds.FPresets = {QStringLiteral("会計=00001B000"), QStringLiteral("Tax=0000002A0")};
  ds.FPresetName = c.currentName;
  ds.FDecimalCode = c.currentCode;
  // 7 lies outside the two presets, so it survives only when look-up leaves the selection alone.
  ds.FSelectedPreset = 7; // untouched unless the preset list is consulted
  EXPECT_EQ(ds.ApplyFileDecimal(c.fileName, c.fileCode), c.result);
  EXPECT_EQ(ds.FPresetName, c.newName);
  EXPECT_EQ(ds.FDecimalCode, c.newCode);
  EXPECT_EQ(ds.FSelectedPreset, c.selected);
  EXPECT_EQ(ds.FPresets.size(), 2);
  EXPECT_TRUE(messages.Messages().empty());
}

const QString kNone;
const QString kKaikei = QStringLiteral("会計");
const QString kZero = QStringLiteral("000000000");
const QString kKaikeiCode = QStringLiteral("00001B000");

// No name takes the repaired code unnamed and keeps the selection. A name equal to the one in
// force, compared exactly, keeps the setting in force. A registered name, matched ignoring case,
// is kept as the file spells it, takes the preset's code and selects that preset. An unregistered
// name is dropped and its code used, with the selection set to -1. The result is true only when
// the code kept differs from the file's repaired code.
const ApplyCase kApplyCases[] = {
    {"NoNameTakesTheCodeUnnamed", kKaikei, kKaikeiCode, kNone, QStringLiteral("300000000"), false,
     kNone, QStringLiteral("300000000"), 7},
    {"NoNameBadCodeIsRepaired", kKaikei, kKaikeiCode, kNone, QStringLiteral("zz"), false, kNone,
     kZero, 7},
    {"RegisteredNameWithOtherCodeGetsThePresetCode", kNone, kZero, kKaikei,
     QStringLiteral("500000000"), true, kKaikei, kKaikeiCode, 0},
    {"RegisteredNameWithItsOwnCode", kNone, kZero, QStringLiteral("Tax"),
     QStringLiteral("0000002a0"), false, QStringLiteral("Tax"), QStringLiteral("0000002A0"), 1},
    {"RegisteredNameInOtherCaseIsFound", kKaikei, kKaikeiCode, QStringLiteral("TAX"),
     QStringLiteral("0000002A0"), false, QStringLiteral("TAX"), QStringLiteral("0000002A0"), 1},
    {"UnregisteredNameIsDroppedAndItsCodeUsed", kKaikei, kKaikeiCode, QStringLiteral("Other"),
     QStringLiteral("0000000E0"), false, kNone, QStringLiteral("0000000E0"), -1},
    {"UnregisteredNameWithBadCode", kNone, kZero, QStringLiteral("Other"), QStringLiteral("1"),
     false, kNone, QStringLiteral("100000000"), -1},
    {"SameNameOtherCodeChangesNothingButReportsIt", kKaikei, kKaikeiCode, kKaikei,
     QStringLiteral("100000000"), true, kKaikei, kKaikeiCode, 7},
    {"SameNameSameCodeInOtherCase", QStringLiteral("Tax"), QStringLiteral("0000002A0"),
     QStringLiteral("Tax"), QStringLiteral("0000002a0"), false, QStringLiteral("Tax"),
     QStringLiteral("0000002A0"), 7},
    // The comparison with the name in force is exact; only the look-up ignores case.
    {"NameInForceInOtherCaseIsLookedUp", QStringLiteral("tax"), QStringLiteral("000000001"),
     QStringLiteral("Tax"), QStringLiteral("000000001"), true, QStringLiteral("Tax"),
     QStringLiteral("0000002A0"), 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, ApplyFileDecimalTest, testing::ValuesIn(kApplyCases),
                         [](const testing::TestParamInfo<ApplyCase>& info) {
                           return std::string(info.param.name);
                         });

// With look-up off, the name and repaired code are taken as they stand, and false is returned even
// when a registered name's code differs.
TEST(ApplyFileDecimalWithoutLookUp, TakesNameAndCodeAsTheyStand) {
  MessageRecorder messages;
  DecimalSettings ds(messages);
  ds.FLookUpPresets = false;
  ds.FPresets = {QStringLiteral("会計=00001B000")};
  ds.FPresetName = QStringLiteral("会計");
  ds.FDecimalCode = QStringLiteral("00001B000");
  EXPECT_FALSE(ds.ApplyFileDecimal(QStringLiteral("会計"), QStringLiteral("00000000b")));
  EXPECT_EQ(ds.FPresetName, QStringLiteral("会計"));
  EXPECT_EQ(ds.FDecimalCode, QStringLiteral("00000000B"));
  EXPECT_FALSE(ds.ApplyFileDecimal(QStringLiteral("Unknown"), QStringLiteral("bad")));
  EXPECT_EQ(ds.FPresetName, QStringLiteral("Unknown"));
  EXPECT_EQ(ds.FDecimalCode, QStringLiteral("BAD000000"));
}

// Values live in section "fA": Set_W decides FirstStart, SSNA holds the name and SSII the code. A
// missing or non-numeric Set_W, or a value of 10, reads as first start, while 492 and 500 do not;
// the code is repaired as in the presets file.
TEST(DecimalSettingsStore, ReadsNameCodeAndFirstStart) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const QString ini = temp.filePath(QStringLiteral("store.ini"));
  MessageRecorder messages;

  struct Case {
    const char* name;
    std::optional<QString> setW, ssna, ssii;
    bool firstStart;
    QString presetName, code;
  };
  const Case table[] = {
      {"EmptyStore", {}, {}, {}, true, QString(), QStringLiteral("000000000")},
      {"StoredWidth", QStringLiteral("492"), QStringLiteral("会計"), QStringLiteral("00001B000"),
       false, QStringLiteral("会計"), QStringLiteral("00001B000")},
      {"StoredWidthOfTenStillReadsAsFirstStart",
       QStringLiteral("10"),
       {},
       {},
       true,
       QString(),
       QStringLiteral("000000000")},
      {"WidthThatIsNoNumberReadsAsFirstStart",
       QStringLiteral("wide"),
       {},
       {},
       true,
       QString(),
       QStringLiteral("000000000")},
      {"HandEditedCodeRepaired", QStringLiteral("500"), QStringLiteral("x, y"),
       QStringLiteral("00001b"), false, QStringLiteral("x, y"), QStringLiteral("00001B000")},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty store; the writing store goes out of scope before another
    // opens the same file.
    QFile::remove(ini);
    {
      SettingsStore store(ini);
      if (c.setW)
        store.WriteString(QStringLiteral("fA"), QStringLiteral("Set_W"), *c.setW);
      if (c.ssna)
        store.WriteString(QStringLiteral("fA"), QStringLiteral("SSNA"), *c.ssna);
      if (c.ssii)
        store.WriteString(QStringLiteral("fA"), QStringLiteral("SSII"), *c.ssii);
    }
    DecimalSettings ds(messages);
    // A stale name must be replaced, and an empty store clears it.
    ds.FPresetName = QStringLiteral("stale");
    ds.ReadSettings(SettingsStore(ini));
    EXPECT_EQ(ds.FirstStart, c.firstStart);
    EXPECT_EQ(ds.FPresetName, c.presetName);
    EXPECT_EQ(ds.FDecimalCode, c.code);
  }
}

TEST(DecimalSettingsStore, WritesNameAndCodeForTheNextRun) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const QString ini = temp.filePath(QStringLiteral("store.ini"));
  MessageRecorder messages;
  DecimalSettings ds(messages);
  // A name holding a comma and '=' must come back unchanged.
  ds.FPresetName = QStringLiteral("税込, 端数=切り上げ");
  ds.FDecimalCode = QStringLiteral("0000002A0");
  {
    SettingsStore store(ini);
    ds.WriteSettings(store);
  }
  DecimalSettings next(messages);
  next.ReadSettings(SettingsStore(ini));
  EXPECT_EQ(next.FPresetName, ds.FPresetName);
  EXPECT_EQ(next.FDecimalCode, ds.FDecimalCode);
}

} // namespace
} // namespace quorvin
