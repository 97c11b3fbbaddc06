// The one table of settings keys: every key the program keeps, spelled, typed
// and defaulted as stores written by earlier versions have them, and each one
// written and read back through the table. Then the main window's view state,
// which travels through those keys as one value.
#include "core/settings/mainviewstate.h"
#include "core/settings/programoptions.h"
#include "core/settings/settingsstore.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

#include <map>
#include <string>

namespace quorvin {
namespace {

// All program keys live under this section. The tests read raw text from it to check spellings and
// stored forms.
const QString kFA = QStringLiteral("fA");

// Each test gets a fresh temporary folder, and the ini file is made inside it.
class SettingsKeysTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(FTemp.isValid()); }
  QString Ini() const { return FTemp.filePath(QStringLiteral("Quorvin.ini")); }
  QTemporaryDir FTemp;
};

// What a store of the program holds, key by key: the spellings, kinds and
// defaults fixed for every version.
const std::map<std::string, int> kIntegers = {
    {"A_W", 444},    {"A_H", 424},    {"A_L", 20},     {"A_T", 20},     {"FontSz", 13},
    {"A_MH", 37},    {"GGCW1", 69},   {"GGCW2", 241},  {"GGCW3", 60},   {"PBH", 56},
    {"CB0S", 65535}, {"CB1S", 65535}, {"CB2S", 65535}, {"CB3S", 65535}, {"CB4S", 65535},
    {"CB5S", 65535}, {"CB6S", 65535}, {"CB0W", 136},   {"CB1W", 148},   {"CB2W", 144},
    {"CB3W", 136},   {"CB4W", 160},   {"CB5W", 80},    {"CB6W", 32},    {"Set_T", 60},
    {"Set_L", 60},   {"Set_H", 361},  {"Set_W", 10},   {"P_T", 20},     {"P_L", 20},
    {"P_H", 464},    {"P_W", 473},    {"P_J", 1000},   {"KB_T", 20},    {"KB_L", 444},
    {"KB_H", 184},   {"KB_W", 250},   {"Fi_T", 100},   {"Fi_L", 444},   {"Nd_T", 40},
    {"Nd_L", 40},    {"Nd_H", 364},   {"Nd_W", 307},   {"Nd_KH", 235},  {"Nd_FS", 11},
};
const std::map<std::string, bool> kBooleans = {
    {"FontB", true}, {"CB0V", true}, {"CB1V", true}, {"CB2V", true},  {"CB3V", true},
    {"CB4V", true},  {"CB5V", true}, {"CB6V", true}, {"SBV", true},   {"HC", true},
    {"NLS", false},  {"NLE", false}, {"P_CC", true}, {"KB_FF", true},
};
const std::map<std::string, QString> kTexts = {
    {"FontNa", QStringLiteral("ＭＳ ゴシック")},
    {"SSNA", QString()},
    {"SSII", QStringLiteral("000000000")},
    {"TaxR", QStringLiteral("10")},
};

// emplace reports a name met twice within one kind. Comparing the whole maps then catches keys
// that are missing, extra or given the wrong default.
TEST_F(SettingsKeysTest, TheTableHoldsEveryKeyWithItsKindAndDefault) {
  std::map<std::string, int> ints;
  for (const keys::TIntKey* k : keys::AllIntKeys())
    EXPECT_TRUE(ints.emplace(k->Name, k->Default).second) << k->Name << " twice";
  EXPECT_EQ(ints, kIntegers);
  std::map<std::string, bool> bools;
  for (const keys::TBoolKey* k : keys::AllBoolKeys())
    EXPECT_TRUE(bools.emplace(k->Name, k->Default).second) << k->Name << " twice";
  EXPECT_EQ(bools, kBooleans);
  std::map<std::string, QString> texts;
  for (const keys::TTextKey* k : keys::AllTextKeys())
    EXPECT_TRUE(texts.emplace(k->Name, QString::fromUtf8(k->Default)).second) << k->Name;
  EXPECT_EQ(texts, kTexts);
  // One kind per key.
  QSet<QString> names;
  // If one name were listed under two kinds, the set would come out smaller than the sum of the
  // three map sizes.
  for (const auto& [name, v] : kIntegers)
    names.insert(QString::fromStdString(name));
  for (const auto& [name, v] : kBooleans)
    names.insert(QString::fromStdString(name));
  for (const auto& [name, v] : kTexts)
    names.insert(QString::fromStdString(name));
  EXPECT_EQ(names.size(), qsizetype(kIntegers.size() + kBooleans.size() + kTexts.size()));
}

