/*
 * Tests the recalc command. Write builds a CP932 calculation file from the header records, the
 * given rows and a decimal record, and RunCli runs the command on it. The listing gives each row
 * as number, left memo, command with its right-aligned value, and right memo, followed by an M
 * line for memory and ERROR lines for messages. Exit status is 0 on success, 1 for a file refused
 * for reading or writing, and 2 for bad usage. Window opens a file as the program's own document
 * does, so the tests can check that recalc respects that hold.
 */
#include "support/clirun.h"

#include "core/decimal/decimalsettings.h"
#include "core/documents/cp932text.h"
#include "core/platform/fileaccess.h"
#include "core/platform/messages.h"
#include "core/tape/tapedocument.h"
#include "support/filefaults.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace quorvin::test {
namespace {

// A calculation file's first lines followed by bare line breaks, lines in all
// (a few megabytes for millions of lines).
QString WriteLines(const QString& path, qint64 lines) {
  // Only the two header records are encoded; every further line is a bare '\n', so the file stays
  // small while its line count reaches lines.
  QByteArray bytes = EncodeAnsi(QStringLiteral("<Quorvin作成>,,,\r\n<メモ>,,,\r\n"));
  bytes.append(QByteArray(lines - 2, '\n'));
  QFile f(path);
  // Returns a null QString if the file cannot be opened or is written short, which the ASSERT on
  // isNull catches.
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() ? path : QString();
}

class CliRecalc : public ::testing::Test {
protected:
  QTemporaryDir dir;
  // Rows go between the column header record and the decimal record. Lines are joined with CR LF,
  // the file ends with a final CR LF, and the text is encoded with EncodeAnsi.
  QString Write(const QString& name, const QStringList& rows,
                const QString& decimalRecord = ",<000000000>,,") {
    QStringList lines{"<Quorvin作成>,,,", "<メモ>,,,", "メモ欄,,,", "<メモ>,<命令>,<数値>,<メモ>"};
    lines += rows;
    lines += QStringList{"<小数の処理>,,,", decimalRecord, "<End>,,,"};
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(EncodeAnsi(lines.join("\r\n") + "\r\n"));
    return path;
  }
};

TEST_F(CliRecalc, PrintsTheTapeAsTheGridShowsIt) {
  // Traced: 1000, then ＋8% gives 80, and ＝ gives 1,080 in place of the file's 0. M+ then stores
  // 1,080, which the M line shows. The empty row, the left-memo-only row and the × row without a
  // number all print no value.
  const QString path = Write(
      "a.csv", {"品代,　,1000,", ",＋8%,,税", ",,,", ",＝,0,合計", ",M+,,", "右だけ,,,", ",×,,"});
  const CliResult r = RunCli({"recalc", path});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const QString sp = " ";
  EXPECT_EQ(r.out, "1\t品代\t　" + sp.repeated(13) +
                       "1,000\t\n"
                       "2\t\t＋8%" +
                       sp.repeated(14) +
                       "80\t税\n"
                       "3\t\t\t\n"
                       "4\t\t＝" +
                       sp.repeated(13) +
                       "1,080\t合計\n"
                       "5\t\tM+" +
                       sp.repeated(13) +
                       "1,080\t\n"
                       "6\t右だけ\t\t\n"
                       "7\t\t×\t\n"
                       "M\tM：1,080\n");
}

// Characters of every UTF-8 length (a UTF-8 file holds what CP932 cannot)
// and a quoted memo, over enough rows that the listing goes out in several
// pieces.
TEST_F(CliRecalc, ListsEveryCharacterOfALongTape) {
  QStringList lines{"<Quorvin作成>,,,", "<メモ>,,,", "<メモ>,<命令>,<数値>,<メモ>"};
  QString expected;
  const QString sp = " ";
  // Odd rows carry a left memo with multi-byte characters and a quoted right memo holding a comma,
  // which must come out unquoted. Even rows print with thousands separators.
  for (int row = 1; row <= 6000; ++row) {
    const QString n = QString::number(row);
    if (row % 2) {
      lines += "é😀" + n + ",＋,1,\"右,ｱ\"";
      expected += n + "\té😀" + n + "\t＋" + sp.repeated(17) + "1\t右,ｱ\n";
    } else {
      lines += ",－,12345678.25,";
      expected += n + "\t\t－" + sp.repeated(8) + "12,345,678.25\t\n";
    }
  }
  lines += QStringList{"<小数の処理>,,,", ",<000000000>,,", "<End>,,,"};
  const QString path = dir.filePath("utf8.csv");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The UTF-8 byte order mark is written before the text.
  f.write("\xEF\xBB\xBF" + lines.join("\r\n").toUtf8() + "\r\n");
  f.close();
  const CliResult r = RunCli({"recalc", path});
  EXPECT_EQ(r.status, 0);
  // The expected listing must exceed three 64 KiB blocks for the test to mean anything.
  EXPECT_GT(expected.toUtf8().size(), 3 * 64 * 1024);
  ASSERT_TRUE(r.out.startsWith(expected)) << r.out.left(300).toStdString();
  // After the rows only the M line follows; no ERROR line appears.
  EXPECT_EQ(r.out.mid(expected.size()).count(u'\n'), 1); // the memory line
}

TEST_F(CliRecalc, ReportsEveryErrorMessageInOrder) {
  // √ of -4 and ÷ by 0 each raise a message. The ERROR lines follow the M line in row order.
  // Splitting leaves an empty last element, which makes eleven items.
  const QString path =
      Write("e.csv", {",　,-4,", ",√,,", ",　,1,", ",＝,,", ",÷,0,", ",＝,,", ",　MR,,"});
  const CliResult r = RunCli({"recalc", path});
  EXPECT_EQ(r.status, 0);
  const QStringList lines = r.out.split('\n');
  EXPECT_EQ(lines[1], "2\t\t√" + QString(17, ' ') + "?\t");
  EXPECT_EQ(lines[7], "M\tM：?");
  EXPECT_EQ(lines[8], "ERROR\t平方根は正の数のみです。訂正してください。");
  EXPECT_EQ(lines[9], "ERROR\t0 で割ることはできません。訂正して下さい。 ");
  EXPECT_EQ(lines.size(), 11); // and the final line break
}

TEST_F(CliRecalc, DecimalCodeReplacesTheFilesOwn) {
  // The file's own decimal record gives 3.333333333; --decimal 600000000 instead prints 3 for the
  // same file.
  const QString path = Write("d.csv", {",　,10,", ",÷,3,", ",＝,,"}, "会計,<00001B000>,,");
  EXPECT_TRUE(RunCli({"recalc", path}).out.contains("3.333333333"));
  const CliResult r = RunCli({"recalc", "--decimal", "600000000", path});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.contains("＝" + QString(17, ' ') + "3\t")) << r.out.toStdString();
}

