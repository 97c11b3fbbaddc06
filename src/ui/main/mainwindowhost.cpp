/*
 * Answers each question a secondary window asks of the main window by forwarding it to that
 * window's public operations. Its only logic of its own is raising the window and focusing the
 * grid, and turning the document's current cell into a model index.
 */
#include "ui/main/mainwindowhost.h"

#include "ui/main/mainwindow.h"
#include "ui/tape/tapeview.h"

#include <QAction>

namespace quorvin {

QWidget& MainWindowHost::Anchor() {
  return FWindow;
}

void MainWindowHost::ShowHelp(THelpContext context) {
  // Goes through the window's int overload, which wraps the number back into a THelpContext.
  FWindow.ShowHelp(static_cast<int>(context));
}

QFont MainWindowHost::TapeFont() const {
  return FWindow.Grid()->font();
}

void MainWindowHost::SetTapeFont(const QFont& font) {
  FWindow.SetTapeFont(font);
}

void MainWindowHost::RunCommand(const QString& name) {
  FWindow.RunAction(name);
}

QString MainWindowHost::CommandToolTip(const QString& name) const {
  const QAction* action = FWindow.Action(name);
  return action ? action->toolTip() : QString();
}

void MainWindowHost::SoftKey(QChar key) {
  FWindow.SoftKey(key);
}

void MainWindowHost::CommandKey(int tag) {
  FWindow.CommandKey(tag);
}

void MainWindowHost::FocusTape() {
  FWindow.raise();
  FWindow.activateWindow();
  FWindow.Grid()->setFocus();
}

void MainWindowHost::ShowCurrentCell() {
  TapeView* grid = FWindow.Grid();
  const TapeDocument& doc = FWindow.Doc();
  // The document counts rows and columns from 1 and the model from 0, so cell row 3, column 2
  // becomes index (2, 1).
  grid->scrollTo(grid->model()->index(doc.CurCellRow() - 1, doc.CurCol() - 1),
                 QAbstractItemView::EnsureVisible);
  FWindow.activateWindow();
  grid->setFocus();
}

} // namespace quorvin
