#pragma once
// Horizontal calculation: a formula written in a memo (12円×3個＋500) is cleaned
// of everything that is not arithmetic and evaluated with the usual precedence.
// The command that enters the answer beside the formula lives with the tape; this
// is only the text work, free of any document state.

#include <QString>

namespace quorvin {

// Half-width mapping, then only 0-9 . ( ) + - * / are kept; × and ÷ become * and
// /, the minus sign U+2212 becomes -. Everything else (units, "=", ",", letters,
// blanks) is dropped.
QString CleanFormula(const QString& source);

// How many parentheses may enclose one another.
inline constexpr int kMaxFormulaNesting = 200;

// Evaluates a cleaned formula in 80-bit extended precision. Numbers may carry one
// sign of their own ("2*-3") but never stand before a parenthesis ("-(5)" fails),
// and must start with a digit (".5" fails, "5." is 5). Fails on division by zero,
// unbalanced parentheses, text left over, nesting deeper than
// kMaxFormulaNesting, and results outside -1e10..1e11. On failure value is 0.
bool EvaluateFormula(const QString& text, long double& value);

} // namespace quorvin
