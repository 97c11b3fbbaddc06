#pragma once
// The pictures before the nodes of the data center's trees, which are also the
// collection's check boxes: ticked and empty boxes (greyed under an unchecked
// file), "AC", "C", a clipboard and a small grey square. Drawn here, 16 × 16.

#include <QPixmap>

namespace quorvin {

inline constexpr int kStatePictureSize = 16;

// The picture of a node state 1 to 10; a null pixmap for 0 and anything else.
QPixmap StatePicture(int state);

} // namespace quorvin
