/*
 * Tests the file layer: ReadFile, ReplaceFile, ProbeFileFree and IsFileFree, the DocFile hold,
 * CountTextLines and the fault texts. Two parameter tables give paths that must be refused. For
 * reading, ReadFile, DocFile::Open and ProbeFileFree must agree on the fault, and the buffer must
 * end up empty. For writing, ReplaceFile must leave what was at the name, and the folder's
 * entries, as they were. Other tests cover the atomic replace (new inode, kept permissions, links
 * kept as links), the byte and line limits, holds that ReplaceFile refuses, ignores or hands on,
 * and how a held file learns that its name was replaced or removed.
 */
#include "core/platform/docfile.h"
#include "core/platform/fileaccess.h"
#include "core/platform/messages.h"
#include "support/filefaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvin::test {
namespace {

// Each test gets its own temporary folder, removed with the fixture.
class FileAccess : public ::testing::Test {
protected:
  QTemporaryDir dir;

  QString Path(const QString& name) const { return dir.filePath(name); }
  QString Write(const QString& name, const QByteArray& bytes) const {
    return WriteFileBytes(Path(name), bytes);
  }
  static QByteArray Bytes(const QString& path) { return FileBytes(path); }
  // Everything in the folder, hidden files included (a left temporary file).
  QStringList Entries() const {
    // System is included so a pipe or device node made by a case is listed too.
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }
};

// A file made in the test's folder, and the fault reading or writing it gives.
struct FileCase {
  const char* rule;
  QString (*make)(const QString& folder); // null: cannot be set up here
  // The fault every refusing call must report for that path.
  TFileFault fault;
};

void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.rule;
}

std::string CaseName(const testing::TestParamInfo<FileCase>& info) {
  // Index names, because rule texts hold spaces that gtest does not allow in parameter names.
  return "case" + std::to_string(info.index);
}

class ReadRefusals : public FileAccess, public testing::WithParamInterface<FileCase> {};

TEST_P(ReadRefusals, SayWhatIsWrong) {
  const FileCase& c = GetParam();
  const QString path = c.make(dir.path());
  // make returns a null QString when setup fails; the no-name case returns an empty but non-null
  // one, so isNull, not isEmpty, tells them apart.
  if (path.isNull())
    GTEST_SKIP() << "cannot be set up here";
  // Starts non-empty so the next check proves a refused read clears the buffer.
  QByteArray bytes("old");
  const TFileResult result = ReadFile(path, bytes);
  EXPECT_EQ(result.Fault, c.fault);
  EXPECT_TRUE(bytes.isEmpty());
  // A window's hold and probe see the same.
  DocFile held;
  // A refused open must also leave the DocFile closed.
  EXPECT_EQ(held.Open(path).Fault, c.fault);
  EXPECT_FALSE(held.IsOpen());
  EXPECT_EQ(ProbeFileFree(path).Fault, c.fault);
}

// Opening a pipe for reading would wait for a writer, so it must be refused from its type before
// any open. /dev/zero never ends, so it is refused by type too. kMaxFileBytes + 1 is the smallest
// size refused, and a file of exactly kMaxFileBytes passes in the next test. A missing folder on
// the way reads as ffMissing, like a missing file.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadRefusals,
    testing::Values(
        FileCase{"a missing file", [](const QString& d) { return d + "/none.csv"; },
                 TFileFault::ffMissing},
        FileCase{"a missing folder on the way", [](const QString& d) { return d + "/no/none.csv"; },
                 TFileFault::ffMissing},
        FileCase{"a folder", [](const QString& d) { return d; }, TFileFault::ffFolder},
        FileCase{"a pipe is refused without waiting for a writer",
                 [](const QString& d) { return MakeFifo(d + "/pipe"); }, TFileFault::ffNotRegular},
        FileCase{"an endless device", [](const QString&) { return QStringLiteral("/dev/zero"); },
                 TFileFault::ffNotRegular},
        FileCase{"a file beyond the size limit",
                 [](const QString& d) { return MakeSparse(d + "/huge.csv", kMaxFileBytes + 1); },
                 TFileFault::ffTooLarge},
        FileCase{"a name decoded from bytes the system could not read",
                 [](const QString& d) { return d + "/" + QFile::decodeName("\xff\xfe.csv"); },
                 TFileFault::ffBadName},
        FileCase{"a name with a lone surrogate",
                 [](const QString& d) { return d + "/" + QChar(0xD800) + ".csv"; },
                 TFileFault::ffBadName},
        FileCase{"no name", [](const QString&) { return QString(""); }, TFileFault::ffEmptyName}),
    CaseName);

