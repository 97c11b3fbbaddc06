#pragma once
// Text as the program's files hold it: code page 932 (Shift_JIS with the Windows
// extensions) without byte-order mark on writing; on reading a UTF-16 LE, UTF-16
// BE or UTF-8 byte-order mark is honoured. Display widths are CP932 byte lengths.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <vector>

namespace quorvin {

// Encodes to CP932; characters the code page cannot hold become "?".
QByteArray EncodeAnsi(QStringView text);
// The text with every UTF-16 unit that CP932 cannot write replaced by "?", one
// for one (a character beyond the BMP gives two), so that the length and the
// place of every other character stay as they are. A tape label is read by
// its length and the place of its characters: saved through EncodeAnsi alone,
// which writes one "?" per character, it could read back as another command.
QString MarkUnwritable(const QString& text);

// Decodes file bytes: FF FE, FE FF, EF BB BF (tested in that order) select
// UTF-16 LE, UTF-16 BE, UTF-8 and are skipped; otherwise CP932. Bytes that are
// not valid in the chosen encoding become U+FFFD, nothing is dropped.
QString DecodeFileText(const QByteArray& bytes);
// CP932 bytes (no mark) through the converter alone. DecodeFileText reads
// plain texts through a table learnt from the converter and must give exactly
// this.
QString DecodeCp932ByConverter(QByteArrayView bytes);
// Width in half-width columns: the CP932 byte length (a full-width character is 2).
int AnsiWidth(QStringView text);
// Splits at CR LF, lone CR and lone LF; a break at the very end makes no extra
// empty line; an empty text has no lines. The views point into text.
void SplitLines(QStringView text, std::vector<QStringView>& lines);

// The same lines one at a time, for a reader that need not hold a view of
// every line (16 bytes a line, more than a short line's own text).
class TLineCursor {
public:
  explicit TLineCursor(QStringView text) : FText(text) {}
  // The next line; false after the last.
  bool Next(QStringView& line);
  // Where the next line starts, to come back to with Seek.
  qsizetype Pos() const { return FPos; }
  void Seek(qsizetype pos) { FPos = pos; }

private:
  QStringView FText;
  qsizetype FPos = 0;
};

} // namespace quorvin
