#include "core/documents/halfwidth.h"

#include <array>

namespace quorvin {

namespace {

constexpr char16_t kVoiced = u'\uFF9E';     // ﾞ
constexpr char16_t kSemiVoiced = u'\uFF9F'; // ﾟ

// One entry per character of the katakana block U+30A0..U+30FF: its half-width
// base letter (0 when there is none) and the mark that follows it (0 for none).
struct KanaForm {
  char16_t Base;
  char16_t Mark;
};

constexpr std::array<KanaForm, 0x60> MakeKanaTable() {
  std::array<KanaForm, 0x60> t{};
  auto set = [&t](char16_t full, char16_t half, char16_t mark = 0) {
    t[full - 0x30A0] = {half, mark};
  };
  // Small vowels and small ya/yu/yo/tsu interleave with their big forms.
  const char16_t vowels[5] = {u'ｱ', u'ｲ', u'ｳ', u'ｴ', u'ｵ'};
  const char16_t smallVowels[5] = {u'ｧ', u'ｨ', u'ｩ', u'ｪ', u'ｫ'};
  for (int i = 0; i < 5; ++i) {
    set(char16_t(0x30A1 + 2 * i), smallVowels[i]);
    set(char16_t(0x30A2 + 2 * i), vowels[i]);
  }
  // カ..ド: each plain letter is followed by its voiced form, except that ッ
  // sits before ツ.
  const char16_t kaToTo[] = {u'ｶ', u'ｷ', u'ｸ', u'ｹ', u'ｺ', u'ｻ',
                             u'ｼ', u'ｽ', u'ｾ', u'ｿ', u'ﾀ', u'ﾁ'};
  char16_t full = 0x30AB;
  for (char16_t half : kaToTo) {
    set(full, half);
    set(char16_t(full + 1), half, kVoiced);
    full += 2;
  }
  set(u'ッ', u'ｯ');
  set(u'ツ', u'ﾂ');
  set(u'ヅ', u'ﾂ', kVoiced);
  set(u'テ', u'ﾃ');
  set(u'デ', u'ﾃ', kVoiced);
  set(u'ト', u'ﾄ');
  set(u'ド', u'ﾄ', kVoiced);
  const char16_t naToNo[] = {u'ﾅ', u'ﾆ', u'ﾇ', u'ﾈ', u'ﾉ'};
  full = 0x30CA;
  for (char16_t half : naToNo)
    set(full++, half);
  // ハ..ポ: plain, voiced, semi-voiced.
  const char16_t haToHo[] = {u'ﾊ', u'ﾋ', u'ﾌ', u'ﾍ', u'ﾎ'};
  full = 0x30CF;
  for (char16_t half : haToHo) {
    set(full, half);
    set(char16_t(full + 1), half, kVoiced);
    set(char16_t(full + 2), half, kSemiVoiced);
    full += 3;
  }
  const char16_t maToMo[] = {u'ﾏ', u'ﾐ', u'ﾑ', u'ﾒ', u'ﾓ'};
  full = 0x30DE;
  for (char16_t half : maToMo)
    set(full++, half);
  set(u'ャ', u'ｬ');
  set(u'ヤ', u'ﾔ');
  set(u'ュ', u'ｭ');
  set(u'ユ', u'ﾕ');
  set(u'ョ', u'ｮ');
  set(u'ヨ', u'ﾖ');
  const char16_t raToRo[] = {u'ﾗ', u'ﾘ', u'ﾙ', u'ﾚ', u'ﾛ'};
  full = 0x30E9;
  for (char16_t half : raToRo)
    set(full++, half);
  set(u'ワ', u'ﾜ');
  set(u'ヲ', u'ｦ');
  set(u'ン', u'ﾝ');
  set(u'ヴ', u'ｳ', kVoiced);
  set(u'ヷ', u'ﾜ', kVoiced);
  set(u'ヺ', u'ｦ', kVoiced);
  set(u'・', u'･');
  set(u'ー', u'ｰ');
  return t;
}

constexpr std::array<KanaForm, 0x60> kKana = MakeKanaTable();

// The punctuation and sound marks that live outside the katakana block.
KanaForm OtherKanaForm(char16_t c) {
  switch (c) {
  case u'。': return {u'｡', 0};
  case u'「': return {u'｢', 0};
  case u'」': return {u'｣', 0};
  case u'、': return {u'､', 0};
  case u'゛': return {kVoiced, 0};
  case u'゜': return {kSemiVoiced, 0};
  // The combining marks of decomposed text (as some file systems and
  // other platforms write it) so that カ + U+3099 reads like ガ.
  case u'\u3099': return {kVoiced, 0};
  case u'\u309A': return {kSemiVoiced, 0};
  default: return {0, 0};
  }
}

} // namespace

QString ToHalfWidth(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar qc : text) {
    const char16_t c = qc.unicode();
    if (c >= 0xFF01 && c <= 0xFF5E) {
      out.append(QChar(char16_t(c - 0xFEE0)));
      continue;
    }
    if (c == 0x3000) {
      out.append(QLatin1Char(' '));
      continue;
    }
    const KanaForm form = (c >= 0x30A0 && c <= 0x30FF) ? kKana[c - 0x30A0] : OtherKanaForm(c);
    if (form.Base == 0) {
      out.append(qc);
      continue;
    }
    out.append(QChar(form.Base));
    if (form.Mark != 0)
      out.append(QChar(form.Mark));
  }
  return out;
}

} // namespace quorvin
