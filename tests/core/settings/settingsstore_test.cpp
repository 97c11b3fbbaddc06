/*
 * Tests the settings store against the ini file it keeps. Most tests write the file's text by hand
 * through WriteRawIni, standing in for a hand edit or another version, and then open a new
 * SettingsStore on it. Others write through one store and read through a second one opened on the
 * same path. The checks cover which texts count as integers, how each known integer key in "fA" is
 * brought into its range, how booleans are read, how strings with separators and quotes come back,
 * and how defaults, EraseSection and Sync failures behave.
 */
#include "core/settings/settingsstore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <iterator>

namespace quorvin {
namespace {

const QString kFA = QStringLiteral("fA");
const QString kMRU = QStringLiteral("MRU");

// Each test gets a fresh temporary folder, so no file survives from one test to the next.
class SettingsStoreTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(FTemp.isValid()); }
  QString Ini() const { return FTemp.filePath(QStringLiteral("Quorvin.ini")); }
  // A store as a hand edit or another version could have left it.
  void WriteRawIni(const QByteArray& text) {
    QFile f(Ini());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(text), text.size());
  }
  QTemporaryDir FTemp;
};

TEST_F(SettingsStoreTest, IntegersReadFromTextOnlyWhenDecimal) {
  // Only optional sign, digits and surrounding blanks count as a number. Hex, fractions, lists,
  // trailing letters, an empty value and anything beyond the int range give the default. "toobig"
  // is not a program key, so it falls back to 77 rather than being brought to INT_MAX.
  WriteRawIni("[fA]\n"
              "plain=12\nnegative=-5\nplus=+3\nblanks= 7 \nmax=2147483647\nmin=-2147483648\n"
              "word=abc\ntrailing=12abc\nfraction=1.5\nempty=\nhex=0x10\n"
              "toobig=99999999999\ntoosmall=-2147483649\nlist=1,2\n");
  const SettingsStore store(Ini());
  struct Case {
    const char* key;
    int expected; // with the default 77
  };
  const Case table[] = {
      {"plain", 12},    {"negative", -5}, {"plus", 3},      {"blanks", 7},    {"max", INT_MAX},
      {"min", INT_MIN}, {"word", 77},     {"trailing", 77}, {"fraction", 77}, {"empty", 77},
      {"hex", 77},      {"toobig", 77},   {"toosmall", 77}, {"list", 77},     {"missing", 77},
  };
  for (const Case& c : table)
    EXPECT_EQ(store.ReadInteger(kFA, QLatin1String(c.key), 77), c.expected) << c.key;
  // A missing section behaves like a missing key and gives the caller's default.
  EXPECT_EQ(store.ReadInteger(QStringLiteral("nosection"), QStringLiteral("plain"), -1), -1);
}

