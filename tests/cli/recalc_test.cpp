#include "support/clirun.h"

#include "core/documents/cp932text.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace quorvin::test {
namespace {


class CliRecalc : public ::testing::Test {
protected:
  QTemporaryDir dir;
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
  const QString path = Write("a.csv", {"品代,　,1000,", ",＋8%,,税", ",,,", ",＝,0,合計", ",M+,,",
                                       "右だけ,,,", ",×,,"});
  const CliResult r = RunCli({"recalc", path});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const QString sp = " ";
  EXPECT_EQ(r.out, "1\t品代\t　" + sp.repeated(13) + "1,000\t\n"
                   "2\t\t＋8%" + sp.repeated(14) + "80\t税\n"
                   "3\t\t\t\n"
                   "4\t\t＝" + sp.repeated(13) + "1,080\t合計\n"
                   "5\t\tM+" + sp.repeated(13) + "1,080\t\n"
                   "6\t右だけ\t\t\n"
                   "7\t\t×\t\n"
                   "M\tM：1,080\n");
}

TEST_F(CliRecalc, ReportsEveryErrorMessageInOrder) {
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
  const QString path = Write("d.csv", {",　,10,", ",÷,3,", ",＝,,"}, "会計,<00001B000>,,");
  EXPECT_TRUE(RunCli({"recalc", path}).out.contains("3.333333333"));
  const CliResult r = RunCli({"recalc", "--decimal", "600000000", path});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.contains("＝" + QString(17, ' ') + "3\t")) << r.out.toStdString();
}

TEST_F(CliRecalc, WritesTheRecalculatedFile) {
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

} // namespace
} // namespace quorvin::test
