// Makes the README's picture of the main window: a fresh window with a short
// calculation and memos typed through the same paths a user's keys take.
//   quorvin-screenshot OUT.png
#include "core/decimal/decimalsettings.h"
#include "core/settings/settingsstore.h"
#include "ui/main/mainwindow.h"
#include "ui/tape/tapeview.h"

#include <QApplication>
#include <QFont>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Without an output path it exits with code 2 and shows nothing.
  if (argc < 2)
    return 2;
  const QString out = QString::fromLocal8Bit(argv[1]);
  // Maps the UI's font names onto fonts that may be installed, so the picture is drawn with
  // Japanese glyphs.
  QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"),
                             {"IPAGothic", "Noto Sans Mono CJK JP"});
  QFont::insertSubstitutions(QStringLiteral("MS UI Gothic"), {"IPAPGothic", "Noto Sans CJK JP"});
  QApplication::setFont(QFont(QStringLiteral("MS UI Gothic"), 10));

  // Settings and documents live in a temporary directory, so the run starts from defaults.
  QTemporaryDir dir;
  quorvin::MessageRecorder quiet;
  quorvin::DecimalSettings decimal(quiet);
  quorvin::TMainWindowEnv env;
  env.OpenSettings = [&] {
    return std::make_unique<quorvin::SettingsStore>(dir.filePath("settings.ini"));
  };
  env.DocumentsFolder = dir.path();
  quorvin::MainWindow window(decimal, env);
  window.show();
  window.activateWindow();

  // Runs 300 ms after the window is shown. The calculation goes in key by key through the
  // controller, and the carriage return finishes it. FindLastRow updates both memo columns, and
  // the current cell is set to just below the last calculator row.
  QTimer::singleShot(300, [&] {
    window.Memo()->setPlainText(QStringLiteral("12月の経費（交通費と会議費）"));
    quorvin::TapeController& c = window.Ctrl();
    quorvin::TapeDocument& d = window.Doc();
    c.SetFocus(quorvin::TFocus::Grid);
    for (QChar k : QStringLiteral("1280+640+2300*2-500"))
      c.GridChar(k);
    c.GridChar(u'\r');
    d.SetMemoCell(1, 1, QStringLiteral("電車"));
    d.SetMemoCell(1, 2, QStringLiteral("バス"));
    d.SetMemoCell(1, 3, QStringLiteral("会議"));
    d.SetMemoCell(3, 5, QStringLiteral("合計"));
    d.FindLastRow(1, 10);
    d.FindLastRow(3, 10);
    d.SetCurrentCell(2, d.LastRow(2) + 1);
    window.Grid()->viewport()->update();
  });
  // The grab runs after the window has repainted with the typed content.
  QTimer::singleShot(900, [&] {
    window.grab().save(out);
    // Nothing to save: quitting must not ask.
    window.Doc().SetDocState(quorvin::TDocState::dsSaved);
    app.quit();
  });
  return QApplication::exec();
}
