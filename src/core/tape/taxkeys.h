#pragma once
// The tax keys of Japanese office calculators, entered as ordinary tape rows so
// that a file saved afterwards holds nothing another copy cannot read:
// 税込 keys "＋", the rate, "%" and "＝" (the tape's own percent-add row and
// its answer); 税抜 keys "÷", 1 + rate/100 and "＝".

#include <QString>

namespace quorvin {

class TapeDocument;

// The command tags of the two keys beside the memory and percent tags.
inline constexpr int kTagTaxIn = 50;
inline constexpr int kTagTaxOut = 51;

inline const QString kDefaultTaxRate = QStringLiteral("10");
inline const QString kReducedTaxRate = QStringLiteral("8");

// A tax rate as the settings take it: 0 to 100 with at most three decimals,
// half-width digits. rate gets the text without leading zeros and without
// trailing decimal zeros ("08.50" gives "8.5"). False (rate untouched) otherwise.
bool ParseTaxRate(const QString& text, QString& rate);
// The divisor that takes the tax out, 1 + rate/100, as typed ("1.1" at 10 %).
// rate must be one ParseTaxRate accepts.
QString TaxDivisorText(const QString& rate);

// Both act like the keys they stand for on the calculator row: nothing happens
// outside the calculator cell mode or on a tape with no number yet.
void EnterTaxIn(TapeDocument& doc, const QString& rate);
void EnterTaxOut(TapeDocument& doc, const QString& rate);

} // namespace quorvin
