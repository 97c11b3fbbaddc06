#pragma once
// The save-changes question: save first, go on without saving, or cancel.

#include "core/commands/filecommands.h"
#include "ui/help/helpcontext.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorvin {

// The question's help topic, the file commands' one.
inline constexpr int kHelpSaveQuestion = HelpNumber(THelpContext::SaveQuestion);

class CanDoItDlg : public QDialog, public SavePrompt {
  Q_OBJECT

public:
  explicit CanDoItDlg(QWidget* mainWindow);
  Answer Ask(const QString& question, const QString& yesText, const QString& noText) override;

signals:
  // F1: the owner opens the help at the context.
  void HelpRequested(int context);

private:
  QWidget* FMain;
  QLabel* FQuestion;
  QPushButton* FYes;
  QPushButton* FNo;
  int FDesignWidth;
  Answer FAnswer = Cancel;
};

} // namespace quorvin
