/*
 * Builds two context menus, one for the upper memo pane and one for the grid's in-place line
 * editors, and keeps their items' enabling and check marks current. Each menu is refreshed in its
 * aboutToShow handler. The in-place menu acts on one editor at a time: the one that last took the
 * focus or last asked for the menu. That editor is held in a QPointer, so an editor that has been
 * deleted reads as null and its items do nothing. The word-wrap item mirrors the view menu's
 * action in both directions. The date item's caption is rebuilt at each opening, and the insertion
 * takes its text from that caption.
 */
#include "ui/main/memomenus.h"

#include "core/platform/clock.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace quorvin {

namespace {

// Paste is offered only when there is text to paste: no mime data, no text format and an empty
// string all count as none.
bool ClipboardHasText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasText() && !data->text().isEmpty();
}

// Qt has no call for the platform input method's open or closed state; what a
// control can say is whether it takes input-method composition at all. That
// per-control switch is what the check mark shows and the click flips. Qt
// commits a running composition and tells the input method when the focused
// control's switch changes.
void SwitchInputMethod(QWidget* w, bool wasOpen) {
  w->setAttribute(Qt::WA_InputMethodEnabled, !wasOpen);
}

} // namespace

MemoMenus::MemoMenus(QPlainTextEdit* memo, QAction* wordWrap, const Clock& clock,
                     std::function<bool(QWidget*)> isInplaceEditor, QObject* parent)
    : QObject(parent), FMemo(memo), FWordWrap(wordWrap), FClock(clock),
      FIsInplaceEditor(std::move(isInplaceEditor)) {
  // Both menus are children of the memo, so they are destroyed with it.
  FMemoHPup = new QMenu(memo);
  FMemoHPup->setObjectName(QStringLiteral("MemoHPup"));
  connect(AddItem(FMemoHPup, "MemoHPupUndo", "元に戻す(&U)", kHelpMemo), &QAction::triggered, FMemo,
          &QPlainTextEdit::undo);
  FMemoHPup->addSeparator();
  connect(AddItem(FMemoHPup, "MemoHPupCut", "切り取り(&T)", kHelpMemo), &QAction::triggered, FMemo,
          &QPlainTextEdit::cut);
  connect(AddItem(FMemoHPup, "MemoHPupCopy", "コピー(&C)", kHelpMemo), &QAction::triggered, FMemo,
          &QPlainTextEdit::copy);
  connect(AddItem(FMemoHPup, "MemoHPupPaste", "貼り付け(&P)", kHelpMemo), &QAction::triggered,
          FMemo, &QPlainTextEdit::paste);
  connect(AddItem(FMemoHPup, "MemoHPupDel", "文字列の削除(&D)", kHelpMemo), &QAction::triggered,
          this, [this] { FMemo->textCursor().removeSelectedText(); });
  FMemoHPup->addSeparator();
  connect(AddItem(FMemoHPup, "MemoHPupSelAll", "すべて選択(&A)", kHelpMemo), &QAction::triggered,
          FMemo, &QPlainTextEdit::selectAll);
  FMemoHPup->addSeparator();
  // The view menu's action holds the setting; this item only mirrors it.
  QAction* wrap = AddItem(FMemoHPup, "MemoHPupWordRap", "右端で折り返す(&W)", kHelpMemo);
  wrap->setCheckable(true);
  wrap->setChecked(FWordWrap->isChecked());
  connect(FWordWrap, &QAction::toggled, wrap, &QAction::setChecked);
  // A click passes to the view action, which changes the setting; that action's toggled signal
  // then sets this item's check mark.
  connect(wrap, &QAction::triggered, this, [this] { FWordWrap->trigger(); });
  QAction* ime = AddItem(FMemoHPup, "MemoHPupNihongo", "日本語入力(&O)", kHelpMemo);
  ime->setCheckable(true);
  // triggered fires after a checkable item has toggled, so !isChecked() is the state the menu
  // showed before the click, which is what SwitchInputMethod expects.
  connect(ime, &QAction::triggered, this,
          [this, ime] { SwitchInputMethod(FMemo, !ime->isChecked()); });
  // Left blank here; PrepareMemoHPup writes today's caption before each showing.
  connect(AddItem(FMemoHPup, "MemoHPupDate", "", kHelpMemo), &QAction::triggered, this,
          &MemoMenus::InsertDate);
  connect(FMemoHPup, &QMenu::aboutToShow, this, &MemoMenus::PrepareMemoHPup);
  // A custom policy replaces the control's standard menu. pos arrives in viewport coordinates,
  // hence the mapping through the viewport.
  FMemo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FMemo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { FMemoHPup->exec(FMemo->viewport()->mapToGlobal(pos)); });

  FInplacePup = new QMenu(memo);
  FInplacePup->setObjectName(QStringLiteral("InplacePup"));
  // Makes a slot for a QLineEdit member function; the slot does nothing while no editor is
  // attached or after the attached one has been deleted.
  const auto onInplace = [this](auto op) {
    return [this, op] {
      if (FInplace)
        (FInplace->*op)();
    };
  };
  connect(AddItem(FInplacePup, "InplaPupUndo", "元に戻す(&U)", kHelpInplace), &QAction::triggered,
          this, onInplace(&QLineEdit::undo));
  FInplacePup->addSeparator();
  connect(AddItem(FInplacePup, "InplaPupCut", "切り取り(&T)", kHelpInplace), &QAction::triggered,
          this, onInplace(&QLineEdit::cut));
  connect(AddItem(FInplacePup, "InplaPupCopy", "コピー(&C)", kHelpInplace), &QAction::triggered,
          this, onInplace(&QLineEdit::copy));
  connect(AddItem(FInplacePup, "InplaPupPaste", "貼り付け(&P)", kHelpInplace), &QAction::triggered,
          this, onInplace(&QLineEdit::paste));
  connect(AddItem(FInplacePup, "InplaPupDel", "文字列の削除(&D)", kHelpInplace),
          &QAction::triggered, this, onInplace(&QLineEdit::del));
  FInplacePup->addSeparator();
  connect(AddItem(FInplacePup, "InplaPupSelAll", "すべて選択(&A)", kHelpInplace),
          &QAction::triggered, this, onInplace(&QLineEdit::selectAll));
  FInplacePup->addSeparator();
  QAction* inplaceIme = AddItem(FInplacePup, "InplaPupNihongo", "日本語入力(&O)", kHelpInplace);
  inplaceIme->setCheckable(true);
  connect(inplaceIme, &QAction::triggered, this, [this, inplaceIme] {
    if (FInplace)
      SwitchInputMethod(FInplace, !inplaceIme->isChecked());
  });
  connect(FInplacePup, &QMenu::aboutToShow, this, &MemoMenus::PrepareInplacePup);

  // Focus tracking attaches the in-place menu to each grid editor as it takes the focus.
  connect(qApp, &QApplication::focusChanged, this, &MemoMenus::FocusChanged);
}

