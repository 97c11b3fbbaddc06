// quorvin-cli: batch access to the calculation core.
#include "app/clicommands.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  out.setEncoding(QStringConverter::Utf8);
  err.setEncoding(QStringConverter::Utf8);
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  const int status = quorvin::cli::Run(args, out, err);
  out.flush();
  err.flush();
  return status;
}
