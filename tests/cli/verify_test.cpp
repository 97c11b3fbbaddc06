/*
 * Tests the "verify" and "keys" commands. The fixture writes one tape.csv from chosen rows and a
 * decimal-processing record. verify keys the given key string and prints one line per row that has
 * a number: the row, OK or NG, the file's row, and the row the keys produced. A final
 * "verify\tagreed/checked" line follows. The exit status is 0 when every row agrees, 1 when one
 * does not or when keying is refused, and 2 for wrong usage or a file that cannot be read.
 */
#include "support/clirun.h"

#include "core/documents/cp932text.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace quorvin::test {
namespace {

class CliVerify : public ::testing::Test {
protected:
  QTemporaryDir dir;
  // The decimal record is the line after <小数の処理>. Every call writes over the same tape.csv.
  QString Write(const QStringList& rows, const QString& decimalRecord = ",<000000000>,,") {
    QStringList lines{"<Quorvin作成>,,,", "<メモ>,,,", "<メモ>,<命令>,<数値>,<メモ>"};
    lines += rows;
    lines += QStringList{"<小数の処理>,,,", decimalRecord, "<End>,,,"};
    const QString path = dir.filePath("tape.csv");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(EncodeAnsi(lines.join("\r\n") + "\r\n"));
    return path;
  }
};

// keys uses {Name} for keys that are not characters; status is the expected exit code and out the
// whole expected standard output.
struct VerifyCase {
  const char* name;
  QStringList options;
  QString keys;
  int status;
  QString out;
};

TEST_F(CliVerify, PrintsOneLinePerCheckedRow) {
  // 1280+640 = 1920, 10% of it is 192 and the answer is 2112; the empty third row has no number,
  // so 4 rows are checked.
  const QString path = Write({",　,1280,", "品代,＋,640,", ",,,", ",＋10%,192,税", ",＝,2112,"});
  // At --tax 8, 8% of 1920 is 153.6 and the answer is 2073.6, so rows 4 and 5 are NG. Keys that
  // end early leave the right column empty. Extra keyed rows print "-" as their row and count in
  // the total (4/6). "1820" with three {BS} goes back to "1" and then "280" makes 1280.
  const VerifyCase cases[] = {
      {"all agree; the empty row is not checked",
       {},
       "1280+640+10%=",
       0,
       "1\tOK\t1280\t1280\n2\tOK\t＋ 640\t＋ 640\n4\tOK\t＋10% 192\t＋10% 192\n"
       "5\tOK\t＝ 2112\t＝ 2112\nverify\t4/4\n"},
      {"the tax key keys the same rows",
       {},
       "1280+640{TaxIn}",
       0,
       "1\tOK\t1280\t1280\n2\tOK\t＋ 640\t＋ 640\n4\tOK\t＋10% 192\t＋10% 192\n"
       "5\tOK\t＝ 2112\t＝ 2112\nverify\t4/4\n"},
      {"at another rate it does not",
       {"--tax", "8"},
       "1280+640{TaxIn}",
       1,
       "1\tOK\t1280\t1280\n2\tOK\t＋ 640\t＋ 640\n4\tNG\t＋10% 192\t＋8% 153.6\n"
       "5\tNG\t＝ 2112\t＝ 2073.6\nverify\t2/4\n"},
      {"a wrong digit and rows not reached",
       {},
       "1820+640",
       1,
       "1\tNG\t1280\t1820\n2\tOK\t＋ 640\t＋ 640\n4\tNG\t＋10% 192\t\n5\tNG\t＝ 2112\t\n"
       "verify\t1/4\n"},
      {"keys left over count as NG rows",
       {},
       "1280+640+10%=+5{Enter}",
       1,
       "1\tOK\t1280\t1280\n2\tOK\t＋ 640\t＋ 640\n4\tOK\t＋10% 192\t＋10% 192\n"
       "5\tOK\t＝ 2112\t＝ 2112\n-\tNG\t\t＋ 5\n-\tNG\t\t＝ 2117\nverify\t4/6\n"},
      {"a mismatch keyed again agrees",
       {},
       "1820{BS}{BS}{BS}280+640+10%=",
       0,
       "1\tOK\t1280\t1280\n2\tOK\t＋ 640\t＋ 640\n4\tOK\t＋10% 192\t＋10% 192\n"
       "5\tOK\t＝ 2112\t＝ 2112\nverify\t4/4\n"},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE names the case in every failure inside this iteration.
    SCOPED_TRACE(c.name);
    const CliResult r = RunCli(QStringList{"verify"} + c.options + QStringList{path, c.keys});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(CliVerify, AnswersFollowTheFilesRules) {
  // Percent rows cut to whole numbers: 1980 + 8 % gives 2138.
  const QString path = Write({",　,1980,", ",＋8%,158,", ",＝,2138,"}, ",<000010000>,,");
  const CliResult r = RunCli({"verify", "--tax", "8", path, "1980{TaxIn}"});
  EXPECT_EQ(r.status, 0) << r.out.toStdString();
  EXPECT_TRUE(r.out.endsWith("3\tOK\t＝ 2138\t＝ 2138\nverify\t3/3\n")) << r.out.toStdString();
  const CliResult plain =
      RunCli({"verify", "--tax", "8", "--decimal", "000000000", path, "1980{TaxIn}"});
  // Another code works the tape out again too.
  EXPECT_EQ(plain.status, 0);
  // Under --decimal 000000000 the file's side reads 2138.4 too, not its stored 2138, so the file's
  // rows are recomputed under the given code.
  EXPECT_TRUE(plain.out.endsWith("3\tOK\t＝ 2138.4\t＝ 2138.4\nverify\t3/3\n"))
      << plain.out.toStdString();
}

TEST_F(CliVerify, KeyingRefusalsGoToStandardError) {
  const QString path = Write({",　,5,", ",×,3,", ",＝,15,"});
  // The keys give × and then a % key, so keying is refused: status 1 and the message on standard
  // error.
  const CliResult r = RunCli({"verify", path, "5*3%"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "「×」または「÷」に％命令は使えません。\n");
}

TEST_F(CliVerify, WrongUsageAndUnreadableFilesExitWithTwo) {
  const QString path = Write({",　,5,"});
  // Each list is missing an argument, has one too many, or holds a key or a --tax value the
  // command refuses. The last one runs the keys command. All are expected to exit 2 with usage
  // text.
  const QStringList usages[] = {
      {"verify"},
      {"verify", path},
      {"verify", path, "5{Up}"},
      {"verify", path, "5{Foo}"},
      {"verify", "--tax", "101", path, "5"},
      {"verify", "--tax", "ten", path, "5"},
      {"verify", path, "5", "6"},
      {"keys", "--tax", "1.2345", "5{TaxIn}"},
  };
  for (const QStringList& args : usages) {
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains("usage:")) << args.join(' ').toStdString();
  }
  // A file that cannot be found also exits 2, is named on standard error, and prints nothing on
  // standard output.
  const CliResult missing = RunCli({"verify", dir.filePath("none.csv"), "5"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(missing.err.contains("none.csv")) << missing.err.toStdString();
  EXPECT_EQ(missing.out, "");
  const CliResult help = RunCli({"verify", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.contains("verify [--decimal CODE] [--tax RATE] FILE.csv KEYS"));
  EXPECT_TRUE(help.out.contains("{TaxIn} {TaxOut}"));
}

TEST(CliKeysTax, TaxKeysAtTheRateGiven) {
  // At 8%, {TaxIn} after 1980 adds 158.4 and gives ＝ 2,138.4. {TaxOut} after 2138.4 divides by
  // 1.08 and gives 1,980. Each check looks for a sign, a run of blanks and the grouped number.
  const CliResult r = RunCli({"keys", "--tax", "8", "1980{TaxIn}2138.4{TaxOut}"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.contains("＋8%" + QString(13, u' ') + "158.4\t")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("3\t\t＝" + QString(13, u' ') + "2,138.4\t")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("5\t\t÷" + QString(17, u' ') + "1.08\t")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("6\t\t＝" + QString(13, u' ') + "1,980\t")) << r.out.toStdString();
  // With no --tax the rate is 10%: 1000 {TaxIn} gives 1,100.
  const CliResult dflt = RunCli({"keys", "1000{TaxIn}"});
  EXPECT_TRUE(dflt.out.contains("3\t\t＝" + QString(13, u' ') + "1,100\t"))
      << dflt.out.toStdString();
}

} // namespace
} // namespace quorvin::test
