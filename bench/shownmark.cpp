// Linked beside the program's own main() into quorvin-shown, the window the
// million-row benchmark times: with QUORVIN_SHOWN_MARK set, the program
// prints the main window's title once the tape grid has first been painted
// (with the files of the command line, which are opened before the event
// loop runs) and ends. Unset, nothing is installed and the program is the
// product.
#include "ui/tape/tapeview.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>

namespace {

class ShownMark : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !FMarked) {
      auto* grid = qobject_cast<quorvin::TapeView*>(watched->parent());
      if (grid && grid->viewport() == watched) {
        FMarked = true;
        QWidget* window = grid->window();
        // After the paint: the title is printed once the grid shows the rows.
        QTimer::singleShot(0, this, [window] {
          std::printf("%s\n", qPrintable(window->windowTitle()));
          std::fflush(stdout);
          QCoreApplication::quit();
        });
      }
    }
    return QObject::eventFilter(watched, event);
  }

private:
  bool FMarked = false;
};

void InstallShownMark() {
  if (qEnvironmentVariableIsSet("QUORVIN_SHOWN_MARK"))
    qApp->installEventFilter(new ShownMark(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallShownMark)
