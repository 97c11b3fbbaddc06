#pragma once
// The main window as a secondary window sees it (MainHost), answered through
// the window's public operations. The main window owns one and lends it to
// the windows it makes.

#include "ui/common/mainhost.h"

namespace quorvin {

class MainWindow;

class MainWindowHost final : public MainHost {
public:
  explicit MainWindowHost(MainWindow& window) : FWindow(window) {}

  QWidget& Anchor() override;
  void ShowHelp(THelpContext context) override;
  QFont TapeFont() const override;
  void SetTapeFont(const QFont& font) override;
  void RunCommand(const QString& name) override;
  QString CommandToolTip(const QString& name) const override;
  void SoftKey(QChar key) override;
  void CommandKey(int tag) override;
  void FocusTape() override;
  void ShowCurrentCell() override;

private:
  MainWindow& FWindow;
};

} // namespace quorvin
