#include "core/documents/calcfile.h"

#include "core/documents/cp932text.h"

#include <algorithm>
#include <array>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorvin {

const QString kTitleLine = QStringLiteral("<Quorvin作成>,,,");
const QString kMemoMarker = QStringLiteral("<メモ>,,,");
const QString kRowHeader = QStringLiteral("<メモ>,<命令>,<数値>,<メモ>");
const QString kDecimalMarker = QStringLiteral("<小数の処理>,,,");
const QString kEndMarker = QStringLiteral("<End>,,,");

namespace {

// The same lines as a spreadsheet program writes them back: every non-empty
// field in double quotes.
const QString kMemoMarkerQuoted = QStringLiteral("\"<メモ>\",,,");
const QString kRowHeaderQuoted = QStringLiteral("\"<メモ>\",\"<命令>\",\"<数値>\",\"<メモ>\"");
const QString kDecimalMarkerQuoted = QStringLiteral("\"<小数の処理>\",,,");
const QString kEndMarkerQuoted = QStringLiteral("\"<End>\",,,");

// Where the first ">" of the file is followed by a double quote, counting the
// line break after each line as CR LF. None at all: the file is no
// calculation file.
enum class TMarkerForm { None, Plain, Quoted };

TMarkerForm DetectMarkerForm(const std::vector<QStringView>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const QStringView line = lines[i];
    const qsizetype gt = line.indexOf(u'>');
    if (gt < 0)
      continue;
    if (gt + 1 < line.size())
      return line[gt + 1] == u'"' ? TMarkerForm::Quoted : TMarkerForm::Plain;
    return TMarkerForm::Plain; // a CR follows, or nothing at the very end
  }
  return TMarkerForm::None;
}

// The reading rule for one field starting at pos. Two cases it leaves open
// are decided so that no text is lost:
// - characters between a closing quote and the next comma belong to the
//   field, taken literally ("ab"cd reads as abcd);
// - a quote that is never closed runs to the end of the line (a line break
//   cannot be inside a field: lines are split first).
// A quote inside a field that does not begin with one is an ordinary
// character.
//
// FieldEnd only finds where the field ends (its comma, or the line's end);
// ReadField also stores its text. Both leave pos on that end.
qsizetype FieldEnd(QStringView line, qsizetype pos) {
  const char16_t* s = line.utf16();
  const qsizetype n = line.size();
  qsizetype p = pos;
  if (p < n && s[p] == u'"') {
    ++p;
    for (;;) {
      while (p < n && s[p] != u'"')
        ++p;
      if (p >= n)
        return n;
      if (p + 1 < n && s[p + 1] == u'"') {
        p += 2;
        continue;
      }
      ++p;
      break;
    }
  }
  while (p < n && s[p] != u',')
    ++p;
  return p;
}

// Unquotes the field [pos, end), which opens with a quote, into out.
void Unquote(QStringView line, qsizetype pos, qsizetype end, QString& out) {
  const char16_t* s = line.utf16();
  // Unquoting only shortens the text.
  out.resize(end - pos);
  char16_t* d = reinterpret_cast<char16_t*>(out.data());
  qsizetype k = 0;
  bool open = true;
  for (qsizetype p = pos + 1; p < end; ++p) {
    const char16_t c = s[p];
    if (open && c == u'"') {
      if (p + 1 < end && s[p + 1] == u'"')
        ++p; // "" stands for one quote
      else {
        open = false;
        continue;
      }
    }
    d[k++] = c;
  }
  out.resize(k);
}

void ReadField(QStringView line, qsizetype& pos, QString& out) {
  const qsizetype end = FieldEnd(line, pos);
  if (pos == end || line[pos] != u'"') {
    out.resize(0);
    out.append(line.sliced(pos, end - pos));
  } else {
    Unquote(line, pos, end, out);
  }
  pos = end;
}

QStringView ReadFieldView(QStringView line, qsizetype& pos, QString& unquoted) {
  const qsizetype start = pos;
  pos = FieldEnd(line, start);
  if (start == pos || line[start] != u'"')
    return line.sliced(start, pos - start);
  Unquote(line, start, pos, unquoted);
  return unquoted;
}

