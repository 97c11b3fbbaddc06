// quorvin-cli print runs as the program itself, in a process of its own: it
// makes the graphical application that printing needs, which the other
// commands (called in process here) must do without. The PDF is read back
// with poppler's tools.
#include "core/documents/cp932text.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace quorvin::test {
namespace {

struct RunResult {
  int status = -1;
  QString out;
  QString err;
};

QString ReadText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Runs program with args, its output and errors caught in files in dir;
// unset names an environment variable the program runs without.
RunResult RunProgram(const QString& dir, const QString& program, const QStringList& args,
                     const char* unset = nullptr) {
  const QByteArray outPath = (dir + "/stdout.txt").toLocal8Bit();
  const QByteArray errPath = (dir + "/stderr.txt").toLocal8Bit();
  std::vector<QByteArray> argBytes{program.toLocal8Bit()};
  for (const QString& a : args)
    argBytes.push_back(a.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& a : argBytes)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
      ::_exit(126);
    if (unset)
      ::unsetenv(unset);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  RunResult r;
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    r.status = WEXITSTATUS(status);
  r.out = ReadText(dir + "/stdout.txt");
  r.err = ReadText(dir + "/stderr.txt");
  return r;
}

class CliPrint : public ::testing::Test {
protected:
  QTemporaryDir dir;
  QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");

  void SetUp() override {
    if (pdftotext.isEmpty() || pdfinfo.isEmpty())
      GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) are not installed";
    ASSERT_TRUE(dir.isValid());
  }

  QString Path(const QString& name) const { return dir.filePath(name); }

  // Two memo pane lines and rowCount rows: 1,234.5 and 7 first, the last row
  // with a memo of its own on both sides.
  QString WriteTape(int rowCount) {
    QStringList lines{"<Quorvin作成>,,,", "<メモ>,,,", "上メモ：領収書の控え,,,", "二行目,,,",
                      "<メモ>,<命令>,<数値>,<メモ>"};
    lines << "品代,　,1234.5,"
          << ",＋,7,送料";
    for (int row = 3; row < rowCount; ++row)
      lines << QStringLiteral("%1,＋,%2,").arg(row % 10 == 0 ? "交通費" : "").arg(row);
    lines << "締め,＝,0,おわり";
    lines << "<小数の処理>,,,"
          << ",<000000000>,,"
          << "<End>,,,";
    const QString path = Path("tape.csv");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(EncodeAnsi(lines.join("\r\n") + "\r\n"));
    return path;
  }

