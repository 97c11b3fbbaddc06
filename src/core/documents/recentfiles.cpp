#include "core/documents/recentfiles.h"

#include "core/settings/settingsstore.h"

#include <QFileInfo>

namespace quorvin {

namespace {

QString FolderOf(const QString& path) {
  return QFileInfo(path).absolutePath();
}

qsizetype IndexIgnoringCase(const QStringList& list, const QString& path) {
  for (qsizetype i = 0; i < list.size(); ++i)
    if (list[i].compare(path, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

} // namespace

RecentFiles::RecentFiles(QObject* parent) : QObject(parent) {}

QString RecentFiles::File(int position) const {
  return position >= 0 && position < FMRU.size() ? FMRU[position] : QString();
}

void RecentFiles::AddUsedFile(const QString& path) {
  if (path.isEmpty())
    return;
  QStringList list = FMRU;
  const qsizetype at = IndexIgnoringCase(list, path);
  if (at >= 0)
    list.removeAt(at);
  // The entry takes the spelling just used: on a file system that tells
  // letter case apart, the stored spelling may name another file.
  list.prepend(path);
  while (list.size() > kMaxFiles)
    list.removeLast();
  SetList(list);
  FInitialFolder = FolderOf(FMRU.front());
}

void RecentFiles::Read(const SettingsStore& store, const QString& documentsFolder) {
  const QString section = QString::fromLatin1(kSectionMRU);
  QStringList list;
  for (int i = 0; i < kMaxFiles; ++i) {
    const QString path = store.ReadString(section, QString::number(i), QString());
    if (path.isEmpty() || !QFileInfo(path).isFile())
      break;
    // A hand-edited store may repeat an entry; the list holds each file once.
    if (IndexIgnoringCase(list, path) < 0)
      list.append(path);
  }
  SetList(list);
  FInitialFolder = FMRU.isEmpty() ? documentsFolder : FolderOf(FMRU.front());
}

void RecentFiles::Write(SettingsStore& store) const {
  const QString section = QString::fromLatin1(kSectionMRU);
  store.EraseSection(section);
  for (int i = 0; i < FMRU.size(); ++i)
    store.WriteString(section, QString::number(i), FMRU[i]);
}

void RecentFiles::SetList(const QStringList& files) {
  if (files == FMRU)
    return;
  FMRU = files;
  emit changed();
}

} // namespace quorvin
