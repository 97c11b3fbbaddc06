#pragma once
// One untitled tape with its own message recorder and decimal setting, as a
// fresh copy of the program has it; no preset is looked up, so a file's own
// code is the one used. For tests and fuzz targets that open several tapes.

#include "core/decimal/decimalsettings.h"
#include "core/platform/messages.h"
#include "core/tape/tapedocument.h"

namespace quorvin {

struct FreshTape {
  MessageRecorder Msgs;
  DecimalSettings Decimal{Msgs};
  TapeDocument Doc{Msgs, Decimal};

  FreshTape() { Decimal.FLookUpPresets = false; }
};

} // namespace quorvin
