// quorvin: the tape calculator's window. Start-up in the order the program's
// windows depend on each other: the main window, which makes the others (the
// settings dialog reads the rounding presets), then the files named on the
// command line.
#include "core/decimal/decimalsettings.h"
#include "core/settings/settingsstore.h"
#include "ui/common/filedialogs.h"
#include "ui/main/mainwindow.h"
#include "ui/tools/keypadwindow.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QStandardPaths>

namespace {

// The design's Japanese font names, mapped to installed metric-compatible fonts.
void MapFonts() {
  const QStringList gothic = {"IPAGothic", "Noto Sans Mono CJK JP", "Noto Sans CJK JP",
                              "DejaVu Sans Mono", "Monospace"};
  const QStringList mincho = {"IPAMincho", "Noto Serif CJK JP", "DejaVu Serif", "Serif"};
  const QStringList pgothic = {"IPAPGothic", "Noto Sans CJK JP", "DejaVu Sans", "Sans"};
  QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), gothic);
  QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"), mincho);
  QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), pgothic);
  QFont::insertSubstitutions(QStringLiteral("MS UI Gothic"), pgothic);
  QFont::insertSubstitutions(QStringLiteral("Century"), {"Century Schoolbook L", "TeX Gyre Schola",
                                                         "C059", "DejaVu Serif", "Serif"});
}

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Quorvin-Proj"));
  QApplication::setApplicationName(QStringLiteral("Quorvin"));
  MapFonts();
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

  // The rounding presets are read while the window makes its settings dialog.
  quorvin::MessageRecorder untilWindow;
  quorvin::DecimalSettings decimal(untilWindow);
  quorvin::MainWindow window(decimal, env);
  if (!window.StartedWell())
    return 1;
  window.show();
  if (window.Keypad()->ShowAtStart())
    window.Keypad()->ShowKeypad();

  QStringList paths = QApplication::arguments();
  paths.removeFirst();
  if (!window.OpenStartupPaths(paths))
    return 1;
  return QApplication::exec();
}
