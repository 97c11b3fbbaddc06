#include "ui/main/changedanswers.h"

#include "core/tape/tapedocument.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace quorvin {

ChangedAnswers::ChangedAnswers(TapeDocument& doc, QWidget& window, QLabel& panel)
    : QObject(&doc), FDoc(doc), FWindow(window), FPanel(panel), FTimer(new QTimer(this)) {
  setObjectName(QStringLiteral("ChangedAnswers"));
  FTimer->setObjectName(QStringLiteral("AnswerNoticeTimer"));
  FTimer->setSingleShot(true);
  FTimer->setInterval(kNoticeMs);
  connect(FTimer, &QTimer::timeout, &doc, &TapeDocument::EndAnswerNotice);
  connect(&doc, &TapeDocument::statusTextChanged, this, [this](int panelNo) {
    if (panelNo == 1)
      ShowPanel();
  });
  connect(&doc, &TapeDocument::answerNoticeChanged, this, [this](const QString& notice) {
    if (notice.isEmpty())
      FTimer->stop();
    else
      FTimer->start();
    ShowPanel();
  });
  // Keys go to whichever control has the focus, clicks to the widget under
  // the mouse: only the application sees them all before they are handled.
  qApp->installEventFilter(this);
  FPanelWidth = panel.minimumWidth();
  ShowPanel();
}

void ChangedAnswers::SetJumpAction(QAction* action) {
  FJump = action;
  ShowPanel();
}

bool ChangedAnswers::KeepsMarks(const QKeyEvent& key) const {
  switch (key.key()) {
  case Qt::Key_Shift:
  case Qt::Key_Control:
  case Qt::Key_Alt:
  case Qt::Key_AltGr:
  case Qt::Key_Meta:
  case Qt::Key_CapsLock:
  case Qt::Key_NumLock: return true; // nothing yet: the key it goes with decides
  case Qt::Key_Up:
  case Qt::Key_Down:
  case Qt::Key_Left:
  case Qt::Key_Right:
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
  case Qt::Key_Home:
  case Qt::Key_End:
    return (key.modifiers() & ~(Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier)) ==
           Qt::NoModifier;
  default: break;
  }
  return FJump && !FJump->shortcut().isEmpty() && FJump->shortcut()[0] == key.keyCombination();
}

void ChangedAnswers::ShowPanel() {
  const QString& notice = FDoc.AnswerNotice();
  QString shown = notice.isEmpty() ? FDoc.StatusText(1) : notice;
  int noticeWidth = 0;
  if (!notice.isEmpty()) {
    // Shown whole where the bar has room; in a narrow window the notice gives
    // way (shortened), never the panels right of it, the rounding summary
    // above all.
    const int frame = FPanel.contentsMargins().left() + FPanel.contentsMargins().right() +
                      2 * FPanel.margin() + 4;
    const QFontMetrics fm = FPanel.fontMetrics();
    noticeWidth = fm.horizontalAdvance(notice) + frame;
    if (QWidget* bar = FPanel.parentWidget()) {
      int others = 0;
      int items = 0;
      for (QWidget* w : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == &FPanel || w->isWindow() || !w->isVisibleTo(bar))
          continue;
        ++items;
        others += std::max(w->sizeHint().width(), w->minimumWidth());
      }
      constexpr int kSpacing = 8; // the bar's gaps and margins, per item
      const int room = std::max(FPanelWidth, bar->width() - others - kSpacing * (items + 1));
      if (bar->width() > 0 && noticeWidth > room) {
        noticeWidth = room;
        shown = fm.elidedText(notice, Qt::ElideRight, room - frame);
      }
    }
  }
  FPanel.setText(shown);
  FPanel.setToolTip(notice.isEmpty() || !FJump
                        ? QString()
                        : QStringLiteral("%1\n%2 … 変わった行へ移動")
                              .arg(notice, FJump->shortcut().toString(QKeySequence::NativeText)));
  FPanel.setMinimumWidth(std::max(FPanelWidth, noticeWidth));
}

bool ChangedAnswers::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType())
    return false;
  auto* widget = static_cast<QWidget*>(watched);
  switch (event->type()) {
  case QEvent::ShortcutOverride: // a key that may be a shortcut comes first as this
  case QEvent::KeyPress:
    // Before the key acts: the marks it leaves are its own.
    if (widget->window() == &FWindow && !KeepsMarks(*static_cast<QKeyEvent*>(event)))
      FDoc.ClearAnswerMarks();
    break;
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick: {
    // A scroll bar only shows another part of the tape.
    bool scrolling = false;
    for (QWidget* w = widget; w && !scrolling; w = w->parentWidget())
      scrolling = qobject_cast<QScrollBar*>(w) != nullptr;
    if (widget->window() == &FWindow && !scrolling)
      FDoc.ClearAnswerMarks();
    break;
  }
  case QEvent::Resize:
    if (widget == FPanel.parentWidget() && !FDoc.AnswerNotice().isEmpty())
      ShowPanel();
    break;
  default: break;
  }
  return false;
}

} // namespace quorvin
