/*
 * Keeps every item of the bar and a shown flag for each, and rebuilds the bar's actions from them
 * whenever something changes. The constructor fills both lists; SetItemShown, SetShownMask,
 * SetBarWidth and SetItemMenu change a flag, the width or the menu. Rebuild clears the bar, adds
 * the shown actions in design order, gives the menu item's new button its menu again and fixes the
 * width.
 */
#include "ui/main/tapetoolbar.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace quorvin {

TapeToolBar::TapeToolBar(const QString& caption, const std::vector<QAction*>& items,
                         int designWidth, QWidget* parent)
    : QToolBar(caption, parent), FFullWidth(designWidth), FWidth(designWidth) {
  setIconSize(QSize(16, 16));
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (QAction* item : items) {
    // A nullptr item becomes a separator action owned by the bar, so every index has an action and
    // a flag.
    if (!item) {
      item = new QAction(this);
      item->setSeparator(true);
      item->setText(QStringLiteral("-"));
    }
    FItems.push_back(item);
    FShown.push_back(true);
  }
  Rebuild();
}

void TapeToolBar::SetItemShown(int i, bool shown) {
  if (i < 0 || i >= ItemCount() || FShown[i] == shown)
    return;
  FShown[i] = shown;
  Rebuild();
}

int TapeToolBar::ShownMask() const {
  int mask = 0;
  // Only indexes 0 to 15 fit the mask; an item at index 16 or later never sets a bit.
  for (int i = 0; i < ItemCount() && i <= 15; ++i)
    if (FShown[i])
      mask |= 1 << i;
  return mask;
}

void TapeToolBar::SetShownMask(int mask) {
  for (int i = 0; i < ItemCount(); ++i)
    FShown[i] = i <= 15 && ((mask >> i) & 1) != 0;
  Rebuild();
}

void TapeToolBar::SetBarWidth(int width) {
  FWidth = width;
  // Buttons here are a little wider than the design's: a bar never gets
  // narrower than its shown buttons need.
  setFixedWidth(std::max(FWidth, sizeHint().width()));
}

void TapeToolBar::SetItemMenu(QAction* item, QMenu* menu) {
  FMenuItem = item;
  FMenu = menu;
  Rebuild();
}

void TapeToolBar::Rebuild() {
  clear();
  for (int i = 0; i < ItemCount(); ++i)
    if (FShown[i])
      addAction(FItems[i]);
  // clear() drops the buttons, so the menu must be set again on every rebuild.
  if (FMenuItem && FMenu)
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(FMenuItem))) {
      button->setMenu(FMenu);
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
  setFixedWidth(std::max(FWidth, sizeHint().width()));
}

} // namespace quorvin
