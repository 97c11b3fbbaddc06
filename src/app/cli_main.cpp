// quorvin-cli: batch access to the calculation core.
#include "app/clicommands.h"
#include "core/platform/fileaccess.h"
#include "ui/render/fontmapping.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

QtMessageHandler previousHandler = nullptr;

// Where the session has no runtime folder, Qt says so on standard error and
// uses one of its own, which printing never needs; the batch tool's output
// stays its own. Everything else Qt says still goes through.
void QuietRuntimeFolder(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: ")))
    return;
  if (previousHandler)
    previousHandler(type, context, text);
  else
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

int main(int argc, char** argv) {
  // Printing needs fonts, and fonts the graphical application; the other
  // commands stay without one, so they run where there is no display.
  // Printing does not need one either: unless the platform is chosen, the
  // pages are made offscreen.
  std::unique_ptr<QCoreApplication> app;
  if (argc > 1 && std::strcmp(argv[1], "print") == 0) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(QuietRuntimeFolder);
    app = std::make_unique<QGuiApplication>(argc, argv);
    quorvin::MapDesignFonts();
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  QTextStream out(stdout);
  QTextStream err(stderr);
  out.setEncoding(QStringConverter::Utf8);
  err.setEncoding(QStringConverter::Utf8);
  // Arguments are bytes: a file name that is not UTF-8 keeps its bytes.
  QStringList args;
  for (int i = 1; i < argc; ++i)
    args << quorvin::PathFromNative(QByteArray(argv[i]));
  const int status = quorvin::cli::Run(args, out, err);
  out.flush();
  err.flush();
  return status;
}
