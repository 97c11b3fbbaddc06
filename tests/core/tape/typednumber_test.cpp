// The number being typed, as the keys build it: a table of key sequences and
// the text, length and point each leaves.
#include "core/tape/typednumber.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvin {
namespace {

// Keys: digits and the point; "s" the sign key, "<" backspace, "Z" the 00
// key, "T" the 000 key. The first key starts the number.
TTypedNumber Type(const std::string& keys) {
  TTypedNumber n;
  for (const char k : keys) {
    if (k == 's')
      n.ChangeSign();
    else if (k == '<')
      n.Chop();
    else if (k == 'Z')
      n.AddZeros(QStringLiteral("00"));
    else if (k == 'T')
      n.AddZeros(QStringLiteral("000"));
    else if (n.Len == 0)
      n.Start(QChar(k));
    else
      n.Add(QChar(k));
  }
  return n;
}

TEST(TypedNumber, FollowsTheKeys) {
  const struct {
    const char* keys;
    const char* text;
    bool point;
  } cases[] = {
      {"5", "5", false},
      {".", "0.", true},
      {"12.5", "12.5", true},
      {"0", "0", false},
      {"00", "0", false}, // a single zero stays single
      {"07", "7", false}, // and is replaced by the digit
      {"0.", "0.", true},
      {"123456789012", "12345678901", false}, // a twelfth character is ignored
      {"1.2.", "1.2.", true},                 // refusing a second point is the caller's business
      {"1.5<", "1.", true},
      {"1.5<<", "1", false}, // the point goes with the character
      {"5s", "-5", false},
      {"5ss", "5", false},
      {"0s", "0", false},                     // zero has no sign
      {"12345678901s", "12345678901", false}, // no room for the sign
      {"1234567890s", "-1234567890", false},
      {"1Z", "100", false},
      {"1T", "1000", false},
      {"123456789T", "12345678900", false}, // cut at eleven characters
      {"12345678901Z", "12345678901", false},
  };
  for (const auto& c : cases) {
    const TTypedNumber n = Type(c.keys);
    EXPECT_EQ(n.Text, QString::fromLatin1(c.text)) << c.keys;
    EXPECT_EQ(n.Len, n.Text.size()) << c.keys;
    EXPECT_EQ(n.Point, c.point) << c.keys;
  }
}

TEST(TypedNumber, SignKeyTellsWhatItDid) {
  TTypedNumber n = Type("12345678901");
  EXPECT_EQ(n.ChangeSign(), TTypedNumber::TSignResult::TooLong);
  n = Type("0");
  EXPECT_EQ(n.ChangeSign(), TTypedNumber::TSignResult::Unchanged);
  n = TTypedNumber{};
  EXPECT_EQ(n.ChangeSign(), TTypedNumber::TSignResult::Unchanged);
  n = Type("7");
  EXPECT_EQ(n.ChangeSign(), TTypedNumber::TSignResult::Changed);
  // A reopened number longer than eleven characters keeps its text.
  n.Reopen(-12345678.123456789L);
  const QString before = n.Text;
  EXPECT_GT(n.Len, TTypedNumber::kMaxLen);
  EXPECT_EQ(n.ChangeSign(), TTypedNumber::TSignResult::Changed);
  EXPECT_EQ(n.Text, before.mid(1));
}

TEST(TypedNumber, ValueReopenAndPercentText) {
  EXPECT_EQ(Type("12.5s").Value(), -12.5L);
  EXPECT_EQ(Type("0.").Value(), 0);
  EXPECT_EQ(TTypedNumber{}.Value(), 0);

  const struct {
    long double value;
    const char* text;
  } reopened[] = {{2.5L, "2.5"}, {1.0L / 3, "0.333333333"}, {-0.0000000001L, "0"}, {100, "100"}};
  for (const auto& c : reopened) {
    TTypedNumber n;
    n.Reopen(c.value);
    EXPECT_EQ(n.Text, QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(n.Len, n.Text.size()) << c.text;
    EXPECT_EQ(n.Point, n.Text.contains(u'.')) << c.text;
  }

  const struct {
    const char* keys;
    const char* percent;
  } percents[] = {{"2.55555", "2.5556"}, {"9.99995", "10"}, {"5", "5"},
                  {".00004", "0"},       {"3.5s", "-3.5"},  {"0.00005s", "-0.0001"}};
  for (const auto& c : percents)
    EXPECT_EQ(Type(c.keys).PercentText(), QString::fromLatin1(c.percent)) << c.keys;
}

} // namespace
} // namespace quorvin
