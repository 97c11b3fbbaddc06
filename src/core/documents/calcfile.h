#pragma once
// The calculation file: four section markers around the memo pane lines and the
// tape rows, then the decimal record. Fields are comma-separated with the
// spreadsheet quoting rule. This file knows the text layout only; filling the
// tape from it and writing the tape to it is the tape document's job.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <vector>

namespace quorvin {

inline constexpr int kHelpFile = 180;

// The literal lines (plain forms).
extern const QString kTitleLine;     // "<Quorvin作成>,,,"
extern const QString kMemoMarker;    // "<メモ>,,,"
extern const QString kRowHeader;     // "<メモ>,<命令>,<数値>,<メモ>"
extern const QString kDecimalMarker; // "<小数の処理>,,,"
extern const QString kEndMarker;     // "<End>,,,"

// Line indexes of the four markers; -1 when not found.
struct TCalcMarks {
  qsizetype Memo = -1;
  qsizetype RowHeader = -1;
  qsizetype Decimal = -1;
  qsizetype End = -1;
};

// Finds the four markers in order (plain or quoted forms, chosen by the
// character after the first ">" of the text). True when all four were found.
bool CheckCalcHeader(const std::vector<QStringView>& lines, TCalcMarks& marks);
// The same for a whole decoded text, its lines walked one at a time.
bool CheckCalcHeader(QStringView text, TCalcMarks& marks);

// Splits a line into fields by the reading rule (commas only; a field opening
// with a double quote runs to its closing quote, "" inside stands for one quote;
// a trailing comma gives an empty last field). Returns the number of fields in
// the line (0 for an empty line) and stores the first min(count, maxFields);
// fields[count..maxFields-1] are emptied. Text after a closing quote up to the
// next comma is kept in the field; an unclosed quote runs to the line's end.
// fields may be null to count only.
int ReadFields(QStringView line, QString* fields, int maxFields);
// The same as views: a bare field is a view into line, a quoted one is
// unquoted into unquoted[i] (reused from call to call) and viewed there.
int ReadFieldViews(QStringView line, QStringView* fields, QString* unquoted, int maxFields);

// One field by the writing rule: quoted (inner quotes doubled) when it holds a
// double quote, a comma or any of U+0001..U+0020; bare otherwise. CR and LF
// are written as blanks, since a line break cannot be read back inside a field.
void AppendField(QString& out, QStringView field);
// Four fields joined with commas, no line end.
QString ComposeRecord(QStringView f1, QStringView f2, QStringView f3, QStringView f4);

// A decoded file with its markers and the parts the tape takes, checked before
// anything is taken. The views point into Text.
struct TCalcFileText {
  QString Text;
  TCalcMarks Marks;
  std::vector<QStringView> MemoLines; // between the memo marker and the row header
  QStringView Rows;                   // the row lines with their line breaks, for TRowReader
  QStringView DecimalRecord;          // the line after the decimal marker
  // Every line of the text, split as the parts are.
  std::vector<QStringView> Lines() const;
};

// The row lines of a checked file, one at a time, without a view of every
// line (16 bytes a line, more than a short row's own text).
class TRowReader {
public:
  explicit TRowReader(QStringView rows) : FPos(rows.utf16()), FEnd(rows.utf16() + rows.size()) {}
  // The next line's first four fields, as ReadFieldViews gives them; false
  // after the last line.
  bool Next(QStringView (&fields)[4], QString (&unquoted)[4]);

private:
  const char16_t* FPos;
  const char16_t* FEnd;
};

enum class TCalcParse {
  Ok,
  NotCalcFile, // markers missing or out of order
  Unreadable,  // a memo line with no field, a row line with fewer than four
               // fields, or a decimal record with fewer than two
};

// Decodes and splits the bytes, checks the markers and every line the reader
// will take: nothing is filled from a file that fails here. errorText names the
// line (1-based) of an Unreadable result; a decimal marker followed directly by
// the end marker counts as a missing decimal record. On failure out keeps the
// text and the markers as far as they were found.
TCalcParse ParseCalcFile(const QByteArray& bytes, TCalcFileText& out, QString& errorText);

// The decimal record's name (field 1) and code (the nine characters of field 2
// after its first character).
void ReadDecimalRecord(QStringView line, QString& name, QString& code);

} // namespace quorvin
