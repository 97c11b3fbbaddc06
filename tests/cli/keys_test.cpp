/*
 * Tests the command-line tool's keys and eval commands through RunCli, comparing exit status,
 * standard output and standard error. keys types a key string onto an empty tape. It prints each
 * row as number, tab, left memo, tab, command mark and padded value, tab, right memo, followed by
 * a CUR line with the cursor row and an M line with the memory panel's text. Refusal messages come
 * before the rows as MSG lines. Usage errors exit with 2, and eval's formula errors exit with 1.
 */
#include "support/clirun.h"

#include "support/qtprint.h"

#include <gtest/gtest.h>

namespace quorvin::test {
namespace {

QString Sp(int n) {
  return QString(n, u' ');
}

// name only labels a failing case; out is the whole expected standard output, not a part of it.
struct KeysCase {
  const char* name;
  QStringList args;
  QString out;
};

TEST(CliKeys, TypesOnAnEmptyTape) {
  // "7+12" keeps the unfinished 12 as its own row and leaves CUR on it. "5+3{MR}" never adds an MR
  // row. "1/0=" keeps the ＝ row with ? as its answer, and its message ends in a space.
  const KeysCase cases[] = {
      {"adding machine order",
       {"keys", "12.5+3\n"},
       "1\t\t　" + Sp(16) + "12.5\t\n2\t\t＋" + Sp(17) + "3\t\n3\t\t＝" + Sp(16) +
           "15.5\t\nCUR\t4\nM\t\n"},
      {"a number still being typed shows as typed",
       {"keys", "7+12"},
       "1\t\t　" + Sp(17) + "7\t\n2\t\t＋" + Sp(16) + "12\t\nCUR\t2\nM\t\n"},
      {"refusal messages come first with CR LF written as \\n",
       {"keys", "5+3{MR}"},
       "MSG\tＭＲは数値を入力する命令です。\\n数値部分を空白にしてください。\n1\t\t　" + Sp(17) +
           "5\t\n2\t\t＋" + Sp(17) + "3\t\nCUR\t2\nM\t\n"},
      {"memory keys and the M panel",
       {"keys", "5{M+}3{M+}{MR}"},
       "1\t\t　" + Sp(17) + "5\t\n2\t\tM+" + Sp(17) + "5\t\n3\t\t　" + Sp(17) + "3\t\n" +
           "4\t\tM+" + Sp(17) + "3\t\n5\t\t　MR" + Sp(15) + "8\t\nCUR\t6\nM\tM：8\n"},
      {"the decimal code rounds answers",
       {"keys", "--decimal", "600000000", "10/4="},
       "1\t\t　" + Sp(16) + "10\t\n2\t\t÷" + Sp(17) + "4\t\n3\t\t＝" + Sp(17) +
           "3\t\nCUR\t4\nM\t\n"},
      {"division by zero is a message box",
       {"keys", "1/0="},
       "MSG\t0 で割ることはできません。訂正して下さい。 \n1\t\t　" + Sp(17) + "1\t\n2\t\t÷" +
           Sp(17) + "0\t\n3\t\t＝" + Sp(17) + "?\t\nCUR\t4\nM\t\n"},
      {"delete and backspace", {"keys", "5+3{BS}{BS}{Up}{Del}"}, "CUR\t1\nM\t\n"},
      {"new calculation empties the tape", {"keys", "5+3={AC}"}, "CUR\t1\nM\t\n"},
      {"up and down move in the calculator column",
       {"keys", "5+{Up}{Down}{Down}"},
       "1\t\t　" + Sp(17) + "5\t\n2\t\t＋\t\nCUR\t3\nM\t\n"},
  };
  // Every case here must exit 0; streaming the name identifies which case failed.
  for (const auto& c : cases) {
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
  }
}

// A braced name the tool does not know, a stray letter and an unclosed brace are each rejected
// alike.
TEST(CliKeys, UnknownKeysAreUsageErrors) {
  for (const QString& keys : {QString("{Foo}"), QString("12a"), QString("{Enter")}) {
    const CliResult r = RunCli({"keys", keys});
    EXPECT_EQ(r.status, 2) << keys.toStdString();
    EXPECT_TRUE(r.err.contains("unknown key")) << r.err.toStdString();
  }
  // The error text names the offending key as it was typed, braces included.
  EXPECT_TRUE(RunCli({"keys", "{Foo}"}).err.contains("{Foo}"));
  EXPECT_EQ(RunCli({"keys"}).status, 2);
  // A decimal code that is not a code at all is a usage error before any key is typed.
  EXPECT_EQ(RunCli({"keys", "--decimal", "xyz", "1"}).status, 2);
  EXPECT_EQ(RunCli({"keys", "-5"}).status, 0); // a leading minus is a key, not an option
}

TEST(CliKeys, DoubleDashEndsTheOptions) {
  // After "--" every argument is KEYS, even one that looks like an option.
  const CliResult minus = RunCli({"keys", "--", "--5"});
  EXPECT_EQ(minus.status, 0) << minus.err.toStdString();
  EXPECT_EQ(minus.err, "");
  // The second minus key replaces the first on the empty row, as typed.
  EXPECT_EQ(minus.out, "1\t\t－" + Sp(17) + "5\t\nCUR\t1\nM\t\n");
  // Options before "--" still count; "--" itself is no key.
  EXPECT_EQ(RunCli({"keys", "--decimal", "600000000", "--", "10/4="}).out,
            RunCli({"keys", "--decimal", "600000000", "10/4="}).out);
  // After "--" the two minus signs are keys, so the first unknown key reached is the letter d.
  const CliResult option = RunCli({"keys", "--", "--decimal"});
  EXPECT_EQ(option.status, 2);
  EXPECT_TRUE(option.err.contains("unknown key d")) << option.err.toStdString();
  EXPECT_EQ(RunCli({"keys", "--5"}).status, 2); // without "--" it is an unknown option
  // Only one KEYS argument is taken; a second is a usage error.
  EXPECT_EQ(RunCli({"keys", "--", "1", "2"}).status, 2);
}

// Unit words between numbers are skipped, as the 536 case shows. 1÷3 gives nine decimal places. A
// failing formula exits with 1, prints nothing to standard output and writes the one formula
// message to standard error.
TEST(CliEval, PrintsTheAnswerOrTheFormulaMessage) {
  struct {
    const char* formula;
    int status;
    const char* out;
  } cases[] = {{"12円×3個＋500", 0, "536\n"},
               {"(1+2)×(3+4)", 0, "21\n"},
               {"1÷3", 0, "0.333333333\n"},
               {"10÷4", 0, "2.5\n"},
               {"7÷0", 1, ""},
               {"-(5)", 1, ""},
               {"99999999999*2", 1, ""}};
  for (const auto& c : cases) {
    const CliResult r = RunCli({"eval", QString::fromUtf8(c.formula)});
    EXPECT_EQ(r.status, c.status) << c.formula;
    EXPECT_EQ(r.out, QString::fromUtf8(c.out)) << c.formula;
    // A nonzero expected status selects the message; success must leave standard error empty.
    EXPECT_EQ(r.err, c.status ? "式が間違っています。\n" : "") << c.formula;
  }
  EXPECT_EQ(RunCli({"eval"}).status, 2);
}

} // namespace
} // namespace quorvin::test
