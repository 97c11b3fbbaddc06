#pragma once
// Puts the program together: reads the program's options and switches Num
// Lock as they say, makes the main window with the options lent to it (it
// lends them on to the settings dialog), then finds the rounding presets and
// gives the tape their rules. main() makes one; so do the window tests. It
// must outlive the window it made.

#include "core/settings/programoptions.h"
#include "ui/main/mainwindow.h"

#include <memory>

namespace quorvin {

class DecimalSettings;

class Program {
public:
  // Reads the options from env's store; the Num Lock key is env's, or the
  // session's.
  explicit Program(const TMainWindowEnv& env);

  // The main window; then the presets, whose messages it shows.
  std::unique_ptr<MainWindow> MakeWindow(DecimalSettings& decimal, TMainWindowEnv env);

  // False when the rounding presets could not even be looked for (no
  // documents folder): the program cannot go on.
  bool StartedWell() const { return FStartedWell; }
  ProgramOptions& Options() { return FOptions; }

private:
  ProgramOptions FOptions;
  bool FStartedWell = true;
};

} // namespace quorvin
