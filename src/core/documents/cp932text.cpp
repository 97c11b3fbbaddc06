#include "core/documents/cp932text.h"

#include "core/platform/hugepages.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <mutex>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorvin {

namespace {

constexpr char kCodePage[] = "CP932";

bool IsLeadByte(uchar b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Without ICU, Qt has no CP932 converter and would hand back empty text:
// every save would write an empty file. Better to stop loudly.
QStringEncoder MakeEncoder() {
  QStringEncoder enc(kCodePage);
  if (!enc.isValid())
    qFatal("Qt has no %s converter (built without ICU?)", kCodePage);
  return enc;
}

QStringDecoder MakeDecoder() {
  QStringDecoder dec(kCodePage);
  if (!dec.isValid())
    qFatal("Qt has no %s converter (built without ICU?)", kCodePage);
  return dec;
}

bool IsSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// Bytes per BMP character in CP932; 0 for a character the code page lacks.
// Learnt from the converter itself, so it always agrees with EncodeAnsi, a
// block of 256 characters at a time when a character of the block is first
// asked about: the whole plane costs the converter some 40 million
// instructions, more than a batch of a thousand files takes otherwise, and a
// text uses few blocks. The code page has nothing beyond the BMP.
class TWidthTable {
public:
  std::uint8_t operator[](char16_t c) {
    const unsigned block = unsigned(c) >> 8;
    if (!FLearnt[block].load(std::memory_order_acquire))
      Learn(block);
    return FBytes[c];
  }

private:
  void Learn(unsigned block);
  void LearnSlowly(char32_t first);

  std::array<std::atomic<bool>, 0x100> FLearnt{};
  std::array<std::uint8_t, 0x10000> FBytes{};
  std::mutex FLock; // one block learnt at a time
};

void TWidthTable::LearnSlowly(char32_t first) {
  for (char32_t c = first; c < first + 0x100; ++c) {
    if (IsSurrogate(char16_t(c))) {
      FBytes[c] = 0;
      continue;
    }
    const char16_t ch = char16_t(c);
    QStringEncoder enc = MakeEncoder();
    const QByteArray bytes = enc.encode(QStringView(&ch, 1));
    FBytes[c] = enc.hasError() || bytes.isEmpty() ? 0 : std::uint8_t(bytes.size());
  }
}

void TWidthTable::Learn(unsigned block) {
  const std::lock_guard<std::mutex> hold(FLock);
  if (FLearnt[block].load(std::memory_order_relaxed))
    return;
  const char32_t first = char32_t(block) << 8;
  // One pass: every character of the block followed by LF. ICU writes FC FC
  // for a missing character (no real character encodes so) and nothing at
  // all for the default-ignorable ones, so the LF keeps the output in step.
  QString probe;
  probe.reserve(2 * 0x100);
  for (char32_t c = first; c < first + 0x100; ++c) {
    if (IsSurrogate(char16_t(c)))
      continue;
    probe.append(QChar(char16_t(c)));
    probe.append(QLatin1Char('\n'));
  }
  QStringEncoder enc = MakeEncoder();
  const QByteArray out = enc.encode(probe);
  const auto* b = reinterpret_cast<const uchar*>(out.constData());
  const qsizetype n = out.size();
  qsizetype pos = 0;
  bool inStep = true;
  for (char32_t c = first; c < first + 0x100 && inStep; ++c) {
    if (IsSurrogate(char16_t(c))) {
      FBytes[c] = 0;
      continue;
    }
    if (pos >= n) {
      inStep = false;
    } else if (c == '\n') {
      FBytes[c] = 1;
      pos += 2;
    } else if (b[pos] == '\n') {
      FBytes[c] = 0;
      pos += 1;
    } else {
      const qsizetype len = IsLeadByte(b[pos]) ? 2 : 1;
      if (pos + len >= n || b[pos + len] != '\n') {
        inStep = false;
      } else {
        const bool missing = len == 2 && b[pos] == 0xFC && b[pos + 1] == 0xFC;
        FBytes[c] = missing ? 0 : std::uint8_t(len);
        pos += len + 1;
      }
    }
  }
  if (!inStep)
    LearnSlowly(first);
  FLearnt[block].store(true, std::memory_order_release);
}

TWidthTable& WidthTable() {
  static TWidthTable table;
  return table;
}

// The text with every character the code page lacks (a surrogate pair counts
// as one, a lone surrogate too) replaced by "?".
QString ReplaceMissing(QStringView text) {
  TWidthTable& table = WidthTable();
  QString clean;
  clean.reserve(text.size());
  const char16_t* p = text.utf16();
  const char16_t* const end = p + text.size();
  while (p < end) {
    const char16_t c = *p;
    if (c < 0x80) {
      clean.append(QChar(c));
      ++p;
    } else if (QChar::isHighSurrogate(c) && p + 1 < end && QChar::isLowSurrogate(p[1])) {
      clean.append(QLatin1Char('?'));
      p += 2;
    } else {
      clean.append(table[c] ? QChar(c) : QLatin1Char('?'));
      ++p;
    }
  }
  return clean;
}

// ICU's CP932 table is IBM's: it swaps the control codes 1A, 1C and 7F
// (1A <-> U+001C, 1C <-> U+007F, 7F <-> U+001A), where the Windows code page
// maps them to themselves. None of them can be part of a double-byte
// character, so they are put right around the converter.
bool IsSwappedControl(uchar b) {
  return b == 0x1A || b == 0x1C || b == 0x7F;
}

bool HasSwappedControl(QByteArrayView bytes) {
  return bytes.contains('\x1A') || bytes.contains('\x1C') || bytes.contains('\x7F');
}

// What ICU wrote for U+001A, U+001C and U+007F, made the Windows bytes.
void FixSwappedControls(QByteArray& bytes) {
  if (!HasSwappedControl(bytes))
    return;
  for (char& b : bytes) {
    if (b == '\x7F')
      b = '\x1A';
    else if (b == '\x1A')
      b = '\x1C';
    else if (b == '\x1C')
      b = '\x7F';
  }
}

// ICU holds back an unfinished lead byte until more input comes, and Qt gives
// no way to flush it; an LF (never a trail byte) makes it come out.
void FinishDecode(QStringDecoder& dec, QString& text) {
  QString tail = dec.decode(QByteArrayView("\n", 1));
  tail.chop(1);
  if (!tail.isEmpty())
    text += tail;
}

// Decodes a piece holding none of the swapped control bytes onto the end of
// out. In such a piece U+001A can only be ICU's mark for a bad byte.
void AppendPiece(QStringDecoder& dec, QByteArrayView piece, QString& out) {
  const qsizetype start = out.size();
  out.resize(start + dec.requiredSpace(piece.size()));
  QChar* end = dec.appendToBuffer(out.data() + start, piece);
  const qsizetype mid = end - out.constData();
  out.resize(mid + dec.requiredSpace(1));
  end = dec.appendToBuffer(out.data() + mid, QByteArrayView("\n", 1));
  out.resize(end - out.constData() - 1); // the LF
  char16_t* p = reinterpret_cast<char16_t*>(out.data());
  for (qsizetype i = start; i < out.size(); ++i) {
    if (p[i] == 0x1A)
      p[i] = QChar::ReplacementCharacter;
  }
}

// The slow way, for bytes holding any of the swapped control codes: those are
// taken as themselves and the pieces between them decoded on their own, so a
// real SUB byte is never mistaken for ICU's mark.
QString DecodeAroundControls(QByteArrayView bytes) {
  QStringDecoder dec = MakeDecoder();
  QString out;
  out.reserve(bytes.size() + 2);
  const auto* b = reinterpret_cast<const uchar*>(bytes.data());
  const qsizetype n = bytes.size();
  qsizetype start = 0;
  for (qsizetype i = 0; i <= n; ++i) {
    if (i < n && !IsSwappedControl(b[i]))
      continue;
    if (i > start)
      AppendPiece(dec, bytes.sliced(start, i - start), out);
    if (i < n)
      out.append(QChar(b[i]));
    start = i + 1;
  }
  return out;
}

// ICU marks a bad single byte with U+001A and an unassigned pair with U+FFFD;
// both end up as U+FFFD. Trail bytes are 40..7E and 80..FC, so a bad lead byte
// never swallows a comma, a quote or a line break: the layout of lines and
// fields survives.
QString DecodeByConverter(QByteArrayView bytes) {
  const bool controls = HasSwappedControl(bytes);
  if (controls)
    return DecodeAroundControls(bytes);
  QStringDecoder dec = MakeDecoder();
  // decode() by hand, so that the text's pages can be asked for in one go.
  QString text(dec.requiredSpace(bytes.size()), Qt::Uninitialized);
  AdviseHugePages(text.constData(), std::size_t(text.size()) * sizeof(QChar));
  text.truncate(dec.appendToBuffer(text.data(), bytes) - text.constData());
  FinishDecode(dec, text);
  if (dec.hasError())
    text.replace(QChar(0x1A), QChar::ReplacementCharacter);
  return text;
}

// What the converter makes of each byte and each pair of bytes of the code
// page, learnt from the converter itself, so that a text read through the
// table is the converter's text by construction. Only the plain cases are
// kept: a character of one UTF-16 unit, not a mark for a bad byte, not a
// private-use character (the user-defined area). Anything else in a text
// sends the whole text to the converter, as do the swapped control codes. The
// pairs are learnt a lead byte at a time, when a text first holds one.
class TDecodeTable {
public:
  static constexpr char16_t kLead = 0xFFFE;  // FSingle: a lead byte
  static constexpr char16_t kOther = 0xFFFF; // FSingle: ask the converter

  TDecodeTable();
  char16_t Single(uchar b) const { return FSingle[b]; }
  // Every printable ASCII byte (20..7E) decodes to itself.
  bool PrintableAsItself() const { return FPrintableAsItself; }
  // 0 (no pair decodes to U+0000) when the converter must decide.
  char16_t Pair(uchar lead, uchar trail) {
    const unsigned row = lead & 0x7F; // leads are 81..9F and E0..FC
    if (!FLearnt[row].load(std::memory_order_acquire))
      Learn(lead);
    return FPairs[row][trail];
  }

private:
  void Learn(uchar lead);
  void LearnSlowly(uchar lead);

  std::array<char16_t, 0x100> FSingle{};
  bool FPrintableAsItself = false;
  std::array<std::atomic<bool>, 0x80> FLearnt{};
  std::array<std::array<char16_t, 0x100>, 0x80> FPairs{};
  std::mutex FLock; // one lead byte learnt at a time
};

bool IsPlainUnit(char16_t c) {
  return c != 0x1A && c != QChar::ReplacementCharacter && !IsSurrogate(c) &&
         !(c >= 0xE000 && c <= 0xF8FF) && c != TDecodeTable::kLead && c != TDecodeTable::kOther;
}

bool IsTrailByte(unsigned b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// What the converter makes of bytes followed by an LF: the one unit before the
// LF, or 0 when it makes anything else of them.
char16_t DecodeOne(QByteArrayView bytes) {
  QStringDecoder dec = MakeDecoder();
  QByteArray probe(bytes.data(), bytes.size());
  probe.append('\n');
  const QString out = dec.decode(probe);
  if (dec.hasError() || out.size() != 2 || out[1] != u'\n' || !IsPlainUnit(out[0].unicode()))
    return 0;
  return out[0].unicode();
}

TDecodeTable::TDecodeTable() {
  // As the pairs are learnt: every other single byte followed by LF in one
  // pass, read back in step; out of step, each is asked on its own.
  QByteArray probe;
  probe.reserve(2 * 0x100);
  for (unsigned b = 0; b < 0x100; ++b) {
    if (IsLeadByte(uchar(b))) {
      FSingle[b] = kLead;
    } else if (b == '\n') {
      FSingle[b] = u'\n';
    } else if (IsSwappedControl(uchar(b))) {
      FSingle[b] = kOther;
    } else {
      probe.append(char(b));
      probe.append('\n');
    }
  }
  QStringDecoder dec = MakeDecoder();
  const QString out = dec.decode(probe);
  const auto* u = reinterpret_cast<const char16_t*>(out.constData());
  const qsizetype n = out.size();
  qsizetype pos = 0;
  bool inStep = true;
  for (qsizetype i = 0; i < probe.size() && inStep; i += 2) {
    if (pos + 1 >= n || u[pos] == u'\n' || u[pos + 1] != u'\n') {
      inStep = false;
    } else {
      FSingle[uchar(probe[i])] = IsPlainUnit(u[pos]) ? u[pos] : kOther;
      pos += 2;
    }
  }
  if (!inStep || pos != n) {
    for (qsizetype i = 0; i < probe.size(); i += 2) {
      const char16_t one = DecodeOne(QByteArrayView(probe.constData() + i, 1));
      FSingle[uchar(probe[i])] = one ? one : kOther;
    }
  }
  FPrintableAsItself = true;
  for (unsigned b = 0x20; b < 0x7F; ++b)
    FPrintableAsItself = FPrintableAsItself && FSingle[b] == b;
}

void TDecodeTable::LearnSlowly(uchar lead) {
  std::array<char16_t, 0x100>& pairs = FPairs[lead & 0x7F];
  for (unsigned t = 0; t < 0x100; ++t) {
    const char pair[2] = {char(lead), char(t)};
    pairs[t] = IsTrailByte(t) ? DecodeOne(QByteArrayView(pair, 2)) : 0;
  }
}

void TDecodeTable::Learn(uchar lead) {
  const std::lock_guard<std::mutex> hold(FLock);
  const unsigned row = lead & 0x7F;
  if (FLearnt[row].load(std::memory_order_relaxed))
    return;
  // One pass: every pair of the lead byte followed by LF, read back in step;
  // a pair the converter takes otherwise than as one unit puts the output out
  // of step, and the lead byte is learnt a pair at a time.
  QByteArray probe;
  probe.reserve(3 * 0x100);
  for (unsigned t = 0x40; t <= 0xFC; ++t) {
    if (!IsTrailByte(t))
      continue;
    probe.append(char(lead));
    probe.append(char(t));
    probe.append('\n');
  }
  QStringDecoder dec = MakeDecoder();
  const QString out = dec.decode(probe);
  std::array<char16_t, 0x100>& pairs = FPairs[row];
  pairs.fill(0);
  const auto* u = reinterpret_cast<const char16_t*>(out.constData());
  const qsizetype n = out.size();
  qsizetype pos = 0;
  bool inStep = true;
  for (unsigned t = 0x40; t <= 0xFC && inStep; ++t) {
    if (!IsTrailByte(t))
      continue;
    if (pos + 1 >= n || u[pos] == u'\n' || u[pos + 1] != u'\n') {
      inStep = false;
    } else {
      pairs[t] = IsPlainUnit(u[pos]) ? u[pos] : 0;
      pos += 2;
    }
  }
  if (!inStep || pos != n)
    LearnSlowly(lead);
  FLearnt[row].store(true, std::memory_order_release);
}

TDecodeTable& DecodeTable() {
  static TDecodeTable table;
  return table;
}

// Through the table; false (and text left to be thrown away) at the first
// byte it does not hold.
bool DecodeByTable(QByteArrayView bytes, QString& text) {
  TDecodeTable& table = DecodeTable();
  const auto* b = reinterpret_cast<const uchar*>(bytes.data());
  const qsizetype n = bytes.size();
  // Never more units than bytes.
  text = QString(n, Qt::Uninitialized);
  AdviseHugePages(text.constData(), std::size_t(n) * sizeof(QChar));
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  qsizetype k = 0;
  qsizetype i = 0;
#ifdef __SSE2__
  const bool printableAsItself = table.PrintableAsItself();
#endif
  while (i < n) {
#ifdef __SSE2__
    // Printable ASCII, most of a calculation file, sixteen bytes at a time:
    // all sixteen are written widened, and the run up to the first other byte
    // (a control byte, DEL, or a byte from 80 on, signed below 20) is kept.
    // The writing stays within the text: k + 16 <= i + 16 <= n.
    if (printableAsItself && n - i >= 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
      const __m128i other = _mm_or_si128(_mm_cmplt_epi8(chunk, _mm_set1_epi8(0x20)),
                                         _mm_cmpeq_epi8(chunk, _mm_set1_epi8(0x7F)));
      const __m128i zero = _mm_setzero_si128();
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_unpacklo_epi8(chunk, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 8), _mm_unpackhi_epi8(chunk, zero));
      const unsigned stops = unsigned(_mm_movemask_epi8(other));
      const int run = stops ? std::countr_zero(stops) : 16;
      i += run;
      k += run;
      if (run == 16)
        continue;
    }
#endif
    const char16_t u = table.Single(b[i]);
    if (u < TDecodeTable::kLead) {
      out[k++] = u;
      ++i;
      continue;
    }
    if (u != TDecodeTable::kLead || i + 1 >= n)
      return false;
    const char16_t pair = table.Pair(b[i], b[i + 1]);
    if (!pair)
      return false;
    out[k++] = pair;
    i += 2;
  }
  text.truncate(k);
  return true;
}

QString DecodeCp932(QByteArrayView bytes) {
  QString text;
  if (DecodeByTable(bytes, text))
    return text;
  text = QString(); // the converter's text takes its place, not beside it
  return DecodeByConverter(bytes);
}

// UTF-16 by hand: Qt's decoder keeps an odd last byte back and lets lone
// surrogates through; here both become U+FFFD.
QString DecodeUtf16(QByteArrayView bytes, bool bigEndian) {
  const auto* b = reinterpret_cast<const uchar*>(bytes.data());
  const qsizetype units = bytes.size() / 2;
  const bool odd = bytes.size() % 2 != 0;
  QString out(units + (odd ? 1 : 0), Qt::Uninitialized);
  char16_t* dst = reinterpret_cast<char16_t*>(out.data());
  auto unit = [&](qsizetype i) -> char16_t {
    return bigEndian ? char16_t((b[2 * i] << 8) | b[2 * i + 1])
                     : char16_t(b[2 * i] | (b[2 * i + 1] << 8));
  };
  for (qsizetype i = 0; i < units; ++i) {
    const char16_t c = unit(i);
    if (QChar::isHighSurrogate(c) && i + 1 < units && QChar::isLowSurrogate(unit(i + 1))) {
      dst[i] = c;
      dst[i + 1] = unit(i + 1);
      ++i;
    } else {
      dst[i] = IsSurrogate(c) ? char16_t(QChar::ReplacementCharacter) : c;
    }
  }
  if (odd)
    dst[units] = QChar::ReplacementCharacter;
  return out;
}

} // namespace

QByteArray EncodeAnsi(QStringView text) {
  QStringEncoder enc = MakeEncoder();
  QByteArray out = enc.encode(text);
  // Besides the reported errors, ICU drops U+FEFF without a word and keeps a
  // high surrogate at the very end back for a low one that never comes.
  const bool clean = !enc.hasError() && !text.contains(QChar(0xFEFF)) &&
                     (text.isEmpty() || !QChar::isHighSurrogate(text.back().unicode()));
  if (!clean) {
    QStringEncoder again = MakeEncoder();
    out = again.encode(ReplaceMissing(text));
  }
  FixSwappedControls(out);
  return out;
}

QString MarkUnwritable(const QString& text) {
  TWidthTable& table = WidthTable();
  const auto unwritable = [&table](char16_t c) {
    return c >= 0x80 && (IsSurrogate(c) || table[c] == 0);
  };
  // Nearly every label can be written: share it rather than copy it.
  if (std::none_of(text.utf16(), text.utf16() + text.size(), unwritable))
    return text;
  QString out = text;
  for (QChar& ch : out) {
    if (unwritable(ch.unicode()))
      ch = QLatin1Char('?');
  }
  return out;
}

QString DecodeFileText(const QByteArray& bytes) {
  const QByteArrayView view(bytes);
  if (view.startsWith("\xFF\xFE"))
    return DecodeUtf16(view.sliced(2), false);
  if (view.startsWith("\xFE\xFF"))
    return DecodeUtf16(view.sliced(2), true);
  if (view.startsWith("\xEF\xBB\xBF")) {
    // Only the one mark is skipped; QString::fromUtf8 would eat a second.
    QStringDecoder dec(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                   QStringConverter::Flag::ConvertInitialBom);
    return dec.decode(view.sliced(3));
  }
  return DecodeCp932(view);
}

QString DecodeCp932ByConverter(QByteArrayView bytes) {
  return DecodeByConverter(bytes);
}

int AnsiWidth(QStringView text) {
  const char16_t* p = text.utf16();
  const char16_t* const end = p + text.size();
  qsizetype width = 0;
  // Most texts are digits and ASCII; the table is needed only past them.
  while (p < end && *p < 0x80)
    ++p;
  width = p - text.utf16();
  if (p == end)
    return int(width);
  TWidthTable& table = WidthTable();
  while (p < end) {
    const char16_t c = *p;
    if (c < 0x80) {
      width += 1;
      ++p;
    } else if (QChar::isHighSurrogate(c) && p + 1 < end && QChar::isLowSurrogate(p[1])) {
      width += 1; // written as one "?"
      p += 2;
    } else {
      width += table[c] ? table[c] : 1;
      ++p;
    }
  }
  return int(width);
}

void SplitLines(QStringView text, std::vector<QStringView>& lines) {
  lines.clear();
  const char16_t* const begin = text.utf16();
  const char16_t* const end = begin + text.size();
  // Counted first: a million lines would otherwise be copied some twenty
  // times over while the list grows, each time into fresh memory.
  // Text characters all lie above CR: one comparison passes them.
  size_t breaks = 0;
  for (const char16_t* p = begin; p < end; ++p) {
    if (*p <= u'\r')
      breaks += *p == u'\n' || (*p == u'\r' && (p + 1 == end || p[1] != u'\n'));
  }
  lines.reserve(breaks + 1);
  AdviseHugePages(lines.data(), lines.capacity() * sizeof(QStringView));
  const char16_t* start = begin;
  const char16_t* p = begin;
  while (p < end) {
    const char16_t c = *p;
    if (c > u'\r' || (c != u'\r' && c != u'\n')) {
      ++p;
      continue;
    }
    lines.emplace_back(start, p - start);
    ++p;
    if (c == u'\r' && p < end && *p == u'\n')
      ++p;
    start = p;
  }
  if (start < end)
    lines.emplace_back(start, end - start);
}

bool TLineCursor::Next(QStringView& line) {
  const qsizetype n = FText.size();
  if (FPos >= n)
    return false;
  const char16_t* const s = FText.utf16();
  qsizetype p = FPos;
  while (p < n && s[p] != u'\r' && s[p] != u'\n')
    ++p;
  line = FText.sliced(FPos, p - FPos);
  if (p < n)
    p += s[p] == u'\r' && p + 1 < n && s[p + 1] == u'\n' ? 2 : 1;
  FPos = p;
  return true;
}

} // namespace quorvin
