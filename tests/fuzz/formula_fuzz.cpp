// Any text as a horizontal formula (a memo cell, a selection of the memo pane
// or the batch tool's argument): cleaning keeps only arithmetic and is done
// once for all; a formula that fails gives exactly 0, one that succeeds a
// value in the tape's range; and a successful formula keeps its value inside
// parentheses and after "0+".

#include "tests/fuzz/fuzzcheck.h"

#include "core/documents/formula.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr const char* kTarget = "formula_fuzz";

using quorvin::fuzz::Check;

bool IsArithmetic(QChar qc) {
  const char16_t c = qc.unicode();
  return (c >= u'0' && c <= u'9') || c == u'.' || c == u'(' || c == u')' || c == u'+' ||
         c == u'-' || c == u'*' || c == u'/';
}

// How deep the parentheses of a cleaned formula nest.
int Nesting(const QString& text) {
  int depth = 0;
  int deepest = 0;
  for (const QChar c : text) {
    if (c == u'(')
      deepest = std::max(deepest, ++depth);
    else if (c == u')')
      --depth;
  }
  return deepest;
}

// The promise every evaluation keeps; returns whether it succeeded.
bool Evaluate(const QString& text, long double& value) {
  value = -1.0L;
  const bool ok = quorvin::EvaluateFormula(text, value);
  if (!ok)
    Check(value == 0.0L, kTarget, "a failed formula gives a value");
  else
    Check(value >= -1e10L && value <= 1e11L, kTarget, "a formula's value is outside the range");
  return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvin;
  const QString source = fuzz::FuzzText(data, size);
  const QString cleaned = CleanFormula(source);
  for (const QChar c : cleaned)
    Check(IsArithmetic(c), kTarget, "cleaning kept something that is not arithmetic");
  Check(CleanFormula(cleaned) == cleaned, kTarget, "cleaning twice changes the formula");

  long double raw = 0;
  Evaluate(source, raw); // uncleaned text must not crash either

  long double value = 0;
  if (!Evaluate(cleaned, value))
    return 0;
  long double again = 0;
  Check(Evaluate(QStringLiteral("0+") + cleaned, again) && again == value, kTarget,
        "adding to 0 changes the value");
  if (Nesting(cleaned) < kMaxFormulaNesting)
    Check(Evaluate(u'(' + cleaned + u')', again) && again == value, kTarget,
          "parentheses around the formula change its value");
  return 0;
}
