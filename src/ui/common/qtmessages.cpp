/*
 * Shows core message records as modal QMessageBox dialogs and returns the record's button that
 * answered, and places secondary windows. Show maps the record's kind to an icon and its button
 * flags to standard buttons through one table, which serves both to add buttons and to translate
 * the clicked one back. A Help button calls the help callback and leaves the box open. The filter
 * installed by PressButtonsByLetter lets a plain letter or digit click the button with that
 * mnemonic. FitToWorkArea clamps a window to its screen's available area, and PlaceAtOffset and
 * OffsetFrom keep a window's place relative to the main window's geometry corner.
 */
#include "ui/common/qtmessages.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextEdit>
#include <QWidget>

namespace quorvin {

namespace {

class LetterKeys : public QObject {
public:
  explicit LetterKeys(QWidget* dialog) : QObject(dialog), FDialog(dialog) {}

protected:
  // Returning false passes the event on unchanged. Returning true consumes the key.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress)
      return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    // Only A–Z and 0–9 are taken. Shift and the keypad flag are allowed, but any other modifier
    // (Alt, Ctrl) lets the key through, so Alt+letter keeps Qt's own mnemonic handling.
    const bool letter = (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
    if (!letter || (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != 0 ||
        HasTextField())
      return false;
    // The first visible, enabled button in findChildren order whose mnemonic matches wins. A
    // button captioned "&Retry" gives Alt+R, whose key() is Key_R, so pressing R alone clicks it.
    for (QAbstractButton* button : FDialog->findChildren<QAbstractButton*>()) {
      if (!button->isVisible() || !button->isEnabled())
        continue;
      const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
      if (!mnemonic.isEmpty() && mnemonic[0].key() == k) {
        button->click();
        return true;
      }
    }
    return false;
  }

private:
  // Letters typed into a field are the field's.
  bool HasTextField() const {
    // Every descendant is scanned on each key press. A hidden field does not block letters.
    for (QWidget* w : FDialog->findChildren<QWidget*>()) {
      if (!w->isVisible())
        continue;
      if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
          qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
        return true;
      if (auto* box = qobject_cast<QComboBox*>(w); box && box->isEditable())
        return true;
    }
    return false;
  }

  QWidget* FDialog;
};

} // namespace

void PressButtonsByLetter(QWidget* dialog) {
  // The filter is parented to the dialog, so it is deleted with it. Calling this twice installs
  // two filters.
  dialog->installEventFilter(new LetterKeys(dialog));
}

QtMessageSink::QtMessageSink(QWidget* anchor, std::function<void(int)> showHelp)
    : FAnchor(anchor), FShowHelp(std::move(showHelp)) {}

TMsgButton QtMessageSink::ShowMsg(const TMsgRecord& msg) {
  return Show(msg, nullptr);
}

TMsgButton QtMessageSink::ShowMsgAt(const TMsgRecord& msg, QPoint topLeft) {
  return Show(msg, &topLeft);
}

TMsgButton QtMessageSink::Show(const TMsgRecord& msg, const QPoint* at) {
  // With an override set, no box is built, so a test gets its answer without an event loop.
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
  // mbHelp is not in this table, so a Help click can never become the returned answer.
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
  PressButtonsByLetter(&box);
  // A corner window that was never set is nullptr here, so placement falls back to the anchor.
  QWidget* corner = msg.Place == TMsgPlace::DataCenterCorner    ? FDataCenter
                    : msg.Place == TMsgPlace::MainWindowCorner  ? FMainWindow
                    : msg.Place == TMsgPlace::PrintWindowCorner ? FPrintWindow
                                                                : nullptr;
  // Placement order: an explicit point, then the chosen window's corner, then the anchor's centre,
  // and otherwise Qt's default.
  if (at) {
    box.move(*at);
  } else if (corner) {
    // Also when that window is hidden: its place is where the user will look.
    const QRect g = corner->window()->frameGeometry();
    box.move(g.left() + 50, g.top() + 50);
  } else if (FAnchor) {
    const QRect g = FAnchor->window()->frameGeometry();
    // This centres a box of about 340×100 on the anchor's frame. For a frame at 100,100 of
    // 800×600, the box goes to 330,350.
    box.move(g.left() + g.width() / 2 - 170, g.top() + g.height() / 2 - 50);
  }
  box.exec();
  // Closing without a click leaves clickedButton null, so no table entry matches and the fallbacks
  // below decide.
  const auto clicked = box.standardButton(box.clickedButton());
  for (const Pair& p : pairs)
    if (clicked == p.Qt)
      return p.Ours;
  // Closing the box (Esc, the title bar) answers with its way out.
  if (msg.Buttons & mbCancel)
    return mbCancel;
  if (msg.Buttons & mbAbort)
    return mbAbort;
  // OK is returned even when the record offered no OK button.
  return mbOK;
}

void FitToWorkArea(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen)
    return;
  const QRect area = screen->availableGeometry();
  QRect g = window->geometry();
  // A window narrower than the area is shifted in. A wider one is pinned to the area. For an area
  // 0–1919 and a window at x 1800 that is 400 wide, the right edge is 2199, so moveRight puts its
  // left edge at 1520.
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
  // The window keeps its size. Only its top-left corner is set, then the result is clamped to the
  // work area.
  window->setGeometry(QRect(mainWindow->geometry().topLeft() + offset, window->size()));
  FitToWorkArea(window);
}

QPoint OffsetFrom(const QWidget* window, const QWidget* mainWindow) {
  // This inverts PlaceAtOffset: geometry corners, so frames are excluded on both sides.
  return window->geometry().topLeft() - mainWindow->geometry().topLeft();
}

} // namespace quorvin
