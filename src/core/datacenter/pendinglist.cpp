#include "core/datacenter/pendinglist.h"

#include "core/platform/fileaccess.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace quorvin {

namespace {

bool HasCsvExtension(const QString& name) {
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot >= 0 && QStringView(name).mid(dot).compare(u".csv", Qt::CaseInsensitive) == 0;
}

// Letter case decides only between paths that differ in nothing else, so the
// order is the same on every run.
bool PathLess(const QString& a, const QString& b) {
  const int c = QString::compare(a, b, Qt::CaseInsensitive);
  return c != 0 ? c < 0 : a < b;
}

// The last component of a path.
QString NameOf(const QString& path) {
  return path.mid(path.lastIndexOf(u'/') + 1);
}

// The path made absolute and clean by its text alone: asking the file system
// about a name it was decoded from would lose the bytes of a name that is
// not UTF-8.
QString AbsoluteClean(const QString& path) {
  return QDir::cleanPath(path.startsWith(u'/') ? path : QDir::currentPath() + u'/' + path);
}

} // namespace

PendingList::PendingList(MessageSink& messages) : FMessages(messages) {}

void PendingList::AddPath(const QString& path) {
  if (path.isEmpty())
    return;
  // Relative paths (command line) would be wrong once the current folder
  // changes, and the recent-file list keeps what is opened.
  const QString full = AbsoluteClean(path);
  const TPathInfo info = PathInfo(full);
  if (info.IsDir) {
    // Only regular files: a pipe or a folder named "x.csv" is no calculation
    // file, and reading a pipe would never end. Names are listed as the
    // folder holds them, whatever their encoding.
    const QString folder = full.endsWith(u'/') ? full : full + u'/';
    QStringList names = FolderNames(full);
    std::sort(names.begin(), names.end());
    for (const QString& name : names)
      if (HasCsvExtension(name) && PathInfo(folder + name).IsFile)
        AddPending(folder + name);
    return;
  }
  if (info.IsFile && HasCsvExtension(NameOf(full)))
    AddPending(full);
}

void PendingList::AddClipboardFiles(const QStringList& files) {
  for (const QString& file : files)
    AddPath(file);
}

void PendingList::AddPending(const QString& path) {
  // Paths mostly come in order (a folder's sorted names, a shell's sorted
  // pattern): one comparison with the last then places them.
  const auto at = FPending.isEmpty() || PathLess(FPending.back(), path)
                      ? FPending.end()
                      : std::lower_bound(FPending.begin(), FPending.end(), path, PathLess);
  // Two names that differ only in letter case are two files here.
  if (at != FPending.end() && *at == path)
    return;
  const bool duplicate = FIsCollected && FIsCollected(NameOf(path));
  FMarks.insert(FMarks.begin() + (at - FPending.begin()),
                duplicate ? TPendingMark::pmDuplicate : TPendingMark::pmNew);
  FPending.insert(at, path);
  if (duplicate)
    ++FDupCount;
}

TPendingBatch PendingList::TakeBatch() {
  TPendingBatch batch;
  batch.Paths = std::exchange(FPending, {});
  batch.Marks = std::exchange(FMarks, {});
  batch.DupCount = std::exchange(FDupCount, 0);
  return batch;
}

void PendingList::DispatchPending() {
  const bool fromDataCenter = std::exchange(FFromDataCenter, false);
  if (FPending.isEmpty()) {
    FMessages.ShowMsg({TMsgKind::mkInformation, texts::NoCsvFile, texts::kHelpCollect,
                       mbOK | mbHelp, TMsgPlace::DataCenterCorner});
    return;
  }
  if (FPending.size() == 1 && !fromDataCenter) {
    // Emptied before the hook runs, so that whatever it adds starts a new request.
    const QString path = TakeBatch().Paths.front();
    if (FOpenOne)
      FOpenOne(path);
    return;
  }
  // The collection needs the marks, so it takes the batch itself.
  if (FCollect)
    FCollect();
  TakeBatch();
}

} // namespace quorvin
