/*
 * Keeps the program's options, moves them to and from the settings store by their keys, and hands
 * the Num Lock requests to the free functions with the key it owns.
 */
#include "core/settings/programoptions.h"

#include "core/settings/settingsstore.h"

namespace quorvin {

// A null key becomes a NoNumLockKey, so FNumLock is never null.
ProgramOptions::ProgramOptions(std::unique_ptr<NumLockKey> key)
    : FNumLock(key ? std::move(key) : std::make_unique<NoNumLockKey>()) {}

void ProgramOptions::Read(const SettingsStore& store) {
  WarnOnClose = store.Read(keys::WarnOnClose);
  NumLockOnStart = store.Read(keys::NumLockOnStart);
  NumLockOffExit = store.Read(keys::NumLockOffExit);
}

void ProgramOptions::Write(SettingsStore& store) const {
  store.Write(keys::WarnOnClose, WarnOnClose);
  store.Write(keys::NumLockOnStart, NumLockOnStart);
  store.Write(keys::NumLockOffExit, NumLockOffExit);
}

void ProgramOptions::NumLockAtStart() {
  quorvin::NumLockAtStart(*FNumLock, NumLockOnStart);
}

void ProgramOptions::NumLockAtExit() {
  quorvin::NumLockAtExit(*FNumLock, NumLockOffExit);
}

} // namespace quorvin
