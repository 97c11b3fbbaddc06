#pragma once
// One of the main window's seven tool bars. It keeps its items (buttons and
// separators, in the design's order) and which of them the user left shown,
// and lays out only those: QToolBar shows every widget again whenever it lays
// itself out, so hiding a button's widget does not last. Its width is the one
// the settings keep; it never shows narrower than its shown buttons need.

#include <QToolBar>

#include <vector>

class QMenu;

namespace quorvin {

class TapeToolBar : public QToolBar {
  Q_OBJECT

public:
  // items: the window's actions and nullptr for a separator.
  TapeToolBar(const QString& caption, const std::vector<QAction*>& items, int designWidth,
              QWidget* parent);

  // Buttons and separators in order; a separator is an action of the bar's own.
  int ItemCount() const { return static_cast<int>(FItems.size()); }
  QAction* Item(int i) const { return FItems.at(i); }
  bool ItemShown(int i) const { return FShown.at(i); }
  void SetItemShown(int i, bool shown);
  // Bit i set for every shown item i up to 15; items from 16 on are hidden.
  int ShownMask() const;
  void SetShownMask(int mask);

  // The design width, from which the customization's width rule starts.
  int FullWidth() const { return FFullWidth; }
  // The width the settings keep.
  int BarWidth() const { return FWidth; }
  void SetBarWidth(int width);

  // A drop-down list that item's button carries (the recent files).
  void SetItemMenu(QAction* item, QMenu* menu);

private:
  void Rebuild();

  std::vector<QAction*> FItems;
  std::vector<bool> FShown;
  int FFullWidth;
  int FWidth;
  QAction* FMenuItem = nullptr;
  QMenu* FMenu = nullptr;
};

} // namespace quorvin
