#include "ui/tools/keypadwindow.h"

#include "core/settings/settingsstore.h"
#include "ui/main/mainwindow.h"

#include <QCloseEvent>

namespace quorvin {

// Placeholder bodies until the keypad is written.
KeypadWindow::KeypadWindow(MainWindow& main, TKeypadParts parts)
    : QWidget(nullptr), FMain(main), FParts(std::move(parts)), FMessages(this, nullptr) {}
KeypadWindow::~KeypadWindow() = default;
void KeypadWindow::ShowKeypad() {}
bool KeypadWindow::ShowAtStart() const { return false; }
void KeypadWindow::NumMark(TNumLock) {}
void KeypadWindow::WriteSettings() {}
int KeypadWindow::KeyFontSize(int, int, int, int) { return 0; }
void KeypadWindow::keyPressEvent(QKeyEvent* event) { QWidget::keyPressEvent(event); }
void KeypadWindow::keyReleaseEvent(QKeyEvent* event) { QWidget::keyReleaseEvent(event); }
void KeypadWindow::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }
void KeypadWindow::closeEvent(QCloseEvent* event) { event->accept(); }

} // namespace quorvin
