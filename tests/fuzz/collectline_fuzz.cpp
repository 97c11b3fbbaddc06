// The lines of any bytes read as a calculation file, split into fields the way
// the data center collects them. Where a line can be compared, the fields give
// it back: without quotes, blanks or controls the fields joined with commas are
// the line, and both readers agree on it; and four fields as the program writes
// them are read back as the same four.

#include "tests/fuzz/fuzzcheck.h"

#include "core/datacenter/collection.h"
#include "core/documents/calcfile.h"
#include "core/documents/cp932text.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr const char* kTarget = "collectline_fuzz";

using quorvin::fuzz::Check;

bool IsSeparator(QChar c) {
  return c.unicode() <= u' ';
}

bool HasSeparator(QStringView text) {
  for (const QChar c : text)
    if (IsSeparator(c))
      return true;
  return false;
}

void CheckLine(QStringView line) {
  using namespace quorvin;
  const QStringList fields = SplitCollectFields(line);
  Check(fields.size() <= line.size() + 1, kTarget, "more fields than the line has room for");

  if (!line.contains(u'"')) {
    for (const QString& f : fields)
      Check(!f.contains(u',') && !HasSeparator(f), kTarget,
            "an unquoted field holds a comma, a blank or a control");
    if (!HasSeparator(line)) {
      Check(fields.join(u',') == line, kTarget, "the fields joined again are not the line");
      // Commas only: the main window's reader reads the same fields.
      const int count = ReadFields(line, nullptr, 0);
      std::vector<QString> read(static_cast<size_t>(count));
      ReadFields(line, read.data(), count);
      Check(QStringList(read.begin(), read.end()) == fields, kTarget,
            "the two readers split a plain line differently");
    }
  }

  // What the program writes, from whatever fields were read. U+0000 is
  // written bare by the file's quoting rule and ends a field here (both as
  // the format has it), so it is left out of the comparison.
  std::array<QString, 4> f;
  for (int i = 0; i < 4 && i < fields.size(); ++i)
    f[size_t(i)] = QString(fields[i]).replace(QChar(0), u'?');
  const QStringList back = SplitCollectFields(ComposeRecord(f[0], f[1], f[2], f[3]));
  Check(back == QStringList(f.begin(), f.end()), kTarget,
        "a record as the program writes it is collected differently");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvin;
  const QString text =
      DecodeFileText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  std::vector<QStringView> lines;
  SplitLines(text, lines);
  for (const QStringView line : lines)
    CheckLine(line);
  return 0;
}
