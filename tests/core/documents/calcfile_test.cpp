/*
 * Tests the calculator's comma-separated file format, from field splitting up to whole files.
 * ReadFields, ReadFieldViews and the streaming TRowReader apply one reading rule, while
 * ComposeRecord and AppendField write by a quoting rule that reads back unchanged. CheckCalcHeader
 * finds the zero-based lines of four markers: memo, row header, decimal and end. ParseCalcFile
 * decodes the bytes, runs that check and then checks the field count of each line inside the
 * sections, filling TCalcFileText or an error that starts with a one-based line number. Fixture
 * files check BOM encodings, stray lines, invalid bytes and exact CP932 output, and size tests
 * push lines and rows into the millions.
 */
#include "core/documents/calcfile.h"

#include "core/documents/cp932text.h"
#include "support/qtprint.h"

#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace quorvin {
namespace {

using Fields = std::array<QString, 4>;

// Builds a four-field record, leaving unnamed fields empty, so the tables can name only the fields
// that hold text.
Fields F(QString f1 = {}, QString f2 = {}, QString f3 = {}, QString f4 = {}) {
  return {f1, f2, f3, f4};
}

// Shared name generator: each case's name becomes the test name.
template <typename Case> std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// --- reading fields ------------------------------------------------------------

struct ReadCase {
  // Must be a valid, unique gtest test name.
  std::string name;
  QString line;
  // The count is every field on the line, even those beyond four that are not stored.
  int count;
  Fields fields;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class ReadFieldsTest : public testing::TestWithParam<ReadCase> {};

// Runs each line through ReadFields, through ReadFields with no storage, and through
// ReadFieldViews; all three must agree.
TEST_P(ReadFieldsTest, SplitsByTheReadingRule) {
  const ReadCase& c = GetParam();
  // Stale contents must not show through where the line has fewer fields.
  std::array<QString, 4> fields = F(u"x"_qs, u"x"_qs, u"x"_qs, u"x"_qs);
  EXPECT_EQ(ReadFields(c.line, fields.data(), 4), c.count);
  EXPECT_EQ(fields, c.fields);
  // With a null array and a maximum of 0, nothing is stored but the fields are still counted.
  EXPECT_EQ(ReadFields(c.line, nullptr, 0), c.count);
  // The same fields as views, with stale views and buffers to overwrite.
  QStringView views[4] = {u"x", u"x", u"x", u"x"};
  std::array<QString, 4> unquoted = F(u"y"_qs, u"y"_qs, u"y"_qs, u"y"_qs);
  // One unquoted buffer is passed per view. The views are compared by content, so where each view
  // points does not matter to this test.
  EXPECT_EQ(ReadFieldViews(c.line, views, unquoted.data(), 4), c.count);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(views[i], c.fields[size_t(i)]) << i;
}

// Rules shown by these cases: an empty line has no field, and any other line has one more field
// than its unquoted commas. Blanks stay part of a field. A quote opens a field only at its very
// start. Doubled quotes inside a quoted field give one quote. Text after a closing quote is
// appended, and an unclosed quote runs to the line's end.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFieldsTest,
    testing::Values(
        ReadCase{"EmptyLineHasNoField", QString(), 0, {}},
        ReadCase{"StartValue", u",　,1500,"_qs, 4, F({}, u"　"_qs, u"1500"_qs)},
        ReadCase{"LeftMemo", u"交通費,＋,200,"_qs, 4, F(u"交通費"_qs, u"＋"_qs, u"200"_qs)},
        ReadCase{"WaitingForNumber", u",×,,"_qs, 4, F({}, u"×"_qs)},
        ReadCase{"MemoryWrite", u",MW,,"_qs, 4, F({}, u"MW"_qs)},
        ReadCase{"RightMemo", u",,,支払済"_qs, 4, F({}, {}, {}, u"支払済"_qs)},
        ReadCase{"EmptyRow", u",,,"_qs, 4, {}}, ReadCase{"OneField", u"memo"_qs, 1, {u"memo"_qs}},
        ReadCase{"OnlyAComma", u","_qs, 2, {}},
        ReadCase{"ExtraFieldsCounted", u"a,b,c,d,e,f"_qs, 6, F(u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs)},
        ReadCase{"BlanksBelongToTheField", u" a , b\t,"_qs, 3, {u" a "_qs, u" b\t"_qs, QString()}},
        ReadCase{"QuotedComma", u"\"a, b\",－,3,x"_qs, 4,
                 F(u"a, b"_qs, u"－"_qs, u"3"_qs, u"x"_qs)},
        ReadCase{"DoubledQuotes", u"\"say \"\"hi\"\"\",,,\"\"\"\""_qs, 4,
                 F(u"say \"hi\""_qs, {}, {}, u"\""_qs)},
        ReadCase{"EmptyQuotedField", u"\"\""_qs, 1, {}},
        ReadCase{"EmptyQuotedThenComma", u"\"\","_qs, 2, {}},
        ReadCase{"QuotedMarker", u"\"<メモ>\",\"<命令>\",\"<数値>\",\"<メモ>\""_qs, 4,
                 F(u"<メモ>"_qs, u"<命令>"_qs, u"<数値>"_qs, u"<メモ>"_qs)},
        ReadCase{"QuoteInsideBareFieldIsText", u"ab\"c,d"_qs, 2, {u"ab\"c"_qs, u"d"_qs}},
        ReadCase{"QuoteAfterBlankIsText", u" \"a,b\""_qs, 2, {u" \"a"_qs, u"b\""_qs}},
        ReadCase{"TextAfterClosingQuoteKept", u"\"ab\"cd,e"_qs, 2, {u"abcd"_qs, u"e"_qs}},
        ReadCase{"QuoteAfterClosingQuoteKept", u"\"a\"b\"c\",d"_qs, 2, {u"ab\"c\""_qs, u"d"_qs}},
        ReadCase{"UnclosedQuoteRunsToLineEnd", u"x,\"a,\"\"b,c"_qs, 2, {u"x"_qs, u"a,\"b,c"_qs}},
        ReadCase{"LoneQuote", u"\""_qs, 1, {}},
        ReadCase{"QuoteAtLineEndAfterComma", u"a,\""_qs, 2, {u"a"_qs}}),
    CaseName<ReadCase>);

// Only the first max fields are written, and storage past them is left alone, but the return value
// still counts all four.
TEST(ReadFields, StoresOnlyTheFirstMaxFields) {
  std::array<QString, 3> fields = {u"x"_qs, u"x"_qs, u"untouched"_qs};
  EXPECT_EQ(ReadFields(u"a,\"b,c\",d,e"_qs, fields.data(), 2), 4);
  EXPECT_EQ(fields[0], u"a"_qs);
  EXPECT_EQ(fields[1], u"b,c"_qs);
  EXPECT_EQ(fields[2], u"untouched"_qs);
}

// Sizes that would show any per-character cost beyond linear.
TEST(ReadFields, LongLines) {
  const QString commas(10'000'000, u',');
  std::array<QString, 4> fields;
  // Ten million commas separate 10,000,001 empty fields.
  EXPECT_EQ(ReadFields(commas, fields.data(), 4), 10'000'001);

  // An opening quote, a million quotes, then a closing quote: the inner quotes pair up into
  // 500,000 quote characters.
  const QString quoted = u"\""_qs + QString(1'000'000, u'"') + u"\",x"_qs;
  EXPECT_EQ(ReadFields(quoted, fields.data(), 4), 2);
  EXPECT_EQ(fields[0], QString(500'000, u'"'));
  EXPECT_EQ(fields[1], u"x"_qs);

  const QString unclosed = u"\""_qs + QString(1'000'000, u'a');
  EXPECT_EQ(ReadFields(unclosed, fields.data(), 4), 1);
  EXPECT_EQ(fields[0].size(), 1'000'000);
}

// --- writing fields ------------------------------------------------------------

struct WriteCase {
  std::string name;
  Fields fields;
  QString line;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

class ComposeRecordTest : public testing::TestWithParam<WriteCase> {};

// Each record must come out as the expected line and read back into the same four fields.
TEST_P(ComposeRecordTest, WritesByTheWritingRuleAndReadsBack) {
  const WriteCase& c = GetParam();
  const auto& f = c.fields;
  const QString line = ComposeRecord(f[0], f[1], f[2], f[3]);
  EXPECT_EQ(line, c.line);
  std::array<QString, 4> back;
  EXPECT_EQ(ReadFields(line, back.data(), 4), 4);
  EXPECT_EQ(back, c.fields);
}

// Writing rules shown here: a field is quoted when it holds an ASCII blank, comma, quote, tab or
// control character (NUL included), and its quotes are doubled. DEL, no-break space and full-width
// blank are written bare. Empty fields stay empty, so an empty row is ",,,".
INSTANTIATE_TEST_SUITE_P(
    Cases, ComposeRecordTest,
    testing::Values(
        WriteCase{"StartValue", F({}, u"　"_qs, u"1500"_qs), u",　,1500,"_qs},
        WriteCase{"LeftMemo", F(u"交通費"_qs, u"＋"_qs, u"200"_qs), u"交通費,＋,200,"_qs},
        WriteCase{"Answer", F({}, u"＝"_qs, u"1700"_qs), u",＝,1700,"_qs},
        WriteCase{"WaitingForNumber", F({}, u"×"_qs), u",×,,"_qs},
        WriteCase{"MemoryWrite", F({}, u"MW"_qs), u",MW,,"_qs},
        WriteCase{"RightMemo", F({}, {}, {}, u"支払済"_qs), u",,,支払済"_qs},
        WriteCase{"EmptyRow", {}, u",,,"_qs},
        WriteCase{"PercentLabel", F({}, u"=(%)"_qs, u"-12.5"_qs), u",=(%),-12.5,"_qs},
        WriteCase{"AsciiBlankQuoted", F(u"a b"_qs), u"\"a b\",,,"_qs},
        WriteCase{"CommaQuoted", F({}, {}, {}, u"東京,大阪"_qs), u",,,\"東京,大阪\""_qs},
        WriteCase{"QuoteDoubled", F(u"say \"hi\""_qs), u"\"say \"\"hi\"\"\",,,"_qs},
        WriteCase{"LoneQuote", F(u"\""_qs), u"\"\"\"\",,,"_qs},
        WriteCase{"TabQuoted", F(u"a\tb"_qs), u"\"a\tb\",,,"_qs},
        WriteCase{"ControlCharQuoted", F(QString(QChar(0x01))),
                  u"\""_qs + QChar(0x01) + u"\",,,"_qs},
        WriteCase{"NulQuoted", F(u"a"_qs + QChar(0) + u"b"_qs),
                  u"\"a"_qs + QChar(0) + u"b\",,,"_qs},
        WriteCase{"DeleteNotQuoted", F(QString(QChar(0x7F))), QString(QChar(0x7F)) + u",,,"_qs},
        WriteCase{"NoBreakSpaceNotQuoted", F(u"a\u00A0b"_qs), u"a\u00A0b,,,"_qs},
        WriteCase{"FullWidthBlankNotQuoted", F(u"　全角　"_qs), u"　全角　,,,"_qs},
        WriteCase{"DecimalRecord", F(u"標準"_qs, u"<00001B000>"_qs), u"標準,<00001B000>,,"_qs},
        WriteCase{"MarkerTextInACell", F(u"<小数の処理>"_qs), u"<小数の処理>,,,"_qs}),
    CaseName<WriteCase>);

// Every CR and every LF becomes one blank, so "\r\n" gives two blanks. The blanks then force
// quoting. The result must stay on one line, which SplitLines confirms.
TEST(AppendField, LineBreaksBecomeBlanks) {
  QString out = u"x,"_qs;
  AppendField(out, u"a\r\nb\rc\nd"_qs);
  EXPECT_EQ(out, u"x,\"a  b c d\""_qs);
  std::vector<QStringView> lines;
  SplitLines(out, lines);
  EXPECT_EQ(lines.size(), 1u);
}

// --- header check ----------------------------------------------------------------

std::vector<QStringView> Views(const std::vector<QString>& lines) {
  // The views point into the strings of the vector passed in, so they are valid only while that
  // vector lives; here it is the test parameter.
  return std::vector<QStringView>(lines.begin(), lines.end());
}

struct HeaderCase {
  // Shown in test output and used as the test name.
  std::string name;
  std::vector<QString> lines;
  bool ok;
  // Zero-based line indices of the memo marker, row header, decimal marker and end marker.
  TCalcMarks marks;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
  *os << c.name;
}

class CheckCalcHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(CheckCalcHeaderTest, FindsTheFourMarkers) {
  const HeaderCase& c = GetParam();
  // Starting from 7 in every mark makes a mark the check fails to set show up as a wrong value.
  TCalcMarks marks{7, 7, 7, 7};
  EXPECT_EQ(CheckCalcHeader(Views(c.lines), marks), c.ok);
  if (c.ok) {
    EXPECT_EQ(marks.Memo, c.marks.Memo);
    EXPECT_EQ(marks.RowHeader, c.marks.RowHeader);
    EXPECT_EQ(marks.Decimal, c.marks.Decimal);
    EXPECT_EQ(marks.End, c.marks.End);
  }
  // The whole text, its lines walked one at a time, with each kind of break.
  for (const QString& brk : {u"\r\n"_qs, u"\n"_qs, u"\r"_qs}) {
    QString text;
    for (const QString& line : c.lines)
      text += line + brk;
    TCalcMarks fromText{7, 7, 7, 7};
    EXPECT_EQ(CheckCalcHeader(QStringView(text), fromText), c.ok);
    if (c.ok) {
      EXPECT_EQ(fromText.Memo, c.marks.Memo);
      EXPECT_EQ(fromText.RowHeader, c.marks.RowHeader);
      EXPECT_EQ(fromText.Decimal, c.marks.Decimal);
      EXPECT_EQ(fromText.End, c.marks.End);
    }
  }
}

// Marker lines in two forms: bare, and with the marker cell quoted (suffix Q). R is a row line and
// DR a decimal record line. The form is chosen from the character after the text's first '>': a
// comma or line break picks bare, a quote picks quoted. Only lines of the chosen form count as
// markers, and they must be found in order.
const QString T = u"<Quorvin作成>,,,"_qs;
const QString TQ = u"\"<Quorvin作成>\",,,"_qs;
const QString M = u"<メモ>,,,"_qs;
const QString MQ = u"\"<メモ>\",,,"_qs;
const QString H = u"<メモ>,<命令>,<数値>,<メモ>"_qs;
const QString HQ = u"\"<メモ>\",\"<命令>\",\"<数値>\",\"<メモ>\""_qs;
const QString D = u"<小数の処理>,,,"_qs;
const QString DQ = u"\"<小数の処理>\",,,"_qs;
const QString E = u"<End>,,,"_qs;
const QString EQ = u"\"<End>\",,,"_qs;
const QString R = u",　,1,"_qs;
const QString DR = u",<000000000>,,"_qs;

// Markers must match a whole line exactly and follow the order memo, row header, decimal, end. For
// each marker the first matching line after the previous marker wins. That is why a decimal marker
// among the rows ends them, and why a memo marker after the end is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckCalcHeaderTest,
    testing::Values(
        HeaderCase{"Plain", {T, M, H, R, D, DR, E}, true, {1, 2, 4, 6}},
        HeaderCase{"Quoted", {TQ, MQ, HQ, R, DQ, DR, EQ}, true, {1, 2, 4, 6}},
        HeaderCase{"QuotedMarkersBareTitle", {T, MQ, HQ, DQ, DR, EQ}, false, {}},
        HeaderCase{"PlainMarkersQuotedTitle", {TQ, M, H, D, DR, E}, false, {}},
        // The title line is not looked at; the first ">" may be in a marker.
        HeaderCase{"NoTitle", {M, H, D, DR, E}, true, {0, 1, 2, 4}},
        HeaderCase{"NoTitleQuoted", {MQ, HQ, DQ, DR, EQ}, true, {0, 1, 2, 4}},
        // A ">" at a line's end is followed by the line break: plain forms.
        HeaderCase{
            "GreaterThanAtLineEndMeansPlain", {u"a>"_qs, M, H, D, DR, E}, true, {1, 2, 3, 5}},
        HeaderCase{"GreaterThanAtLineEndRefusesQuoted", {u"a>"_qs, MQ, HQ, DQ, DR, EQ}, false, {}},
        HeaderCase{
            "GreaterThanQuoteInStrayLine", {u"x>\""_qs, MQ, HQ, DQ, DR, EQ}, true, {1, 2, 3, 5}},
        HeaderCase{"NoGreaterThan", {u"a,b"_qs, u"c"_qs}, false, {}},
        HeaderCase{"NoLines", {}, false, {}},
        HeaderCase{"OnlyGreaterThanAtVeryEnd", {u">"_qs}, false, {}},
        HeaderCase{"EndMissing", {T, M, H, D, DR}, false, {}},
        HeaderCase{"RowHeaderBeforeMemoMarker", {T, H, M, D, DR, E}, false, {}},
        HeaderCase{"StrayLinesEverywhere",
                   {u"x"_qs, QString(), T, u"y"_qs, M, u"memo"_qs, H, R, D, DR, u"z"_qs, E,
                    u"after"_qs, M},
                   true,
                   {4, 6, 8, 11}},
        HeaderCase{"MarkerWithTrailingBlankIsNoMarker",
                   {T, M + u" "_qs, M, H, D, DR, E},
                   true,
                   {2, 3, 4, 6}},
        HeaderCase{
            "DecimalMarkerAsMemoCellEndsRows", {T, M, H, R, D, R, D, DR, E}, true, {1, 2, 4, 8}},
        HeaderCase{
            "MixedFormsTakeOnlyTheChosenOne", {T, M, HQ, H, DQ, D, DR, EQ, E}, true, {1, 3, 5, 8}}),
    CaseName<HeaderCase>);

// --- whole files ----------------------------------------------------------------

QByteArray Cp932File(const std::vector<QString>& lines) {
  // Ends every line with CRLF, the last one included, and encodes the text with EncodeAnsi.
  QString text;
  for (const QString& line : lines)
    text += line + u"\r\n"_qs;
  return EncodeAnsi(text);
}

QByteArray Utf8File(const std::vector<QString>& lines) {
  // Same lines as Cp932File but as UTF-8 with no BOM, which the parse test expects to be
  // NotCalcFile.
  QString text;
  for (const QString& line : lines)
    text += line + u"\r\n"_qs;
  return text.toUtf8();
}

struct ParseCase {
  std::string name;
  QByteArray bytes;
  TCalcParse result;
  // The error line is one-based. Example: in {T, M, "a,,,", "", ...} the empty memo line is the
  // fourth line, so the error starts with "4 ".
  QString errorLine; // the line number errorText must start with
};

void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.name;
}

class ParseCalcFileTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCalcFileTest, ChecksEveryLineTheReaderTakes) {
  const ParseCase& c = GetParam();
  TCalcFileText text;
  // The stale text checks that a result other than Unreadable leaves error empty instead of
  // keeping what it held.
  QString error = u"stale"_qs;
  EXPECT_EQ(ParseCalcFile(c.bytes, text, error), c.result);
  if (c.result == TCalcParse::Unreadable)
    EXPECT_TRUE(error.startsWith(c.errorLine + u" "_qs)) << error.toStdString();
  else
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCalcFileTest,
    testing::Values(
        ParseCase{"Minimal", Cp932File({T, M, H, D, DR, E}), TCalcParse::Ok, {}},
        ParseCase{"EmptyFile", QByteArray(), TCalcParse::NotCalcFile, {}},
        ParseCase{"OnlyBreaks", QByteArray("\r\n\r\n\n"), TCalcParse::NotCalcFile, {}},
        ParseCase{
            "MemoLineWithOneField", Cp932File({T, M, u"x"_qs, H, D, DR, E}), TCalcParse::Ok, {}},
        ParseCase{"EmptyMemoLine", Cp932File({T, M, u"a,,,"_qs, QString(), H, D, DR, E}),
                  TCalcParse::Unreadable, u"4"_qs},
        ParseCase{"RowWithTwoFields", Cp932File({T, M, H, R, u",＋"_qs, D, DR, E}),
                  TCalcParse::Unreadable, u"5"_qs},
        ParseCase{"RowWithThreeFields", Cp932File({T, M, H, u",＋,1"_qs, D, DR, E}),
                  TCalcParse::Unreadable, u"4"_qs},
        ParseCase{"RowWithFiveFields",
                  Cp932File({T, M, H, u",＋,1,,x"_qs, D, DR, E}),
                  TCalcParse::Ok,
                  {}},
        ParseCase{"QuotedCommaIsNoSeparator", Cp932File({T, M, H, u"\"a,b,c\",x"_qs, D, DR, E}),
                  TCalcParse::Unreadable, u"4"_qs},
        ParseCase{"EmptyRowLine", Cp932File({T, M, H, R, QString(), R, D, DR, E}),
                  TCalcParse::Unreadable, u"5"_qs},
        ParseCase{"DecimalRecordMissing", Cp932File({T, M, H, R, D, E}), TCalcParse::Unreadable,
                  u"6"_qs},
        ParseCase{"DecimalRecordOneField", Cp932File({T, M, H, D, u"標準"_qs, E}),
                  TCalcParse::Unreadable, u"5"_qs},
        ParseCase{"DecimalRecordEmpty", Cp932File({T, M, H, D, QString(), E}),
                  TCalcParse::Unreadable, u"5"_qs},
        ParseCase{
            "DecimalRecordTwoFields", Cp932File({T, M, H, D, u"a,b"_qs, E}), TCalcParse::Ok, {}},
        // Lines the reader does not take are not checked.
        ParseCase{"EmptyStrayLines",
                  Cp932File({QString(), T, QString(), M, H, D, DR, QString(), E, QString()}),
                  TCalcParse::Ok,
                  {}},
        ParseCase{"Utf8WithoutBom", Utf8File({T, M, H, D, DR, E}), TCalcParse::NotCalcFile, {}}),
    CaseName<ParseCase>);

// The row reader finds a line's fields eight characters at a time; every
// line, whatever its characters, length and line break, must read as the
// plain splitting of the text and the field rule give it.
TEST(TRowReader, ReadsEachLineAsSplittingAndTheFieldRuleDo) {
  // A fixed seed makes every round the same on every run, so a failing round number can be
  // reproduced.
  std::mt19937 rng(20261216);
  // Commas and quotes repeat to make them more likely. The alphabet also holds a control
  // character, U+FFFF and a lone surrogate, to exercise the reader on any UTF-16 unit.
  const std::u16string alphabet = u",,,,\"ab9.- \t!+＋、\x001F\xFFFF\xD800";
  const std::u16string breaks[] = {u"\r\n", u"\r", u"\n"};
  for (int round = 0; round < 2000; ++round) {
    QString rows;
    // Zero to five lines of up to 39 characters each, every one ended by a randomly chosen break.
    const int lines = int(rng() % 6);
    for (int l = 0; l < lines; ++l) {
      const int length = int(rng() % 40);
      for (int k = 0; k < length; ++k)
        rows.append(QChar(alphabet[rng() % alphabet.size()]));
      rows.append(QString::fromStdU16String(breaks[rng() % 3]));
    }
    if (rng() % 4 == 0)
      rows.append(u"x,y"_qs); // a last line without a break
    std::vector<QStringView> split;
    SplitLines(rows, split);
    TRowReader reader(rows);
    QStringView views[4], expected[4];
    QString unquoted[4], unquotedExpected[4];
    for (const QStringView line : split) {
      // The reader must yield exactly one record per line that SplitLines finds, with the same
      // fields ReadFieldViews gives.
      ASSERT_TRUE(reader.Next(views, unquoted)) << round;
      ReadFieldViews(line, expected, unquotedExpected, 4);
      for (int i = 0; i < 4; ++i)
        ASSERT_EQ(views[i].toString(), expected[i].toString()) << round << " field " << i;
    }
    // Once every line is read, Next must report the end.
    EXPECT_FALSE(reader.Next(views, unquoted)) << round;
  }
}

QByteArray Fixture(const char* name) {
  // QUORVIN_TEST_DATA is joined to the literal at compile time. A file that fails to open records
  // a failure here, but the function still returns readAll's result to the caller.
  QFile file(QStringLiteral(QUORVIN_TEST_DATA "/calcfiles/") + QLatin1String(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

struct FixtureCase {
  std::string name;
  const char* file;
  TCalcParse result;
  TCalcMarks marks;
};

void PrintTo(const FixtureCase& c, std::ostream* os) {
  *os << c.name;
}

class CalcFileFixtureTest : public testing::TestWithParam<FixtureCase> {};

TEST_P(CalcFileFixtureTest, Parses) {
  const FixtureCase& c = GetParam();
  TCalcFileText text;
  QString error;
  // ASSERT stops the test on a wrong result, so the marks below are checked only for the expected
  // outcome.
  ASSERT_EQ(ParseCalcFile(Fixture(c.file), text, error), c.result) << error.toStdString();
  if (c.result == TCalcParse::Ok) {
    EXPECT_EQ(text.Marks.Memo, c.marks.Memo);
    EXPECT_EQ(text.Marks.RowHeader, c.marks.RowHeader);
    EXPECT_EQ(text.Marks.Decimal, c.marks.Decimal);
    EXPECT_EQ(text.Marks.End, c.marks.End);
  } else if (c.result == TCalcParse::Unreadable) {
    EXPECT_FALSE(error.isEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, CalcFileFixtureTest,
    testing::Values(
        FixtureCase{"Basic", "basic.csv", TCalcParse::Ok, {1, 5, 17, 19}},
        FixtureCase{"Utf8Bom", "utf8-bom.csv", TCalcParse::Ok, {1, 5, 17, 19}},
        FixtureCase{"Utf16LeBom", "utf16le-bom.csv", TCalcParse::Ok, {1, 5, 17, 19}},
        FixtureCase{"Utf16BeBom", "utf16be-bom.csv", TCalcParse::Ok, {1, 5, 17, 19}},
        FixtureCase{"Quoted", "quoted.csv", TCalcParse::Ok, {1, 3, 6, 8}},
        FixtureCase{
            "QuotedMarkersBareTitle", "quoted-markers-bare-title.csv", TCalcParse::NotCalcFile, {}},
        FixtureCase{"StrayLines", "stray-lines.csv", TCalcParse::Ok, {3, 5, 7, 11}},
        FixtureCase{"DecimalMarkerInMemoCell",
                    "decimal-marker-in-memo-cell.csv",
                    TCalcParse::Ok,
                    {1, 2, 4, 8}},
        FixtureCase{"MixedBreaks", "mixed-breaks.csv", TCalcParse::Ok, {1, 3, 5, 7}},
        FixtureCase{"InvalidBytes", "invalid-bytes.csv", TCalcParse::Ok, {1, 4, 5, 7}},
        FixtureCase{"Empty", "empty.csv", TCalcParse::NotCalcFile, {}},
        FixtureCase{"Binary", "binary.bin", TCalcParse::NotCalcFile, {}},
        FixtureCase{"MarkersOutOfOrder", "markers-out-of-order.csv", TCalcParse::NotCalcFile, {}},
        FixtureCase{"RowWithTwoFields", "row-with-two-fields.csv", TCalcParse::Unreadable, {}},
        FixtureCase{"EmptyLineInMemo", "empty-line-in-memo.csv", TCalcParse::Unreadable, {}},
        FixtureCase{"EmptyLineInRows", "empty-line-in-rows.csv", TCalcParse::Unreadable, {}},
        FixtureCase{
            "MissingDecimalRecord", "missing-decimal-record.csv", TCalcParse::Unreadable, {}},
        FixtureCase{"ShortDecimalRecord", "short-decimal-record.csv", TCalcParse::Unreadable, {}}),
    CaseName<FixtureCase>);

// The rows of the basic file (tests/data/calcfiles/basic.csv), as fields.
std::vector<std::array<QString, 4>> BasicFileRows() {
  // The expected rows in file order; F() is the empty row, and "a, b" needed quoting in the file.
  return {
      F({}, u"　"_qs, u"1500"_qs),
      F(u"交通費"_qs, u"＋"_qs, u"200"_qs),
      F({}, u"＝"_qs, u"1700"_qs),
      F({}, u"×"_qs),
      F({}, u"MW"_qs),
      F({}, {}, {}, u"支払済"_qs),
      F(),
      F(u"a, b"_qs, u"－"_qs, u"3"_qs, u"say \"hi\""_qs),
      F({}, u"÷"_qs, u"4"_qs),
      F({}, u"√"_qs, u"1.414213562"_qs),
      F({}, u"=(%)"_qs, u"12.5"_qs),
  };
}

// The whole content of the basic file, as the tape document will take it.
TEST(CalcFileFixture, BasicContentInEveryEncoding) {
  for (const char* name : {"basic.csv", "utf8-bom.csv", "utf16le-bom.csv", "utf16be-bom.csv"}) {
    SCOPED_TRACE(name);
    TCalcFileText text;
    QString error;
    ASSERT_EQ(ParseCalcFile(Fixture(name), text, error), TCalcParse::Ok);
    const TCalcMarks& m = text.Marks;
    std::array<QString, 4> f;

    std::vector<QString> memo;
    // The memo lines are exactly the lines strictly between the memo marker and the row header.
    ASSERT_EQ(qsizetype(text.MemoLines.size()), m.RowHeader - m.Memo - 1);
    for (const QStringView line : text.MemoLines) {
      // Only the first field of a memo line is read, since a maximum of 1 stores no more.
      ReadFields(line, f.data(), 1);
      memo.push_back(f[0]);
    }
    EXPECT_EQ(memo, (std::vector<QString>{u"見積もり（交通費）"_qs, u"東京, 大阪"_qs,
                                          u"彼は \"はい\" と言った"_qs}));

    std::vector<std::array<QString, 4>> rows;
    TRowReader reader(text.Rows);
    QStringView views[4];
    QString unquoted[4];
    // Reads the rows section the same way the row reader test does, collecting all four fields per
    // record.
    while (reader.Next(views, unquoted)) {
      for (int i = 0; i < 4; ++i)
        f[size_t(i)] = views[i].toString();
      rows.push_back(f);
    }
    // The rows are the lines strictly between the row header and the decimal marker.
    EXPECT_EQ(qsizetype(rows.size()), m.Decimal - m.RowHeader - 1);
    EXPECT_EQ(rows, BasicFileRows());

    QString presetName, code;
    // The code comes back without its angle brackets.
    ReadDecimalRecord(text.DecimalRecord, presetName, code);
    EXPECT_EQ(presetName, u"標準"_qs);
    EXPECT_EQ(code, u"00001B000"_qs);
  }
}

// Writing the basic file's content line by line gives the fixture's bytes.
TEST(CalcFileFixture, ComposingTheBasicFileGivesItsBytes) {
  // Rebuilds the basic file from the marker constants and the composer, ending every line with
  // CRLF. Equal bytes show that the fixture follows exactly the writing rule and EncodeAnsi.
  QString text = kTitleLine + u"\r\n"_qs + kMemoMarker + u"\r\n"_qs;
  for (const QString& memo :
       {u"見積もり（交通費）"_qs, u"東京, 大阪"_qs, u"彼は \"はい\" と言った"_qs})
    text += ComposeRecord(memo, {}, {}, {}) + u"\r\n"_qs;
  text += kRowHeader + u"\r\n"_qs;
  for (const auto& r : BasicFileRows())
    text += ComposeRecord(r[0], r[1], r[2], r[3]) + u"\r\n"_qs;
  text += kDecimalMarker + u"\r\n"_qs + ComposeRecord(u"標準"_qs, u"<00001B000>"_qs, {}, {}) +
          u"\r\n"_qs + kEndMarker + u"\r\n"_qs;
  EXPECT_EQ(EncodeAnsi(text), Fixture("basic.csv"));
}

TEST(CalcFileFixture, InvalidBytesBecomeMarksInTheMemo) {
  TCalcFileText text;
  QString error;
  ASSERT_EQ(ParseCalcFile(Fixture("invalid-bytes.csv"), text, error), TCalcParse::Ok);
  std::array<QString, 4> f;
  const std::vector<QStringView> lines = text.Lines();
  EXPECT_EQ(ReadFields(lines[2], f.data(), 4), 4);
  // Each undecodable byte sequence shows up as U+FFFD, and the line still reads as four fields.
  EXPECT_EQ(f[0], u"a\xFFFD"
                  u"b\xFFFD"
                  u"c"_qs);
  EXPECT_EQ(ReadFields(lines[3], f.data(), 4), 4);
  EXPECT_EQ(f[0], u"x\xFFFD"_qs);
}

// The first decimal marker after the row header, here a memo cell, ends the rows, so the next line
// is read as the decimal record. Its name is "次の行" and its code is empty.
TEST(CalcFileFixture, DecimalMarkerInAMemoCellTakesTheNextRowAsRecord) {
  TCalcFileText text;
  QString error;
  ASSERT_EQ(ParseCalcFile(Fixture("decimal-marker-in-memo-cell.csv"), text, error), TCalcParse::Ok);
  QString presetName, code;
  ReadDecimalRecord(text.DecimalRecord, presetName, code);
  EXPECT_EQ(presetName, u"次の行"_qs);
  EXPECT_EQ(code, QString());
}

// The name is the first field. The code is taken from the second field by skipping its opening '<'
// and keeping at most nine characters. "<12>" gives "12>" and a longer code is cut to nine. With
// no second field the code is empty, and both outputs are always overwritten.
TEST(ReadDecimalRecord, NameAndNineCharacterCode) {
  const struct {
    QString line, name, code;
  } cases[] = {
      {u"標準,<00001B000>,,"_qs, u"標準"_qs, u"00001B000"_qs},
      {u",<000000000>,,"_qs, QString(), u"000000000"_qs},
      {u"\"a, b\",\"<123456789>\""_qs, u"a, b"_qs, u"123456789"_qs},
      {u"n,<12>"_qs, u"n"_qs, u"12>"_qs},
      {u"n,<1234567890123>"_qs, u"n"_qs, u"123456789"_qs},
      {u"n,"_qs, u"n"_qs, QString()},
      {u"n"_qs, u"n"_qs, QString()},
      {QString(), QString(), QString()},
  };
  for (const auto& c : cases) {
    QString presetName = u"stale"_qs, code = u"stale"_qs;
    ReadDecimalRecord(c.line, presetName, code);
    EXPECT_EQ(presetName, c.name) << c.line.toStdString();
    EXPECT_EQ(code, c.code) << c.line.toStdString();
  }
}

// --- size ------------------------------------------------------------------------

TEST(ParseCalcFileLarge, TenMegabyteSingleLine) {
  // Ten million bytes with no line break and no marker: the text is a single line and not a calc
  // file.
  TCalcFileText text;
  QString error;
  EXPECT_EQ(ParseCalcFile(QByteArray(10'000'000, 'a'), text, error), TCalcParse::NotCalcFile);
  EXPECT_EQ(text.Lines().size(), 1u);
  EXPECT_EQ(ParseCalcFile(QByteArray(10'000'000, '\x82'), text, error), TCalcParse::NotCalcFile);
}

TEST(ParseCalcFileLarge, TenMegabyteRowLine) {
  // A row line of ten million commas, that is 10,000,001 fields, must parse and keep its full
  // length.
  const QByteArray bytes = Cp932File({T, M, H, QString(10'000'000, u','), D, DR, E});
  TCalcFileText text;
  QString error;
  ASSERT_EQ(ParseCalcFile(bytes, text, error), TCalcParse::Ok);
  EXPECT_EQ(text.Lines()[3].size(), 10'000'000);
}

TEST(ParseCalcFileLarge, MillionRows) {
  QByteArray bytes = Cp932File({T, M, H});
  // Each repeated line is one four-field row ending in CRLF.
  bytes += QByteArray(",\x81\x7B,1,\r\n").repeated(1'000'000);
  bytes += Cp932File({D, DR, E});
  TCalcFileText text;
  QString error;
  ASSERT_EQ(ParseCalcFile(bytes, text, error), TCalcParse::Ok) << error.toStdString();
  // Decimal minus row header minus 1 counts the rows between the two markers.
  EXPECT_EQ(text.Marks.Decimal - text.Marks.RowHeader - 1, 1'000'000);

  // One bad row at the very end is still found.
  bytes.insert(bytes.size() - Cp932File({D, DR, E}).size(), ",x\r\n");
  ASSERT_EQ(ParseCalcFile(bytes, text, error), TCalcParse::Unreadable);
  EXPECT_TRUE(error.startsWith(u"1000004 "_qs)) << error.toStdString();
}

} // namespace
} // namespace quorvin
