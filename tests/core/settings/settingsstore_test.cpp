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
      {"plain", 12},   {"negative", -5},  {"plus", 3},         {"blanks", 7},
      {"max", INT_MAX}, {"min", INT_MIN}, {"word", 77},        {"trailing", 77},
      {"fraction", 77}, {"empty", 77},    {"hex", 77},         {"toobig", 77},
      {"toosmall", 77}, {"list", 77},     {"missing", 77},
  };
  for (const Case& c : table)
    EXPECT_EQ(store.ReadInteger(kFA, QLatin1String(c.key), 77), c.expected) << c.key;
  EXPECT_EQ(store.ReadInteger(QStringLiteral("nosection"), QStringLiteral("plain"), -1), -1);
}

TEST_F(SettingsStoreTest, BooleansAreNonZeroIntegers) {
  WriteRawIni("[fA]\nzero=0\none=1\ntwo=2\nminus=-1\nword=yes\nqt=true\n");
  const SettingsStore store(Ini());
  struct Case {
    const char* key;
    bool whenDefaultFalse, whenDefaultTrue;
  };
  const Case table[] = {
      {"zero", false, false}, {"one", true, true},  {"two", true, true},
      {"minus", true, true},  {"word", false, true}, {"qt", false, true},
      {"missing", false, true},
  };
  for (const Case& c : table) {
    EXPECT_EQ(store.ReadBool(kFA, QLatin1String(c.key), false), c.whenDefaultFalse) << c.key;
    EXPECT_EQ(store.ReadBool(kFA, QLatin1String(c.key), true), c.whenDefaultTrue) << c.key;
  }
}

TEST_F(SettingsStoreTest, ValuesSurviveTheNextRun) {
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
    store.WriteString(kFA, QStringLiteral("MRU"), QStringLiteral("a key named like the section"));
    store.EraseSection(kMRU);
    EXPECT_FALSE(store.ValueExists(kMRU, QStringLiteral("0")));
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
