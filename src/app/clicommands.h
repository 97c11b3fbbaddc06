#pragma once
// The subcommands of quorvin-cli. Each takes its arguments (without the program
// and subcommand names), writes to the given streams and returns the exit status.

#include <QStringList>
#include <QTextStream>

namespace quorvin::cli {

int Run(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace quorvin::cli
