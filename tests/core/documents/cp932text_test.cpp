#include "core/documents/cp932text.h"

#include "support/qtprint.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quorvin {
namespace {

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray b;
  for (int v : values)
    b.append(char(v));
  return b;
}

template <typename Case> std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// --- encoding --------------------------------------------------------------

struct EncodeCase {
  std::string name;
  QString text;
  QByteArray bytes;
};

void PrintTo(const EncodeCase& c, std::ostream* os) {
  *os << c.name;
}

class EncodeAnsiTest : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeAnsiTest, WritesCodePageBytesAndQuestionMarks) {
  const EncodeCase& c = GetParam();
  EXPECT_EQ(EncodeAnsi(c.text), c.bytes);
  // The width of a text is the length of what gets written.
  EXPECT_EQ(AnsiWidth(c.text), c.bytes.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeAnsiTest,
    testing::Values(
        EncodeCase{"Empty", QString(), QByteArray()},
        EncodeCase{"Ascii", u"1500,-3.25"_qs, "1500,-3.25"},
        EncodeCase{"CommandLabels", u"　＋－×÷＝√"_qs,
                   Bytes({0x81, 0x40, 0x81, 0x7B, 0x81, 0x7C, 0x81, 0x7E, 0x81, 0x80, 0x81, 0x81,
                          0x81, 0xE3})},
        EncodeCase{"MemoText", u"交通費"_qs, Bytes({0x8C, 0xF0, 0x92, 0xCA, 0x94, 0xEF})},
        EncodeCase{"HalfWidthKana", u"ｱｲｳ"_qs, Bytes({0xB1, 0xB2, 0xB3})},
        EncodeCase{"WindowsExtension", u"①"_qs, Bytes({0x87, 0x40})},
        EncodeCase{"EuroSignBecomesQuestionMark", u"a€b"_qs, "a?b"},
        EncodeCase{"SurrogatePairIsOneQuestionMark", u"a😀b"_qs, "a?b"},
        EncodeCase{"TwoUnmappableInARow", u"😀€"_qs, "??"},
        EncodeCase{"LoneHighSurrogateAtEnd", u"x"_qs + QChar(0xD800), "x?"},
        EncodeCase{"LoneLowSurrogateInside", u"x"_qs + QChar(0xDC00) + u"y"_qs, "x?y"},
        // ICU writes nothing at all for these; they must not vanish silently.
        EncodeCase{"ByteOrderMarkCharacter", QChar(0xFEFF) + u"a"_qs, "?a"},
        EncodeCase{"SoftHyphen", u"a\u00ADb"_qs, "a?b"},
        EncodeCase{"ControlCodesAreThemselves", u"\x1A\x1C\x7F\t"_qs, "\x1A\x1C\x7F\t"},
        EncodeCase{"ControlCodesBesideUnmappable", u"\x7F€\x1A"_qs, "\x7F?\x1A"},
        EncodeCase{"UnmappableBetweenJapanese", u"交€費"_qs, Bytes({0x8C, 0xF0, '?', 0x94, 0xEF})}),
    CaseName<EncodeCase>);

// Every BMP character: the code page's bytes when ICU has them, otherwise one
// "?"; and the width always equals that length.
TEST(EncodeAnsiAllCharacters, MatchesConverterOrQuestionMark) {
  int mismatches = 0;
  for (char32_t c = 0; c < 0x10000 && mismatches < 10; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF)
      continue;
    const QString text = QString(QChar(char16_t(c)));
    QStringEncoder icu("CP932");
    QByteArray expected = icu.encode(text);
    if (icu.hasError() || expected.isEmpty())
      expected = "?";
    // ICU swaps these three as IBM does; the Windows code page keeps them.
    if (c == 0x1A || c == 0x1C || c == 0x7F)
      expected = QByteArray(1, char(c));
    const QByteArray got = EncodeAnsi(text);
    const bool same = got == expected && AnsiWidth(text) == got.size();
    EXPECT_TRUE(same) << "U+" << std::hex << unsigned(c);
    mismatches += same ? 0 : 1;
  }
}