  RunResult Print(const QStringList& args, const char* unset = nullptr) {
    return RunProgram(dir.path(), QStringLiteral(QUORVIN_CLI_EXE), QStringList{"print"} + args,
                      unset);
  }
  QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  int PageCount(const QString& pdf) {
    const QRegularExpressionMatch m =
        QRegularExpression(R"(Pages:\s+(\d+))").match(RunProgram(dir.path(), pdfinfo, {pdf}).out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }

  QString PageText(const QString& pdf, int page) {
    const QString n = QString::number(page);
    return RunProgram(dir.path(), pdftotext, {"-f", n, "-l", n, pdf, "-"}).out;
  }

  // The top-left corner of the first word on page 1 that is text, in points.
  QPointF WordAt(const QString& pdf, const QString& text) {
    const QString html = RunProgram(dir.path(), pdftotext, {"-bbox", "-l", "1", pdf, "-"}).out;
    const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
    for (auto it = word.globalMatch(html); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      if (m.captured(3) == text)
        return {m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
    ADD_FAILURE() << "no word " << text.toStdString() << " on page 1";
    return {};
  }
};

constexpr double kPointsPerMm = 72 / 25.4;

// 13 pt at 100 % is a character 4.6 mm high and a line pitch of 5.0 mm; from
// 25 mm down to the limit 25 mm above the bottom edge, an A4 page in portrait
// holds 50 lines, in landscape 33.
TEST_F(CliPrint, WritesEveryLineOnThePagesItNeeds) {
  const QString tape = WriteTape(148); // with the memo pane: 150 lines
  const RunResult portrait = Print({tape, "-o", Path("p.pdf")});
  ASSERT_EQ(portrait.status, 0) << portrait.err.toStdString();
  EXPECT_EQ(portrait.out, "pages\t3\n");
  EXPECT_EQ(PageCount(Path("p.pdf")), 3); // no empty page after the last line

  const QString first = PageText(Path("p.pdf"), 1);
  EXPECT_TRUE(first.contains("上メモ：領収書の控え")) << first.toStdString();
  EXPECT_TRUE(first.contains("1,234.5"));
  EXPECT_TRUE(first.contains("交通費"));
  EXPECT_TRUE(first.contains("送料"));
  const QString last = PageText(Path("p.pdf"), 3);
  EXPECT_TRUE(last.contains("締め")) << last.toStdString();
  EXPECT_TRUE(last.contains("おわり"));

  const RunResult landscape =
      Print({tape, "-o", Path("l.pdf"), "--landscape", "--no-memo", "--no-commands"});
  ASSERT_EQ(landscape.status, 0) << landscape.err.toStdString();
  EXPECT_EQ(landscape.out, "pages\t5\n"); // 148 lines
  EXPECT_EQ(PageCount(Path("l.pdf")), 5);
  const QString text = PageText(Path("l.pdf"), 1);
  EXPECT_FALSE(text.contains("領収書"));
  EXPECT_FALSE(text.contains("＋"));
  EXPECT_TRUE(text.contains("1,234.5"));
}

// The pages come out at true size: the start position and the line pitch
// measured on the PDF's paper.
TEST_F(CliPrint, PutsTheTapeWhereTheStartPositionSays) {
  const QString tape = WriteTape(20);
  const RunResult r =
      Print({tape, "-o", Path("s.pdf"), "--top", "5", "--left", "3", "--title", "Heading"});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  const QPointF title = WordAt(Path("s.pdf"), "Heading");
  EXPECT_NEAR(title.x(), 30 * kPointsPerMm, 0.5);
  // The word's box begins at the font's ascent above the baseline, a little
  // below the top of the text's line.
  EXPECT_NEAR(title.y(), 50 * kPointsPerMm, 1.0);
  const QPointF memo = WordAt(Path("s.pdf"), "二行目");
  EXPECT_NEAR(memo.x(), title.x(), 0.01);
  EXPECT_NEAR(memo.y() - title.y(), 2 * 5.0 * kPointsPerMm, 0.05);

  // The 7 stands under the 4 of 1,234: both integer parts end in one column.
  const QPointF big = WordAt(Path("s.pdf"), "1,234.5");
  const QPointF seven = WordAt(Path("s.pdf"), "7");
  EXPECT_NEAR(seven.x() - big.x(), 4 * 2.3 * kPointsPerMm, 0.05);
}

TEST_F(CliPrint, RefusesAStartOffThePaperWithTheWindowsMessage) {
  const QString tape = WriteTape(5);
  const RunResult top = Print({tape, "-o", Path("t.pdf"), "--top", "27.3"});
  EXPECT_EQ(top.status, 1);
  EXPECT_TRUE(top.err.contains("上端からの長さが間違っています。\n")) << top.err.toStdString();
  EXPECT_EQ(top.out, "");
  EXPECT_FALSE(QFile::exists(Path("t.pdf")));

  const RunResult left = Print({tape, "-o", Path("t.pdf"), "--left", "abc"});
  EXPECT_EQ(left.status, 1);
  EXPECT_TRUE(left.err.contains("左端からの長さが間違っています。\n")) << left.err.toStdString();

  // The limit itself is accepted: 25 mm above the bottom edge.
  EXPECT_EQ(Print({tape, "-o", Path("t.pdf"), "--top", "27.2"}).status, 0);

  for (const QStringList& usage :
       {QStringList{tape}, QStringList{tape, "-o", Path("u.pdf"), "--spacing", "16"},
        QStringList{tape, "-o", Path("u.pdf"), "--scale", "10"},
        QStringList{tape, "-o", Path("u.pdf"), "--paper", "A5"}})
    EXPECT_EQ(Print(usage).status, 2) << usage.join(' ').toStdString();
}

// A PDF never replaces a calculation: not the one printed, under any of its
// names, and not another one. Other files are replaced as asked.
TEST_F(CliPrint, RefusesToWriteOverACalculationFile) {
  const QString tape = WriteTape(5);
  const QByteArray original = Bytes(tape);
  ASSERT_TRUE(QFile::copy(tape, Path("other.csv")));
  ASSERT_TRUE(QFile::link(tape, Path("link.pdf")));
  ASSERT_EQ(
      ::link(QFile::encodeName(tape).constData(), QFile::encodeName(Path("hard.pdf")).constData()),
      0);
  struct Case {
    const char* output;
    const char* named;
  };
  for (const Case& c :
       {Case{"tape.csv", "tape.csv"}, Case{"link.pdf", "link.pdf"}, Case{"hard.pdf", "hard.pdf"},
        Case{"other.csv", "other.csv"}, Case{"./tape.csv", "tape.csv"}}) {
    const RunResult r = Print({tape, "-o", Path(c.output)});
    EXPECT_EQ(r.status, 1) << c.output;
    EXPECT_EQ(r.out, "") << c.output;
    EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.named) + " は")) << r.err.toStdString();
    EXPECT_EQ(Bytes(Path(c.output)), original) << c.output;
  }
  EXPECT_EQ(Bytes(tape), original);