// Number of fields of the line, counting no further than limit.
int CountFields(QStringView line, int limit) {
  if (line.isEmpty())
    return 0;
  int count = 0;
  qsizetype pos = 0;
  for (;;) {
    pos = FieldEnd(line, pos);
    ++count;
    if (count >= limit || pos >= line.size())
      return count;
    ++pos; // the comma; a comma at the very end still opens an empty field
  }
}

// NUL is quoted too: the data center's reader ends a bare field at every
// character up to the blank, so a bare NUL would cut a memo in two there.
bool NeedsQuotes(QStringView field) {
  for (const QChar ch : field) {
    const char16_t c = ch.unicode();
    if (c == u'"' || c == u',' || c <= 0x20)
      return true;
  }
  return false;
}

// The four markers a whole text is read with: the first ">" of the text
// decides between the plain and the quoted forms, as for the lines joined
// with CR LF (a line break after it reads as the plain form). False: no ">",
// no calculation file.
bool MarkersOfText(QStringView text, std::array<const QString*, 4>& expected) {
  const qsizetype gt = text.indexOf(u'>');
  if (gt < 0)
    return false;
  const bool quoted = gt + 1 < text.size() && text[gt + 1] == u'"';
  expected = {
      quoted ? &kMemoMarkerQuoted : &kMemoMarker,
      quoted ? &kRowHeaderQuoted : &kRowHeader,
      quoted ? &kDecimalMarkerQuoted : &kDecimalMarker,
      quoted ? &kEndMarkerQuoted : &kEndMarker,
  };
  return true;
}

QString LineNumberText(qsizetype index) {
  return QString::number(index + 1);
}

// One line as a reader of rows sees it.
struct TLineScan {
  const char16_t* End = nullptr; // the line's CR or LF, or the text's end
  const char16_t* Comma[4] = {}; // the first four commas
  int Commas = 0;                // counted up to four
  bool Quote = false;            // the line needs the quoting rule
};

// A bit for each of the (at most eight) characters from p that is a comma, a
// line break or a double quote; width tells how many characters were looked at.
struct TStops {
  unsigned Commas = 0, Breaks = 0, Quotes = 0;
  int Width = 0;
};

TStops FindStops(const char16_t* p, const char16_t* end) {
  TStops stops;
#ifdef __SSE2__
  if (end - p >= 8) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto bits = [&chars](char16_t c) {
      const __m128i same = _mm_cmpeq_epi16(chars, _mm_set1_epi16(short(c)));
      return unsigned(_mm_movemask_epi8(_mm_packs_epi16(same, same))) & 0xFFu;
    };
    stops.Width = 8;
    stops.Commas = bits(u',');
    stops.Breaks = bits(u'\r') | bits(u'\n');
    stops.Quotes = bits(u'"');
    return stops;
  }
#endif
  stops.Width = int(std::min<qsizetype>(end - p, 8));
  for (int i = 0; i < stops.Width; ++i) {
    stops.Commas |= unsigned(p[i] == u',') << i;
    stops.Breaks |= unsigned(p[i] == u'\r' || p[i] == u'\n') << i;
    stops.Quotes |= unsigned(p[i] == u'"') << i;
  }
  return stops;
}

TLineScan ScanLine(const char16_t* p, const char16_t* end) {
  TLineScan scan;
  for (; p < end; p += 8) {
    TStops stops = FindStops(p, end);
    if (stops.Breaks) {
      const unsigned before = (stops.Breaks & (0u - stops.Breaks)) - 1;
      stops.Commas &= before;
      stops.Quotes &= before;
    }
    scan.Quote = scan.Quote || stops.Quotes != 0;
    for (; stops.Commas != 0 && scan.Commas < 4; stops.Commas &= stops.Commas - 1)
      scan.Comma[scan.Commas++] = p + std::countr_zero(stops.Commas);
    if (stops.Breaks) {
      scan.End = p + std::countr_zero(stops.Breaks);
      return scan;
    }
  }
  scan.End = end;
  return scan;
}

// Where the line after one ending at lineEnd starts: CR LF, a lone CR and a
// lone LF each end a line.
const char16_t* NextLine(const char16_t* lineEnd, const char16_t* end) {
  if (lineEnd == end)
    return end;
  if (*lineEnd == u'\r' && lineEnd + 1 < end && lineEnd[1] == u'\n')
    return lineEnd + 2;
  return lineEnd + 1;
}

