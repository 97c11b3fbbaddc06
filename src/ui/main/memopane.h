#pragma once
// The upper memo pane of the main window, as the find window searches it. A
// match found there is shown in the main window itself, so selecting brings
// that window to the front.

#include "ui/tools/findwindow.h"

#include <functional>

class QPlainTextEdit;
class QWidget;

namespace quorvin {

class TapeDocument;

class MainMemoPane : public HeldMemoPane {
public:
  // window: the main window, brought to the front by a selection; hadFocus:
  // whether the pane was the window's control the user was in last.
  MainMemoPane(QWidget& window, QPlainTextEdit& memo, TapeDocument& doc,
               std::function<bool()> hadFocus);

  void Hold() override;
  void Release() override { FHeld = false; }

  QString Text() const override;
  int SelectionStart() const override;
  int SelectionLength() const override;
  void Select(int start, int length) override;
  void ReplaceSelection(const QString& text) override;
  bool HadFocusLast() const override { return FHeld ? FHadFocus : FHadFocusNow(); }

private:
  void SetSelection(int start, int length);

  QWidget& FWindow;
  QPlainTextEdit& FMemo;
  TapeDocument& FDoc;
  std::function<bool()> FHadFocusNow;
  bool FHeld = false;
  bool FHadFocus = false;
  int FStart = 0;
  int FLength = 0;
};

} // namespace quorvin
