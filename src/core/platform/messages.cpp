/*
 * Gives strerror's text for an errno value, decoded as local 8-bit.
 */
#include "core/platform/messages.h"

#include <cstring>

namespace quorvin {

QString SystemErrorText(int errnum) {
  return QString::fromLocal8Bit(std::strerror(errnum));
}

} // namespace quorvin
