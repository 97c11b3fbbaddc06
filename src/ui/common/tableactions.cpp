/*
 * Turns rows of an action table into QActions owned by a widget, and splits "title|text" hints
 * into a status title and an HTML tool tip.
 */
#include "ui/common/tableactions.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace quorvin {

QString HintTitle(const QString& hint) {
  // A hint without '|' is its own title.
  return hint.section(u'|', 0, 0);
}

QString HintToolTip(const QString& hint) {
  const QString title = HintTitle(hint);
  // Everything after the first bar is kept, including any later bars.
  QString text = hint.contains(u'|') ? hint.section(u'|', 1) : QString();
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text = text.trimmed();
  if (text.isEmpty())
    return title;
  // Both parts are escaped before newlines become <br>. So "Save|a<b\nc" shows "a&lt;b" and then
  // "c" on a second line under a bold "Save".
  return QStringLiteral("<b>%1</b><br>%2")
      .arg(title.toHtmlEscaped(), text.toHtmlEscaped().replace(u'\n', "<br>"));
}

QAction* MakeTableAction(const TActionDef& def, QWidget* owner) {
  auto* action = new QAction(QString::fromUtf8(def.Caption), owner);
  action->setObjectName(QString::fromLatin1(def.Name));
  // An empty shortcut string leaves the action without a shortcut.
  if (*def.Shortcut)
    action->setShortcut(QKeySequence(QString::fromLatin1(def.Shortcut)));
  action->setData(def.Tag);
  action->setProperty("helpContext", def.Help);
  action->setShortcutContext(Qt::WindowShortcut);
  owner->addAction(action);
  return action;
}

} // namespace quorvin