// Fields of a scanned line, counting no further than four.
int CountFields(QStringView line, const TLineScan& scan) {
  if (line.isEmpty())
    return 0;
  return scan.Quote ? CountFields(line, 4) : std::min(scan.Commas + 1, 4);
}

bool IsLine(QStringView line, const QString& marker) {
  return line.size() == marker.size() && line.front() == marker.front() && line == marker;
}

} // namespace

bool CheckCalcHeader(const std::vector<QStringView>& lines, TCalcMarks& marks) {
  marks = TCalcMarks{};
  const TMarkerForm form = DetectMarkerForm(lines);
  if (form == TMarkerForm::None)
    return false;
  const bool quoted = form == TMarkerForm::Quoted;
  const std::array<const QString*, 4> expected = {
      quoted ? &kMemoMarkerQuoted : &kMemoMarker,
      quoted ? &kRowHeaderQuoted : &kRowHeader,
      quoted ? &kDecimalMarkerQuoted : &kDecimalMarker,
      quoted ? &kEndMarkerQuoted : &kEndMarker,
  };
  std::array<qsizetype*, 4> found = {&marks.Memo, &marks.RowHeader, &marks.Decimal, &marks.End};
  size_t next = 0;
  for (size_t i = 0; i < lines.size() && next < expected.size(); ++i) {
    if (lines[i] == *expected[next]) {
      *found[next] = qsizetype(i);
      ++next;
    }
  }
  return next == expected.size();
}

bool CheckCalcHeader(QStringView text, TCalcMarks& marks) {
  marks = TCalcMarks{};
  std::array<const QString*, 4> expected;
  if (!MarkersOfText(text, expected))
    return false;
  std::array<qsizetype*, 4> found = {&marks.Memo, &marks.RowHeader, &marks.Decimal, &marks.End};
  size_t next = 0;
  TLineCursor cursor(text);
  QStringView line;
  for (qsizetype i = 0; next < expected.size() && cursor.Next(line); ++i) {
    if (line == *expected[next]) {
      *found[next] = i;
      ++next;
    }
  }
  return next == expected.size();
}

namespace {

// Walks the fields of a line: read(i, pos) takes field i (i < maxFields) from
// pos and leaves pos on the comma after it or the line's end; fields beyond
// maxFields are only stepped over. Gives how many fields the line has.
template <typename Read> int WalkFields(QStringView line, int maxFields, Read read) {
  int count = 0;
  if (!line.isEmpty()) {
    qsizetype pos = 0;
    for (;;) {
      if (count < maxFields)
        read(count, pos);
      else
        pos = FieldEnd(line, pos);
      ++count;
      if (pos >= line.size())
        break;
      ++pos;
    }
  }
  return count;
}

} // namespace

int ReadFields(QStringView line, QString* fields, int maxFields) {
  if (!fields)
    maxFields = 0;
  const int count =
      WalkFields(line, maxFields, [&](int i, qsizetype& pos) { ReadField(line, pos, fields[i]); });
  for (int i = count; i < maxFields; ++i)
    fields[i].resize(0);
  return count;
}

int ReadFieldViews(QStringView line, QStringView* fields, QString* unquoted, int maxFields) {
  const int count = WalkFields(line, maxFields, [&](int i, qsizetype& pos) {
    fields[i] = ReadFieldView(line, pos, unquoted[i]);
  });
  for (int i = count; i < maxFields; ++i)
    fields[i] = QStringView();
  return count;
}

void AppendField(QString& out, QStringView field) {
  if (!NeedsQuotes(field)) {
    out.append(field);
    return;
  }
  out.append(QLatin1Char('"'));
  for (const QChar ch : field) {
    const char16_t c = ch.unicode();
    if (c == u'"')
      out.append(QLatin1String("\"\""));
    else if (c == u'\r' || c == u'\n')
      // A line break would cut the line in two on reading (lines are split
      // before fields) and leave the file unreadable; a blank keeps it whole.
      out.append(QLatin1Char(' '));
    else
      out.append(ch);
  }
  out.append(QLatin1Char('"'));
}

QString ComposeRecord(QStringView f1, QStringView f2, QStringView f3, QStringView f4) {
  QString out;
  out.reserve(f1.size() + f2.size() + f3.size() + f4.size() + 3);
  AppendField(out, f1);
  out.append(QLatin1Char(','));
  AppendField(out, f2);
  out.append(QLatin1Char(','));
  AppendField(out, f3);
  out.append(QLatin1Char(','));
  AppendField(out, f4);
  return out;
}

