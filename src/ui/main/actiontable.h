#pragma once
// The main window's actions as data: name (the design's action name, used as
// the object name), caption, shortcut, hint ("title|text"), help context and
// tag. The window builds its QActions, menus and tool bars from these tables.

#include "ui/common/tableactions.h"

#include <vector>

namespace quorvin {

const std::vector<TActionDef>& ActionTable();

const std::vector<TMenuDef>& MenuTable();

// The seven tool bars in order: object name, caption, buttons ("|" separator).
struct TToolBarDef {
  const char* Name;
  const char* Caption;
  QStringList Buttons;
  int DesignWidth;
};
const std::vector<TToolBarDef>& ToolBarTable();

} // namespace quorvin
