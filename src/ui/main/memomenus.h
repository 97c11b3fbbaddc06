#pragma once
// The pop-up menus of the text controls of the main window: MemoHPup for the
// upper memo pane and InplacePup for the grid's in-place text editor. Owned by
// the main window; they work on the memo pane, the view menu's word-wrap
// action and whichever memo-cell editor the grid has shown last.

#include "ui/help/helpcontext.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPoint;
class QWidget;

namespace quorvin {

class Clock;

// Help contexts of the two menus' items, and of F1 in the memo pane and in the
// grid's text editor.
inline constexpr int kHelpMemo = HelpNumber(THelpContext::Memo);
inline constexpr int kHelpInplace = HelpNumber(THelpContext::Inplace);

class MemoMenus : public QObject {
  Q_OBJECT

public:
  // isInplaceEditor tells the grid's memo-cell editors from the other controls
  // that can take the focus.
  MemoMenus(QPlainTextEdit* memo, QAction* wordWrap, const Clock& clock,
            std::function<bool(QWidget*)> isInplaceEditor, QObject* parent);

  QMenu* MemoHPup() const { return FMemoHPup; }
  QMenu* InplacePup() const { return FInplacePup; }
  QAction* Item(const QString& name) const;
  QLineEdit* Inplace() const { return FInplace; }

  // Sets enabling, check marks and the date caption as the menu opens.
  void PrepareMemoHPup();
  void PrepareInplacePup();
  // Gives InplacePup to an editor; done each time a grid editor takes the focus.
  void AttachInplace(QLineEdit* editor);

private:
  QAction* AddItem(QMenu* menu, const char* name, const char* caption, int help);
  void InsertDate();
  void FocusChanged(QWidget* old, QWidget* now);
  void ShowInplacePup(const QPoint& pos);

  QPlainTextEdit* FMemo;
  QAction* FWordWrap;
  const Clock& FClock;
  std::function<bool(QWidget*)> FIsInplaceEditor;
  QMenu* FMemoHPup;
  QMenu* FInplacePup;
  QPointer<QLineEdit> FInplace;
};

} // namespace quorvin
