#pragma once
// The Num Lock key of the session the program runs in: read from the X
// server's keyboard indicators and pressed through XTest where the program
// runs on X11 and was built with both; a key that knows nothing elsewhere.

#include "core/platform/numlock.h"

#include <memory>

namespace quorvin {

std::unique_ptr<NumLockKey> MakeSystemNumLockKey();

} // namespace quorvin