TEST_F(CliRecalc, WritesTheRecalculatedFile) {
  // The file's ＝ value 999 must be replaced by the recalculated 6. With -o nothing goes to
  // standard output.
  const QString path = Write("w.csv", {",　,2,", ",×,3,", ",＝,999,"}, "名前,<000000000>,,");
  const QString out = dir.filePath("out.csv");
  const CliResult r = RunCli({"recalc", "-o", out, path});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = DecodeFileText(f.readAll());
  EXPECT_TRUE(text.contains("\r\n,＝,6,\r\n"));
  // The file's preset name is kept as it stands.
  EXPECT_TRUE(text.contains("\r\n名前,<000000000>,,\r\n<End>,,,\r\n"));
}

// Content that is not a calculation is refused with status 1: the path and a message on standard
// error, and nothing on standard output.
TEST_F(CliRecalc, RefusesBadFilesAndBadUsage) {
  const QString bad = dir.filePath("bad.csv");
  {
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a calculation\r\n");
  }
  const CliResult refused = RunCli({"recalc", bad});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, bad + " ファイルは違います。\n");
  EXPECT_EQ(refused.out, "");

  const CliResult missing = RunCli({"recalc", dir.filePath("none.csv")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, dir.filePath("none.csv") + " ファイルが見つかりません。\n");

  const QString good = Write("g.csv", {",　,1,"});
  // No command, no file, an unknown option, an 8-character code, a code containing G, two files,
  // -o without a name and an unknown command each exit with 2.
  const QStringList usage[] = {{},
                               {"recalc"},
                               {"recalc", "--bogus", good},
                               {"recalc", "--decimal", "12345678", good},
                               {"recalc", "--decimal", "00000000G", good},
                               {"recalc", good, good},
                               {"recalc", "-o"},
                               {"frobnicate"}};
  for (const QStringList& args : usage)
    EXPECT_EQ(RunCli(args).status, 2) << args.join(' ').toStdString();

  const CliResult help = RunCli({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.contains("recalc"));
}

// A window of the program with a file open, in this process (its lock is an
// open file of its own, as another process's would be).
struct Window {
  // The members must stay in this order, because decimal is built from msgs and doc from both.
  MessageRecorder msgs;
  DecimalSettings decimal{msgs};
  TapeDocument doc{msgs, decimal};
};

// A file held by a window is refused as an output target with status 1 and the in-use message. Its
// bytes are unchanged, the window still sees its file as the same, and a further window opening it
// is refused with exactly one message.
TEST_F(CliRecalc, NeverWritesOverAFileAWindowHolds) {
  const QString held = Write("held.csv", {",　,1,"});
  const QString input = Write("in.csv", {",　,2,"});
  Window window;
  ASSERT_EQ(window.doc.OpenCalcFile(held), TapeDocument::TOpenResult::Opened);
  const QByteArray before = FileBytes(held);

  const CliResult r = RunCli({"recalc", "-o", held, input});

  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, held + " ファイルは使用中では。\n");
  EXPECT_EQ(FileBytes(held), before);
  EXPECT_EQ(window.doc.CheckDocFile(), DocFile::TPathCheck::pcSame);
  // And a third copy still finds it in use.
  Window third;
  EXPECT_EQ(third.doc.OpenCalcFile(held), TapeDocument::TOpenResult::Refused);
  ASSERT_EQ(third.msgs.Messages().size(), 1u);
  EXPECT_EQ(third.msgs.Messages()[0].Text, held + " ファイルは使用中では。");
}