// Every key written through the table lands under its own name in "fA", in
// the form earlier versions wrote (integers and booleans as decimal text),
// and reads back through the table; an empty store gives the defaults.
TEST_F(SettingsKeysTest, EveryKeyIsWrittenAndReadThroughTheTable) {
  {
    const SettingsStore empty(Ini());
    for (const keys::TIntKey* k : keys::AllIntKeys())
      EXPECT_EQ(empty.Read(*k), k->Default) << k->Name;
    for (const keys::TBoolKey* k : keys::AllBoolKeys())
      EXPECT_EQ(empty.Read(*k), k->Default) << k->Name;
    for (const keys::TTextKey* k : keys::AllTextKeys())
      EXPECT_EQ(empty.Read(*k), QString::fromUtf8(k->Default)) << k->Name;
  }
  // A value within each key's range and unlike its default.
  auto valueFor = [](const keys::TIntKey& k) {
    // PBH, with default 56, gets 57. A default sitting at Max steps down instead, so the value
    // stays in range.
    const int v = k.Default == k.Range.Max ? k.Default - 1 : k.Default + 1;
    // A key whose range is Mask16 gets its bits flipped instead. A default of 65535 gives 0xFFFF ^
    // 0x5A5A = 0xA5A5.
    return k.Range.Mask16 ? (k.Default ^ 0x5A5A) & 0xFFFF : v;
  };
  {
    SettingsStore store(Ini());
    for (const keys::TIntKey* k : keys::AllIntKeys())
      store.Write(*k, valueFor(*k));
    for (const keys::TBoolKey* k : keys::AllBoolKeys())
      store.Write(*k, !k->Default);
    for (const keys::TTextKey* k : keys::AllTextKeys())
      store.Write(*k, QStringLiteral("値 ") + QString::fromLatin1(k->Name));
    // Sync must succeed before the second store reopens the file.
    ASSERT_TRUE(store.Sync());
  }
  const SettingsStore store(Ini());
  for (const keys::TIntKey* k : keys::AllIntKeys()) {
    EXPECT_EQ(store.Read(*k), valueFor(*k)) << k->Name;
    // The raw text must be the decimal spelling, under the key's own name in fA.
    EXPECT_EQ(store.ReadString(kFA, QLatin1String(k->Name), QString()),
              QString::number(valueFor(*k)))
        << k->Name;
  }
  for (const keys::TBoolKey* k : keys::AllBoolKeys()) {
    EXPECT_EQ(store.Read(*k), !k->Default) << k->Name;
    // Each boolean was written as the opposite of its default, so a default of true is stored as
    // "0".
    EXPECT_EQ(store.ReadString(kFA, QLatin1String(k->Name), QString()),
              k->Default ? QStringLiteral("0") : QStringLiteral("1"))
        << k->Name;
  }
  for (const keys::TTextKey* k : keys::AllTextKeys())
    EXPECT_EQ(store.ReadString(kFA, QLatin1String(k->Name), QString()),
              QStringLiteral("値 ") + QString::fromLatin1(k->Name))
        << k->Name;
}

// The table's ranges are the store's: a stored value beyond one is brought in.
TEST_F(SettingsKeysTest, TheStoreKeepsEachIntegerInTheTablesRange) {
  {
    SettingsStore store(Ini());
    // WriteInteger writes the raw number under the key name, so reading through the table has
    // something out of range to correct.
    for (const keys::TIntKey* k : keys::AllIntKeys())
      store.WriteInteger(kFA, QLatin1String(k->Name), -2147483647);
  }
  const SettingsStore store(Ini());
  for (const keys::TIntKey* k : keys::AllIntKeys()) {
    // The store finds the same Range object the table holds by section and name. That keeps the
    // two from disagreeing about any bound.
    ASSERT_EQ(IntegerRange(kFA, QLatin1String(k->Name)), &k->Range) << k->Name;
    EXPECT_EQ(store.Read(*k), k->Range.Apply(-2147483647)) << k->Name;
  }
}