// A symbolic link is followed to the regular file behind it.
TEST_F(FileAccess, ReadsARegularFileAndOneBehindALink) {
  const QString path = Write("a.csv", "abc\r\n");
  QByteArray bytes;
  EXPECT_TRUE(ReadFile(path, bytes));
  EXPECT_EQ(bytes, "abc\r\n");
  ASSERT_TRUE(QFile::link(path, Path("link.csv")));
  EXPECT_TRUE(ReadFile(Path("link.csv"), bytes));
  EXPECT_EQ(bytes, "abc\r\n");
  // A file exactly at the limit is still taken (its size is checked, not read).
  EXPECT_EQ(ProbeFileFree(MakeSparse(Path("limit.csv"), kMaxFileBytes)).Fault, TFileFault::ffNone);
}

// The look a read gives is the file it read; a file that tells no size (the
// kernel's own files) and one far larger than a read are read whole all the same.
TEST_F(FileAccess, ReadGivesTheFileAsItWasOpenedAndReadsWhateverItsSize) {
  // 300007 bytes with a line break at every 97th byte from the first, so the file spans several
  // reads and has no round size.
  QByteArray big(300 * 1000 + 7, 'x');
  for (qsizetype i = 0; i < big.size(); i += 97)
    big[i] = '\n';
  const QString path = Write("big.csv", big);
  QByteArray bytes;
  TPathInfo looked;
  // looked describes the file as it was opened, so its size matches the bytes read and its
  // modification time matches a separate PathInfo.
  ASSERT_TRUE(ReadFile(path, bytes, looked));
  EXPECT_EQ(bytes, big);
  const TPathInfo info = PathInfo(path);
  EXPECT_TRUE(looked.Exists && looked.IsFile && !looked.IsDir);
  EXPECT_EQ(looked.Size, big.size());
  EXPECT_EQ(looked.ModifiedMs, info.ModifiedMs);

  // An empty file is a success of size 0, not a fault.
  ASSERT_TRUE(ReadFile(Write("empty.csv", ""), bytes, looked));
  EXPECT_TRUE(bytes.isEmpty());
  EXPECT_EQ(looked.Size, 0);

  QFile status(QStringLiteral("/proc/self/status"));
  // Runs only where /proc/self/status reports size 0 yet has content, showing that ReadFile reads
  // to the end instead of trusting the size.
  if (status.open(QIODevice::ReadOnly) && PathInfo(status.fileName()).Size == 0) {
    ASSERT_TRUE(ReadFile(status.fileName(), bytes, looked));
    EXPECT_TRUE(bytes.startsWith("Name:"));
    EXPECT_TRUE(bytes.endsWith('\n'));
  }

  // A failed read clears looked as well as bytes.
  EXPECT_EQ(ReadFile(Path("none.csv"), bytes, looked).Fault, TFileFault::ffMissing);
  EXPECT_FALSE(looked.Exists);
  EXPECT_TRUE(bytes.isEmpty());
}

// Lines are counted as the reader splits them, before anything is decoded.
TEST(CountTextLines, CountsLinesAsTheyAreSplit) {
  struct Case {
    const char* rule;
    QByteArray bytes;
    qint64 lines;
  };
  // Builds UTF-16 bytes after a byte-order mark, each unit written high byte first when big is set
  // and low byte first otherwise.
  const auto utf16 = [](const char16_t* text, bool big) {
    QByteArray out = big ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const char16_t* p = text; *p; ++p) {
      const char hi = char(*p >> 8), lo = char(*p & 0xFF);
      out.append(big ? hi : lo).append(big ? lo : hi);
    }
    return out;
  };
  // CR LF, a lone CR and a lone LF each end a line; text after the last break is one more line,
  // and a break at the very end adds none, e.g. a, CR, b, CR gives 2. The last row shows UTF-16 is
  // counted by units, so a unit whose bytes happen to be 0A is not a break.
  const Case table[] = {
      {"empty", "", 0},
      {"one line without a break", "a", 1},
      {"a break at the very end makes no line", "a\r\n", 1},
      {"CR LF, lone CR and lone LF", "a\r\nb\rc\nd", 4},
      {"empty lines", "\n\n\r\r\n", 4},
      {"CR at the end", "a\rb\r", 2},
      {"UTF-8 mark",
       "\xEF\xBB\xBF"
       "a\nb\n",
       2},
      {"CP932 two-byte characters", "\x82\xA0,\x83\x5C\r\n\x95\x5C", 2},
      {"UTF-16 LE", utf16(u"a\r\nb\rc\nd", false), 4},
      {"UTF-16 BE", utf16(u"\r\n\r\nx\n", true), 3},
      {"UTF-16 unit holding 0A bytes is no break", utf16(u"\u0A0A\u0D0D", false), 1},
  };
  for (const Case& c : table)
    EXPECT_EQ(CountTextLines(c.bytes), c.lines) << c.rule;
}

