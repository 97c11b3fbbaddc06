#pragma once
// A stand-in for the main window as the secondary windows see it: an empty
// window to place beside, and a record of everything asked of it.

#include "ui/common/mainhost.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace quorvin {

class FakeHost : public MainHost {
public:
  QWidget Window;
  QFont Font{QStringLiteral("Monospace"), 11};
  std::vector<int> Help;
  QString Keys;                 // soft keys, in order
  std::vector<int> CommandTags; // command keys, in order
  QStringList Commands;         // commands run by name
  int TapeFocused = 0;
  int CellsShown = 0;

  FakeHost() {
    Window.setWindowTitle(QStringLiteral("計算.csv"));
    Window.setGeometry(100, 100, 400, 400);
  }

  QWidget& Anchor() override { return Window; }
  void ShowHelp(THelpContext context) override { Help.push_back(static_cast<int>(context)); }
  QFont TapeFont() const override { return Font; }
  void SetTapeFont(const QFont& font) override { Font = font; }
  void RunCommand(const QString& name) override { Commands << name; }
  QString CommandToolTip(const QString& name) const override {
    return QStringLiteral("tip of ") + name;
  }
  void SoftKey(QChar key) override { Keys += key; }
  void CommandKey(int tag) override { CommandTags.push_back(tag); }
  void FocusTape() override { ++TapeFocused; }
  void ShowCurrentCell() override { ++CellsShown; }
};

} // namespace quorvin
