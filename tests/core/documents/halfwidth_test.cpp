/*
 * Checks ToHalfWidth in two ways. A named table of inputs and expected outputs runs as a
 * parameterized test. A sweep over the katakana blocks takes its expectations from Qt's NFKC and
 * NFD decompositions rather than from a second hand-written map. The table covers full-width
 * ASCII, voiced and semi-voiced katakana that split into two characters, decomposed input, and
 * characters with no half-width form that must pass through unchanged.
 */
#include "core/documents/halfwidth.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace quorvin {
using namespace Qt::StringLiterals;
namespace {

// One table row; Name is both the generated test suffix and what PrintTo shows, so it must keep to
// letters, digits and underscores as gtest requires of parameter names.
struct HalfWidthCase {
  const char* Name;
  QString Text;
  QString Expected;
};

// gtest finds this overload by argument-dependent lookup, so a failing row is reported by its name
// instead of its field bytes.
void PrintTo(const HalfWidthCase& c, std::ostream* os) {
  *os << c.Name;
}

class ToHalfWidthTest : public ::testing::TestWithParam<HalfWidthCase> {};

TEST_P(ToHalfWidthTest, MapsText) {
  EXPECT_EQ(ToHalfWidth(GetParam().Text), GetParam().Expected);
}

// The naming lambda turns each row into a suffix, e.g.
// Table/ToHalfWidthTest.MapsText/PlainKatakana.
INSTANTIATE_TEST_SUITE_P(
    Table, ToHalfWidthTest,
    ::testing::Values(
        HalfWidthCase{"DigitsLettersAndIdeographicSpace", u"０１２　ＡＢＣ　ｘｙｚ"_s,
                      u"012 ABC xyz"_s},
        HalfWidthCase{"EndsOfTheFullWidthAsciiRange", u"！～"_s, u"!~"_s},
        HalfWidthCase{"ArithmeticSigns", u"＋－＊／（）．，＝"_s, u"+-*/().,="_s},
        HalfWidthCase{"PlainKatakana", u"アイウエオカタカナワヲン"_s, u"ｱｲｳｴｵｶﾀｶﾅﾜｦﾝ"_s},
        HalfWidthCase{"SmallKatakana", u"ァィゥェォャュョッ"_s, u"ｧｨｩｪｫｬｭｮｯ"_s},
        HalfWidthCase{"VoicedBecomeTwoCharacters", u"ガザダバヴ"_s, u"ｶﾞｻﾞﾀﾞﾊﾞｳﾞ"_s},
        HalfWidthCase{"VoicedAroundSmallTsu", u"ヂッツヅテデトド"_s, u"ﾁﾞｯﾂﾂﾞﾃﾃﾞﾄﾄﾞ"_s},
        HalfWidthCase{"SemiVoicedBecomeTwoCharacters", u"パピプペポ"_s, u"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"_s},
        HalfWidthCase{"KatakanaPunctuationAndMarks", u"。「」、・ー゛゜"_s, u"｡｢｣､･ｰﾞﾟ"_s},
        HalfWidthCase{"DecomposedVoicedReadsLikeComposed", u"カ\u3099ハ\u309A"_s, u"ｶﾞﾊﾟ"_s},
        HalfWidthCase{"NoHalfWidthFormStaysUnchanged", u"ひらがな漢字×÷ヵヶヮヰヱ￥"_s,
                      u"ひらがな漢字×÷ヵヶヮヰヱ￥"_s},
        HalfWidthCase{"HalfWidthAndAsciiUnchanged", u"ｶﾞ 12.5abc"_s, u"ｶﾞ 12.5abc"_s},
        HalfWidthCase{"Empty", QString(), QString()}),
    [](const auto& info) { return std::string(info.param.Name); });

// Checked against Qt's Unicode tables rather than a second hand-written table:
// every half-width katakana form is reached from the character it stands for,
// and every voiced katakana becomes its base letter's form and the matching mark.
TEST(HalfWidthKatakana, AgreesWithUnicodeDecompositions) {
  // U+FF61 to U+FF9F is the half-width katakana block with its punctuation and sound marks; NFKC
  // folds each to its full-width character, which ToHalfWidth must map straight back.
  for (char16_t h = 0xFF61; h <= 0xFF9F; ++h) {
    const QString full = QString(QChar(h)).normalized(QString::NormalizationForm_KC);
    // The round trip compares single characters, so a form that folded to more than one would make
    // the check meaningless and stops the test.
    ASSERT_EQ(full.size(), 1);
    EXPECT_EQ(ToHalfWidth(full), QString(QChar(h))) << "U+" << std::hex << int(full[0].unicode());
  }
  int voiced = 0;
  // Over the full-width katakana letters, only those whose NFD is a base letter plus one combining
  // mark are checked.
  for (char16_t c = 0x30A1; c <= 0x30FA; ++c) {
    const QString parts = QString(QChar(c)).normalized(QString::NormalizationForm_D);
    if (parts.size() != 2)
      continue;
    const QString base = ToHalfWidth(parts.left(1));
    // A base letter that ToHalfWidth leaves unchanged has no half-width form, so no expectation
    // can be built for it.
    if (base == parts.left(1))
      continue; // ヸ, ヹ: no half-width base letter
    // U+3099 is the combining voiced mark; any other second character is taken as the semi-voiced
    // one.
    const QString mark = parts[1] == QChar(0x3099) ? u"ﾞ"_s : u"ﾟ"_s;
    EXPECT_EQ(ToHalfWidth(QString(QChar(c))), base + mark) << "U+" << std::hex << int(c);
    ++voiced;
  }
  // Keeps the loop from passing while every letter was skipped.
  EXPECT_GT(voiced, 0);
}

} // namespace
} // namespace quorvin
