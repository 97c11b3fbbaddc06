#include "ui/main/rekeycheckmode.h"

#include "core/platform/messages.h"
#include "core/tape/tapedocument.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

namespace quorvin {

namespace {

const QColor kEqualTint(0x2e, 0xa0, 0x4a, 56);
const QColor kMismatchTint(0xd0, 0x20, 0x20, 72);

// Drawn over the grid's viewport, beside it rather than in it, so that
// scrolling (which moves the viewport's children) leaves it in place.
class MarksOverlay : public QWidget {
public:
  MarksOverlay(QTableView& grid, const ReKeyCheckMode& mode)
      : QWidget(&grid), FGrid(grid), FMode(mode) {
    setObjectName(QStringLiteral("ReKeyCheckMarks"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    const QAbstractItemModel* model = FGrid.model();
    if (!model)
      return;
    const int first = std::max(FGrid.rowAt(0), 0);
    int last = FGrid.rowAt(height() - 1);
    if (last < 0)
      last = model->rowCount() - 1;
    QPainter p(this);
    QFont mark = font();
    mark.setBold(true);
    p.setFont(mark);
    for (int r = first; r <= last; ++r) {
      const TCheckMark m = FMode.Mark(r + 1);
      if (m == TCheckMark::None)
        continue;
      // The calculator column is the model's second.
      const QRect cell = FGrid.visualRect(model->index(r, 1)).adjusted(0, 0, -1, -1);
      const bool equal = m == TCheckMark::Equal;
      p.fillRect(cell, equal ? kEqualTint : kMismatchTint);
      p.setPen(equal ? QColor(0x1e, 0x7a, 0x34) : QColor(0xb0, 0x10, 0x10));
      p.drawText(cell.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter,
                 equal ? QStringLiteral("✓") : QStringLiteral("✗"));
    }
  }

private:
  QTableView& FGrid;
  const ReKeyCheckMode& FMode;
};

} // namespace

ReKeyCheckMode::ReKeyCheckMode(TapeDocument& doc, QTableView& grid, QWidget& statusBarHost,
                               DecimalSettings& decimal, MessageSink& messages,
                               std::function<QString()> taxRate)
    : QObject(&grid), FDoc(doc), FGrid(grid), FHost(statusBarHost), FDecimal(decimal),
      FMessages(messages), FTaxRate(std::move(taxRate)) {
  FOverlay = new MarksOverlay(grid, *this);
  FOverlay->hide();
  grid.installEventFilter(this);
  FViewport = grid.viewport();
  FViewport->installEventFilter(this);
  connect(grid.verticalScrollBar(), &QScrollBar::valueChanged, FOverlay,
          [this] { FOverlay->update(); });
  connect(grid.horizontalScrollBar(), &QScrollBar::valueChanged, FOverlay,
          [this] { FOverlay->update(); });
  connect(&doc, &TapeDocument::cellsChanged, this, [this] {
    if (!FCheck || FChangePending)
      return;
    FChangePending = true;
    QTimer::singleShot(0, this, &ReKeyCheckMode::TapeChanged);
  });
}

ReKeyCheckMode::~ReKeyCheckMode() = default;

void ReKeyCheckMode::Toggle() {
  if (FActive)
    End();
  else
    Start();
}

void ReKeyCheckMode::Start() {
  ClearMarks();
  // What an open editor or a typed number holds belongs to the tape first.
  FDoc.LeaveTextEntry();
  FDoc.CommitTyping();
  FCheck = std::make_unique<ReKeyCheck>(FDoc, FDecimal, FMessages);
  if (FCheck->Total() == 0) {
    FCheck.reset();
    FMessages.ShowMsg(
        {TMsgKind::mkInformation, texts::CheckNothing, texts::kHelpKenzan, mbOK | mbHelp});
    return;
  }
  FCheck->SetTaxRate(FTaxRate());
  FActive = true;
  if (auto* window = qobject_cast<QMainWindow*>(&FHost)) {
    // A narrow window's bar cannot hold a mismatch's text beside the other
    // panels (they would be drawn over it): the check has the bar to itself.
    QStatusBar* bar = window->statusBar();
    for (QWidget* w : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (w->isVisible()) {
        w->hide();
        FHiddenPanels.emplace_back(w);
      }
    }
    FPanel = new QLabel(bar);
    FPanel->setObjectName(QStringLiteral("StsKenzan"));
    FPanel->setMinimumWidth(120);
    bar->insertWidget(0, FPanel, 1);
    FPanel->show();
  }
  FOverlay->setGeometry(FGrid.viewport()->geometry());
  FOverlay->raise();
  FOverlay->show();
  Show({false, FCheck->Progress()});
  FGrid.setFocus();
}

void ReKeyCheckMode::End() {
  if (!FActive)
    return;
  FActive = false;
  FCheck->Finish();
  if (FPanel) {
    delete FPanel;
    FPanel = nullptr;
  }
  for (const QPointer<QWidget>& w : FHiddenPanels)
    if (w)
      w->show();
  FHiddenPanels.clear();
  FOverlay->update();
  FMessages.ShowMsg({TMsgKind::mkInformation, FCheck->Report(), texts::kHelpKenzan, mbOK | mbHelp});
}

TCheckMark ReKeyCheckMode::Mark(int row) const {
  return FCheck ? FCheck->Mark(row) : TCheckMark::None;
}

QString ReKeyCheckMode::StatusText() const {
  return FPanel ? FPanel->text() : QString();
}

void ReKeyCheckMode::SoftKey(QChar c) {
  if (FActive)
    Show(FCheck->SoftKey(c));
}

void ReKeyCheckMode::Command(int tag) {
  if (FActive) {
    FCheck->SetTaxRate(FTaxRate());
    Show(FCheck->Command(tag));
  }
}

void ReKeyCheckMode::Sign() {
  if (FActive)
    Show(FCheck->Sign());
}

void ReKeyCheckMode::Show(const TCheckStep& step) {
  if (FPanel) {
    // The keying has no cells of its own: what is being keyed shows here.
    const TapeDocument& keying = FCheck->Keying();
    QString keyed = keying.Label(keying.CurRow()) + keying.Typed();
    keyed.remove(QChar(0x3000));
    // Beside the count only: a mismatch says enough, and the bar is narrow.
    const QString text = keyed.isEmpty() || step.Status != FCheck->Progress()
                             ? step.Status
                             : step.Status + QStringLiteral("　［%1］").arg(keyed);
    FPanel->setText(text);
    // The panel is as wide as what it says: a mismatch names both numbers.
    FPanel->setMinimumWidth(FPanel->fontMetrics().horizontalAdvance(text) + 12);
  }
  if (step.Mismatch)
    QApplication::beep();
  FOverlay->update();
}

void ReKeyCheckMode::ClearMarks() {
  if (FActive)
    return;
  FCheck.reset();
  FOverlay->hide();
}

void ReKeyCheckMode::TapeChanged() {
  FChangePending = false;
  if (!FCheck)
    return;
  // Repaints come this way too: only a changed tape ends the check.
  ReKeyCheck now(FDoc, FDecimal, FMessages);
  if (now.Total() == FCheck->Total() && now.SameTape(*FCheck))
    return;
  End();
  ClearMarks();
}

bool ReKeyCheckMode::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FViewport) {
    if (event->type() == QEvent::Resize)
      FOverlay->setGeometry(FViewport->geometry());
    else if (event->type() == QEvent::MouseButtonPress && !FActive)
      ClearMarks();
    return false;
  }
  if (event->type() != QEvent::KeyPress)
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (!FActive) {
    ClearMarks();
    return false;
  }
  switch (key->key()) {
  case Qt::Key_Escape: End(); return true;
  case Qt::Key_Return:
  case Qt::Key_Enter: Show(FCheck->Char(u'\r')); return true;
  case Qt::Key_Backspace: Show(FCheck->Char(u'\b')); return true;
  // Looking around the tape is allowed.
  case Qt::Key_Up:
  case Qt::Key_Down:
  case Qt::Key_PageUp:
  case Qt::Key_PageDown: return false;
  default: break;
  }
  const QString text = key->text();
  if (text.size() == 1 && QStringLiteral("0123456789.+-*/=%").contains(text.at(0)))
    Show(FCheck->Char(text.at(0)));
  // Nothing else reaches the tape while checking.
  return true;
}

} // namespace quorvin
