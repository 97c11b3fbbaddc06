/*
 * Drives the calculator column of a tape document one key at a time and checks the resulting rows,
 * the current calculator row and the messages raised. The Entry fixture turns each character of a
 * key string into one document call. Rows renders the first n rows as "label|number" so that whole
 * tapes can be compared as lists. Typing runs a table of accepted key sequences that must raise no
 * message. Refusal runs sequences whose last key must raise exactly one information message and
 * change neither the rows nor the typed text.
 */
#include "support/tapefixture.h"

#include "core/tape/tapetexts.h"

namespace quorvin::test {
namespace {

class Entry : public TapeFixture {
protected:
  // Every test starts in column 2 of row 1, the column Rows reads as the calculator cell.
  Entry() { doc.SetCurrentCell(2, 1); }

  // Keys as typed in a calculator cell: digits and ".", + - * /, = or newline,
  // % for percent, Z for "00", Y for "000", R for MR, S for the sign change,
  // B for Backspace (true when the delete command would follow).
  void Type(const QString& keys) {
    // Any character not listed below falls through to EnterDigit, so a stray letter in a case
    // string reaches the document as a digit key.
    for (QChar k : keys) {
      switch (k.unicode()) {
      case u'+': doc.PutCommand(1, "＋"); break;
      case u'-': doc.PutCommand(2, "－"); break;
      case u'*': doc.PutCommand(3, "×"); break;
      case u'/': doc.PutCommand(4, "÷"); break;
      case u'=':
      // "=" and newline both send command 20 and calculate, so "5=" and "5\n" build the same tape.
      case u'\n': doc.PutCommandAndCalc(20, "＝"); break;
      case u'%': doc.EnterPercent(); break;
      case u'Z': doc.EnterZeros("00"); break;
      case u'Y': doc.EnterZeros("000"); break;
      case u'R': doc.MemoryRecall(); break;
      case u'S': doc.SignChange(); break;
      // Only the result of the last Backspace is kept, and nothing else resets it; tests that
      // check it twice clear it by hand.
      case u'B': deleteAsked = doc.Bsp(); break;
      default: doc.EnterDigit(k); break;
      }
    }
  }
  // The calculator cells of rows 1..n as "label|number" (number part trimmed).
  QStringList Rows(int n) const {
    QStringList out;
    // The loop always yields n entries, even past the end of the tape, so comparing Rows(n) with
    // an n-element list checks exactly n rows.
    for (int r = 1; r <= n; ++r)
      out << doc.Label(r) + "|" + doc.CellText(2, r).mid(doc.Label(r).size()).trimmed();
    return out;
  }
  bool deleteAsked = false;
};

// rows lists the expected entries for rows 1..rows.size() in Rows format, and curRow is the
// expected calculator row afterwards.
struct TypingCase {
  const char* name;
  const char* keys;
  QStringList rows;
  int curRow;
};

// Lets googletest print a failing case by its name rather than as raw bytes.
void PrintTo(const TypingCase& c, std::ostream* os) {
  *os << c.name;
}

// Replaces every non-alphanumeric byte with '_' because googletest parameter names allow only
// letters, digits and underscores; "point first shows 0." becomes "point_first_shows_0_". The
// unsigned char cast keeps isalnum defined for bytes above 127.
std::string CaseName(const char* name) {
  std::string n = name;
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch)))
      ch = '_';
  return n;
}

class Typing : public Entry, public ::testing::WithParamInterface<TypingCase> {};

// Only as many rows as the case lists are compared, and any message at all fails the case.
TEST_P(Typing, BuildsTheTape) {
  const TypingCase& c = GetParam();
  Type(QString::fromUtf8(c.keys));
  EXPECT_EQ(Rows(static_cast<int>(c.rows.size())), c.rows);
  EXPECT_EQ(doc.CurRow(), c.curRow);
  EXPECT_TRUE(msgs.Messages().empty());
}

// Worked values: in "adding machine order", 12.5 + 3 gives 15.5 on an answer row and leaves row 4
// current. In "percent keeps four decimals", 2.55555% is shown as 2.5556, and 200 × 2.5556% =
// 5.1112.
INSTANTIATE_TEST_SUITE_P(
    Keys, Typing,
    ::testing::Values(
        TypingCase{"adding machine order", "12.5+3\n", {"　|12.5", "＋|3", "＝|15.5"}, 4},
        TypingCase{"point first shows 0.", ".", {"　|0."}, 1},
        TypingCase{"second point is ignored", ".5.2", {"　|0.52"}, 1},
        TypingCase{"eleven digits, twelfth ignored", "123456789012", {"　|12345678901"}, 1},
        TypingCase{"000 after nine digits adds two zeros", "123456789Y", {"　|12345678900"}, 1},
        TypingCase{"00 on an empty row types one zero", "Z", {"　|0"}, 1},
        TypingCase{"zero after a lone zero does nothing", "00", {"　|0"}, 1},
        TypingCase{"digit replaces a lone zero", "07", {"　|7"}, 1},
        TypingCase{"plus after minus replaces the operator", "-+", {"＋|"}, 1},
        TypingCase{"operator after a number moves on", "5+", {"　|5", "＋|"}, 2},
        TypingCase{"percent adds a share of the running value",
                   "50+10%=",
                   {"　|50", "＋10%|5", "＝|55"},
                   4},
        TypingCase{
            "percent keeps four decimals", "200-2.55555%", {"　|200", "－2.5556%|5.1112"}, 3},
        TypingCase{"MR on an empty row", "R", {"　MR|0"}, 2},
        TypingCase{"MR after minus", "5-R", {"　|5", "－MR|0"}, 3},
        TypingCase{"sign change on a typed number", "12S", {"　|-12"}, 1},
        TypingCase{"sign change twice", "12SS", {"　|12"}, 1},
        TypingCase{"sign change on zero does nothing", "0S", {"　|0"}, 1},
        TypingCase{"backspace on a typed number", "123B", {"　|12"}, 1},
        TypingCase{"backspace on one typed digit empties a start row", "1B", {"|"}, 1},
        TypingCase{"backspace on one digit after an operator keeps it", "5+1B", {"　|5", "＋|"}, 2},
        TypingCase{"backspace removes the point", "1.B2", {"　|12"}, 1},
        TypingCase{"percent rounds up through nines", "100+9.99996%", {"　|100", "＋10%|10"}, 3},
        TypingCase{"negative percent", "100+5S%", {"　|100", "＋-5%|-5"}, 3},
        TypingCase{"point after eleven characters and backspace",
                   "12345678901.B.5",
                   {"　|1234567890."},
                   1}),
    [](const auto& info) { return CaseName(info.param.name); });

