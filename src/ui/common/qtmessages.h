#pragma once
// The message boxes of every window: a TMsgRecord shown as a QMessageBox near
// the middle of the given window, with a Help button that opens the help
// viewer at the record's help context.

#include "core/platform/messages.h"

#include <QPoint>

#include <functional>

class QWidget;

namespace quorvin {

class QtMessageSink : public MessageSink {
public:
  // showHelp opens the help at a context number.
  QtMessageSink(QWidget* anchor, std::function<void(int)> showHelp);
  TMsgButton ShowMsg(const TMsgRecord& msg) override;
  // A box with its top-left corner at a point of the screen.
  TMsgButton ShowMsgAt(const TMsgRecord& msg, QPoint topLeft);
  void SetAnchor(QWidget* anchor) { FAnchor = anchor; }
  // The windows that TMsgPlace's corners refer to.
  void SetCorners(QWidget* mainWindow, QWidget* dataCenter) {
    FMainWindow = mainWindow;
    FDataCenter = dataCenter;
  }
  void SetPrintWindow(QWidget* printWindow) { FPrintWindow = printWindow; }
  // Answers instead of a box (tests).
  void SetOverride(std::function<TMsgButton(const TMsgRecord&)> answer) {
    FOverride = std::move(answer);
  }

private:
  TMsgButton Show(const TMsgRecord& msg, const QPoint* at);

  QWidget* FAnchor;
  QWidget* FMainWindow = nullptr;
  QWidget* FDataCenter = nullptr;
  QWidget* FPrintWindow = nullptr;
  std::function<void(int)> FShowHelp;
  std::function<TMsgButton(const TMsgRecord&)> FOverride;
};

// In a question or message box without a text field, the underlined letter
// of a button pressed alone presses that button (Alt+letter goes on working).
// Installed on the dialog, which owns it.
void PressButtonsByLetter(QWidget* dialog);

// Keeps a window inside the work area of its screen: moved in when it sticks
// out, shrunk to the work area when it is larger.
void FitToWorkArea(QWidget* window);

// The secondary windows keep their place as an offset from the main window,
// measured between the inner corners of both: the window manager adds the same
// frame to each, and a frame is not known before a window is up (placing the
// outer corner put a window a title bar higher on every run).
// Places window at mainWindow's corner + offset, kept inside the work area.
void PlaceAtOffset(QWidget* window, const QWidget* mainWindow, QPoint offset);
// The window's offset from mainWindow, as PlaceAtOffset takes it.
QPoint OffsetFrom(const QWidget* window, const QWidget* mainWindow);

} // namespace quorvin