// Longer texts are counted many bytes at a time: breaks at every place in
// and across those blocks count as the plain rule has them.
TEST(CountTextLines, LongTextsCountAsThePlainRule) {
  // A fixed seed makes every run draw the same rounds, so a failure can be repeated.
  std::mt19937 rng(20261216);
  // A small alphabet makes CR, LF, CR LF pairs and runs of them frequent.
  const char alphabet[] = {'\r', '\n', 'a', '\x82', ','};
  for (int round = 0; round < 3000; ++round) {
    QByteArray bytes;
    // Lengths from 0 to 119 bytes.
    const int length = int(rng() % 120);
    for (int i = 0; i < length; ++i)
      bytes.append(alphabet[rng() % sizeof alphabet]);
    qint64 lines = 0;
    // Reference count: each LF ends a line, and each CR ends one unless an LF follows it.
    for (qsizetype i = 0; i < bytes.size(); ++i)
      lines +=
          bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
    // Text after the last break counts as one more line.
    if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
      ++lines;
    // The hex of the bytes identifies the failing round.
    ASSERT_EQ(CountTextLines(bytes), lines) << bytes.toHex().toStdString();
  }
}

// A file within the byte limit but of more lines than a reader can hold is
// refused as too large before it is decoded; one at the line limit is read.
TEST_F(FileAccess, ReadRefusesMoreLinesThanTheLimit) {
  struct Case {
    const char* rule;
    QByteArray bytes;
    TFileFault fault;
  };
  // kMaxFileLines LF bytes make exactly kMaxFileLines lines, because a break at the end adds none;
  // appending x makes one line more.
  const QByteArray atLimit(kMaxFileLines, '\n');
  // CR LF pairs count once each, so kMaxFileLines pairs are at the limit though they take twice as
  // many bytes, while kMaxFileLines + 1 lone CRs are one over.
  const Case table[] = {
      {"line breaks at the limit", atLimit, TFileFault::ffNone},
      {"one line more", atLimit + "x", TFileFault::ffTooLarge},
      {"lone CRs past the limit", QByteArray(kMaxFileLines + 1, '\r'), TFileFault::ffTooLarge},
      {"CR LF at the limit", QByteArray("\r\n").repeated(kMaxFileLines), TFileFault::ffNone},
  };
  for (const Case& c : table) {
    const QString path = Write("lines.csv", c.bytes);
    QByteArray read("old");
    EXPECT_EQ(ReadFile(path, read).Fault, c.fault) << c.rule;
    // A refused read leaves the buffer empty; an accepted one holds every byte.
    EXPECT_EQ(read.size(), c.fault == TFileFault::ffNone ? c.bytes.size() : 0) << c.rule;
    DocFile held;
    // The open succeeds whatever the line count; the limit is applied on ReadAll, which must give
    // the same fault as ReadFile.
    ASSERT_TRUE(held.Open(path)) << c.rule;
    EXPECT_EQ(held.ReadAll(read).Fault, c.fault) << c.rule;
  }
}

TEST_F(FileAccess, ReadOnlyFileMayBeReadButNotHeld) {
  // The superuser may write a file without write permission, so the read-only fault could not
  // arise.
  if (::geteuid() == 0)
    GTEST_SKIP() << "the superuser may write any file";
  const QString path = Write("ro.csv", "x");
  // Owner read only: reading works, but both the probe and the replace report ffReadOnly.
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
  QByteArray bytes;
  EXPECT_TRUE(ReadFile(path, bytes));
  EXPECT_EQ(ProbeFileFree(path).Fault, TFileFault::ffReadOnly);
  EXPECT_EQ(ReplaceFile(path, "y").Fault, TFileFault::ffReadOnly);
}

class WriteRefusals : public FileAccess, public testing::WithParamInterface<FileCase> {};

// What is at the name afterwards, to show it was left as it was.
QString Kind(const QString& path) {
  // lstat does not follow links, so a link is reported as other and a missing name as none.
  struct stat st;
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
    return "none";
  if (S_ISREG(st.st_mode))
    return "file";
  if (S_ISDIR(st.st_mode))
    return "folder";
  if (S_ISFIFO(st.st_mode))
    return "pipe";
  if (S_ISCHR(st.st_mode))
    return "device";
  return "other";
}

