// Writes the benchmarks' generated tape of N rows as a calculation file, the
// bytes the program would save for it (bench/tapegen.h).
//
//   quorvin_tapefile ROWS OUT.csv
#include "bench/tapegen.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const int rows = argc == 3 ? std::atoi(argv[1]) : 0;
  if (rows <= 0) {
    std::fprintf(stderr, "usage: quorvin_tapefile ROWS OUT.csv\n");
    return 2;
  }
  const QByteArray bytes = quorvin::bench::CalcFileBytes(quorvin::bench::GenerateTape(rows));
  QFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()) {
    std::fprintf(stderr, "quorvin_tapefile: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
