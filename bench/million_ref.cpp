// The least a program must do with a calculation file of a million rows: read
// it, decode it from CP932 through the same decoder the program uses
// (DecodeFileText: Qt's ICU-backed QStringDecoder "CP932"), split it into lines
// and fields (SplitLines, ReadFields into four reused strings) and sum the
// numbers of the tape rows with strtold. It builds nothing from them. The
// million-row driver runs it as a process beside the program's own.
//
//   quorvin_million_ref FILE.csv   prints "<rows> <sum>"
#include "core/documents/calcfile.h"
#include "core/documents/cp932text.h"
#include "core/platform/fileaccess.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quorvin_million_ref FILE.csv\n");
    return 2;
  }
  QByteArray bytes;
  if (!quorvin::ReadFile(QString::fromLocal8Bit(argv[1]), bytes)) {
    std::fprintf(stderr, "quorvin_million_ref: cannot read %s\n", argv[1]);
    return 1;
  }
  const QString text = quorvin::DecodeFileText(bytes);
  std::vector<QStringView> lines;
  quorvin::SplitLines(text, lines);

  QString fields[4];
  long rows = 0;
  long double sum = 0;
  char buf[128];
  for (const QStringView line : lines) {
    if (quorvin::ReadFields(line, fields, 4) < 4 || fields[2].isEmpty() ||
        fields[2].size() >= qsizetype(sizeof buf))
      continue;
    // Number texts are ASCII: one byte per unit.
    qsizetype n = 0;
    for (const QChar c : fields[2])
      buf[n++] = char(c.unicode());
    buf[n] = '\0';
    char* end = nullptr;
    const long double v = std::strtold(buf, &end);
    if (end == buf + n) {
      sum += v;
      ++rows;
    }
  }
  std::printf("%ld %.6Lf\n", rows, sum);
  return 0;
}
