/*
 * Tests RefusePrintOutput, which decides whether a print output path may be written, given the
 * tape's own file. A non-empty result is the refusal text, beginning with the output's file name;
 * an empty one allows the write. The suite creates its files once in a temporary folder: the tape
 * file, another calculation file, a PDF with calculation text after its header, a text file, two
 * links and a subfolder.
 */
#include "core/printing/printoutput.h"

#include "core/documents/cp932text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace quorvin::test {
namespace {

// The bytes of a small calculation file, passed through EncodeAnsi as the tape would write them.
const QByteArray kCalc = EncodeAnsi(
    QStringLiteral("<Quorvin作成>,,,\r\n<メモ>,,,\r\n<メモ>,<命令>,<数値>,<メモ>\r\n,＋,1,\r\n"
                   "<小数の処理>,,,\r\n,<000000000>,,\r\n<End>,,,\r\n"));

struct OutputCase {
  const char* name;
  const char* output;
  bool refused;
};

void PrintTo(const OutputCase& c, std::ostream* os) {
  *os << c.name;
}

class PrintOutput : public ::testing::TestWithParam<OutputCase> {
protected:
  static QTemporaryDir* dir;
  static QString Path(const char* name) { return dir->filePath(QString::fromUtf8(name)); }
  static void Write(const char* name, const QByteArray& bytes) {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static void SetUpTestSuite() {
    dir = new QTemporaryDir;
    Write("tape.csv", kCalc);
    Write("other.csv", kCalc);
    // Calculation text behind a PDF header is expected to be accepted as an output, so the check
    // depends on what the file starts with.
    Write("old.pdf", "%PDF-1.4\n" + kCalc);
    Write("notes.txt", "<メモ>,,,\r\nonly one marker\r\n");
    // Both links name tape.csv itself, so a refusal must follow a link to the file it names.
    QFile::link(Path("tape.csv"), Path("soft.pdf"));
    ::link(QFile::encodeName(Path("tape.csv")).constData(),
           QFile::encodeName(Path("hard.pdf")).constData());
    // The subfolder lets "folder/../tape.csv" reach the input by a different path.
    QDir(dir->path()).mkdir("folder");
  }
  static void TearDownTestSuite() { delete dir; }
};
QTemporaryDir* PrintOutput::dir = nullptr;

TEST_P(PrintOutput, NeverOverACalculationFile) {
  const OutputCase& c = GetParam();
  const QString why = RefusePrintOutput(Path("tape.csv"), Path(c.output));
  EXPECT_EQ(!why.isEmpty(), c.refused) << why.toStdString();
  if (c.refused) {
    EXPECT_TRUE(why.startsWith(QFileInfo(Path(c.output)).fileName())) << why.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintOutput,
    ::testing::Values(OutputCase{"the_input_itself", "tape.csv", true},
                      OutputCase{"the_input_by_another_path", "folder/../tape.csv", true},
                      OutputCase{"a_symbolic_link_to_the_input", "soft.pdf", true},
                      OutputCase{"a_hard_link_to_the_input", "hard.pdf", true},
                      OutputCase{"another_calculation_file", "other.csv", true},
                      OutputCase{"a_new_file", "new.pdf", false},
                      OutputCase{"a_pdf_printed_before", "old.pdf", false},
                      OutputCase{"a_text_that_is_no_calculation", "notes.txt", false}),
    [](const auto& info) { return std::string(info.param.name); });

// With no input file name there is no path to match, so a.csv is refused for its calculation
// content alone, and a file that does not exist yet is allowed.
TEST(PrintOutputUntitled, AnUntitledTapeStillSparesCalculationFiles) {
  QTemporaryDir dir;
  QFile f(dir.filePath("a.csv"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(kCalc);
  f.close();
  EXPECT_FALSE(RefusePrintOutput(QString(), dir.filePath("a.csv")).isEmpty());
  EXPECT_TRUE(RefusePrintOutput(QString(), dir.filePath("b.pdf")).isEmpty());
}

} // namespace
} // namespace quorvin::test
