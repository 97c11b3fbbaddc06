#pragma once
// What the secondary windows (keypad, find, print, data center, settings) ask
// of the window that made them. The main window answers; a test answers with a
// fake, so a secondary window is built from this and the core objects it
// works on, without the rest of the program.

#include <QChar>
#include <QFont>
#include <QString>

class QWidget;

namespace quorvin {

// A page of the help, by what it explains (ui/help/helpcontext.h names them).
enum class THelpContext : int;

class MainHost {
public:
  virtual ~MainHost() = default;

  // The window the others keep their place beside (their offsets are from its
  // inner corner) and centre their boxes on; the find window's owner.
  virtual QWidget& Anchor() = 0;

  // Opens the help viewer at a page.
  virtual void ShowHelp(THelpContext context) = 0;

  // The tape grid's font: the family the find boxes and the printed tape
  // take, the size the print layout starts from.
  virtual QFont TapeFont() const = 0;
  virtual void SetTapeFont(const QFont& font) = 0;

  // Runs a main-window command by its action name ("ActAC", "ActFileOpen",
  // ...) whatever its enabled state.
  virtual void RunCommand(const QString& name) = 0;
  // The tool tip a main-window command shows (empty for an unknown name).
  virtual QString CommandToolTip(const QString& name) const = 0;

  // The soft keypad's keys, handed over as the keyboard's and the menus' are:
  // a digit, ".", "＝", "＋", "－", "×" or "÷"; a memory or percentage
  // command by its tag.
  virtual void SoftKey(QChar key) = 0;
  virtual void CommandKey(int tag) = 0;

  // After a send to the tape: the main window comes to the front with the
  // keyboard in the grid.
  virtual void FocusTape() = 0;
  // After a match in a cell: the grid scrolls to the current cell and takes
  // the keyboard in the main window.
  virtual void ShowCurrentCell() = 0;

protected:
  MainHost() = default;
  MainHost(const MainHost&) = default;
  MainHost& operator=(const MainHost&) = default;
};

} // namespace quorvin
