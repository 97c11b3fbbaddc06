/*
 * Presses Num Lock only from a known opposite state, so an Unknown key is never pressed.
 */
#include "core/platform/numlock.h"

namespace quorvin {

void NumLockAtStart(NumLockKey& key, bool switchOn) {
  if (switchOn && key.State() == TNumLock::Off)
    key.Press();
}

void NumLockAtExit(NumLockKey& key, bool switchOff) {
  if (switchOff && key.State() == TNumLock::On)
    key.Press();
}

QString NumLockPanelText(TNumLock state) {
  return state == TNumLock::On ? QStringLiteral("Num") : QString();
}

} // namespace quorvin
