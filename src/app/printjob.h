#pragma once
// quorvin-cli print's work as the batch tool hands it to the page pictures.
// Laying pages out needs QtGui and fonts, which the other commands never use:
// that part is a module of its own (quorvin-print.so), loaded only to print,
// so that the tool itself links QtCore alone and starts without QtGui, X11
// and the rest. The tool parses and checks the arguments; the module reads
// the file, lays it out and writes the PDF.

#include "core/printing/pagelayout.h"

#include <QString>
#include <QTextStream>

#include <functional>

class QCoreApplication;

namespace quorvin::cli {

enum class TPaperSize { A4, A3, JisB5, Letter };

struct PrintJob {
  QString File;          // the calculation file
  QString Output;        // the PDF, already checked not to take a calculation's place
  TPrintOptions Options; // all but FontSize, which the module's tape font gives
  TPaperSize Paper = TPaperSize::A4;
  bool Landscape = false;
};

// Prints job: "pages", a tab and the count to out, problems to err; returns
// the exit status.
using PrintFunction = std::function<int(const PrintJob& job, QTextStream& out, QTextStream& err)>;

// What the module offers. The tool and the module are built and installed
// together; Abi tells a module of another build apart before anything of it
// is called. Raise kPrintModuleAbi whenever PrintJob or this table changes.
inline constexpr int kPrintModuleAbi = 1;

struct PrintModule {
  int Abi;
  // The graphical application printing needs, made from the program's
  // arguments (Qt takes its own options out of them) before they are read.
  QCoreApplication* (*MakeApplication)(int& argc, char** argv);
  int (*Print)(const PrintJob& job, QTextStream& out, QTextStream& err);
};

} // namespace quorvin::cli

// The module's one entry point, found by this name.
#define QUORVIN_PRINT_MODULE_ENTRY "quorvin_print_module"
extern "C" const quorvin::cli::PrintModule* quorvin_print_module();
