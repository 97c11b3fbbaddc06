#pragma once
// The program's own options: the close warning and the two Num Lock switches,
// with the Num Lock key they act on. Made where the program is put together,
// read before the windows are; lent to the main window (the close question,
// the Num Lock mark) and to the settings dialog, whose options page changes
// them and which stores them with its keys at program end.

#include "core/platform/numlock.h"

#include <memory>

namespace quorvin {

class SettingsStore;

class ProgramOptions {
public:
  // key: the session's Num Lock key; null: one that knows nothing.
  explicit ProgramOptions(std::unique_ptr<NumLockKey> key);

  void Read(const SettingsStore& store);
  void Write(SettingsStore& store) const;

  NumLockKey& NumLock() const { return *FNumLock; }
  // Switches Num Lock as the options say: on at start, off at exit.
  void NumLockAtStart();
  void NumLockAtExit();

  bool WarnOnClose = true;
  bool NumLockOnStart = false;
  bool NumLockOffExit = false;

private:
  std::unique_ptr<NumLockKey> FNumLock;
};

} // namespace quorvin
