// The check boxes of the collection and the total across files.
#include "core/datacenter/collection.h"

#include "core/tape/tapenumber.h"

namespace quorvin {

namespace {

// Treats every state numbered from nsRowOn to nsRowOffDim as a row with a check box; file states
// and nsNoCheck rows fall outside.
bool HasCheckBox(int state) {
  return state >= nsRowOn && state <= nsRowOffDim;
}
bool IsTicked(int state) {
  return state == nsRowOn || state == nsRowOnDim;
}

// The state of a row with this tick under a file in fileState.
int RowState(bool ticked, int fileState) {
  if (fileState == nsFileOn)
    return ticked ? nsRowOn : nsRowOff;
  return ticked ? nsRowOnDim : nsRowOffDim;
}

char16_t AsciiLower(char16_t c) {
  // Adding 32 moves 'A' (65) to 'a' (97); every other code unit, full-width letters included, is
  // returned unchanged.
  return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// Letter case counts only for ASCII letters: full-width letters are compared
// as they stand.
bool SameWord(QStringView a, QStringView b) {
  if (a.size() != b.size())
    return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i].unicode()) != AsciiLower(b[i].unicode()))
      return false;
  return true;
}

} // namespace

QString NormaliseWord(QStringView word) {
  QString out;
  out.reserve(word.size());
  for (const QChar c : word) {
    if (c == QChar(0x3000))
      out += QStringLiteral("  ");
    else
      out += c;
  }
  qsizetype from = 0;
  qsizetype to = out.size();
  while (from < to && out[from].unicode() <= u' ')
    ++from;
  while (to > from && out[to - 1].unicode() <= u' ')
    --to;
  return out.mid(from, to - from);
}

bool IsRowWord(QStringView field, const QString& normalisedWord) {
  // An empty wanted word matches no field, even an empty one.
  return !normalisedWord.isEmpty() && SameWord(NormaliseWord(field), normalisedWord);
}

// The value is zeroed first, so a field that does not read still adds nothing to a total.
// Full-width digits, signs and point become ASCII ones, and both kinds of comma and space are
// dropped: "１，２３４" reads as 1234.
bool ReadShukeiNumber(QStringView field, long double& value) {
  value = 0;
  QString plain;
  plain.reserve(field.size());
  for (const QChar qc : field) {
    const char16_t c = qc.unicode();
    if (c <= u' ' || c == u',' || c == 0x3000 || c == 0xFF0C)
      continue; // blanks and thousands separators
    if (c >= 0xFF10 && c <= 0xFF19)
      plain += QChar(u'0' + (c - 0xFF10));
    else if (c == 0xFF0B)
      plain += u'+';
    else if (c == 0xFF0D || c == 0x2212)
      plain += u'-';
    else if (c == 0xFF0E)
      plain += u'.';
    else
      plain += qc;
  }
  long double v = 0;
  if (plain.isEmpty() || !ReadDecimal(plain, v))
    return false;
  value = v;
  return true;
}

// An out-of-range root or child, or a child that is not a tape row, leaves all three words empty;
// the number field is passed on as it stands, not trimmed.
void Collection::RowWords(int root, int child, QString& left, QString& number,
                          QString& right) const {
  left.clear();
  number.clear();
  right.clear();
  if (root < 0 || root >= FTree.RootCount() || child < 0 ||
      child >= int(FTree.Root(root).Children.size()))
    return;
  const TDcNode& node = FTree.Node(root, child);
  if (node.Row.Kind != TRowKind::rkTapeRow)
    return;
  left = NormaliseWord(LeftField(node.Label, node.Row));
  number = NumberField(node.Label, node.Row).toString();
  right = NormaliseWord(RightField(node.Label, node.Row));
}

// The label is rebuilt from the file name and the arrow, followed by the number of each row in
// state nsRowOn, in row order; dim ticks add nothing.
void Collection::FileLabel(int root) {
  const TDcNode& file = FTree.Root(root);
  QString label = FileNameOf(root) + texts::FileArrow;
  for (const TDcNode& row : file.Children) {
    if (row.State == nsRowOn) {
      label += u' ';
      label += NumberField(row.Label, row.Row);
    }
  }
  FTree.SetLabel(root, -1, label);
}

// Called after the file's own tick flips: each row with a check box keeps its tick and only takes
// on or drops the dim form.
void Collection::SetFamily(int root) {
  const int fileState = FTree.Root(root).State;
  const auto& children = FTree.Root(root).Children;
  for (int c = 0; c < int(children.size()); ++c) {
    const int state = children[size_t(c)].State;
    if (HasCheckBox(state))
      FTree.SetState(root, c, RowState(IsTicked(state), fileState));
  }
}

