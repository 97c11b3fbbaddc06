/*
 * Builds and splits the fixed-width row labels. A batch is reset with its largest row number, then
 * measured once per row, and only then formats each label. Formatting writes the 1-based start of
 * the command, number and right fields into a TRowTag. ParseRowLabel and the field getters cut a
 * label apart by those positions. Memo and command widths are display columns, while number widths
 * are counted in characters, split at the decimal point.
 */
#include "core/datacenter/rowlabel.h"

#include "core/documents/cp932text.h"

#include <algorithm>

namespace quorvin {

namespace {

// A negative number counts as 0. For example, 0 and 9 give 1, 10 gives 2, and 1234 gives 4.
int Digits(int n) {
  int d = 1;
  for (n = std::max(n, 0); n >= 10; n /= 10)
    ++d;
  return d;
}

// Length of the part before the first "." (all of it when there is none).
int IntegerLength(QStringView number) {
  const qsizetype dot = number.indexOf(u'.');
  return int(dot < 0 ? number.size() : dot);
}

// Only a text that equals the mark as a whole counts; the mark inside a longer text does not.
bool IsMark(QStringView text) {
  return text == QStringView(kNotTaken);
}

QStringView TrimBlanksRight(QStringView s) {
  while (!s.isEmpty() && s.back() == u' ')
    s.chop(1);
  return s;
}

QStringView TrimBlanks(QStringView s) {
  s = TrimBlanksRight(s);
  while (!s.isEmpty() && s.front() == u' ')
    s = s.mid(1);
  return s;
}

// Characters [from, to) of the label (0-based), clamped to the label.
QStringView Slice(const QString& label, qsizetype from, qsizetype to) {
  // from is clamped first and to may not fall before it, so tag positions past the end of the
  // label yield an empty view rather than a bad range.
  from = std::clamp<qsizetype>(from, 0, label.size());
  to = std::clamp<qsizetype>(to, from, label.size());
  return QStringView(label).mid(from, to - from);
}

// A field less its closing blank.
QStringView LessLast(QStringView s) {
  // Drops the one separator blank that FormatRowLabel adds after each padded field.
  return s.isEmpty() ? s : s.chopped(1);
}

} // namespace

int DisplayWidth(QStringView text) {
  return AnsiWidth(text);
}

QString PadToWidth(const QString& text, int width) {
  // The mark and the empty text count as zero columns and get the full width in blanks. A text
  // already wider than width gets no blanks.
  const int fill = text.isEmpty() || IsMark(text) ? width : width - DisplayWidth(text);
  QString out = text;
  if (fill > 0)
    out.append(QString(fill, u' '));
  return out;
}

void TLabelBatch::ResetWidths(int maxRow) {
  FRowDigits = Digits(maxRow);
  FLeftWidth = FCmdWidth = FIntWidth = FFracWidth = 0;
}

void TLabelBatch::MeasureRow(QStringView left, QStringView cmd, QStringView number) {
  if (!left.isEmpty() && !IsMark(left))
    FLeftWidth = std::max(FLeftWidth, DisplayWidth(left));
  if (!cmd.isEmpty() && !IsMark(cmd))
    FCmdWidth = std::max(FCmdWidth, DisplayWidth(cmd));
  if (!number.isEmpty()) {
    // The mark counts as a one-character number without a point.
    const int n = int(number.size());
    const int i = IntegerLength(number);
    FIntWidth = std::max(FIntWidth, i);
    // For "12.345", i is 2 and the fraction width is 4, the point plus three digits.
    FFracWidth = std::max(FFracWidth, n - i);
  }
}

namespace {

void AppendBlanks(QString& s, int n) {
  if (n > 0)
    s.resize(s.size() + n, u' ');
}

// PadToWidth appended in place: a thousand files of a hundred rows are built
// in one go, and a temporary per field shows in that time.
void AppendPadded(QString& s, QStringView text, int width) {
  const bool blank = text.isEmpty() || IsMark(text);
  s += text;
  AppendBlanks(s, blank ? width : width - DisplayWidth(text));
}

} // namespace

QString TLabelBatch::FormatRowLabel(int row, QStringView left, QStringView cmd, QStringView number,
                                    QStringView right, TRowTag& tag) const {
  QString label;
  label.reserve(16 + left.size() + cmd.size() + number.size() + right.size() + FLeftWidth +
                FCmdWidth + FIntWidth + FFracWidth);
  label += u'[';
  // Row numbers are right-aligned: with 3 digits, row 7 becomes "[  7]".
  AppendBlanks(label, FRowDigits - Digits(row));
  char16_t digits[12];
  int nd = 0;
  // Digits are collected lowest first and then copied back in reverse. The loop body runs at least
  // once, so row 0 still gives "0".
  for (unsigned v = unsigned(std::max(row, 0));; v /= 10) {
    digits[nd++] = char16_t(u'0' + v % 10);
    if (v < 10)
      break;
  }
  while (nd > 0)
    label += QChar(digits[--nd]);
  label += u']';
  label += u' ';
  // Each field is padded to the batch's widest value plus one blank, which separates it from the
  // next field.
  AppendPadded(label, left, FLeftWidth + 1);
  tag = TRowTag{};
  tag.Kind = TRowKind::rkTapeRow;
  // Positions are 1-based, hence the +1 on the current length.
  tag.CmdPos = int(label.size()) + 1;
  AppendPadded(label, cmd, FCmdWidth + 1);
  tag.NumPos = int(label.size()) + 1;
  const int n = int(number.size());
  const int i = IntegerLength(number);
  // Numbers are aligned on the point. With an integer width of 3 and a fraction width of 3, "5.5"
  // gets 2 blanks before it and max(3+1-3+1, 1) = 2 blanks after it.
  AppendBlanks(label, FIntWidth - i);
  label += number;
  AppendBlanks(label, std::max(FFracWidth + i - n + 1, 1));
  tag.RightPos = int(label.size()) + 1;
  label += right;
  return label;
}

QStringView LeftField(const QString& label, const TRowTag& tag) {
  // A label starts "[n] ", so the left field begins two characters after the bracket.
  const qsizetype close = label.indexOf(u']');
  if (close < 0)
    return {};
  return LessLast(Slice(label, close + 2, tag.CmdPos - 1));
}

QStringView NumberField(const QString& label, const TRowTag& tag) {
  return LessLast(Slice(label, tag.NumPos - 1, tag.RightPos - 1));
}

QStringView RightField(const QString& label, const TRowTag& tag) {
  return Slice(label, tag.RightPos - 1, label.size());
}

TMCMStr ParseRowLabel(const QString& label, const TRowTag& tag) {
  TMCMStr m;
  m.LineText = label;
  const qsizetype close = label.indexOf(u']');
  // The row number is read only when something stands between the brackets.
  if (close > 0)
    m.RowNo = TrimBlanks(QStringView(label).mid(1, close - 1)).toInt();
  // A kept length restores the left memo exactly, including trailing blanks the padding would
  // hide, and marks every field as a value.
  if (tag.LeftLen >= 0) {
    m.LeftMemo = LeftField(label, tag).left(tag.LeftLen).toString();
    m.AllTaken = true;
  } else {
    m.LeftMemo = TrimBlanksRight(LeftField(label, tag)).toString();
  }
  // The command slice loses its separator blank first, then its padding blanks.
  m.CmdText = TrimBlanksRight(LessLast(Slice(label, tag.CmdPos - 1, tag.NumPos - 1))).toString();
  m.NumText = TrimBlanks(NumberField(label, tag)).toString();
  m.RightMemo = RightField(label, tag).toString();
  return m;
}

} // namespace quorvin