TEST(EncodeAnsiLarge, OneUnmappableCharacterInALongText) {
  QString text = QString(u"交通費,＋,200,"_qs).repeated(50000);
  text.insert(text.size() / 2, u"😀"_qs);
  const QByteArray bytes = EncodeAnsi(text);
  EXPECT_EQ(bytes.count('?'), 1);
  EXPECT_EQ(bytes.size(), AnsiWidth(text));
  EXPECT_EQ(bytes.size(), 50000 * 14 + 1);
}

// --- decoding --------------------------------------------------------------

struct DecodeCase {
  std::string name;
  QByteArray bytes;
  QString text;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class DecodeFileTextTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeFileTextTest, Decodes) {
  EXPECT_EQ(DecodeFileText(GetParam().bytes), GetParam().text);
}

const QChar kBad = QChar::ReplacementCharacter;

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeFileTextTest,
    testing::Values(
        DecodeCase{"Empty", QByteArray(), QString()},
        DecodeCase{"Cp932", Bytes({0x8C, 0xF0, ',', 0x81, 0x7B, ',', '2'}), u"交,＋,2"_qs},
        DecodeCase{"Utf8Bom", Bytes({0xEF, 0xBB, 0xBF, 0xE4, 0xBA, 0xA4, ','}), u"交,"_qs},
        DecodeCase{"Utf16LeBom", Bytes({0xFF, 0xFE, 0xA4, 0x4E, ',', 0}), u"交,"_qs},
        DecodeCase{"Utf16BeBom", Bytes({0xFE, 0xFF, 0x4E, 0xA4, 0, ','}), u"交,"_qs},
        DecodeCase{"OnlyBom", Bytes({0xEF, 0xBB, 0xBF}), QString()},
        DecodeCase{"SecondBomIsText", Bytes({0xEF, 0xBB, 0xBF, 0xEF, 0xBB, 0xBF, 'a'}),
                   QChar(0xFEFF) + u"a"_qs},
        // Without a mark the bytes are CP932, even when they are UTF-8.
        DecodeCase{"Utf8WithoutBomIsCp932", Bytes({'a', 0xC3}), u"aﾃ"_qs},
        DecodeCase{"InvalidSingleBytes", Bytes({'a', 0x80, 'b', 0xA0, 'c', 0xFF}),
                   u"a"_qs + kBad + u"b"_qs + kBad + u"c"_qs + kBad},
        DecodeCase{"LeadByteBeforeComma", Bytes({0x82, ',', 'x'}), kBad + u",x"_qs},
        DecodeCase{"LeadByteBeforeLineBreak", Bytes({0x82, '\r', '\n'}), kBad + u"\r\n"_qs},
        DecodeCase{"LeadByteAtEnd", Bytes({'a', 0x82}), u"a"_qs + kBad},
        DecodeCase{"UnassignedPair", Bytes({0x85, 0x40, 'z'}), kBad + u"z"_qs},
        DecodeCase{"RealSubByteKept", Bytes({'a', 0x1A, 'b'}), u"a\x1A"_qs + u"b"_qs},
        DecodeCase{"RealSubByteBesideInvalidBytes", Bytes({0x1A, 0x80, 0x82, 0x1A, 0x1A}),
                   u"\x1A\xFFFD\xFFFD\x1A\x1A"_qs},
        DecodeCase{"ControlCodesAreThemselves", Bytes({0x1C, 0x7F, 0x82, 0x7F, 0x8C, 0xF0, 0x80}),
                   u"\x1C\x7F\xFFFD\x7F交\xFFFD"_qs},
        DecodeCase{"NulByteKept", Bytes({'a', 0, 'b'}), QStringView(u"a\0b", 3).toString()},
        DecodeCase{"Utf16OddByte", Bytes({0xFF, 0xFE, 'a', 0, 'b'}), u"a"_qs + kBad},
        DecodeCase{"Utf16LoneSurrogates", Bytes({0xFE, 0xFF, 0xD8, 0x00, 0, 'a', 0xDC, 0x00}),
                   kBad + u"a"_qs + kBad},
        DecodeCase{"Utf16SurrogatePair", Bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), u"😀"_qs},
        DecodeCase{"Utf8Invalid", Bytes({0xEF, 0xBB, 0xBF, 'a', 0xFF, 'b'}),
                   u"a"_qs + kBad + u"b"_qs}),
    CaseName<DecodeCase>);