// Item finds each action by its object name; the helpContext property carries its help number.
QAction* MemoMenus::AddItem(QMenu* menu, const char* name, const char* caption, int help) {
  auto* action = new QAction(QString::fromUtf8(caption), menu);
  action->setObjectName(QString::fromLatin1(name));
  action->setProperty("helpContext", help);
  menu->addAction(action);
  return action;
}

QAction* MemoMenus::Item(const QString& name) const {
  // The memo menu is searched first, then the in-place one; the two sets of names use different
  // prefixes.
  if (auto* a = FMemoHPup->findChild<QAction*>(name, Qt::FindDirectChildrenOnly))
    return a;
  return FInplacePup->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void MemoMenus::PrepareMemoHPup() {
  const QTextCursor cursor = FMemo->textCursor();
  const bool selected = cursor.hasSelection();
  const qsizetype selLength = cursor.selectionEnd() - cursor.selectionStart();
  Item("MemoHPupUndo")->setEnabled(FMemo->document()->isUndoAvailable());
  Item("MemoHPupCut")->setEnabled(selected);
  Item("MemoHPupCopy")->setEnabled(selected);
  Item("MemoHPupPaste")->setEnabled(ClipboardHasText());
  Item("MemoHPupDel")->setEnabled(selected);
  // characterCount includes the final paragraph separator, so for "abc" it is 4, and Select All
  // stays enabled until all 3 characters are selected.
  Item("MemoHPupSelAll")->setEnabled(selLength < FMemo->document()->characterCount() - 1);
  Item("MemoHPupWordRap")->setChecked(FWordWrap->isChecked());
  Item("MemoHPupNihongo")->setChecked(FMemo->testAttribute(Qt::WA_InputMethodEnabled));
  const QDate today = FClock.Today();
  Item("MemoHPupDate")
      ->setText(QStringLiteral(" %1月 %2日 を入力").arg(today.month()).arg(today.day()));
}

void MemoMenus::PrepareInplacePup() {
  QLineEdit* e = FInplace;
  const bool selected = e && e->hasSelectedText();
  Item("InplaPupUndo")->setEnabled(e && e->isUndoAvailable());
  Item("InplaPupCut")->setEnabled(selected);
  Item("InplaPupCopy")->setEnabled(selected);
  Item("InplaPupPaste")->setEnabled(e && ClipboardHasText());
  Item("InplaPupDel")->setEnabled(selected);
  // Select All is disabled when there is no editor or when its whole text is already selected.
  Item("InplaPupSelAll")->setEnabled(e && e->selectedText().size() < e->text().size());
  Item("InplaPupNihongo")->setEnabled(e);
  Item("InplaPupNihongo")->setChecked(e && e->testAttribute(Qt::WA_InputMethodEnabled));
}

void MemoMenus::InsertDate() {
  const QString caption = Item("MemoHPupDate")->text();
  // Only the caption up to and including 日 is inserted, so " 3月 5日" with its leading space; a
  // caption without 日 inserts nothing.
  const qsizetype day = caption.indexOf(u'日');
  if (day < 0)
    return;
  // insertText replaces the selection and leaves the caret after the text;
  // the pane's textChanged then does the change tracking as for typing.
  QTextCursor cursor = FMemo->textCursor();
  cursor.insertText(caption.left(day + 1));
  FMemo->setTextCursor(cursor);
}

void MemoMenus::AttachInplace(QLineEdit* editor) {
  FInplace = editor;
  // An editor whose policy is already custom is not connected again, so a right-click opens the
  // menu once however often the editor takes the focus; FInplace is still updated.
  if (editor->contextMenuPolicy() == Qt::CustomContextMenu)
    return;
  editor->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(editor, &QWidget::customContextMenuRequested, this, &MemoMenus::ShowInplacePup);
}

void MemoMenus::ShowInplacePup(const QPoint& pos) {
  // Several editors may have been attached, so the sender decides which one becomes the target
  // before the menu opens.
  auto* editor = qobject_cast<QLineEdit*>(sender());
  if (!editor)
    return;
  FInplace = editor;
  FInplacePup->exec(editor->mapToGlobal(pos));
}

void MemoMenus::FocusChanged(QWidget*, QWidget* now) {
  // Only editors the predicate accepts are attached; other line edits keep their own menus.
  if (auto* editor = qobject_cast<QLineEdit*>(now); editor && FIsInplaceEditor(editor))
    AttachInplace(editor);
}

} // namespace quorvin
