// quorvin: the tape calculator's window. Start-up in the order the program's
// parts depend on each other: the options, the main window, which makes the
// others, the rounding presets, then the files named on the command line.
#include "core/decimal/decimalsettings.h"
#include "core/platform/fileaccess.h"
#include "core/settings/settingsstore.h"
#include "ui/common/filedialogs.h"
#include "ui/main/mainwindow.h"
#include "ui/main/program.h"
#include "ui/render/fontmapping.h"
#include "ui/tape/tapeview.h"
#include "ui/tools/keypadwindow.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QStandardPaths>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Quorvin-Proj"));
  QApplication::setApplicationName(QStringLiteral("Quorvin"));
  // The desktop entry's name without ".desktop": the desktop matches the
  // windows to the menu entry and its icon by it.
  QGuiApplication::setDesktopFileName(QStringLiteral("invalid.quorvin.Quorvin"));
  // Every window without an icon of its own shows this one.
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/quorvin-%1.png").arg(size), QSize(size, size));
  QApplication::setWindowIcon(icon);
  quorvin::MapDesignFonts();
  quorvin::InstallQtTranslations(app);
  QApplication::setFont(QFont(QStringLiteral("MS UI Gothic"), 10));

  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

  quorvin::TMainWindowEnv env;
  env.OpenSettings = [] { return std::make_unique<quorvin::SettingsStore>(); };
  env.DocumentsFolder = documents;
  env.AskOpenPaths = [](const QString& folder) {
    return quorvin::AskOpenCalcFiles(nullptr, folder);
  };
  env.AskSaveAsPath = [](const QString& name, const QString& folder) {
    return quorvin::AskSaveCalcFile(nullptr, name, folder);
  };

  // The rounding presets are read once the window is there to show their messages.
  quorvin::MessageRecorder untilWindow;
  quorvin::DecimalSettings decimal(untilWindow);
  quorvin::Program program(env);
  const std::unique_ptr<quorvin::MainWindow> owned = program.MakeWindow(decimal, env);
  quorvin::MainWindow& window = *owned;
  if (!program.StartedWell())
    return 1;
  window.show();
  if (window.Keypad()->ShowAtStart())
    window.Keypad()->ShowKeypad();

  // File names are bytes: one that is not UTF-8 keeps its bytes.
  QStringList paths;
  for (int i = 1; i < argc; ++i)
    paths << quorvin::PathFromNative(QByteArray(argv[i]));
  if (!window.OpenStartupPaths(paths))
    return 1;
  return QApplication::exec();
}