TEST(DecodeFileText, Utf8CutInsideACharacterKeepsAMark) {
  const QString text = DecodeFileText(Bytes({0xEF, 0xBB, 0xBF, 'a', 0xE3, 0x81}));
  ASSERT_GE(text.size(), 2);
  EXPECT_EQ(text.front(), u'a');
  EXPECT_EQ(text.back(), kBad);
}

// --- the table against the converter ----------------------------------------

// DecodeFileText reads plain CP932 through a table learnt from the converter
// and hands anything unusual to the converter: either way the text must be
// the converter's, character for character.
class DecodeLikeConverterTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeLikeConverterTest, SameTextAsTheConverter) {
  const QByteArray& bytes = GetParam().bytes;
  const QString converter = DecodeCp932ByConverter(bytes);
  EXPECT_EQ(DecodeFileText(bytes), converter);
  if (!GetParam().text.isNull()) {
    EXPECT_EQ(converter, GetParam().text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeLikeConverterTest,
    testing::Values(
        DecodeCase{"AsciiLine", QByteArray("1,+,1500,memo\r\n"), u"1,+,1500,memo\r\n"_qs},
        DecodeCase{"Labels", Bytes({0x81, 0x40, 0x81, 0x7B, ',', 0x81, 0x80, 0x81, 0x81}),
                   u"　＋,÷＝"_qs},
        DecodeCase{"HalfWidthKana", Bytes({0xA1, 0xB1, 0xDF, 'x'}), u"｡ｱﾟx"_qs},
        DecodeCase{"BackslashAndTilde", Bytes({'\\', '~'}), QString()},
        DecodeCase{"NecAndIbmExtensions", Bytes({0x87, 0x40, 0x87, 0x9C, 0xED, 0x40, 0xFA, 0x40}),
                   QString()},
        DecodeCase{"LastPairOfALead", Bytes({0x88, 0xFC, 0x9F, 0xFC, 0xEA, 0xA4}), QString()},
        DecodeCase{"UserDefinedArea", Bytes({'a', 0xF0, 0x40, 0xF9, 0xFC, 'b'}), QString()},
        DecodeCase{"UnassignedPairAfterText", Bytes({0x8C, 0xF0, 0x85, 0x40}), u"交"_qs + kBad},
        DecodeCase{"TrailBelowRange", Bytes({0x82, 0x30, 'z'}), QString()},
        DecodeCase{"TrailIsDelete", Bytes({0x82, 0x7F, 'z'}), QString()},
        DecodeCase{"TrailAboveRange", Bytes({0x82, 0xFD, 'z'}), QString()},
        DecodeCase{"TrailIsALeadByte", Bytes({0x82, 0x82, 0xA0}), QString()},
        DecodeCase{"LoneLeadAtEndOfALongText",
                   QByteArray("1,2,3,4\r\n").repeated(50) + Bytes({0x8C, 0xF0, 0x8C}), QString()},
        DecodeCase{"BadSingleBytes", Bytes({0x80, 0xA0, 0xFD, 0xFE, 0xFF}), QString()},
        DecodeCase{"ControlBytes", Bytes({0x00, 0x01, 0x09, 0x1B, 0x1D, 0x1E, 0x1F}),
                   QStringView(u"\0\x01\t\x1B\x1D\x1E\x1F", 7).toString()},
        DecodeCase{"SwappedControlsBesidePairs", Bytes({0x8C, 0xF0, 0x1A, 0x8C, 0xF0, 0x7F}),
                   u"交\x1A交\x7F"_qs}),
    CaseName<DecodeCase>);

// Every pair of bytes, between plain characters and on its own.
TEST(DecodeLikeConverter, EveryPairOfBytes) {
  int differ = 0;
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int trail = 0; trail <= 0xFF; ++trail) {
      for (const QByteArray& bytes : {Bytes({'a', lead, trail, 'b'}), Bytes({lead, trail})}) {
        if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
          continue; // byte-order marks
        if (DecodeFileText(bytes) != DecodeCp932ByConverter(bytes) && ++differ <= 10)
          ADD_FAILURE() << std::hex << "bytes " << lead << ' ' << trail;
      }
    }
  }
  EXPECT_EQ(differ, 0);
}

