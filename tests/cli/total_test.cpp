/*
 * Tests the command-line "total" command, mostly through RunCli and once through a fork-and-exec
 * helper that passes arguments as raw bytes. The fixture writes calculation files, encoded with
 * EncodeAnsi, into a temporary folder. Each test checks the exit status, the listing on standard
 * output and any messages on standard error. The listing has one line per counted file, with a
 * sign, the number right-aligned to ten columns and the file name, and ends with a ＝ line that
 * gives the sum and a count.
 */
#include "support/clirun.h"

#include "core/documents/cp932text.h"
#include "core/platform/fileaccess.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace quorvin::test {
namespace {

class CliTotal : public ::testing::Test {
protected:
  QTemporaryDir dir;
  QString Path(const QString& name) const { return dir.filePath(name); }
  // Wraps the given rows in the three header lines and the three closing lines, joined by CRLF
  // with one after the last line; each row holds four comma fields: left memo, command, number,
  // right memo.
  QString Write(const QString& name, const QStringList& rows) {
    QStringList lines{"<Quorvin作成>,,,", "<メモ>,,,", "<メモ>,<命令>,<数値>,<メモ>"};
    lines += rows;
    lines += QStringList{"<小数の処理>,,,", ",<000000000>,,", "<End>,,,"};
    return WriteRaw(name, lines.join("\r\n") + "\r\n");
  }
  // Parent folders are made first, so names such as "m/one.csv" work; EXPECT rather than ASSERT
  // lets the path be returned even when a step fails.
  QString WriteRaw(const QString& name, const QString& text) {
    const QString path = Path(name);
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(EncodeAnsi(text));
    return path;
  }
};

// one.csv's last number is its ＝ row (100) and two.csv's is 250.5, so the total is 350.5 over 2
// files; note.txt is passed over because it is not a .csv file, though it is in the folder.
TEST_F(CliTotal, PrintsTheTotalOfEachFilesLastNumber) {
  Write("m/one.csv", {"交通費,　,100,", ",＝,100,"});
  Write("m/two.csv", {",　,250.5,"});
  Write("m/note.txt", {",　,1,"});
  const CliResult r = RunCli({"total", Path("m")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "　       100 one.csv\n"
                   "＋     250.5 two.csv\n"
                   "＝     350.5 2ファイル\n");
}

TEST_F(CliTotal, WordOptionsTakeEveryCheckOffFirst) {
  const QString a =
      Write("a.csv", {"交通費,　,100,Taxi", "食費,＋,20,", "交通費,＋,5,", ",＝,125,"});
  const QString b = Write("b.csv", {"\"交通費　\",　,7,taxi"});
  struct Case {
    const char* rule;
    QStringList options;
    QString out;
  };
  const Case table[] = {
      {"left word",
       {"--left", "交通費"},
       "　       100 a.csv\n＋         5 a.csv\n＋         7 b.csv\n＝       112 3ファイル\n"},
      {"right word, ASCII case ignored",
       {"--right", "TAXI"},
       "　       100 a.csv\n＋         7 b.csv\n＝       107 2ファイル\n"},
      {"a word that matches nothing leaves no check",
       {"--left", "家賃"},
       "＝         0 0ファイル\n"},
  };
  for (const Case& c : table) {
    // Options come before the paths, and both files are given every time.
    const CliResult r = RunCli(QStringList{"total"} + c.options + QStringList{a, b});
    EXPECT_EQ(r.status, 0) << c.rule;
    EXPECT_EQ(r.out, c.out) << c.rule;
  }
}

// The run is expected to exit 1. y/a.csv is dropped because x/a.csv, of the same name, came first;
// bad.csv has no calculation header. c.csv's "abc" is counted as 0 but still listed, and that line
// is repeated on standard error after the warning. The total is 1 over the 2 files counted.
TEST_F(CliTotal, ReportsProblemsOnStandardErrorAndGoesOn) {
  Write("x/a.csv", {",　,1,"});
  Write("y/a.csv", {",　,2,"});
  WriteRaw("y/bad.csv", "not a calculation\r\n");
  Write("y/c.csv", {",　,abc,"});

  CliResult r = RunCli({"total", Path("x"), Path("y")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "　         1 a.csv\n＋       abc c.csv\n＝         1 2ファイル\n");
  EXPECT_EQ(r.err, Path("y/a.csv") + " ファイルは、同じ名前の " + Path("x/a.csv") +
                       " を集めたので、省きます。\n"
                       "bad.csv ファイルは違います。\n"
                       "数値として読めないので、０として集計しました。\n"
                       "＋       abc c.csv\n");

  // With the unreadable number as the only problem, the test expects status 0, so that warning
  // alone does not make the exit status 1.
  r = RunCli({"total", Path("x"), Path("y/c.csv")});
  EXPECT_EQ(r.status, 0);

  // A missing file and a non-CSV name leave nothing to total: nothing goes to standard output, one
  // message goes to standard error, and the status is 1.
  r = RunCli({"total", Path("y/missing.csv"), Path("x/none.txt")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "ＣＳＶファイルが有りませんでした。\n");
}

// A file of more lines than can be held is told about like any unreadable
// file, and the others are totalled; only the lines read are counted, so a
// line past the limit is what tips it over.
TEST_F(CliTotal, FileOfTooManyLinesIsToldAboutAndTheOthersCounted) {
  Write("m/a.csv", {",　,100,"});
  QByteArray bytes = EncodeAnsi(QStringLiteral("<Quorvin作成>,,,\r\n<メモ>,,,\r\n"));
  // Two header lines plus kMaxFileLines − 1 bare line feeds make kMaxFileLines + 1 lines, one past
  // the limit.
  bytes.append(QByteArray(kMaxFileLines - 1, '\n'));
  const QString tooMany = Path("m/b.csv");
  QFile f(tooMany);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The write is asserted, because a short write would leave a file under the limit and the test
  // would prove nothing.
  ASSERT_EQ(f.write(bytes), bytes.size());
  f.close();

  const CliResult r = RunCli({"total", Path("m")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "　       100 a.csv\n＝       100 1ファイル\n");
  EXPECT_EQ(r.err, "b.csv ファイルが読めません。ファイルが大きすぎます（1 GiB まで）。\n");
}

// The cases are: no path; --left with no word; a --right word of blanks only; and an unknown
// option. Each is expected to exit 2 with the usage text on standard error.
TEST_F(CliTotal, RefusesMissingArguments) {
  for (const QStringList& args :
       {QStringList{"total"}, QStringList{"total", "--left"},
        QStringList{"total", "--right", "　 ", "x"}, QStringList{"total", "--top", "x"}}) {
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains("usage: quorvin-cli")) << args.join(' ').toStdString();
  }
  EXPECT_TRUE(RunCli({"--help"}).out.contains("total [--left WORD] [--right WORD] PATH..."));
}

// Runs the program itself with arguments given as bytes, as a shell passes
// them (no text layer in between); returns the exit status and the output.
int RunWithBytes(const std::vector<QByteArray>& args, QByteArray& out) {
  // Standard error is not captured, and only the child's standard output goes through this pipe; a
  // pipe failure returns -1 before anything runs.
  int pipeFds[2];
  if (::pipe(pipeFds) != 0)
    return -1;
  const pid_t pid = ::fork();
  // In the child, standard output is moved onto the pipe's write end. argv[0] is the program path,
  // and the argument bytes follow as they are, ended by a null pointer. If execv returns, the
  // child leaves with status 127.
  if (pid == 0) {
    ::dup2(pipeFds[1], 1);
    ::close(pipeFds[0]);
    std::vector<char*> argv{const_cast<char*>(QUORVIN_CLI_EXE)};
    for (const QByteArray& a : args)
      argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    ::execv(QUORVIN_CLI_EXE, argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  // The parent's write end is closed before this, so read returns 0 once the child exits, instead
  // of waiting forever.
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
    out.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The child's exit code is returned, or -1 when it did not exit normally, for example when
  // killed by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A Windows archive unpacked as it stands gives CP932 file names: every file
// is totalled, by folder and by a list of names (what "total ./*" passes).
TEST_F(CliTotal, NamesThatAreNotUtf8AreTotalled) {
  // The folder and the files are made with POSIX calls on byte paths, so the names reach the file
  // system exactly as encoded.
  const QByteArray folder = QFile::encodeName(dir.path()) + "/m";
  ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
  std::vector<QByteArray> files;
  // An ASSERT inside this void lambda returns from the lambda only; the path is recorded just
  // after the file is written.
  auto write = [&](const QByteArray& name, const QString& number) {
    const QByteArray bytes =
        EncodeAnsi("<Quorvin作成>,,,\r\n<メモ>,,,\r\n<メモ>,<命令>,<数値>,<メモ>\r\n,　," + number +
                   ",\r\n<小数の処理>,,,\r\n,<000000000>,,\r\n<End>,,,\r\n");
    const QByteArray path = folder + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
    files.push_back(path);
  };
  write("4\xE6\x9C\x88.csv", "1000"); // 4月.csv in UTF-8
  // 5月.csv and 6月.csv are named in CP932 bytes, while 4月.csv is in UTF-8. All three are expected
  // in UTF-8 in the output, with 1000+200+30 = 1230.
  write(EncodeAnsi(u"5月.csv"), "200");
  write(EncodeAnsi(u"6月.csv"), "30");
  const QString want = "　      1000 4月.csv\n＋       200 5月.csv\n＋        30 6月.csv\n"
                       "＝      1230 3ファイル\n";
  struct Case {
    const char* rule;
    std::vector<QByteArray> args;
  };
  const Case table[] = {
      {"the folder", {"total", folder}},
      {"each file", {"total", files[0], files[1], files[2]}},
  };
  for (const Case& c : table) {
    QByteArray out;
    EXPECT_EQ(RunWithBytes(c.args, out), 0) << c.rule;
    EXPECT_EQ(QString::fromUtf8(out), want) << c.rule;
  }
  // The same through the commands themselves.
  const CliResult r = RunCli({"total", PathFromNative(folder)});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, want);
  // The files are removed by the same byte paths they were created with.
  for (const QByteArray& f : files)
    ::unlink(f.constData());
}

} // namespace
} // namespace quorvin::test