// Going back to row 1 after "12+" makes the next digit extend 12 instead of starting a new number.
// Backspace and "+" then leave row 1 at 12 with an open operator on row 2.
TEST_F(Entry, DigitOnAFinishedNumberReopensIt) {
  Type("12+");
  doc.SetCurrentCell(2, 1);
  Type("3");
  EXPECT_EQ(doc.Typed(), "123");
  Type("B");
  EXPECT_EQ(doc.Typed(), "12");
  Type("+");
  EXPECT_EQ(Rows(2), (QStringList{"　|12", "＋|"}));
}

// Moving the calculator row ends the typed number, but the grid cursor stays in column 1, row 2.
// ReopenNumber turns the row's value back into typed text.
TEST_F(Entry, SetCurRowMovesTheCalculatorRowAndLeavesTheCursor) {
  Type("12+3");
  ASSERT_EQ(doc.CurRow(), 2);
  doc.SetCurrentCell(1, 2);

  doc.SetCurRow(1);

  EXPECT_EQ(doc.CurRow(), 1);
  EXPECT_EQ(doc.CurCol(), 1);
  EXPECT_EQ(doc.CurCellRow(), 2);
  EXPECT_EQ(doc.TypedLen(), 0); // the number on the row left is finished
  EXPECT_EQ(Rows(2), (QStringList{"　|12", "＋|3"}));
  doc.ReopenNumber();
  EXPECT_EQ(doc.Typed(), "12");
}

// 123456789.123456789 keeps 15 significant digits, 123456789.123456, so one Backspace leaves 9
// digits, the point and 5 digits: 15 characters.
TEST_F(Entry, BackspaceOnAReopenedLongNumber) {
  // The row holds the number it shows: 15 significant digits.
  doc.SetRowFromText("　", "123456789.123456789", 1);
  doc.SetCurrentCell(2, 1);
  Type("B");
  EXPECT_EQ(doc.Typed(), "123456789.12345");
  EXPECT_EQ(doc.TypedLen(), 15);
}

// Backspace on an answer row asks for the delete command, and so does Backspace on an operator row
// with nothing typed.
TEST_F(Entry, CommandRowsAskForTheDeleteCommand) {
  Type("5=");
  doc.SetCurrentCell(2, 2);
  Type("B");
  EXPECT_TRUE(deleteAsked);
  deleteAsked = false;
  doc.SetCurrentCell(2, 3);
  Type("+B");
  EXPECT_TRUE(deleteAsked); // an open operator with nothing typed
}

struct RefusalCase {
  const char* name;
  const char* setup; // typed first
  int row;           // then the cursor goes to this calculator row (0: stays)
  const char* key;   // the refused key
  QString message;
  int help;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class Refusal : public Entry, public ::testing::WithParamInterface<RefusalCase> {};

// The rows and typed text are captured, and messages cleared, only after setup, so the single
// message and the unchanged state come from the refused key alone. Rows(4) covers more rows than
// any setup creates.
TEST_P(Refusal, ShowsItsMessageAndChangesNothing) {
  const RefusalCase& c = GetParam();
  Type(QString::fromUtf8(c.setup));
  if (c.row > 0)
    doc.SetCurrentCell(2, c.row);
  const QStringList before = Rows(4);
  const QString typed = doc.Typed();
  msgs.Clear();
  Type(QString::fromUtf8(c.key));
  ASSERT_EQ(msgs.Messages().size(), 1u);
  EXPECT_EQ(msgs.Messages()[0].Text, c.message);
  EXPECT_EQ(msgs.Messages()[0].HelpContext, c.help);
  EXPECT_EQ(msgs.Messages()[0].Kind, TMsgKind::mkInformation);
  EXPECT_EQ(Rows(4), before);
  EXPECT_EQ(doc.Typed(), typed);
}

// row 0 keeps the cursor where setup left it, for example on row 2 with 3 typed after "5*". In the
// last case all eleven character places are filled, so no minus sign can be added.
INSTANTIATE_TEST_SUITE_P(
    Keys, Refusal,
    ::testing::Values(
        RefusalCase{"digit on an answer row", "5=", 2, "7", texts::DigitNotTyped, 120},
        RefusalCase{"percent on a times row", "5*3", 0, "%", texts::PercentOnMulDiv, 370},
        RefusalCase{"MR with digits typed", "5+3", 0, "R", texts::RecallNeedsEmpty, 360},
        RefusalCase{"MR on a number row", "5", 1, "R", texts::RecallNeedsEmpty, 360},
        RefusalCase{"sign change on an answer", "5=", 2, "S", texts::SignNotTyped, 350},
        RefusalCase{"sign change on eleven characters", "12345678901", 0, "S", texts::SignTooLong,
                    150}),
    [](const auto& info) { return CaseName(info.param.name); });

} // namespace
} // namespace quorvin::test