// A child below zero stands for the file itself, whose new state then spreads to its rows through
// SetFamily.
void Collection::ClickCheck(int root, int child, bool leftButton) {
  // Only the left button changes a tick; selecting is the view's.
  if (root < 0 || root >= FTree.RootCount() || !leftButton ||
      child >= int(FTree.Root(root).Children.size()))
    return;
  const TDcNode& node = FTree.Node(root, child);
  int state = node.State;
  switch (state) {
  case nsFileOn: state = nsFileOff; break;
  case nsFileOff: state = nsFileOn; break;
  case nsRowOn: state = nsRowOff; break;
  case nsRowOff: state = nsRowOn; break;
  case nsRowOnDim: state = nsRowOffDim; break;
  case nsRowOffDim: state = nsRowOnDim; break;
  // States without a check box are left as they are, and no label is redone.
  default: return;
  }
  FTree.SetState(root, child, state);
  if (child < 0)
    SetFamily(root);
  FileLabel(root);
}

// Only ever ticks rows, never unticks them, and only rebuilds the labels of files where some row
// matched.
void Collection::TickByWord(bool rightMemo, const QString& word) {
  const QString wanted = NormaliseWord(word);
  if (wanted.isEmpty())
    return;
  for (int r = 0; r < FTree.RootCount(); ++r) {
    const TDcNode& file = FTree.Root(r);
    bool matched = false;
    for (int c = 0; c < int(file.Children.size()); ++c) {
      const TDcNode& row = file.Children[size_t(c)];
      if (!HasCheckBox(row.State) || row.Row.Kind != TRowKind::rkTapeRow)
        continue;
      if (IsRowWord(rightMemo ? RightField(row.Label, row.Row) : LeftField(row.Label, row.Row),
                    wanted)) {
        FTree.SetState(r, c, RowState(true, file.State));
        matched = true;
      }
    }
    if (matched)
      FileLabel(r);
  }
}

// In each file only the last row that has a check box is ticked; earlier ticks stay as they were.
void Collection::TickLastNumbers() {
  for (int r = 0; r < FTree.RootCount(); ++r) {
    const TDcNode& file = FTree.Root(r);
    for (int c = int(file.Children.size()) - 1; c >= 0; --c) {
      if (HasCheckBox(file.Children[size_t(c)].State)) {
        FTree.SetState(r, c, RowState(true, file.State));
        FileLabel(r);
        break;
      }
    }
  }
}

void Collection::TickNone() {
  for (int r = 0; r < FTree.RootCount(); ++r) {
    const TDcNode& file = FTree.Root(r);
    for (int c = 0; c < int(file.Children.size()); ++c) {
      const int state = file.Children[size_t(c)].State;
      if (IsTicked(state))
        FTree.SetState(r, c, state == nsRowOn ? nsRowOff : nsRowOffDim);
    }
    // An unchecked file's label, built from nsRowOn rows only, already holds no numbers, so only
    // checked files are redone.
    if (file.State == nsFileOn)
      FileLabel(r);
  }
}

QStringList Collection::BuildShukei(QStringList* unreadable) const {
  QStringList lines;
  long double sum = 0;
  int count = 0;
  for (int r = 0; r < FTree.RootCount(); ++r) {
    const TDcNode& file = FTree.Root(r);
    // Rows of an unchecked file are passed over.
    if (file.State != nsFileOn)
      continue;
    const QString name = FileNameOf(r);
    if (name.isEmpty())
      continue;
    for (const TDcNode& row : file.Children) {
      if (row.State != nsRowOn)
        continue;
      const QStringView field = NumberField(row.Label, row.Row);
      if (field.isEmpty())
        continue;
      // The first added line starts with a full-width space and each later one with a full-width
      // plus.
      QString line = count == 0 ? QStringLiteral("　") : QStringLiteral("＋");
      // Pads the number to ten columns: "1,234" gets five spaces in front; fields of ten or more
      // characters are kept whole.
      if (field.size() < 10)
        line += QString(10 - field.size(), u' ');
      line += field;
      line += u' ';
      line += name;
      long double value = 0;
      // A line that does not read still counts toward the file count and adds zero to the sum.
      if (!ReadShukeiNumber(field, value) && unreadable)
        unreadable->append(line);
      sum += value;
      ++count;
      lines.append(std::move(line));
    }
  }
  // The total line is always appended, so with nothing ticked the list holds only a line of zero
  // and a count of 0.
  lines.append(QStringLiteral("＝") +
               FormatTapeNumber(TNumberStyle::Plain, sum).rightJustified(10, u' ') + u' ' +
               QString::number(count) + texts::FilesSuffix);
  return lines;
}

} // namespace quorvin
