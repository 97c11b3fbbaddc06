#include "ui/main/memopane.h"

#include "core/tape/tapedocument.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace quorvin {

MainMemoPane::MainMemoPane(QWidget& window, QPlainTextEdit& memo, TapeDocument& doc,
                           std::function<bool()> hadFocus)
    : FWindow(window), FMemo(memo), FDoc(doc), FHadFocusNow(std::move(hadFocus)) {}

void MainMemoPane::Hold() {
  FHeld = true;
  FHadFocus = FHadFocusNow();
  const QTextCursor cur = FMemo.textCursor();
  FStart = cur.selectionStart();
  FLength = cur.selectionEnd() - cur.selectionStart();
}

QString MainMemoPane::Text() const {
  return FMemo.toPlainText();
}

int MainMemoPane::SelectionStart() const {
  return FHeld ? FStart : FMemo.textCursor().selectionStart();
}

int MainMemoPane::SelectionLength() const {
  if (FHeld)
    return FLength;
  const QTextCursor cur = FMemo.textCursor();
  return cur.selectionEnd() - cur.selectionStart();
}

void MainMemoPane::Select(int start, int length) {
  SetSelection(start, length);
  FMemo.ensureCursorVisible();
  FWindow.activateWindow();
  FMemo.setFocus();
}

// Through the pane's own cursor: the pane reports the change as it does for
// typing, and the document takes the pane's lines from there.
void MainMemoPane::ReplaceSelection(const QString& text) {
  SetSelection(SelectionStart(), SelectionLength());
  QTextCursor cur = FMemo.textCursor();
  cur.insertText(text);
  FMemo.setTextCursor(cur);
  FStart = cur.position();
  FLength = 0;
  // Text entry has been ended by now, so the change does not mark the
  // document on its own as typing would.
  if (FDoc.DocState() == TDocState::dsSaved)
    FDoc.SetDocState(TDocState::dsChanged);
}

void MainMemoPane::SetSelection(int start, int length) {
  QTextCursor cur = FMemo.textCursor();
  cur.setPosition(start);
  cur.setPosition(start + length, QTextCursor::KeepAnchor);
  FMemo.setTextCursor(cur);
  FStart = start;
  FLength = length;
}

} // namespace quorvin