// Every valid pair in one text: read through the table in one go.
TEST(DecodeLikeConverter, AllPairsInOneText) {
  QByteArray bytes;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0)
      continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F)
        continue;
      const QByteArray pair = Bytes({lead, trail});
      // The user-defined area and unassigned pairs go to the converter; the
      // text without them stays on the table.
      const QString one = DecodeCp932ByConverter(pair);
      if (one.size() == 1 && one[0] != kBad && !(one[0] >= u'\xE000' && one[0] <= u'\xF8FF'))
        bytes += pair;
    }
    bytes += "\r\n";
  }
  EXPECT_GT(bytes.size(), 7000 * 2);
  EXPECT_EQ(DecodeFileText(bytes), DecodeCp932ByConverter(bytes));
}

// Short random texts made mostly of lead and trail bytes, line breaks and
// commas: cut pairs, bad bytes and good ones side by side.
TEST(DecodeLikeConverter, RandomTexts) {
  const QByteArray alphabet =
      Bytes({0x81, 0x82, 0x88, 0x9F, 0xE0, 0xEA, 0xED, 0xF0, 0xFA, 0xFC, 0xFD, 0x40, 0x7E, 0x7F,
             0x80, 0x9E, 0xA0, 0xB1, 0xDF, 0xFC, 'a',  ',',  '"',  '\r', '\n', 0x1A, 0x00, 0x5C});
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  int differ = 0;
  for (int i = 0; i < 20000; ++i) {
    QByteArray bytes;
    const int len = 1 + int(next() % 12);
    for (int k = 0; k < len; ++k)
      bytes += alphabet[qsizetype(next() % alphabet.size())];
    if (DecodeFileText(bytes) != DecodeCp932ByConverter(bytes) && ++differ <= 10)
      ADD_FAILURE() << "bytes " << bytes.toHex(' ').toStdString();
  }
  // Longer texts, mostly printable ASCII (read sixteen bytes at a time) with
  // the other bytes at every place in and across those blocks.
  const QByteArray printable = QByteArray("0123456789.,-abcXYZ \"~\\").repeated(2);
  for (int i = 0; i < 5000; ++i) {
    QByteArray bytes;
    const int len = 16 + int(next() % 64);
    for (int k = 0; k < len; ++k)
      bytes += next() % 4 == 0 ? alphabet[qsizetype(next() % alphabet.size())]
                               : printable[qsizetype(next() % printable.size())];
    if (DecodeFileText(bytes) != DecodeCp932ByConverter(bytes) && ++differ <= 10)
      ADD_FAILURE() << "bytes " << bytes.toHex(' ').toStdString();
  }
  EXPECT_EQ(differ, 0);
}

// What the program writes, it reads back as it was.
TEST(EncodeDecode, RoundTrip) {
  const QString texts[] = {
      u"　＋－×÷＝√"_qs,
      u"=(%) MW MC M+ M- 　MR ＋MR ＋%"_qs,
      u"見積もり（交通費）、\"東京, 大阪\" ｶﾀｶﾅ ①②"_qs,
      u"<Quorvin作成>,,,\r\n<小数の処理>,,,\r\n"_qs,
      u"\\~|"_qs,
  };
  for (const QString& text : texts)
    EXPECT_EQ(DecodeFileText(EncodeAnsi(text)), text);
}

// Marked texts keep their length, and what is written of them reads back as
// the marked text itself.
TEST(MarkUnwritable, OneQuestionMarkPerUnitItCannotWrite) {
  const struct {
    QString text;
    QString marked;
  } cases[] = {
      {u"＋5%"_qs, u"＋5%"_qs},
      {u"M😀"_qs, u"M??"_qs}, // a character beyond the BMP is two units
      {u"😀+"_qs, u"??+"_qs},
      {u"＝€"_qs, u"＝?"_qs},
      {u"x﻿y"_qs, u"x?y"_qs}, // dropped silently by the converter otherwise
      {QString(QChar(0xDC00)) + u"%"_qs, u"?%"_qs},
      {QString(), QString()},
  };
  for (const auto& c : cases) {
    const QString marked = MarkUnwritable(c.text);
    EXPECT_EQ(marked, c.marked) << c.text.toStdString();
    EXPECT_EQ(marked.size(), c.text.size()) << c.text.toStdString();
    EXPECT_EQ(DecodeFileText(EncodeAnsi(marked)), marked) << c.text.toStdString();
  }
}

