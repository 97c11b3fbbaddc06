#pragma once
// The soft calculator keypad: a window of its own (not owned by the main
// window) with the calculator's keys. It does no arithmetic: every key is
// handed to the main window, which acts as for the same key or menu command.
// It also shows whether Num Lock is on. Made at start-up after the data
// center, hidden by closing, kept to the end.

#include "core/platform/messages.h"
#include "core/platform/numlock.h"
#include "ui/common/qtmessages.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QStatusBar;

namespace quorvin {

class MainHost;
class SettingsStore;
class TapeController;

// What the keypad works with; everything belongs to the main window.
struct TKeypadParts {
  MainHost& Host;
  // Whether a key may go to the tape now.
  const TapeController& Ctrl;
  std::function<std::unique_ptr<SettingsStore>()> OpenSettings;
  // Message boxes; empty: shown as boxes, centred on the keypad.
  std::function<TMsgButton(const TMsgRecord&)> ShowMsg;
};

class KeypadWindow : public QWidget {
  Q_OBJECT

public:
  explicit KeypadWindow(TKeypadParts parts);
  ~KeypadWindow() override;

  // Shows the keypad at its place beside the main window ("ソフト電卓キー").
  void ShowKeypad();
  // "起動時出す": shown at start-up.
  bool ShowAtStart() const;
  // The Num Lock mark: blue while Num Lock is on, red otherwise.
  void NumMark(TNumLock state);
  // Program end: the keypad's place, size and start option.
  void WriteSettings();

  // A key by the design's name ("B_7", "Btasu", "BAC", ...).
  QAbstractButton* Key(const QString& name) const { return FKeys.value(name); }
  QCheckBox* ShowAtStartBox() const { return FKidoJiDasu; }
  QWidget* NumPanel() const { return FNumPanel; }

  // The key fonts' size in points for a key area of w × h pixels at dpi
  // pixels per inch; tenths is 10 for the keys, 8 for "00" and "000".
  static int KeyFontSize(int width, int height, int dpi, int tenths);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  // A digit, operator, command or sign key goes to the main window only
  // while it stands on one calculator cell with no text entry open; else
  // the user is told so.
  bool CanSendKey();
  void KeyClicked(const char* name);
  // The keys in their cells by the grid's shares, their fonts by its size.
  void PlaceKeys();

  TKeypadParts FParts;
  QtMessageSink FMessages;
  QHash<QString, QAbstractButton*> FKeys;
  QWidget* FGPanel = nullptr;
  QWidget* FNumPanel = nullptr;
  QStatusBar* FStsBar = nullptr;
  QCheckBox* FKidoJiDasu = nullptr;
  int FLL = 0; // offset from the main window
  int FTT = 20;
};

} // namespace quorvin
