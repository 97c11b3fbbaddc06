#pragma once
// Large buffers that are about to be filled (a file's bytes, its decoded text,
// the rows of a long tape) ask the kernel for huge pages. On these machines a
// first touch of a fresh 4 KB page costs 12-16 µs; a million-row tape touches
// some 50,000 of them, a 2 MB page replaces 512 such faults. Only a hint: where
// the kernel declines, nothing changes.

#include <cstddef>

namespace quorvin {

// Marks the whole 2 MB pages inside [data, data + bytes) for transparent huge
// pages (madvise MADV_HUGEPAGE). Buffers under 4 MB are left alone.
void AdviseHugePages(const void* data, std::size_t bytes);

} // namespace quorvin