  // A PDF printed before and a plain text are replaced.
  for (const char* name : {"again.pdf", "notes.txt"}) {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(name) == "notes.txt" ? "<メモ>,,,\r\nnot a tape\r\n" : "%PDF-1.4\n");
    f.close();
    const RunResult r = Print({tape, "-o", Path(name)});
    EXPECT_EQ(r.status, 0) << name << r.err.toStdString();
    EXPECT_TRUE(Bytes(Path(name)).startsWith("%PDF-")) << name;
  }
}

// The batch tool's output is its own: nothing from the toolkit on standard
// error, even where the session has no runtime folder.
TEST_F(CliPrint, StandardErrorStaysCleanWithoutARuntimeFolder) {
  const QString tape = WriteTape(5);
  const RunResult r = Print({tape, "-o", Path("clean.pdf")}, "XDG_RUNTIME_DIR");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "pages\t1\n");
  EXPECT_EQ(r.err, "");
}

// print lays pages out with a module the program loads from beside itself
// (its place fixed relative to the program's own folder, links followed).
// Without it, print says so once its arguments are found right and fails;
// the other commands, --help and usage errors do not need it.
TEST_F(CliPrint, FindsItsModuleFromTheProgramsOwnFolderOnly) {
  const QString tape = WriteTape(5);
  // Through a link elsewhere: the module is found beside the program itself.
  ASSERT_TRUE(QDir(dir.path()).mkpath("linked"));
  ASSERT_TRUE(QFile::link(QStringLiteral(QUORVIN_CLI_EXE), Path("linked/quorvin-cli")));
  const RunResult linked =
      RunProgram(dir.path(), Path("linked/quorvin-cli"), {"print", tape, "-o", Path("l.pdf")});
  EXPECT_EQ(linked.status, 0) << linked.err.toStdString();
  EXPECT_EQ(linked.out, "pages\t1\n");
  EXPECT_EQ(linked.err, "");

  // A copy of the program elsewhere has no module beside it.
  ASSERT_TRUE(QDir(dir.path()).mkpath("alone"));
  const QString alone = Path("alone/quorvin-cli");
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVIN_CLI_EXE), alone));
  struct Case {
    QStringList args;
    int status;
    const char* outHas;   // a line standard output holds; null: it is empty
    const char* errStart; // empty: standard error is empty
  };
  const QString pdf = Path("alone.pdf");
  for (const Case& c : {
           Case{{"print", tape, "-o", pdf},
                1,
                nullptr,
                "quorvin-cli: print cannot lay pages out without its module: "},
           Case{{"print", "--help"}, 0, "usage: quorvin-cli <command> [arguments]\n", ""},
           Case{{"print", tape}, 2, nullptr, "quorvin-cli: print needs -o OUT.pdf\n"},
           Case{{"print", tape, "-o", tape}, 1, nullptr, "tape.csv は"},
           Case{{"eval", "12+3"}, 0, "15\n", ""},
           Case{{"recalc", tape}, 0, "1,248.5\tおわり\n", ""},
       }) {
    const RunResult r = RunProgram(dir.path(), alone, c.args);
    const std::string what = c.args.join(' ').toStdString();
    EXPECT_EQ(r.status, c.status) << what << ": " << r.err.toStdString();
    if (c.outHas)
      EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.outHas)))
          << what << ": " << r.out.toStdString();
    else
      EXPECT_EQ(r.out, "") << what;
    const QString errStart = QString::fromUtf8(c.errStart);
    if (errStart.isEmpty())
      EXPECT_EQ(r.err, "") << what;
    else
      EXPECT_TRUE(r.err.startsWith(errStart)) << what << ": " << r.err.toStdString();
  }
  const RunResult missing = RunProgram(dir.path(), alone, {"print", tape, "-o", pdf});
  EXPECT_TRUE(missing.err.contains("quorvin-print.so")) << missing.err.toStdString();
  EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
} // namespace quorvin::test
