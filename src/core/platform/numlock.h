#pragma once
// The Num Lock key as the program can know and switch it. Where the platform
// tells nothing the state is Unknown and pressing does nothing; the windows
// then say nothing about Num Lock.

#include <QString>

namespace quorvin {

enum class TNumLock { Unknown, Off, On };

class NumLockKey {
public:
  virtual ~NumLockKey() = default;
  virtual TNumLock State() const = 0;
  // Sends a press and release of the key; false when the platform cannot.
  virtual bool Press() = 0;
};

// A key that knows nothing (no X11 session, offscreen, tests without one).
class NoNumLockKey : public NumLockKey {
public:
  TNumLock State() const override { return TNumLock::Unknown; }
  bool Press() override { return false; }
};

// At start: switches Num Lock on when the option is set and it is off.
void NumLockAtStart(NumLockKey& key, bool switchOn);
// At exit: switches Num Lock off when the option is set and it is on.
void NumLockAtExit(NumLockKey& key, bool switchOff);
// Status panel 2: "Num" while Num Lock is known to be on, else empty.
QString NumLockPanelText(TNumLock state);

} // namespace quorvin
