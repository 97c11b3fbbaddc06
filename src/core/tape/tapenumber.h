#pragma once
// Number texts of the tape. FormatTapeNumber is the one way a row value becomes
// text (15 significant digits, at most nine decimals, cut not rounded);
// ReadDecimal the one way text becomes a value, in 80 bits and independent of
// the user's locale.

#include <QString>
#include <QStringView>

#include <cmath>

namespace quorvin {

struct TShownDecimal;

enum class TNumberStyle { WithSeparators, Plain };

// Writes the text into buf (at least kNumberBufSize bytes), returns its length.
inline constexpr int kNumberBufSize = 64;
int FormatTapeNumber(char* buf, TNumberStyle style, long double value);
QString FormatTapeNumber(TNumberStyle style, long double value);
// The same for a value whose text's lengths are known (a row keeps them): the
// decimals they give spare working out the shown decimal for most values.
int FormatTapeNumber(char* buf, TNumberStyle style, long double value, int textLen, int intLen);
// The length of FormatTapeNumber(WithSeparators, value) and of its part before
// the point (sign included), worked out without writing the text.
struct TNumberLengths {
  int Text = 0;
  int Int = 0;
};
TNumberLengths TapeNumberLengths(long double value);
// The same for the decimal the tape shows for a value (see ShownDecimal).
TNumberLengths TapeNumberLengths(const TShownDecimal& shown);
// The same text through the C library's exact decimal conversion only; the
// one above falls back to it from 2^63 on (and near ties, through ShownDecimal).
int FormatTapeNumberExact(char* buf, TNumberStyle style, long double value);

// Reads a decimal number: optional blanks, optional sign, digits with an
// optional point (at least one digit), optional exponent, optional blanks; any
// number of digits. Anything else, or a result that is not finite, is refused.
bool ReadDecimal(QStringView text, long double& value);
// The same for a row's number (or a percentage) in a file or the clipboard: a
// number beyond the 80-bit range (1e5000, thousands of digits) is not refused
// but reads as the largest finite value of its sign, so that it stays a number
// too large to show instead of silently becoming 0, and saves as one.
bool ReadNumberText(QStringView text, long double& value);

// The decimal the tape shows for a plain number text (optional blanks and
// sign, at most 15 significant digits and 9 decimals, no exponent, no
// separators), read straight from its digits: the same as ReadNumberText
// followed by ShownDecimal. False, shown untouched, for any other text.
bool ReadShownNumber(QStringView text, TShownDecimal& shown);

// True when the number text of the value lies below 10^11 in magnitude: the
// tape can show it. 99999999999.99999 shows as 100,000,000,000 and does not fit.
// Every number row and answer asks, so the plain case is decided inline.
bool FitsTheTapeNearTheLimit(long double value);
inline bool FitsTheTape(long double value) {
  // Values this far below 10^11 never show as 100,000,000,000 (15 digits).
  return std::fabs(value) < 99999999999.9999L || FitsTheTapeNearTheLimit(value);
}

// Normalises a typed number text; see the tape's entry rules. Never reports.
bool CheckNumberText(QString& text, const QString& fallback);

} // namespace quorvin
