// quorvin: the tape calculator's window. Start-up in the order the program's
// windows depend on each other: settings and rounding presets first, then the
// main window, then the files named on the command line.
#include "core/decimal/decimalsettings.h"
#include "core/settings/settingsstore.h"
#include "ui/main/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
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
}

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Quorvin-Proj"));
  QApplication::setApplicationName(QStringLiteral("Quorvin"));
  MapFonts();
  QApplication::setFont(QFont(QStringLiteral("MS UI Gothic"), 10));

  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

  quorvin::TMainWindowEnv env;
  env.OpenSettings = [] { return std::make_unique<quorvin::SettingsStore>(); };
  env.DocumentsFolder = documents;
  env.AskOpenPaths = [](const QString& folder) {
    return QFileDialog::getOpenFileNames(nullptr, QStringLiteral("開く … 複数指定可"), folder,
                                         QStringLiteral("CSV（カンマ区切りテキスト）（*.csv)"));
  };
  env.AskSaveAsPath = [](const QString& name, const QString& folder) {
    return QFileDialog::getSaveFileName(nullptr, QStringLiteral("名前を付けて保存"),
                                        QDir(folder).filePath(name),
                                        QStringLiteral("CSV（カンマ区切りテキスト）（*.csv)"));
  };

  // The rounding presets are read before the window shows its first tape.
  struct Deferred : quorvin::MessageSink {
    quorvin::MessageSink* Target = nullptr;
    quorvin::TMsgButton ShowMsg(const quorvin::TMsgRecord& msg) override {
      return Target ? Target->ShowMsg(msg) : quorvin::mbOK;
    }
  } deferred;
  quorvin::DecimalSettings decimal(deferred);
  {
    quorvin::SettingsStore store;
    decimal.ReadSettings(store);
  }
  quorvin::MainWindow window(decimal, env);
  deferred.Target = &window.Messages();
  if (decimal.LoadPresets(documents) == quorvin::DecimalSettings::LoadResult::Fatal)
    return 1;
  window.Doc().ApplyDecimalCode();
  window.show();

  QStringList paths = QApplication::arguments();
  paths.removeFirst();
  if (!paths.isEmpty())
    window.OpenPaths(paths);
  return QApplication::exec();
}
