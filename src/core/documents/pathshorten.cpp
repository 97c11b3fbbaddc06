#include "core/documents/pathshorten.h"

namespace quorvin {

namespace {

// Drops the first folder of dir, leaving "..." and the separator in its place.
void CutFirstFolder(QString& dir, QChar sep, const QString& marker) {
  if (dir == sep) {
    dir.clear();
    return;
  }
  const bool root = dir.startsWith(sep);
  if (root)
    dir.remove(0, 1);
  // Only the marker of an earlier cut is skipped whole. A folder of its own
  // whose name begins with "." (common on POSIX: ".config") is cut like any
  // other; taking four characters off it could eat the separator and lose the
  // marker, showing "/.ab/x.csv" as "/x.csv".
  if (dir.startsWith(marker))
    dir.remove(0, marker.size());
  const qsizetype at = dir.indexOf(sep);
  if (at >= 0)
    dir = marker + dir.mid(at + 1);
  else
    dir.clear();
  if (root)
    dir.prepend(sep);
}

} // namespace

QString ShortenPath(const QString& path, int limit, const TextWidthFn& widthOf) {
  const QChar sep = path.contains(u'/') ? QChar(u'/') : QChar(u'\\');
  const QString marker = QStringLiteral("...") + sep;
  const QString rootMarker = sep + marker;

  const qsizetype lastSep = path.lastIndexOf(sep);
  QString dir = path.left(lastSep + 1);
  const QString name = path.mid(lastSep + 1);
  QString drive;
  if (dir.size() >= 2 && dir[1] == u':') {
    drive = dir.left(2);
    dir.remove(0, 2);
  }

  QString result = path;
  while ((!dir.isEmpty() || !drive.isEmpty()) && widthOf(result) > limit) {
    if (dir == rootMarker) {
      drive.clear();
      dir = marker;
    } else if (dir.isEmpty()) {
      drive.clear();
    } else {
      CutFirstFolder(dir, sep, marker);
    }
    result = drive + dir + name;
  }
  return result;
}

} // namespace quorvin
