/*
 * Reads and writes the system clipboard through QGuiApplication, keeping local file lists apart
 * from text.
 */
#include "ui/common/qtclipboard.h"

#include "core/platform/fileaccess.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace quorvin {

bool QtClipboard::HasText() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // A clipboard that holds local files counts as files, not text, even when it also has text.
  return data && data->hasText() && !HasFiles();
}

QString QtClipboard::Text() const {
  return QGuiApplication::clipboard()->text();
}

void QtClipboard::SetText(const QString& text) {
  QGuiApplication::clipboard()->setText(text);
}

bool QtClipboard::HasFiles() const {
  return !Files().isEmpty();
}

QStringList QtClipboard::Files() const {
  QStringList files;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasUrls())
    return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile())
      files << PathFromUrlPath(url.path(QUrl::FullyEncoded));
  return files;
}

} // namespace quorvin