// The rectangle's left of -300 checks that a negative, off-screen position survives.
TEST_F(SettingsKeysTest, TheMainViewStateRoundTrips) {
  TMainViewState view;
  view.NormalRect = QRect(-300, 45, 812, 640);
  view.FontName = QStringLiteral("ＭＳ 明朝");
  view.FontSize = 16;
  view.FontBold = false;
  view.MemoHeight = 90;
  view.ColumnWidths = {100, 300, 80};
  view.ToolAreaHeight = 84;
  for (int d = 0; d < kToolBarCount; ++d)
    view.Bars[d] = {0b10101 ^ d, 50 + d, d % 2 == 0};
  view.StatusBarShown = false;
  {
    SettingsStore store(Ini());
    WriteMainViewState(store, view);
  }
  const SettingsStore store(Ini());
  // The state read back must equal the written one in every field.
  EXPECT_EQ(ReadMainViewState(store, DefaultMainViewState()), view);
  // Under the keys the main window has always read.
  EXPECT_EQ(store.ReadInteger(kFA, "A_L", 0), -300);
  // The second column width is stored as GGCW2.
  EXPECT_EQ(store.ReadInteger(kFA, "GGCW2", 0), 300);
  EXPECT_EQ(store.ReadInteger(kFA, "CB3S", 0), 0b10110);
  EXPECT_EQ(store.ReadBool(kFA, "CB1V", true), false);
  EXPECT_EQ(store.ReadString(kFA, "FontNa", QString()), QStringLiteral("ＭＳ 明朝"));
}

TEST_F(SettingsKeysTest, AnEmptyStoreGivesTheDefaultsTheWindowPassed) {
  const SettingsStore store(Ini());
  // With nothing stored, the defaults passed in are returned unchanged, even when they differ from
  // the table's defaults, as mine does.
  EXPECT_EQ(ReadMainViewState(store, DefaultMainViewState()), DefaultMainViewState());
  TMainViewState mine = DefaultMainViewState();
  mine.NormalRect.setWidth(500);
  mine.ColumnWidths = {90, 301, 78};
  EXPECT_EQ(ReadMainViewState(store, mine), mine);
  const TMainViewState d = DefaultMainViewState();
  // This rectangle is the table's defaults: A_L and A_T of 20, A_W of 444 and A_H of 424.
  EXPECT_EQ(d.NormalRect, QRect(20, 20, 444, 424));
  EXPECT_EQ(d.Bars[6].Width, 32);
}

// A font set in pixels has no point size: the default size is stored.
TEST_F(SettingsKeysTest, AFontWithoutPointSizeIsStoredAtTheDefaultSize) {
  TMainViewState view = DefaultMainViewState();
  // A size of -1 stands for a font without a point size. It is written as 13, FontSz's default.
  view.FontSize = -1;
  {
    SettingsStore store(Ini());
    WriteMainViewState(store, view);
  }
  EXPECT_EQ(SettingsStore(Ini()).ReadInteger(kFA, "FontSz", 0), 13);
}

TEST_F(SettingsKeysTest, ProgramOptionsRoundTripAndSwitchNumLock) {
  // The fake flips its state and counts each press, so the test can see whether a key press was
  // sent.
  struct FakeKey : NumLockKey {
    TNumLock S = TNumLock::Off;
    int Presses = 0;
    TNumLock State() const override { return S; }
    bool Press() override {
      ++Presses;
      S = S == TNumLock::On ? TNumLock::Off : TNumLock::On;
      return true;
    }
  };
  auto owned = std::make_unique<FakeKey>();
  // The reference stays valid after the move because options now owns the same object.
  FakeKey& key = *owned;
  ProgramOptions options(std::move(owned));
  {
    const SettingsStore empty(Ini());
    options.Read(empty);
  }
  EXPECT_TRUE(options.WarnOnClose);
  EXPECT_FALSE(options.NumLockOnStart);
  // Num Lock on start is off by default, so no press is sent.
  options.NumLockAtStart();
  EXPECT_EQ(key.Presses, 0);
  options.WarnOnClose = false;
  options.NumLockOnStart = true;
  options.NumLockOffExit = true;
  {
    SettingsStore store(Ini());
    options.Write(store);
  }
  // Without a key object, the state reads Unknown, while the options are still read from the
  // store.
  ProgramOptions again(nullptr);
  again.Read(SettingsStore(Ini()));
  EXPECT_FALSE(again.WarnOnClose);
  EXPECT_TRUE(again.NumLockOnStart);
  EXPECT_TRUE(again.NumLockOffExit);
  EXPECT_EQ(again.NumLock().State(), TNumLock::Unknown);
  // The key is Off and NumLockOnStart is now true, so one press turns it On.
  options.NumLockAtStart();
  EXPECT_EQ(key.S, TNumLock::On);
  options.NumLockAtStart(); // already on: nothing sent
  EXPECT_EQ(key.Presses, 1);
  // NumLockOffExit is true and the key is On, so a second press turns it Off.
  options.NumLockAtExit();
  EXPECT_EQ(key.S, TNumLock::Off);
  EXPECT_EQ(key.Presses, 2);
}

} // namespace
} // namespace quorvin