std::vector<QStringView> TCalcFileText::Lines() const {
  std::vector<QStringView> lines;
  SplitLines(Text, lines);
  return lines;
}

bool TRowReader::Next(QStringView (&fields)[4], QString (&unquoted)[4]) {
  if (FPos >= FEnd)
    return false;
  const char16_t* const start = FPos;
  const TLineScan scan = ScanLine(start, FEnd);
  FPos = NextLine(scan.End, FEnd);
  if (scan.Quote || scan.Commas < 3) {
    ReadFieldViews(QStringView(start, scan.End), fields, unquoted, 4);
    return true;
  }
  fields[0] = QStringView(start, scan.Comma[0]);
  fields[1] = QStringView(scan.Comma[0] + 1, scan.Comma[1]);
  fields[2] = QStringView(scan.Comma[1] + 1, scan.Comma[2]);
  fields[3] = QStringView(scan.Comma[2] + 1, scan.Commas > 3 ? scan.Comma[3] : scan.End);
  return true;
}

TCalcParse ParseCalcFile(const QByteArray& bytes, TCalcFileText& out, QString& errorText) {
  errorText.clear();
  out.Text = DecodeFileText(bytes);
  out.Marks = TCalcMarks{};
  out.MemoLines.clear();
  out.Rows = {};
  out.DecimalRecord = {};
  const QStringView text(out.Text);
  std::array<const QString*, 4> expected;
  if (!MarkersOfText(text, expected))
    return TCalcParse::NotCalcFile;
  TCalcMarks& m = out.Marks;
  std::array<qsizetype*, 4> found = {&m.Memo, &m.RowHeader, &m.Decimal, &m.End};

  // One walk over the lines finds the markers in order and checks every line
  // the reader will take; the first fault of each kind is reported once the
  // markers are known to be there.
  const char16_t* const end = text.utf16() + text.size();
  const char16_t* rowsBegin = nullptr;
  const char16_t* rowsEnd = nullptr;
  qsizetype emptyMemo = -1, shortRow = -1;
  std::size_t next = 0;
  qsizetype i = 0;
  for (const char16_t* p = text.utf16(); p < end && next < expected.size(); ++i) {
    const TLineScan scan = ScanLine(p, end);
    const QStringView line(p, scan.End);
    if (IsLine(line, *expected[next])) {
      *found[next] = i;
      ++next;
      if (next == 2)
        rowsBegin = NextLine(scan.End, end);
      else if (next == 3)
        rowsEnd = p;
    } else if (next == 1) {
      if (line.isEmpty() && emptyMemo < 0)
        emptyMemo = i;
      out.MemoLines.push_back(line);
    } else if (next == 2) {
      if (CountFields(line, scan) < 4 && shortRow < 0)
        shortRow = i;
    } else if (next == 3 && i == m.Decimal + 1) {
      out.DecimalRecord = line;
    }
    p = NextLine(scan.End, end);
  }
  if (next < expected.size())
    return TCalcParse::NotCalcFile;

  if (emptyMemo >= 0) {
    errorText = LineNumberText(emptyMemo) + QStringLiteral(" 行目: メモの行が空です。");
    return TCalcParse::Unreadable;
  }
  if (shortRow >= 0) {
    errorText = LineNumberText(shortRow) + QStringLiteral(" 行目: 項目が４つに足りません。");
    return TCalcParse::Unreadable;
  }
  // The end marker is no decimal record, even though it has four fields.
  const qsizetype record = m.Decimal + 1;
  if (record >= m.End) {
    errorText = LineNumberText(record) + QStringLiteral(" 行目: 小数の処理の行がありません。");
    return TCalcParse::Unreadable;
  }
  if (CountFields(out.DecimalRecord, 2) < 2) {
    errorText =
        LineNumberText(record) + QStringLiteral(" 行目: 小数の処理の項目が２つに足りません。");
    return TCalcParse::Unreadable;
  }
  out.Rows = QStringView(rowsBegin, rowsEnd);
  return TCalcParse::Ok;
}

void ReadDecimalRecord(QStringView line, QString& name, QString& code) {
  std::array<QString, 2> fields;
  ReadFields(line, fields.data(), 2);
  name = fields[0];
  code = fields[1].mid(1, 9);
}

} // namespace quorvin
