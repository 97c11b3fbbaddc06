#pragma once
// The one-line input dialog through which other windows ask for a short text
// such as a name. Made once at start-up, hidden, and shown modally by
// InputName; it keeps the caption, prompt and text of its last use.

#include <QDialog>

class QLabel;
class QLineEdit;

namespace quorvin {

class InputDialog : public QDialog {
  Q_OBJECT

public:
  explicit InputDialog(QWidget* parent = nullptr);

  // Asks for a text: the dialog stands 8 pixels right of and below anchor's
  // top-left corner, with caption, prompt and value. The typed text is
  // cleaned (an ideographic space counts as two spaces; blanks and control
  // characters at the ends go). False when cancelled, empty or unchanged;
  // otherwise value becomes the text.
  bool InputName(const QString& caption, const QString& prompt, QString& value, QWidget* anchor);

  QLabel* Prompt() const { return FLb; }
  QLineEdit* Editor() const { return FValueEd; }

signals:
  // F1: the dialog has no topic of its own; the window that asks for the text
  // opens its own.
  void HelpRequested();

protected:
  void showEvent(QShowEvent* event) override;

private:
  QLabel* FLb = nullptr;
  QLineEdit* FValueEd = nullptr;
  int F_W = 0; // the design width; a long prompt widens the dialog
};

} // namespace quorvin
