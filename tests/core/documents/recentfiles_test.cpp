/*
 * Tests RecentFiles, the list of used files kept most recent first in the MRU section of a
 * settings store. AddUsedFile cases cover ordering, the ten-entry cap, duplicates that differ only
 * in letter case, and when changed is emitted. The store fixture writes keys with SettingsStore,
 * then checks which entries Read accepts, that Write erases the section before writing, and that a
 * written list reads back in order. Throughout, InitialFolder follows the head entry's folder. It
 * falls back to the folder given to Read when the list is empty, and after SetInitialFolder it is
 * back on the head's folder at the next add.
 */
#include "core/documents/recentfiles.h"

#include "core/settings/settingsstore.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace quorvin {
namespace {

// Section that Read and Write use; the tests write and inspect its keys directly.
const QString kMRU = QStringLiteral("MRU");

// Gives count distinct paths, each in a folder numbered by its index, so every entry also has its
// own folder.
QStringList Names(const char* prefix, int count) {
  QStringList out;
  for (int i = 0; i < count; ++i)
    out << QStringLiteral("/d%1/%2%1.csv").arg(i).arg(QLatin1String(prefix));
  return out;
}

// Builds the list given, most recent first.
void Fill(RecentFiles& recent, const QStringList& list) {
  // Adds from last to first because each add puts its path at the head, which leaves the list in
  // the order given.
  for (qsizetype i = list.size() - 1; i >= 0; --i)
    recent.AddUsedFile(list[i]);
}

// changes says whether the add must emit changed exactly once (true) or not at all.
struct AddCase {
  const char* rule;
  QStringList before;
  QString added;
  QStringList after;
  bool changes;
};

// Failures name the rule instead of dumping the bytes.
void PrintTo(const AddCase& c, std::ostream* os) {
  *os << c.rule;
}

class AddUsedFile : public testing::TestWithParam<AddCase> {};

TEST_P(AddUsedFile, PutsThePathAtTheHead) {
  const AddCase& c = GetParam();
  RecentFiles recent;
  Fill(recent, c.before);
  // Confirms Fill rebuilt before exactly; otherwise the add's result could not be compared.
  ASSERT_EQ(recent.Files(), c.before);
  int notices = 0;
  // Connected after Fill so only the add under test is counted.
  QObject::connect(&recent, &RecentFiles::changed, [&notices] { ++notices; });

  recent.AddUsedFile(c.added);

  EXPECT_EQ(recent.Files(), c.after);
  EXPECT_EQ(notices, c.changes ? 1 : 0);
  // Both dialogs start in the folder of the head entry.
  EXPECT_EQ(recent.InitialFolder(), QFileInfo(c.after.front()).absolutePath());
}

// Ten paths, the full length of the list, as the eleventh-file case shows by dropping the oldest.
const QStringList kTen = Names("f", 10);

INSTANTIATE_TEST_SUITE_P(
    Cases, AddUsedFile,
    testing::Values(
        AddCase{"a new file goes first in an empty list", {}, "/a/x.csv", {"/a/x.csv"}, true},
        AddCase{"position 3 moves to 0, 0 to 2 move down, the rest stay",
                kTen,
                kTen[3],
                {kTen[3], kTen[0], kTen[1], kTen[2], kTen[4], kTen[5], kTen[6], kTen[7], kTen[8],
                 kTen[9]},
                true},
        AddCase{"an eleventh file drops the oldest", kTen, "/new/n.csv",
                QStringList{"/new/n.csv"} + kTen.mid(0, 9), true},
        AddCase{"the head entry added again changes nothing", kTen, kTen[0], kTen, false},
        AddCase{"letter case does not make a second entry; the new spelling is kept",
                {"/a/One.csv", "/b/Two.csv", "/c/Three.csv"},
                "/B/two.CSV",
                {"/B/two.CSV", "/a/One.csv", "/c/Three.csv"},
                true},
        AddCase{"the head entry in other letters takes the new spelling",
                {"/a/One.csv", "/b/Two.csv"},
                "/a/ONE.csv",
                {"/a/ONE.csv", "/b/Two.csv"},
                true}),
    [](const testing::TestParamInfo<AddCase>& info) {
      return "case" + std::to_string(info.index);
    });

class RecentFilesStore : public testing::Test {
protected:
  // Every test keeps its ini inside FTemp, so a temporary folder that could not be made stops the
  // test before any file work.
  void SetUp() override { ASSERT_TRUE(FTemp.isValid()); }
  QString Ini() const { return FTemp.filePath(QStringLiteral("Quorvin.ini")); }
  // A file that exists, in a folder of its own.
  QString MakeFile(const QString& name) {
    // A folder per file gives each entry its own absolutePath, which the InitialFolder checks rely
    // on.
    const QString folder = FTemp.filePath(QStringLiteral("docs-") + name);
    EXPECT_TRUE(QDir().mkpath(folder));
    QFile f(folder + u'/' + name);
    // Opening for writing creates the empty file, which exists on disk once this returns its name.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return f.fileName();
  }
  QTemporaryDir FTemp;
};

TEST_F(RecentFilesStore, ReadingStopsAtTheFirstEmptyOrMissingEntry) {
  const QString a = MakeFile("a.csv"), b = MakeFile("b.csv"), c = MakeFile("c.csv");
  // Never created, so its entry names a file that does not exist.
  const QString gone = FTemp.filePath("gone.csv");
  // The folder MakeFile made for a.csv: it exists but is not a file.
  const QString folder = FTemp.filePath("docs-a.csv");
  struct Case {
    const char* rule;
    std::vector<std::pair<const char*, QString>> stored;
    QStringList expected;
  };
  const Case table[] = {
      {"every entry up to the last is taken", {{"0", a}, {"1", b}, {"2", c}}, {a, b, c}},
      {"a gap in the keys ends the list", {{"0", a}, {"2", b}}, {a}},
      {"an empty entry ends the list", {{"0", a}, {"1", ""}, {"2", b}}, {a}},
      {"a file that no longer exists ends the list", {{"0", a}, {"1", gone}, {"2", b}}, {a}},
      {"a folder is no file", {{"0", folder}, {"1", a}}, {}},
      {"a missing first entry gives an empty list", {{"1", a}}, {}},
      {"a repeated entry is held once", {{"0", a}, {"1", a}, {"2", b}}, {a, b}},
  };
  for (const Case& t : table) {
    // Each row starts from a fresh ini so keys from the previous row cannot carry over.
    QFile::remove(Ini());
    {
      // Scoped so this store is gone before Read opens the same ini.
      SettingsStore store(Ini());
      for (const auto& [key, value] : t.stored)
        store.WriteString(kMRU, QLatin1String(key), value);
    }
    RecentFiles recent;
    recent.Read(SettingsStore(Ini()), "/home/taro/Documents");
    EXPECT_EQ(recent.Files(), t.expected) << t.rule;
    // With nothing read, InitialFolder is the default folder passed to Read.
    const QString folder0 = t.expected.isEmpty() ? QStringLiteral("/home/taro/Documents")
                                                 : QFileInfo(t.expected.front()).absolutePath();
    EXPECT_EQ(recent.InitialFolder(), folder0) << t.rule;
  }
}

TEST_F(RecentFilesStore, ReadingTakesAtMostTenEntries) {
  {
    SettingsStore store(Ini());
    // Eleven existing files under keys 0 to 10; only the first ten may be taken.
    for (int i = 0; i <= 10; ++i)
      store.WriteString(kMRU, QString::number(i), MakeFile(QStringLiteral("f%1.csv").arg(i)));
  }
  RecentFiles recent;
  int notices = 0;
  QObject::connect(&recent, &RecentFiles::changed, [&notices] { ++notices; });
  recent.Read(SettingsStore(Ini()), QString());
  ASSERT_EQ(recent.Count(), 10);
  EXPECT_TRUE(recent.File(9).endsWith("f9.csv"));
  // An index past the end gives an empty string.
  EXPECT_EQ(recent.File(10), QString());
  // One changed notice for the whole read, not one per entry.
  EXPECT_EQ(notices, 1);
}

TEST_F(RecentFilesStore, WritingErasesTheSectionFirst) {
  {
    SettingsStore store(Ini());
    // Six old keys and a stray key in MRU plus one key in another section, so both what is erased
    // and what is kept can be seen.
    for (int i = 0; i < 6; ++i)
      store.WriteString(kMRU, QString::number(i), QStringLiteral("/old/%1.csv").arg(i));
    store.WriteString(kMRU, "stray", "x");
    store.WriteString("fA", "HC", "0");
  }
  RecentFiles recent;
  Fill(recent, {"/n/first.csv", "/n/second.csv"});
  {
    SettingsStore store(Ini());
    recent.Write(store);
  }
  const SettingsStore store(Ini());
  EXPECT_EQ(store.ReadString(kMRU, "0", ""), "/n/first.csv");
  EXPECT_EQ(store.ReadString(kMRU, "1", ""), "/n/second.csv");
  // Old keys past the two new entries and the stray key must all be gone.
  for (const char* key : {"2", "3", "5", "stray"})
    EXPECT_FALSE(store.ValueExists(kMRU, QLatin1String(key))) << key;
  EXPECT_EQ(store.ReadString("fA", "HC", ""), "0"); // other sections are left alone
}

TEST_F(RecentFilesStore, WrittenListReadsBackInOrder) {
  // A space, a comma and non-ASCII text in the names must survive the settings file unchanged.
  const QStringList files = {MakeFile("会計 一月.csv"), MakeFile("b,c.csv"), MakeFile("d.csv")};
  RecentFiles written;
  Fill(written, files);
  {
    SettingsStore store(Ini());
    written.Write(store);
  }
  RecentFiles read;
  read.Read(SettingsStore(Ini()), QString());
  EXPECT_EQ(read.Files(), files);
}

// SetInitialFolder moves the folder only until the next add; an add that leaves the list unchanged
// still puts it back on the head's folder.
TEST(RecentFiles, TheDataCenterMovesTheDialogFolder) {
  RecentFiles recent;
  recent.AddUsedFile("/a/x.csv");
  recent.SetInitialFolder("/batch");
  EXPECT_EQ(recent.InitialFolder(), "/batch");
  recent.AddUsedFile("/a/x.csv"); // unchanged list, folder still follows the head
  EXPECT_EQ(recent.InitialFolder(), "/a");
}

} // namespace
} // namespace quorvin
