#pragma once
// Runs a quorvin-cli command in process and keeps what it printed.

#include "app/clicommands.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace quorvin::test {

struct CliResult {
  int status;
  QString out;
  QString err;
};

inline CliResult RunCli(const QStringList& args) {
  QString out, err;
  QTextStream o(&out), e(&err);
  const int status = cli::Run(args, o, e);
  o.flush();
  e.flush();
  return {status, out, err};
}

} // namespace quorvin::test
