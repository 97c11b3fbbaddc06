/*
 * Tests ShortenPath by recording every text it asks to be measured. Each table row lists the chain
 * from the whole path down to the bare file name. Widths come from Px, 7 pixels per AnsiWidth
 * column, so expected fits can be computed here too. A limit of 0 forces the whole chain. Limits
 * equal to each step's width and one pixel below it check that the rule stops at the first step
 * that fits.
 */
#include "core/documents/pathshorten.h"

#include "core/documents/cp932text.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <ostream>
#include <string>

namespace quorvin {
namespace {

// A fixed-pitch font of 7 pixels per half-width column.
int Px(const QString& text) {
  // E.g. a text of 10 columns measures 70, so a limit of 69 already rejects it.
  return AnsiWidth(text) * 7;
}

// Every text the rule measures, in order, and the result: the steps it goes through.
QStringList Steps(const QString& path, int limit) {
  // Collects, in order, the texts ShortenPath passes to the measuring callback.
  QStringList seen;
  const QString result = ShortenPath(path, limit, [&seen](const QString& text) {
    seen << text;
    return Px(text);
  });
  // The result is appended only when it is not already the last text measured, so a chain that
  // ends on an unmeasured result still ends on it.
  if (seen.isEmpty() || seen.last() != result)
    seen << result;
  return seen;
}

// steps must be exactly what Steps records for a limit of 0; the first entry is the unshortened
// path and the last the bare name.
struct Chain {
  const char* rule;
  QString path;
  QStringList steps; // from the whole path down to the bare file name
};

// Failures name the rule instead of dumping the bytes.
void PrintTo(const Chain& c, std::ostream* os) {
  *os << c.rule;
}

class ShortenChain : public testing::TestWithParam<Chain> {};

TEST_P(ShortenChain, ShrinksFolderByFolderDownToTheName) {
  const Chain& c = GetParam();
  // No text fits in 0 pixels, so the rule has to walk every step down to the name.
  EXPECT_EQ(Steps(c.path, 0), c.steps);
  // Any limit stops at the first step that fits, or at the bare name.
  const auto firstFitting = [&c](int limit) {
    for (const QString& step : c.steps)
      if (Px(step) <= limit)
        return step;
    return c.steps.last();
  };
  // A step's own width must stop on that step or on an earlier one of equal width, and one pixel
  // less must move on past it.
  for (const QString& step : c.steps)
    for (const int limit : {Px(step), Px(step) - 1})
      EXPECT_EQ(ShortenPath(c.path, limit, Px), firstFitting(limit)) << "limit " << limit;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ShortenChain,
    testing::Values(
        Chain{"drive and backslashes, the documented example",
              "C:\\Users\\user\\Documents\\会計\\一月.csv",
              {"C:\\Users\\user\\Documents\\会計\\一月.csv",
               "C:\\...\\user\\Documents\\会計\\一月.csv", "C:\\...\\Documents\\会計\\一月.csv",
               "C:\\...\\会計\\一月.csv", "C:\\...\\一月.csv", "...\\一月.csv", "一月.csv"}},
        Chain{"POSIX path from the root",
              "/home/taro/Documents/会計/一月.csv",
              {"/home/taro/Documents/会計/一月.csv", "/.../taro/Documents/会計/一月.csv",
               "/.../Documents/会計/一月.csv", "/.../会計/一月.csv", "/.../一月.csv",
               ".../一月.csv", "一月.csv"}},
        Chain{"a folder beginning with a dot is cut as one folder",
              "/home/u/.ab/cd/x.csv",
              {"/home/u/.ab/cd/x.csv", "/.../u/.ab/cd/x.csv", "/.../.ab/cd/x.csv", "/.../cd/x.csv",
               "/.../x.csv", ".../x.csv", "x.csv"}},
        Chain{"a short dot folder keeps the marker instead of looking like the root",
              "/.ab/x.csv",
              {"/.ab/x.csv", "/.../x.csv", ".../x.csv", "x.csv"}},
        Chain{"a file in the root loses only the separator", "/x.csv", {"/x.csv", "x.csv"}},
        Chain{"a bare name is never touched", "一月.csv", {"一月.csv"}}),
    [](const testing::TestParamInfo<Chain>& info) { return "case" + std::to_string(info.index); });

// The second call puts the limit at the path's exact width, showing that a text fits when its
// width equals the limit.
TEST(ShortenPath, APathThatFitsIsShownWhole) {
  const QString path = QStringLiteral("/home/taro/会計/一月.csv");
  EXPECT_EQ(ShortenPath(path, 240, Px), path);
  EXPECT_EQ(ShortenPath(path, Px(path), Px), path);
}

// The last step of every chain is the bare name, so it comes back whole whatever the limit, here
// for both separator styles.
TEST(ShortenPath, TheFileNameIsNeverShortened) {
  const QString name = QStringLiteral("とても長いファイル名の計算テープ２０２４年度版.csv");
  EXPECT_EQ(ShortenPath("/home/taro/" + name, 240, Px), name);
  EXPECT_EQ(ShortenPath("C:\\Users\\" + name, 240, Px), name);
}

} // namespace
} // namespace quorvin
