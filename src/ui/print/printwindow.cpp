#include "ui/print/printwindow.h"

#include "core/settings/settingsstore.h"
#include "ui/main/mainwindow.h"

namespace quorvin {

// Placeholder bodies until the print window is written.
PrintWindow::PrintWindow(MainWindow&, TPrintParts) : QWidget(nullptr) {}
PrintWindow::~PrintWindow() = default;
void PrintWindow::ShowPrint() {}
void PrintWindow::WriteSettings() {}

} // namespace quorvin
