#pragma once
// A window's actions as data: name (the action's own name, used as the
// object name), caption, shortcut, hint ("title|text"), help context and tag;
// and menus as lists of action names. The main window's and the data center's
// tables are written in this form.

#include <QString>
#include <QStringList>

class QAction;
class QWidget;

namespace quorvin {

struct TActionDef {
  const char* Name;
  const char* Caption;
  const char* Shortcut; // QKeySequence text, empty for none
  const char* Hint;
  int Help;
  int Tag;
};

// A hint "title|text": the title alone (the status tip), and the tool tip
// with the title bold above the text.
QString HintTitle(const QString& hint);
QString HintToolTip(const QString& hint);

// A window's QAction from its table row: object name, caption, shortcut, tag
// (data) and help context, its shortcut working anywhere in owner, which it
// is added to. Hints and icons are the window's own business.
QAction* MakeTableAction(const TActionDef& def, QWidget* owner);

// A menu: its caption and entries by action name; "-" is a separator and
// ">Caption" opens a submenu whose entries follow until "<".
struct TMenuDef {
  const char* Caption;
  QStringList Entries;
};

} // namespace quorvin
