#pragma once
// The design's Japanese font names ("ＭＳ ゴシック" and its kin) stay in the
// settings and the code; both programs map them at start-up to installed
// metric-compatible fonts, so the window and the batch tool's pages set the
// tape in the same faces.

namespace quorvin {

// Call once, after the application object exists and before any font is used.
void MapDesignFonts();

} // namespace quorvin
