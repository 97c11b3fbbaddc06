#include "ui/main/changedanswers.h"

#include "core/tape/tapedocument.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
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

void ChangedAnswers::ShowPanel() {
  const QString& notice = FDoc.AnswerNotice();
  FPanel.setText(notice.isEmpty() ? FDoc.StatusText(1) : notice);
  // The status bar squeezes its panels down to their minimum widths in a
  // narrow window: the notice must be read whole while it shows.
  const int noticeWidth = notice.isEmpty()
                              ? 0
                              : FPanel.fontMetrics().horizontalAdvance(notice) +
                                    FPanel.contentsMargins().left() +
                                    FPanel.contentsMargins().right() + 2 * FPanel.margin() + 4;
  FPanel.setMinimumWidth(std::max(FPanelWidth, noticeWidth));
}

bool ChangedAnswers::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
  case QEvent::ShortcutOverride: // a key that may be a shortcut comes first as this
  case QEvent::KeyPress:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
    // Before the key or click acts: the marks it leaves are its own.
    if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == &FWindow)
      FDoc.ClearAnswerMarks();
    break;
  default: break;
  }
  return false;
}

} // namespace quorvin
