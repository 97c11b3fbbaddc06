#pragma once
// Row labels of the data center's two trees: every tape row is shown as one
// fixed-width line "[ n] left  cmd  number right", built in batches so that
// the rows of one file (or one trash push) line up in the fixed-pitch font,
// and taken apart again when the row goes back into the tape.

#include "core/platform/trashintake.h"

#include <QString>
#include <QStringView>

namespace quorvin {

// The picture before a node, which is also its check box. Trash states 7 to 9
// are TTrashState's values.
enum TNodeState : int {
  nsNone = 0, // no picture (rows inside trash groups)
  nsFileOn = 1,
  nsFileOff = 2,
  nsRowOn = 3,
  nsRowOff = 4,
  nsRowOnDim = 5,
  nsRowOffDim = 6,
  nsNoCheck = 10,
};

enum class TRowKind : quint8 { rkMemoLine = 0, rkTapeRow = 1, rkDecimal = 2 };

// Where the fields of a row label begin (1-based character positions).
// Positions are kept as whole ints rather than bytes: a label with a long
// left memo (the trash has no width limit) still comes apart exactly.
// Index is the memo line's index (rkMemoLine) or the length of the
// decimal-processing name (rkDecimal).
struct TRowTag {
  TRowKind Kind = TRowKind::rkTapeRow;
  int CmdPos = 0;
  int NumPos = 0;
  int RightPos = 0;
  int Index = 0;
  // A row read from a file holds every column, and its left memo may end in
  // blanks the label's padding would hide: its length is kept (-1: the
  // trash's rows, whose blanks are trimmed and whose TAB is the not-taken mark).
  int LeftLen = -1;
};

// Tag of a file node (PosCode 10, RowCount = its tape rows) and of a trash
// group (Part of the trash's own rules). RowCount is a whole int: the trash
// keeps calculations longer than 65535 rows.
struct TGroupTag {
  int PosCode = 0;
  int TopRow = 0;
  int RowCount = 0;
  QString Note{};     // a trash group's TTrashCalc::Note
  QString FileName{}; // a trash group's TTrashCalc::FileName
};

// A row taken apart: what goes back into the tape.
struct TMCMStr {
  int RowNo = 0;
  QString LineText;
  QString CmdText;
  QString LeftMemo;
  QString NumText;
  QString RightMemo;
  bool UseLeft = false;
  bool UseNum = false;
  bool UseRight = false;
  // Every field is a value: a TAB is text, not the not-taken mark.
  bool AllTaken = false;
};

// Columns in the fixed-pitch font: the CP932 byte length.
int DisplayWidth(QStringView text);

// The text followed by blanks up to width columns; an empty text or the
// not-taken mark gets width blanks, so that the mark keeps a column of its own.
QString PadToWidth(const QString& text, int width);

// The widths of one batch of labels.
class TLabelBatch {
public:
  // Starts a batch whose largest row number is maxRow.
  void ResetWidths(int maxRow);
  void MeasureRow(QStringView left, QStringView cmd, QStringView number);
  // The row's label; tag receives the field positions (kind rkTapeRow).
  QString FormatRowLabel(int row, QStringView left, QStringView cmd, QStringView number,
                         QStringView right, TRowTag& tag) const;

  int LeftWidth() const { return FLeftWidth; }

private:
  int FRowDigits = 1;
  int FLeftWidth = 0;
  int FCmdWidth = 0;
  int FIntWidth = 0;
  int FFracWidth = 0;
};

// Fills RowNo, LineText, CmdText, LeftMemo, NumText and RightMemo from a label
// built by FormatRowLabel. Trailing blanks of the left memo and command and the
// blanks around the number are not kept; the not-taken mark comes back as is.
TMCMStr ParseRowLabel(const QString& label, const TRowTag& tag);

// The number field of a row label with its alignment blanks, less its closing blank.
QStringView NumberField(const QString& label, const TRowTag& tag);
// The left-memo field (less its closing blank) and the right memo, untrimmed.
QStringView LeftField(const QString& label, const TRowTag& tag);
QStringView RightField(const QString& label, const TRowTag& tag);

} // namespace quorvin
