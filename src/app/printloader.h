#pragma once
// Finds and loads quorvin-cli's print module (printjob.h). Its place is fixed
// when the program is built, relative to the folder the running program is
// in, so the build tree and an installed tree each use their own; nothing
// from outside (arguments, environment, working folder) changes which file
// is loaded.

#include "app/printjob.h"

#include <QString>

namespace quorvin::cli {

// The loaded module, or null with problem saying why (the file's path and
// the loader's reason). The module stays loaded until the program ends.
const PrintModule* LoadPrintModule(QString& problem);

} // namespace quorvin::cli
