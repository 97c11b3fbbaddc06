#pragma once
// Shortening a path to fit a width, for the recent-file captions: folders are
// replaced by "..." from the left, then the drive and the marker go, and the
// file name itself is always kept whole. The width of a text is measured by the
// caller (the window passes its font metrics), so this stays free of fonts.
//
// Works on POSIX paths ("/" between folders) and on paths with "\" and a drive
// letter ("C:\Users\...").

#include <QString>

#include <functional>

namespace quorvin {

using TextWidthFn = std::function<int(const QString& text)>;

QString ShortenPath(const QString& path, int limit, const TextWidthFn& widthOf);

} // namespace quorvin
