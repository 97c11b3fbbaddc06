#include "app/clicommands.h"

namespace quorvin::cli {

int Run(const QStringList& args, QTextStream& out, QTextStream& err) {
  Q_UNUSED(err);
  if (args.isEmpty() || args.first() == QLatin1String("--help")) {
    out << "usage: quorvin-cli <command> [options]\n";
    return args.isEmpty() ? 2 : 0;
  }
  return 2;
}

} // namespace quorvin::cli
