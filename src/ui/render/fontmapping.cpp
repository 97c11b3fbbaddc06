/*
 * Registers font substitutions so the design's Japanese face names and Century resolve to
 * installed fonts, each list tried in order when the named family is missing.
 */
#include "ui/render/fontmapping.h"

#include <QFont>
#include <QStringList>

namespace quorvin {

void MapDesignFonts() {
  // Ends in a generic family name, which the system's font configuration resolves.
  const QStringList gothic = {"IPAGothic", "Noto Sans Mono CJK JP", "Noto Sans CJK JP",
                              "DejaVu Sans Mono", "Monospace"};
  const QStringList mincho = {"IPAMincho", "Noto Serif CJK JP", "DejaVu Serif", "Serif"};
  const QStringList pgothic = {"IPAPGothic", "Noto Sans CJK JP", "DejaVu Sans", "Sans"};
  QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), gothic);
  QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"), mincho);
  QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), pgothic);
  // Shares the proportional gothic list.
  QFont::insertSubstitutions(QStringLiteral("MS UI Gothic"), pgothic);
  QFont::insertSubstitutions(QStringLiteral("Century"), {"Century Schoolbook L", "TeX Gyre Schola",
                                                         "C059", "DejaVu Serif", "Serif"});
}

} // namespace quorvin