// Reading is allowed while a window holds the file: 7＋8 lists as 15, and the hold is left intact.
TEST_F(CliRecalc, ReadsAFileAWindowHolds) {
  const QString held = Write("held.csv", {",　,7,", ",＋,8,", ",＝,,"});
  Window window;
  ASSERT_EQ(window.doc.OpenCalcFile(held), TapeDocument::TOpenResult::Opened);

  const CliResult r = RunCli({"recalc", held});

  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("＝" + QString(16, ' ') + "15\t")) << r.out.toStdString();
  EXPECT_EQ(window.doc.CheckDocFile(), DocFile::TPathCheck::pcSame);
}

// Writing is refused for an empty name, a FIFO, a device (checked only when MakeNullDevice
// succeeds) and a folder. A symbolic link is followed: the link stays a link and its target
// receives the new rows.
TEST_F(CliRecalc, WritesOnlyToRegularFiles) {
  const QString input = Write("in.csv", {",　,2,"});
  const QString pipe = MakeFifo(dir.filePath("pipe"));
  ASSERT_FALSE(pipe.isNull());
  const QString device = MakeNullDevice(dir.filePath("null"));
  const QString target = Write("target.csv", {",　,1,"});
  const QString link = dir.filePath("link.csv");
  ASSERT_TRUE(QFile::link(target, link));

  const CliResult empty = RunCli({"recalc", "-o", "", input});
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(empty.err, "ファイルへの保存ができません。ファイル名がありません。\n");

  const CliResult toPipe = RunCli({"recalc", "-o", pipe, input});
  EXPECT_EQ(toPipe.status, 1);
  EXPECT_EQ(toPipe.err, pipe + " ファイルへの保存ができません。通常のファイルではありません。\n");
  // The refused FIFO must not have been replaced by a regular file.
  EXPECT_FALSE(QFileInfo(pipe).isFile());

  if (!device.isNull()) {
    const CliResult toDevice = RunCli({"recalc", "-o", device, input});
    EXPECT_EQ(toDevice.status, 1);
    EXPECT_FALSE(QFileInfo(device).isFile());
  }

  const CliResult toFolder = RunCli({"recalc", "-o", dir.path(), input});
  EXPECT_EQ(toFolder.status, 1);
  EXPECT_EQ(toFolder.err,
            dir.path() + " ファイルへの保存ができません。ファイルではなく、フォルダです。\n");

  const CliResult toLink = RunCli({"recalc", "-o", link, input});
  EXPECT_EQ(toLink.status, 0) << toLink.err.toStdString();
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_TRUE(DecodeFileText(FileBytes(target)).contains("\r\n,　,2,\r\n"));
}

TEST_F(CliRecalc, ReadsOnlyBoundedRegularFiles) {
  struct Case {
    QString path;
    const char* message;
  };
  // The cases are a missing file, a folder, a FIFO, /dev/zero, a 2 GiB sparse file, a file with
  // one line too many and a name the system encoding cannot express. Each exits with 1, and its
  // message is the path followed by the reason.
  const Case cases[] = {
      {dir.filePath("none.csv"), " ファイルが見つかりません。"},
      {dir.path(), " ファイルではなく、フォルダです。"},
      {MakeFifo(dir.filePath("pipe.csv")), " 通常のファイルではありません。"},
      {"/dev/zero", " 通常のファイルではありません。"},
      {MakeSparse(dir.filePath("huge.csv"), qint64(1) << 31),
       " ファイルが大きすぎます（1 GiB まで）。"},
      // Small on disk, but each line would cost a row: refused before it is decoded.
      {WriteLines(dir.filePath("lines.csv"), kMaxFileLines + 1),
       " ファイルが大きすぎます（1 GiB まで）。"},
      {dir.filePath(QFile::decodeName("\xe3\x81.csv")),
       " ファイル名をシステムの文字コードで表せません。"},
  };
  for (const Case& c : cases) {
    // A null path here means a helper failed to make its file, so that case would test nothing.
    ASSERT_FALSE(c.path.isNull());
    const CliResult r = RunCli({"recalc", c.path});
    EXPECT_EQ(r.status, 1) << c.path.toStdString();
    EXPECT_EQ(r.err, c.path + QString::fromUtf8(c.message) + "\n");
    EXPECT_EQ(r.out, "");
  }
}

} // namespace
} // namespace quorvin::test