TEST_P(WriteRefusals, LeaveTheTargetAsItWas) {
  const FileCase& c = GetParam();
  const QString path = c.make(dir.path());
  if (path.isNull())
    GTEST_SKIP() << "cannot be set up here";
  const QString before = Kind(path);
  const QStringList entries = Entries();

  const TFileResult result = ReplaceFile(path, "new bytes");

  EXPECT_EQ(result.Fault, c.fault);
  // Same kind as before, e.g. a pipe stays a pipe and a missing name is not created.
  EXPECT_EQ(Kind(path), before);
  EXPECT_EQ(Entries(), entries); // no temporary file left
}

// Unlike reading, a missing folder on the way is reported as ffSystem with the system's own error,
// not as ffMissing.
INSTANTIATE_TEST_SUITE_P(
    Table, WriteRefusals,
    testing::Values(
        FileCase{"a pipe", [](const QString& d) { return MakeFifo(d + "/pipe"); },
                 TFileFault::ffNotRegular},
        FileCase{"a link to a pipe",
                 [](const QString& d) {
                   MakeFifo(d + "/pipe");
                   // A null QString makes the case skip where the link cannot be made.
                   return QFile::link(d + "/pipe", d + "/link") ? d + "/link" : QString();
                 },
                 TFileFault::ffNotRegular},
        FileCase{"a device node", [](const QString& d) { return MakeNullDevice(d + "/null"); },
                 TFileFault::ffNotRegular},
        FileCase{"a folder", [](const QString& d) { return d; }, TFileFault::ffFolder},
        FileCase{"no name", [](const QString&) { return QString(""); }, TFileFault::ffEmptyName},
        FileCase{"a name from bytes the system could not read",
                 [](const QString& d) { return d + "/" + QFile::decodeName("\xff.csv"); },
                 TFileFault::ffBadName},
        FileCase{"a name with a lone surrogate",
                 [](const QString& d) { return d + "/" + QChar(0xDC00) + ".csv"; },
                 TFileFault::ffBadName},
        FileCase{"a missing folder", [](const QString& d) { return d + "/missing/x.csv"; },
                 TFileFault::ffSystem}),
    CaseName);

TEST_F(FileAccess, ReplacesAtomicallyKeepingPermissions) {
  const QString path = Write("a.csv", "old");
  // Owner read-write plus group read, set on purpose so the copy of the mode to the new file can
  // be checked.
  ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  struct stat before;
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);

  EXPECT_TRUE(ReplaceFile(path, "new"));

  EXPECT_EQ(Bytes(path), "new");
  struct stat after;
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino); // a new file took the name
  // 07777 keeps the permission and special bits and drops the file type.
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
  // Only the target is left, so no temporary file remains beside it.
  EXPECT_EQ(Entries(), QStringList{"a.csv"});
}

TEST_F(FileAccess, WritesThroughALinkWhichStaysALink) {
  const QString target = Write("target.csv", "old");
  const QString link = Path("link.csv");
  ASSERT_TRUE(QFile::link(target, link));

  EXPECT_TRUE(ReplaceFile(link, "new"));

  // The link still points at the same target, and the new bytes went into the target.
  EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
  EXPECT_EQ(Bytes(target), "new");
}

TEST_F(FileAccess, NameAtTheLengthLimitCanBeWrittenAgain) {
  const QString path = Path(QString(251, u'x') + ".csv"); // 255 bytes, the most a name may have
  EXPECT_TRUE(ReplaceFile(path, "one"));
  const TFileResult again = ReplaceFile(path, "two");
  // The second write replaces an existing name of the longest length; FileFaultText gives the
  // reason if it fails.
  EXPECT_TRUE(again) << FileFaultText(again).toStdString();
  EXPECT_EQ(Bytes(path), "two");
  EXPECT_EQ(Entries().size(), 1);
}

TEST_F(FileAccess, FailedWriteGivesTheSystemsReasonAndKeepsTheOldFile) {
  const QString path = Write("a.csv", "old");
  const QStringList entries = Entries();
  TFileResult result;
  {
    FileSizeLimit limit(1024); // stands in for a full disk: writes beyond it fail
    result = ReplaceFile(path, QByteArray(64 * 1024, 'x'));
  }
  // The size limit makes the write fail with EFBIG, reported as ffSystem with that errno and the
  // system's text for it.
  EXPECT_EQ(result.Fault, TFileFault::ffSystem);
  EXPECT_EQ(result.Errno, EFBIG);
  EXPECT_EQ(FileFaultText(result), SystemErrorText(EFBIG));
  // The old content and the folder's entries are untouched.
  EXPECT_EQ(Bytes(path), "old");
  EXPECT_EQ(Entries(), entries);
}

