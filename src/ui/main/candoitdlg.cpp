/*
 * Asks whether to save changes, with three choices, as the SavePrompt the file commands call. The
 * constructor lays out the question label, the two answer buttons and Cancel once; each Ask call
 * sets the texts, centres the dialog over the main window and runs it modally, returning Yes, No
 * or Cancel.
 */
#include "ui/main/candoitdlg.h"

#include "ui/common/qtmessages.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace quorvin {

CanDoItDlg::CanDoItDlg(QWidget* mainWindow) : QDialog(mainWindow), FMain(mainWindow) {
  setObjectName(QStringLiteral("TCanDoItDlg"));
  setWindowTitle(QStringLiteral("Quorvin"));
  setFont(QFont(QStringLiteral("MS UI Gothic"), 10));
  resize(344, 110);
  // Kept so that Ask never makes the dialog narrower than this size.
  FDesignWidth = width();
  FQuestion = new QLabel(this);
  FQuestion->setObjectName(QStringLiteral("LbQ"));
  QFont bold = font();
  bold.setBold(true);
  FQuestion->setFont(bold);
  FQuestion->move(10, 10);
  FYes = new QPushButton(this);
  FYes->setObjectName(QStringLiteral("BtnYes"));
  FYes->setGeometry(8, 40, 234, 28);
  FYes->setDefault(true);
  FNo = new QPushButton(this);
  FNo->setObjectName(QStringLiteral("BtnNo"));
  FNo->setGeometry(8, 74, 234, 28);
  auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  cancel->setGeometry(250, 40, 85, 62);
  connect(FYes, &QPushButton::clicked, this, [this] {
    FAnswer = Yes;
    accept();
  });
  connect(FNo, &QPushButton::clicked, this, [this] {
    FAnswer = No;
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] { emit HelpRequested(kHelpSaveQuestion); });
  PressButtonsByLetter(this);
}

SavePrompt::Answer CanDoItDlg::Ask(const QString& question, const QString& yesText,
                                   const QString& noText) {
  FQuestion->setText(question);
  FQuestion->adjustSize();
  FYes->setText(yesText);
  FNo->setText(noText);
  // Reset on every call; Cancel, Esc or closing the window rejects the dialog, and Ask then
  // returns Cancel regardless.
  FAnswer = Cancel;
  const QRect main = FMain->frameGeometry();
  // The offsets centre the dialog roughly; a question label 400 wide makes the dialog 420 wide.
  setGeometry(main.left() + main.width() / 2 - 170, main.top() + main.height() / 2 - 50,
              std::max(FDesignWidth, FQuestion->width() + 20), height());
  FYes->setFocus();
  return exec() == QDialog::Accepted ? FAnswer : Cancel;
}

} // namespace quorvin
