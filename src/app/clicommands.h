#pragma once
// The subcommands of quorvin-cli. Each takes its arguments (without the program
// and subcommand names), writes to the given streams and returns the exit status.

#include "app/printjob.h"

#include <QStringList>
#include <QTextStream>

namespace quorvin::cli {

// print checks its arguments here and hands the pages to print (the program
// gives its print module's; without one, print fails after the checks).
int Run(const QStringList& args, QTextStream& out, QTextStream& err,
        const PrintFunction& print = {});

} // namespace quorvin::cli
