#include "ui/common/qtmessages.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

namespace quorvin {

QtMessageSink::QtMessageSink(QWidget* anchor, std::function<void(int)> showHelp)
    : FAnchor(anchor), FShowHelp(std::move(showHelp)) {}

TMsgButton QtMessageSink::ShowMsg(const TMsgRecord& msg) {
  return Show(msg, nullptr);
}

TMsgButton QtMessageSink::ShowMsgAt(const TMsgRecord& msg, QPoint topLeft) {
  return Show(msg, &topLeft);
}

TMsgButton QtMessageSink::Show(const TMsgRecord& msg, const QPoint* at) {
  if (FOverride)
    return FOverride(msg);
  QMessageBox box(FAnchor);
  box.setWindowTitle(QStringLiteral("Quorvin"));
  QString text = msg.Text;
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  box.setText(text);
  switch (msg.Kind) {
  case TMsgKind::mkError: box.setIcon(QMessageBox::Critical); break;
  case TMsgKind::mkConfirmation: box.setIcon(QMessageBox::Question); break;
  case TMsgKind::mkInformation: box.setIcon(QMessageBox::Information); break;
  }
  struct Pair {
    TMsgButton Ours;
    QMessageBox::StandardButton Qt;
  };
  const Pair pairs[] = {{mbOK, QMessageBox::Ok},
                        {mbYes, QMessageBox::Yes},
                        {mbNo, QMessageBox::No},
                        {mbNoToAll, QMessageBox::NoToAll},
                        {mbYesToAll, QMessageBox::YesToAll},
                        {mbAbort, QMessageBox::Abort},
                        {mbCancel, QMessageBox::Cancel}};
  for (const Pair& p : pairs)
    if (msg.Buttons & p.Ours)
      box.addButton(p.Qt);
  QPushButton* help = nullptr;
  if (msg.Buttons & mbHelp)
    help = box.addButton(QStringLiteral("ヘルプ"), QMessageBox::HelpRole);
  if (help) {
    // Help opens the topic and leaves the box up.
    help->disconnect();
    QObject::connect(help, &QAbstractButton::clicked, &box,
                     [this, ctx = msg.HelpContext] { FShowHelp(ctx); });
    // F1 presses it, as in every other window of the program.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &box);
    QObject::connect(f1, &QShortcut::activated, help, &QAbstractButton::click);
  }
  QWidget* corner = msg.Place == TMsgPlace::DataCenterCorner    ? FDataCenter
                    : msg.Place == TMsgPlace::MainWindowCorner  ? FMainWindow
                    : msg.Place == TMsgPlace::PrintWindowCorner ? FPrintWindow
                                                                : nullptr;
  if (at) {
    box.move(*at);
  } else if (corner) {
    // Also when that window is hidden: its place is where the user will look.
    const QRect g = corner->window()->frameGeometry();
    box.move(g.left() + 50, g.top() + 50);
  } else if (FAnchor) {
    const QRect g = FAnchor->window()->frameGeometry();
    box.move(g.left() + g.width() / 2 - 170, g.top() + g.height() / 2 - 50);
  }
  box.exec();
  const auto clicked = box.standardButton(box.clickedButton());
  for (const Pair& p : pairs)
    if (clicked == p.Qt)
      return p.Ours;
  // Closing the box (Esc, the title bar) answers with its way out.
  if (msg.Buttons & mbCancel)
    return mbCancel;
  if (msg.Buttons & mbAbort)
    return mbAbort;
  return mbOK;
}

void FitToWorkArea(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen)
    return;
  const QRect area = screen->availableGeometry();
  QRect g = window->geometry();
  if (g.width() < area.width()) {
    if (g.left() < area.left())
      g.moveLeft(area.left());
    if (g.right() > area.right())
      g.moveRight(area.right());
  } else {
    g.setLeft(area.left());
    g.setWidth(area.width());
  }
  if (g.height() < area.height()) {
    if (g.top() < area.top())
      g.moveTop(area.top());
    if (g.bottom() > area.bottom())
      g.moveBottom(area.bottom());
  } else {
    g.setTop(area.top());
    g.setHeight(area.height());
  }
  window->setGeometry(g);
}

void PlaceAtOffset(QWidget* window, const QWidget* mainWindow, QPoint offset) {
  window->setGeometry(QRect(mainWindow->geometry().topLeft() + offset, window->size()));
  FitToWorkArea(window);
}

QPoint OffsetFrom(const QWidget* window, const QWidget* mainWindow) {
  return window->geometry().topLeft() - mainWindow->geometry().topLeft();
}

} // namespace quorvin