// --- widths ------------------------------------------------------------------

TEST(AnsiWidth, CountsCodePageBytes) {
  const struct {
    QString text;
    int width;
  } cases[] = {
      {QString(), 0},         {u"1500"_qs, 4},
      {u"　"_qs, 2},          {u"＋MR"_qs, 4},
      {u"=(%)"_qs, 4},        {u"ｱｲ"_qs, 2},
      {u"交通費 200"_qs, 10}, {u"😀"_qs, 1},
      {u"€"_qs, 1},           {QString(QChar(0xD800)), 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AnsiWidth(c.text), c.width) << c.text.toStdString();
}

// --- lines -------------------------------------------------------------------

struct SplitCase {
  std::string name;
  QString text;
  std::vector<QString> lines;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.name;
}

class SplitLinesTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesTest, Splits) {
  const SplitCase& c = GetParam();
  std::vector<QStringView> lines{u"stale"};
  SplitLines(c.text, lines);
  std::vector<QString> got;
  for (QStringView line : lines)
    got.push_back(line.toString());
  EXPECT_EQ(got, c.lines);

  // One line at a time, the same lines; and again from a remembered place.
  TLineCursor cursor(c.text);
  std::vector<QString> walked;
  QStringView line;
  qsizetype second = -1;
  while (cursor.Next(line)) {
    walked.push_back(line.toString());
    if (walked.size() == 1)
      second = cursor.Pos();
  }
  EXPECT_EQ(walked, c.lines);
  EXPECT_FALSE(cursor.Next(line));
  if (c.lines.size() > 1) {
    cursor.Seek(second);
    ASSERT_TRUE(cursor.Next(line));
    EXPECT_EQ(line.toString(), c.lines[1]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitLinesTest,
    testing::Values(SplitCase{"EmptyTextHasNoLines", QString(), {}},
                    SplitCase{"OneLineWithoutBreak", u"a"_qs, {u"a"_qs}},
                    SplitCase{"FinalCrLfAddsNoLine", u"a\r\n"_qs, {u"a"_qs}},
                    SplitCase{"CrLf", u"a\r\nb"_qs, {u"a"_qs, u"b"_qs}},
                    SplitCase{"LoneCr", u"a\rb\r"_qs, {u"a"_qs, u"b"_qs}},
                    SplitCase{"LoneLf", u"a\nb\n"_qs, {u"a"_qs, u"b"_qs}},
                    SplitCase{"LfCrIsTwoBreaks", u"a\n\rb"_qs, {u"a"_qs, QString(), u"b"_qs}},
                    SplitCase{"CrCrLfIsTwoBreaks", u"a\r\r\nb"_qs, {u"a"_qs, QString(), u"b"_qs}},
                    SplitCase{"OnlyABreak", u"\r\n"_qs, {QString()}},
                    SplitCase{"EmptyLinesKept", u"\r\n\n\r"_qs, {QString(), QString(), QString()}},
                    SplitCase{"BlanksBelongToTheLine", u" a \r\n\t"_qs, {u" a "_qs, u"\t"_qs}}),
    CaseName<SplitCase>);

TEST(SplitLines, ViewsPointIntoTheText) {
  const QString text = u"ab\r\ncd"_qs;
  std::vector<QStringView> lines;
  SplitLines(text, lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].data(), text.constData() + 4);
}

TEST(SplitLines, MillionLines) {
  const QString text = QString(u"1,2,3,4\r\n"_qs).repeated(1000000) + u"last"_qs;
  std::vector<QStringView> lines;
  SplitLines(text, lines);
  ASSERT_EQ(lines.size(), 1000001u);
  EXPECT_EQ(lines[999999], u"1,2,3,4"_qs);
  EXPECT_EQ(lines.back(), u"last"_qs);
}

} // namespace
} // namespace quorvin
