#pragma once
// The print window: a window of its own with three tabs (settings, preview,
// printing). It lays the tape out with PageLayout when the user leaves the
// settings tab, keeps the pages as pictures, previews them and prints them
// with copies and a page range; it also holds the real-size correction.
// Made once at start-up, shown by the print command, kept to the end.

#include "core/platform/messages.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace quorvin {

class MainWindow;
class SettingsStore;

struct TPrintParts {
  std::function<std::unique_ptr<SettingsStore>()> OpenSettings;
  // Message boxes; empty: shown as boxes at the window's corner.
  std::function<TMsgButton(const TMsgRecord&)> ShowMsg;
  // The PDF file to print into; empty: asked with a save dialog. An empty
  // answer cancels the print.
  std::function<QString(const QString& suggested)> AskPdfPath;
};

class PrintWindow : public QWidget {
  Q_OBJECT

public:
  PrintWindow(MainWindow& main, TPrintParts parts);
  ~PrintWindow() override;

  // "印刷": shown modeless at its place beside the main window.
  void ShowPrint();
  // Program end: "P_T", "P_L", "P_H", "P_W", "P_J", "P_CC"; hides the window.
  void WriteSettings();
};

} // namespace quorvin
