// quorvin-cli: batch access to the calculation core.
#include "app/clicommands.h"
#include "app/printloader.h"
#include "core/platform/fileaccess.h"

#include <QCoreApplication>

#include <cstring>
#include <memory>

int main(int argc, char** argv) {
  // Only print needs QtGui (fonts, the graphical application): it loads its
  // module, which makes that application, and the other commands start with
  // QtCore alone. A module that cannot be loaded is told about once print's
  // arguments are found right, so --help and usage errors stay as they are.
  std::unique_ptr<QCoreApplication> app;
  quorvin::cli::PrintFunction print;
  if (argc > 1 && std::strcmp(argv[1], "print") == 0) {
    QString problem;
    if (const quorvin::cli::PrintModule* module = quorvin::cli::LoadPrintModule(problem)) {
      app.reset(module->MakeApplication(argc, argv));
      print = module->Print;
    } else {
      print = [problem](const quorvin::cli::PrintJob&, QTextStream&, QTextStream& err) {
        err << "quorvin-cli: print cannot lay pages out without its module: " << problem << '\n';
        return 1;
      };
    }
  }
  if (!app)
    app = std::make_unique<QCoreApplication>(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  out.setEncoding(QStringConverter::Utf8);
  err.setEncoding(QStringConverter::Utf8);
  // Arguments are bytes: a file name that is not UTF-8 keeps its bytes.
  QStringList args;
  for (int i = 1; i < argc; ++i)
    args << quorvin::PathFromNative(QByteArray(argv[i]));
  const int status = quorvin::cli::Run(args, out, err, print);
  out.flush();
  err.flush();
  return status;
}