// Every integer the program keeps, read back from extreme and broken values:
// each is brought into the range it can be used in, and text that is no
// number still gives the default.
TEST_F(SettingsStoreTest, EveryIntegerKeyIsKeptInItsRange) {
  // Each row groups keys that share one range. low is what both INT_MIN and "-1" would read as in
  // a range that starts at zero or above, high is what INT_MAX reads as, and minusOne is the
  // result for "-1". Positions keep signed 16-bit bounds, so there "-1" stays -1.
  struct Range {
    QStringList keys;
    int low, high; // what INT_MIN and -1, and INT_MAX, read as
    int minusOne;
  };
  QStringList bars, masks;
  for (int d = 0; d <= 6; ++d) {
    bars << QStringLiteral("CB%1W").arg(d);
    masks << QStringLiteral("CB%1S").arg(d);
  }
  const Range table[] = {
      {{"A_L", "A_T", "Set_L", "Set_T", "P_L", "P_T", "KB_L", "KB_T", "Fi_L", "Fi_T", "Nd_L",
        "Nd_T"},
       -32768,
       32767,
       -1},
      {QStringList{"A_W", "A_H", "A_MH", "GGCW1", "GGCW2", "GGCW3", "Set_W", "Set_H", "P_W", "P_H",
                   "KB_W", "KB_H", "Nd_W", "Nd_H", "Nd_KH"} +
           bars,
       0, 32767, 0},
      {{"FontSz"}, 6, 72, 6},
      {{"PBH"}, 16, 120, 16},
      {{"P_J"}, 100, 10000, 100},
      {{"Nd_FS"}, 8, 16, 8},
  };
  // 555 lies outside several ranges, for example FontSz 6 to 72. The "garbage" and "99999999999"
  // cases expect exactly 555, which shows that a default given for an unreadable value is returned
  // without being brought into range.
  constexpr int kDefault = 555;
  const auto writeAll = [&](const QString& value) {
    QByteArray ini = "[fA]\n";
    for (const Range& r : table)
      for (const QString& key : r.keys)
        ini += key.toLatin1() + '=' + value.toUtf8() + '\n';
    for (const QString& key : masks)
      ini += key.toLatin1() + '=' + value.toUtf8() + '\n';
    WriteRawIni(ini);
  };
  // Each value is written for every key at once, then read back through a new store. "99999999999"
  // is beyond int, so it is treated as no number at all rather than as a large value.
  for (const QString value : {"2147483647", "-2147483648", "-1", "garbage", "99999999999"}) {
    writeAll(value);
    const SettingsStore store(Ini());
    for (const Range& r : table) {
      for (const QString& key : r.keys) {
        int expected = kDefault;
        if (value == u"2147483647")
          expected = r.high;
        else if (value == u"-2147483648")
          expected = r.low;
        else if (value == u"-1")
          expected = r.minusOne;
        EXPECT_EQ(store.ReadInteger(kFA, key, kDefault), expected)
            << key.toStdString() << "=" << value.toStdString();
      }
    }
    // A tool bar's button mask keeps its sixteen bits.
    const int mask = value == u"2147483647" || value == u"-1" ? 0xFFFF
                     : value == u"-2147483648"                ? 0
                                                              : kDefault;
    for (const QString& key : masks)
      EXPECT_EQ(store.ReadInteger(kFA, key, kDefault), mask)
          << key.toStdString() << "=" << value.toStdString();
  }

  // Values inside the range are read as they are; keys that are no integer
  // of the program's, and other sections, are not touched.
  WriteRawIni("[fA]\nA_L=-300\nA_W=800\nFontSz=13\nP_J=1105\nCB3S=5\nHC=2147483647\n"
              "Other=2147483647\n[MRU]\nA_L=2147483647\n");
  // Bringing values into range depends on both section and key. A_L under MRU, the boolean HC and
  // the unknown Other all keep INT_MAX.
  const SettingsStore store(Ini());
  EXPECT_EQ(store.ReadInteger(kFA, "A_L", 0), -300);
  EXPECT_EQ(store.ReadInteger(kFA, "A_W", 0), 800);
  EXPECT_EQ(store.ReadInteger(kFA, "FontSz", 0), 13);
  EXPECT_EQ(store.ReadInteger(kFA, "P_J", 0), 1105);
  EXPECT_EQ(store.ReadInteger(kFA, "CB3S", 0), 5);
  EXPECT_TRUE(store.ReadBool(kFA, "HC", false));
  EXPECT_EQ(store.ReadInteger(kFA, "Other", 0), INT_MAX);
  EXPECT_EQ(store.ReadInteger(kMRU, "A_L", 0), INT_MAX);
}

// Settings that cannot be written are told, not lost without a word: the
// store's folder is a regular file here (no account, not even the superuser,
// can make a folder in its place).
TEST_F(SettingsStoreTest, SyncTellsWhetherTheValuesWereWritten) {
  SettingsStore good(Ini());
  good.WriteInteger(kFA, "A_L", 5);
  EXPECT_TRUE(good.Sync());

  // This puts a regular file where the bad store's folder would have to be, so its write has
  // nowhere to go.
  WriteRawIni("not a folder");
  SettingsStore bad(Ini() + QStringLiteral("/Quorvin.ini"));
  bad.WriteInteger(kFA, "A_L", 5);
  EXPECT_FALSE(bad.Sync());
}

TEST_F(SettingsStoreTest, BooleansAreNonZeroIntegers) {
  // Any non-zero integer reads as true. Text that is no integer, including "true", falls back to
  // the default, which is why word and qt differ between the two columns.
  WriteRawIni("[fA]\nzero=0\none=1\ntwo=2\nminus=-1\nword=yes\nqt=true\n");
  const SettingsStore store(Ini());
  struct Case {
    const char* key;
    bool whenDefaultFalse, whenDefaultTrue;
  };
  const Case table[] = {
      {"zero", false, false}, {"one", true, true}, {"two", true, true},      {"minus", true, true},
      {"word", false, true},  {"qt", false, true}, {"missing", false, true},
  };
  for (const Case& c : table) {
    EXPECT_EQ(store.ReadBool(kFA, QLatin1String(c.key), false), c.whenDefaultFalse) << c.key;
    EXPECT_EQ(store.ReadBool(kFA, QLatin1String(c.key), true), c.whenDefaultTrue) << c.key;
  }
}

