#pragma once
// Full-width to half-width mapping as a Japanese code page sees it: pasted numbers
// and horizontal formulas are cleaned with it before they are read. Full-width
// ASCII and the ideographic space become ASCII, katakana and its punctuation
// become half-width katakana; every other character passes through unchanged.

#include <QString>

namespace quorvin {

// A voiced or semi-voiced katakana becomes two characters: ガ → ｶﾞ, パ → ﾊﾟ.
// Katakana without a half-width form (ヵ, ヶ, ヮ, ヰ, ヱ) and hiragana stay as
// they are.
QString ToHalfWidth(const QString& text);

} // namespace quorvin
