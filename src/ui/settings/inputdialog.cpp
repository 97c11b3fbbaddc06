#include "ui/settings/inputdialog.h"

#include "core/settings/viewsettings.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>

namespace quorvin {

namespace {
// The design's client area, and its bottom panel with the two buttons.
constexpr int kDesignWidth = 279;
constexpr int kDesignHeight = 101;
constexpr int kPanelTop = 60;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 8;
} // namespace

InputDialog::InputDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("ダイアログ"));

  FLb = new QLabel(this);
  FLb->setObjectName(QStringLiteral("Lb"));
  FLb->move(10, 9);

  FValueEd = new QLineEdit(this);
  FValueEd->setObjectName(QStringLiteral("ValueEd"));
  FValueEd->setGeometry(10, 29, 168, FValueEd->sizeHint().height());

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("BottomPanel"));
  panel->setFrameShape(QFrame::StyledPanel);

  auto* ok = new QPushButton(QStringLiteral("OK"), panel);
  ok->setObjectName(QStringLiteral("OKBtn"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // Esc rejects a QDialog already, which is what the cancel button does.
  auto* cancel = new QPushButton(QStringLiteral("キャンセル"), panel);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  setFixedSize(kDesignWidth, kDesignHeight);
  F_W = width();

  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, &InputDialog::HelpRequested);
}

void InputDialog::showEvent(QShowEvent* event) {
  // The prompt label sizes itself to its text; a long prompt widens the
  // dialog, a short one never narrows it below the design.
  FLb->adjustSize();
  const int w = std::max(F_W, FLb->x() + FLb->width() + 20);
  setFixedSize(w, kDesignHeight);

  // The bottom panel spans the width; the buttons keep to its right end.
  auto* panel = findChild<QFrame*>(QStringLiteral("BottomPanel"));
  panel->setGeometry(0, kPanelTop, w, kDesignHeight - kPanelTop);
  const int top = (panel->height() - kButtonHeight) / 2;
  auto* cancel = panel->findChild<QPushButton*>(QStringLiteral("CancelBtn"));
  auto* ok = panel->findChild<QPushButton*>(QStringLiteral("OKBtn"));
  cancel->setGeometry(w - kButtonGap - kButtonWidth, top, kButtonWidth, kButtonHeight);
  ok->setGeometry(cancel->x() - kButtonGap - kButtonWidth, top, kButtonWidth, kButtonHeight);

  QDialog::showEvent(event);
  FValueEd->setFocus();
}

bool InputDialog::InputName(const QString& caption, const QString& prompt, QString& value,
                            QWidget* anchor) {
  if (anchor) {
    move(anchor->mapToGlobal(QPoint(0, 0)) + QPoint(8, 8));
  } else {
    // Without an anchor the dialog lets Qt centre it over its parent, even
    // after an earlier call placed it.
    setAttribute(Qt::WA_Moved, false);
  }
  setWindowTitle(caption);
  FLb->setText(prompt);
  FValueEd->setText(value);

  if (exec() != QDialog::Accepted)
    return false;

  // The user sees what was taken: the cleaned text goes back into the editor.
  const QString cleaned = CleanInputText(FValueEd->text());
  FValueEd->setText(cleaned);
  return TakeInputName(cleaned, value);
}

} // namespace quorvin