TEST_F(FileAccess, TargetAnotherCopyHoldsIsRefused) {
  const QString path = Write("held.csv", "theirs");
  DocFile theirs;
  // An open DocFile holds the file, so ReplaceFile must see another holder and refuse with
  // ffInUse.
  ASSERT_TRUE(theirs.Open(path));

  EXPECT_EQ(ReplaceFile(path, "mine").Fault, TFileFault::ffInUse);
  EXPECT_EQ(Bytes(path), "theirs");
  // Nothing was replaced, so the holder's name still leads to its file.
  EXPECT_EQ(theirs.CheckPath(), DocFile::TPathCheck::pcSame);

  theirs.Close();
  // Once the hold is closed the replace goes through.
  EXPECT_TRUE(ReplaceFile(path, "mine"));
}

TEST_F(FileAccess, OwnHoldDoesNotCountAndPassesToTheNewFile) {
  const QString path = Write("mine.csv", "one");
  DocFile own;
  ASSERT_TRUE(own.Open(path));
  DocFile kept;

  // Passing own lets ReplaceFile ignore that hold; kept receives a hold on the new file.
  EXPECT_TRUE(ReplaceFile(path, "two", &own, &kept));

  EXPECT_EQ(Bytes(path), "two");
  ASSERT_TRUE(kept.IsOpen());
  EXPECT_EQ(kept.CheckPath(), DocFile::TPathCheck::pcSame);
  EXPECT_EQ(ProbeFileFree(path).Fault, TFileFault::ffInUse); // held from the start
  // own still holds the old file, while its name now leads to the new one.
  EXPECT_EQ(own.CheckPath(), DocFile::TPathCheck::pcReplaced);
  kept.Close();
  // With kept closed nothing holds the file any more.
  EXPECT_TRUE(IsFileFree(path));
}

TEST_F(FileAccess, OwnHoldSurvivesARefusal) {
  const QString path = Write("shared.csv", "one");
  DocFile own, other;
  ASSERT_TRUE(own.Open(path));
  ASSERT_TRUE(other.Open(path)); // a second holder of the same file

  // Ignoring own does not ignore other, so the replace is refused.
  EXPECT_EQ(ReplaceFile(path, "two", &own).Fault, TFileFault::ffInUse);

  EXPECT_EQ(Bytes(path), "one");
  other.Close();
  EXPECT_EQ(ProbeFileFree(path).Fault, TFileFault::ffInUse); // own still holds it
}

TEST_F(FileAccess, HeldFileTellsWhetherItsNameStillLeadsToIt) {
  const QString path = Write("doc.csv", "one");
  DocFile held;
  ASSERT_TRUE(held.Open(path));
  EXPECT_EQ(held.CheckPath(), DocFile::TPathCheck::pcSame);

  // Replaced by rename, as an editor or another program's save does it.
  const QString other = Write("other.csv", "two");
  // rename over the held name is pcReplaced: the name now leads to another file.
  ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
  EXPECT_EQ(held.CheckPath(), DocFile::TPathCheck::pcReplaced);

  ASSERT_TRUE(QFile::remove(path));
  // Removing the name gives pcRemoved while the hold remains open.
  EXPECT_EQ(held.CheckPath(), DocFile::TPathCheck::pcRemoved);

  DocFile again;
  ASSERT_TRUE(again.Open(Write("doc2.csv", "x")));
  ASSERT_TRUE(QFile::remove(Path("doc2.csv")));
  Write("doc2.csv", "y"); // a new file under the old name
  // Removing a file and creating another under its name is also pcReplaced, since the held file is
  // no longer the one the name leads to.
  EXPECT_EQ(again.CheckPath(), DocFile::TPathCheck::pcReplaced);
}

TEST_F(FileAccess, FaultTextsAreSentences) {
  // An empty result has no text; ffSystem takes the system's message for its errno.
  EXPECT_EQ(FileFaultText({}), QString());
  EXPECT_EQ(FileFaultText({TFileFault::ffSystem, EACCES}), SystemErrorText(EACCES));
  EXPECT_EQ(FileFaultText({TFileFault::ffInUse, 0}), "ファイルは使用中では。");
  // Every other fault has its own sentence ending in 。, checked with an errno of 0.
  for (TFileFault fault :
       {TFileFault::ffEmptyName, TFileFault::ffBadName, TFileFault::ffMissing, TFileFault::ffFolder,
        TFileFault::ffNotRegular, TFileFault::ffTooLarge, TFileFault::ffReadOnly})
    EXPECT_TRUE(FileFaultText({fault, 0}).endsWith(u'。')) << static_cast<int>(fault);
}

} // namespace
} // namespace quorvin::test