TEST_F(SettingsStoreTest, ValuesSurviveTheNextRun) {
  // The texts hold characters that ini files treat specially, such as commas, quotes, backslashes,
  // "=", ";", "#", brackets, a leading "@" and outer blanks. Each must come back unchanged, and
  // the empty one must not turn into the "def" default.
  const QStringList texts = {
      QString(),
      QStringLiteral("ＭＳ ゴシック"),
      QStringLiteral("会計=00001B000"),
      QStringLiteral("a,b"),
      QStringLiteral("税込, 端数, 切り上げ"),
      QStringLiteral("  leading and trailing  "),
      QStringLiteral("semi;colon #hash [brackets]"),
      QStringLiteral("quote\"d and back\\slash"),
      QStringLiteral("@at the start"),
      QStringLiteral("/home/利用者/書類/見積もり,2024.csv"),
  };
  const int numbers[] = {0, -1, 444, INT_MAX, INT_MIN};
  {
    // There is no Sync here: the values reach the file when the store is destroyed at the end of
    // the scope.
    SettingsStore store(Ini());
    for (int i = 0; i < texts.size(); ++i)
      store.WriteString(kFA, QStringLiteral("S%1").arg(i), texts[i]);
    for (int i = 0; i < int(std::size(numbers)); ++i)
      store.WriteInteger(kFA, QStringLiteral("I%1").arg(i), numbers[i]);
    store.WriteBool(kFA, QStringLiteral("BT"), true);
    store.WriteBool(kFA, QStringLiteral("BF"), false);
  }
  const SettingsStore store(Ini());
  for (int i = 0; i < texts.size(); ++i)
    EXPECT_EQ(store.ReadString(kFA, QStringLiteral("S%1").arg(i), QStringLiteral("def")), texts[i])
        << texts[i].toStdString();
  for (int i = 0; i < int(std::size(numbers)); ++i)
    EXPECT_EQ(store.ReadInteger(kFA, QStringLiteral("I%1").arg(i), 77), numbers[i]);
  EXPECT_TRUE(store.ReadBool(kFA, QStringLiteral("BT"), false));
  EXPECT_FALSE(store.ReadBool(kFA, QStringLiteral("BF"), true));
  // Booleans are stored as the texts "1" and "0".
  EXPECT_EQ(store.ReadString(kFA, QStringLiteral("BT"), QString()), QStringLiteral("1"));
  EXPECT_EQ(store.ReadString(kFA, QStringLiteral("BF"), QString()), QStringLiteral("0"));
  // Integers are stored as decimal text.
  EXPECT_EQ(store.ReadString(kFA, QStringLiteral("I3"), QString()), QStringLiteral("2147483647"));
}

TEST_F(SettingsStoreTest, MissingValuesGiveTheDefault) {
  const SettingsStore store(Ini());
  EXPECT_FALSE(store.ValueExists(kFA, QStringLiteral("A_W")));
  EXPECT_EQ(store.ReadInteger(kFA, QStringLiteral("Set_W"), 10), 10);
  EXPECT_EQ(store.ReadString(kFA, QStringLiteral("SSII"), QStringLiteral("000000000")),
            QStringLiteral("000000000"));
  EXPECT_TRUE(store.ReadBool(kFA, QStringLiteral("HC"), true));
}

TEST_F(SettingsStoreTest, UnquotedCommasInAHandEditedStringAreKept) {
  // A comma in a hand-written value is not split into a list; the whole text comes back as one
  // string.
  WriteRawIni("[MRU]\n0=/tmp/a,b.csv\n");
  const SettingsStore store(Ini());
  EXPECT_EQ(store.ReadString(kMRU, QStringLiteral("0"), QString()), QStringLiteral("/tmp/a,b.csv"));
}

TEST_F(SettingsStoreTest, EraseSectionRemovesOnlyThatSection) {
  {
    SettingsStore store(Ini());
    for (int i = 0; i < 3; ++i)
      store.WriteString(kMRU, QString::number(i), QStringLiteral("/tmp/%1.csv").arg(i));
    store.WriteInteger(kFA, QStringLiteral("A_W"), 500);
    // A key in fA spelled like the erased section must survive, so that erasing matches whole
    // sections only.
    store.WriteString(kFA, QStringLiteral("MRU"), QStringLiteral("a key named like the section"));
    // The erase shows at once in the same store, before anything is written to disk.
    store.EraseSection(kMRU);
    EXPECT_FALSE(store.ValueExists(kMRU, QStringLiteral("0")));
    // A write after the erase starts the section afresh, so only key 0 remains in the file.
    store.WriteString(kMRU, QStringLiteral("0"), QStringLiteral("/tmp/new.csv"));
  }
  const SettingsStore store(Ini());
  EXPECT_EQ(store.ReadString(kMRU, QStringLiteral("0"), QString()), QStringLiteral("/tmp/new.csv"));
  EXPECT_FALSE(store.ValueExists(kMRU, QStringLiteral("1")));
  EXPECT_FALSE(store.ValueExists(kMRU, QStringLiteral("2")));
  EXPECT_EQ(store.ReadInteger(kFA, QStringLiteral("A_W"), 0), 500);
  EXPECT_EQ(store.ReadString(kFA, QStringLiteral("MRU"), QString()),
            QStringLiteral("a key named like the section"));
}

} // namespace
} // namespace quorvin
