#pragma once
// Shows the answers an edit changed while the user has not moved on: status
// panel 1 says how many for a few seconds, and the grid's tint stays while the
// user only looks (navigation keys, scrolling, the jump to a changed row)
// until the next other key or mouse press in the main window. The
// TapeDocument keeps the marks; this watches the window's input and the
// clock, and owns what panel 1 shows. The document is its parent.

#include <QObject>

class QAction;
class QKeyEvent;
class QLabel;
class QTimer;

namespace quorvin {

class TapeDocument;

class ChangedAnswers : public QObject {
  Q_OBJECT

public:
  static constexpr int kNoticeMs = 4000;
  ChangedAnswers(TapeDocument& doc, QWidget& window, QLabel& panel);
  QTimer* NoticeTimer() const { return FTimer; }
  // The command that goes to the next changed row: its key keeps the marks,
  // and the notice's tool tip names it.
  void SetJumpAction(QAction* action);
  // Whether a key leaves the marks alone: one that only moves around.
  bool KeepsMarks(const QKeyEvent& key) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowPanel();

  TapeDocument& FDoc;
  QWidget& FWindow;
  QLabel& FPanel;
  QTimer* FTimer = nullptr;
  QAction* FJump = nullptr;
  int FPanelWidth = 0; // the panel's own minimum width, without a notice
};

} // namespace quorvin
