/*
 * Asks for huge pages only on the whole 2 MB pages inside the buffer; buffers under 4 MB are
 * skipped.
 */
#include "core/platform/hugepages.h"

#include <cstdint>

#include <sys/mman.h>

namespace quorvin {

void AdviseHugePages(const void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
  if (!data || bytes < 2 * kHuge)
    return;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  // Rounds the start up and the end down to 2 MB: a 5 MB buffer at 1 MB advises 2 MB to 6 MB.
  const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kHuge - 1);
  if (last > first)
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

} // namespace quorvin
