#include "ui/tools/findwindow.h"

#include "core/settings/settingsstore.h"
#include "ui/main/mainwindow.h"

#include <QCloseEvent>

namespace quorvin {

// Placeholder bodies until the find window is written.
FindWindow::FindWindow(MainWindow& main, std::function<std::unique_ptr<SettingsStore>()> openSettings)
    : QWidget(&main, Qt::Tool), FMain(main), FOpenSettings(std::move(openSettings)) {}
FindWindow::~FindWindow() = default;
void FindWindow::Open() {}
void FindWindow::closeEvent(QCloseEvent* event) { event->accept(); }

} // namespace quorvin
