#include "core/datacenter/collection.h"

#include "core/documents/calcfile.h"
#include "core/documents/cp932text.h"
#include "core/platform/fileaccess.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace quorvin {

namespace {

bool IsSeparator(char16_t c) {
  return c <= u' ';
}

// A line's fields as views into the line where they can be: an unquoted
// field, or a quoted one without a doubled quote; the others are kept in own.
struct TFieldViews {
  std::array<QStringView, 4> F;
  std::array<QString, 4> Own;
};

// The collection's reading of a line into at most max fields (the rest are
// counted, not kept). Returns the number of fields. Outside quotes a field
// ends at a comma, a blank or a control character; blanks and controls after
// a field are skipped, and a comma at the very end gives an empty last field.
// Text right after a closing quote starts a field of its own.
int SplitViews(QStringView line, QStringView* views, QString* own, int max) {
  const char16_t* p = line.utf16();
  const char16_t* const end = p + line.size();
  int count = 0;
  auto add = [&](const char16_t* from, const char16_t* to) {
    if (count < max)
      views[count] = QStringView(from, to - from);
    ++count;
  };
  while (p < end && IsSeparator(*p))
    ++p;
  while (p < end) {
    if (*p == u'"') {
      const char16_t* const start = ++p;
      bool doubled = false;
      while (p < end && !(*p == u'"' && !(p + 1 < end && p[1] == u'"'))) {
        if (*p == u'"') {
          doubled = true;
          ++p;
        }
        ++p;
      }
      const char16_t* const stop = p;
      if (p < end)
        ++p; // the closing quote
      if (doubled && count < max) {
        QString& kept = own[count];
        kept = QStringView(start, stop - start).toString();
        kept.replace(QLatin1String("\"\""), QLatin1String("\""));
        views[count] = kept;
        ++count;
      } else {
        add(start, stop);
      }
    } else {
      const char16_t* const start = p;
      while (p < end && !IsSeparator(*p) && *p != u',')
        ++p;
      add(start, p);
    }
    while (p < end && IsSeparator(*p))
      ++p;
    if (p < end && *p == u',') {
      if (p + 1 == end)
        add(end, end);
      ++p;
      while (p < end && IsSeparator(*p))
        ++p;
    }
  }
  for (int i = count; i < max; ++i)
    views[i] = QStringView();
  return count;
}

QString FieldOne(QStringView line) {
  QStringView view;
  QString own;
  SplitViews(line, &view, &own, 1);
  return view.toString();
}

// The node of a collected file from its decoded text, whose markers were
// found. The lines are walked as they come, the rows twice (their widths
// first, then their labels), so that nothing is kept per line but the node
// itself. tooWide tells that the rows were left out because of the left-memo
// limit. keepWords (left, right; see KeepTotalRowsOnly) makes only the rows a
// total can take; nullptr makes every line's node.
TDcNode BuildFileNode(const QString& name, QStringView text, const TCalcMarks& marks,
                      const QString* keepWords, bool& tooWide) {
  const int rowCount = int(marks.Decimal - marks.RowHeader - 1);
  const bool everyRow = keepWords == nullptr;
  TDcNode node;
  node.IsGroup = true;
  node.State = nsFileOn;
  node.Label = name + texts::FileArrow;
  node.Group = TGroupTag{10, 0, rowCount};

  TLineCursor cursor(text);
  QStringView line;
  qsizetype index = 0;
  // Moves the cursor to the line of that index (never backwards).
  auto skipTo = [&](qsizetype target) {
    for (; index < target; ++index)
      cursor.Next(line);
  };

  if (everyRow) {
    skipTo(marks.Memo + 1);
    int memoIndex = 0;
    node.Children.reserve(size_t(marks.RowHeader - marks.Memo - 1));
    for (; index < marks.RowHeader; ++index) {
      cursor.Next(line);
      TDcNode memo;
      memo.Label = FieldOne(line);
      memo.State = nsNoCheck;
      memo.Row.Kind = TRowKind::rkMemoLine;
      memo.Row.Index = memoIndex++;
      node.Children.push_back(std::move(memo));
    }
  }

  // Left memo, command, number, right memo, mostly pointing into the text.
  skipTo(marks.RowHeader + 1);
  const qsizetype rowsStart = cursor.Pos();
  TFieldViews row;
  TLabelBatch batch;
  batch.ResetWidths(rowCount);
  int lastNumber = -1;
  qsizetype lastNumberPos = 0;
  // The rows kept besides the last number (keepWords), and where their lines begin.
  std::vector<std::pair<int, qsizetype>> kept;
  for (int r = 0; r < rowCount; ++r) {
    const qsizetype pos = cursor.Pos();
    cursor.Next(line);
    SplitViews(line, row.F.data(), row.Own.data(), 4);
    batch.MeasureRow(row.F[0], row.F[1], row.F[2]);
    if (row.F[2].isEmpty())
      continue;
    lastNumber = r;
    lastNumberPos = pos;
    if (!everyRow && (IsRowWord(row.F[0], keepWords[0]) || IsRowWord(row.F[3], keepWords[1])))
      kept.emplace_back(r, pos);
  }
  index += rowCount;
  tooWide = batch.LeftWidth() >= texts::kMaxLeftWidth;
  const qsizetype rowsEnd = cursor.Pos();
  auto addRow = [&](int r) {
    cursor.Next(line);
    SplitViews(line, row.F.data(), row.Own.data(), 4);
    TDcNode child;
    child.Label = batch.FormatRowLabel(r + 1, row.F[0], row.F[1], row.F[2], row.F[3], child.Row);
    child.Row.LeftLen = int(row.F[0].size());
    child.State = row.F[2].isEmpty() ? nsNoCheck : r == lastNumber ? nsRowOn : nsRowOff;
    if (r == lastNumber) {
      // The number as the file holds it, not the aligned field.
      node.Label += u' ';
      node.Label += row.F[2];
    }
    node.Children.push_back(std::move(child));
  };
  if (!tooWide && everyRow) {
    node.Children.reserve(node.Children.size() + size_t(rowCount) + 1);
    cursor.Seek(rowsStart);
    for (int r = 0; r < rowCount; ++r)
      addRow(r);
  } else if (!tooWide) {
    // The last number row comes after every other number row.
    if (lastNumber >= 0 && (kept.empty() || kept.back().first != lastNumber))
      kept.emplace_back(lastNumber, lastNumberPos);
    node.Children.reserve(kept.size());
    for (const auto& [r, pos] : kept) {
      cursor.Seek(pos);
      addRow(r);
    }
  }
  cursor.Seek(rowsEnd);
  if (!everyRow)
    return node;

  // A decimal marker followed at once by the end marker holds no record: the
  // end marker is not read as one.
  TFieldViews decimal;
  if (marks.Decimal + 1 < marks.End) {
    skipTo(marks.Decimal + 2);
    SplitViews(line, decimal.F.data(), decimal.Own.data(), 2);
  }
  TDcNode dec;
  dec.Label = texts::DecimalLinePrefix;
  dec.Label += decimal.F[0];
  dec.Label += u' ';
  dec.Label += decimal.F[1];
  dec.State = nsNoCheck;
  dec.Row.Kind = TRowKind::rkDecimal;
  dec.Row.Index = int(decimal.F[0].size());
  node.Children.push_back(std::move(dec));
  return node;
}

QString DateText(const QDateTime& modified) {
  return modified.toLocalTime().toString(QStringLiteral("yyyy年MM月dd日 HH時mm分ss秒"));
}

QDateTime ModifiedOf(const TPathInfo& info) {
  return QDateTime::fromMSecsSinceEpoch(info.ModifiedMs, Qt::UTC);
}

// The last component of a path, and the folder before it.
QString NameOf(const QString& path) {
  return path.mid(path.lastIndexOf(u'/') + 1);
}
QString FolderOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// One component of a path for showing: UTF-8 as it stands, else CP932 when
// its bytes read as CP932, else UTF-8 with a replacement mark per bad byte.
QString DisplayComponent(const QString& component) {
  if (!HasRawBytes(component))
    return component;
  QByteArray native;
  if (!NativeFromPath(component, native))
    return component;
  const QString cp932 = DecodeFileText(native);
  if (!cp932.contains(QChar::ReplacementCharacter) && !cp932.contains(QChar(0)))
    return cp932;
  return QString::fromUtf8(native);
}

} // namespace

QString DisplayPath(const QString& path) {
  if (!HasRawBytes(path))
    return path;
  QStringList parts = path.split(u'/');
  for (QString& part : parts)
    part = DisplayComponent(part);
  return parts.join(u'/');
}

QString DisplayFileName(const QString& path) {
  return DisplayPath(NameOf(path));
}

QString DisplayFolder(const QString& path) {
  return DisplayPath(FolderOf(path));
}

QString FileDateText(const QString& path) {
  const TPathInfo info = PathInfo(path);
  if (path.isEmpty() || !info.Exists)
    return {};
  return DateText(ModifiedOf(info));
}

QString ExpandLongPath(const QString& path) {
  if (path.isEmpty() || !PathInfo(path).Exists)
    return {};
  // Names here have one form only: the path, once it is known to exist, is
  // already its long name.
  QString out = path;
  while (out.size() > 1 && (out.endsWith(u'/') || out.endsWith(u'\\')))
    out.chop(1);
  return out;
}

QStringList SplitCollectFields(QStringView line) {
  const int n = SplitViews(line, nullptr, nullptr, 0);
  std::vector<QStringView> views(static_cast<size_t>(n));
  QStringList own(n);
  SplitViews(line, views.data(), own.data(), n);
  QStringList fields;
  fields.reserve(n);
  for (const QStringView v : views)
    fields << v.toString();
  return fields;
}

QString texts::DuplicateQuestion(const QString& name, const QString& keptFolder,
                                 const QString& keptDate, const QString& newFolder,
                                 const QString& newDate) {
  // Two files of one name from two folders look alike by their dates alone.
  return QStringLiteral("「 ") + name +
         QStringLiteral(" 」ファイルのデータは、既にあります。\r\n\r\n") +
         QStringLiteral("既存のファイルの場所は、") + keptFolder + QStringLiteral("\r\n") +
         QStringLiteral("その更新日時は、") + keptDate + QStringLiteral(" ですが、\r\n") +
         QStringLiteral("今回のファイルの場所は、") + newFolder + QStringLiteral("\r\n") +
         QStringLiteral("その更新日時は、") + newDate + QStringLiteral(" です。\r\n\r\n") +
         QStringLiteral("今回のファイルを使って上書きしますか（はい/いいえ）？。\r\n\r\n");
}

QString texts::SameNamePassedOver(const QString& path, const QString& collectedPath) {
  return path + QStringLiteral(" ファイルは、同じ名前の ") + collectedPath +
         QStringLiteral(" を集めたので、省きます。");
}

QString texts::StaleSendQuestion(const QString& name) {
  return name + QStringLiteral(" は集めた後に変更されました。読み直してから送りますか？\r\n\r\n") +
         QStringLiteral(
             "はい：読み直して送る　いいえ：集めたときの数値で送る　キャンセル：送らない");
}

QString texts::GoneSendQuestion(const QString& name) {
  return name +
         QStringLiteral(" は集めた後に削除または移動されました。集めたときの数値で送りますか？");
}

QString texts::NumberNotRead(const QString& line) {
  return QStringLiteral("数値として読めないので、０として集計しました。\r\n") + line;
}

Collection::Collection(MessageSink& messages, PendingList& pending, QObject* parent)
    : QObject(parent), FMessages(messages), FPending(pending) {
  FPending.SetIsCollectedHook(
      [this](const QString& fileName) { return FCollected.contains(KeyOf(fileName)); });
}

Collection::~Collection() {
  FPending.SetIsCollectedHook({});
}

const Collection::TCollected* Collection::EntryOf(int root) const {
  if (root < 0 || root >= FTree.RootCount())
    return nullptr;
  const auto it = FCollected.constFind(FTree.Root(root).Key);
  return it == FCollected.cend() ? nullptr : &*it;
}

QString Collection::PathOf(int root) const {
  const TCollected* e = EntryOf(root);
  return e ? e->Path : QString();
}

QString Collection::DateTextOf(int root) const {
  const TCollected* e = EntryOf(root);
  return e ? DateTextOf(*e) : QString();
}

QString Collection::DateTextOf(const TCollected& entry) {
  // Worked out when asked: the batch tool never shows it, and local time
  // looks at the system's time zone file every time.
  return DateText(QDateTime::fromMSecsSinceEpoch(entry.ModifiedMs, Qt::UTC));
}

void Collection::KeepTotalRowsOnly(const QString& leftWord, const QString& rightWord) {
  FTotalRowsOnly = true;
  FKeepWords[0] = NormaliseWord(leftWord);
  FKeepWords[1] = NormaliseWord(rightWord);
}

QString Collection::FileNameOf(int root) const {
  const TCollected* e = EntryOf(root);
  return e ? e->Name : QString();
}

int Collection::RootOfName(const QString& fileName) const {
  const auto it = FCollected.constFind(KeyOf(fileName));
  return it == FCollected.cend() ? -1 : it->Root;
}

void Collection::Reindex() {
  for (int r = 0; r < FTree.RootCount(); ++r) {
    const auto it = FCollected.find(FTree.Root(r).Key);
    if (it != FCollected.end())
      it->Root = r;
  }
}

bool Collection::UnchangedOnDisk(const TCollected& entry) {
  const TPathInfo info = PathInfo(entry.Path);
  return info.Exists && info.Size == entry.Size && info.ModifiedMs == entry.ModifiedMs;
}

TMsgButton Collection::AskReplace(const TCollected& kept, const QString& newPath,
                                  TMsgButtons buttons) {
  const QString question =
      texts::DuplicateQuestion(DisplayFileName(newPath), DisplayFolder(kept.Path), DateTextOf(kept),
                               DisplayFolder(newPath), FileDateText(newPath));
  return FMessages.ShowMsg({TMsgKind::mkConfirmation, question, texts::kHelpCollect, buttons,
                            TMsgPlace::DataCenterCorner});
}

bool Collection::AskDuplicates(TPendingBatch& batch) {
  const qsizetype n = batch.Paths.size();
  bool noToAll = false;
  for (qsizetype i = 0; i < n; ++i) {
    TPendingMark& mark = batch.Marks[size_t(i)];
    if (mark != TPendingMark::pmDuplicate)
      continue;
    if (noToAll) {
      mark = TPendingMark::pmSkip;
      continue;
    }
    const QString& path = batch.Paths[i];
    const auto it = FCollected.constFind(KeyOf(NameOf(path)));
    if (it == FCollected.cend())
      continue; // deleted since it was added: collected as new
    const QString newDate = FileDateText(path);
    // The same file, unchanged. A file of the same name from another folder,
    // or one changed within the second its date shows, is asked about.
    if (DateTextOf(*it) == newDate && it->Path == path && UnchangedOnDisk(*it)) {
      mark = TPendingMark::pmSkip;
      continue;
    }
    bool laterDuplicate = false;
    for (qsizetype j = i + 1; j < n && !laterDuplicate; ++j)
      laterDuplicate = batch.Marks[size_t(j)] == TPendingMark::pmDuplicate;
    TMsgButtons buttons = mbYes | mbNo | mbCancel;
    if (laterDuplicate)
      buttons |= mbNoToAll | mbYesToAll;
    switch (AskReplace(*it, path, buttons)) {
    case mbYes: break;
    case mbNo: mark = TPendingMark::pmSkip; break;
    case mbNoToAll:
      mark = TPendingMark::pmSkip;
      noToAll = true;
      break;
    case mbYesToAll: return true;
    default:
      // Cancel, or the box closed some other way: nothing of the batch.
      return false;
    }
  }
  return true;
}

void Collection::CollectPending() {
  CollectBatch(FPending.TakeBatch());
}

void Collection::CollectBatch(TPendingBatch batch) {
  if (batch.Paths.isEmpty())
    return;
  if (FQuiet) {
    for (qsizetype i = 0; i < batch.Paths.size(); ++i) {
      if (batch.Marks[size_t(i)] != TPendingMark::pmDuplicate)
        continue;
      batch.Marks[size_t(i)] = TPendingMark::pmSkip;
      const QString& path = batch.Paths[i];
      FMessages.ShowMsg({TMsgKind::mkInformation,
                         texts::SameNamePassedOver(DisplayPath(path),
                                                   DisplayPath(PathOf(RootOfName(NameOf(path))))),
                         texts::kHelpCollect, mbOK | mbHelp, TMsgPlace::DataCenterCorner});
    }
  } else if (batch.DupCount > 0 && !AskDuplicates(batch)) {
    return;
  }

  const qsizetype n = batch.Paths.size();
  QSet<QString> collectedNow;
  int lastRoot = -1;
  bool added = false;
  for (qsizetype i = 0; i < n; ++i) {
    // Passed over before it is read: the user chose to keep the collected file.
    if (batch.Marks[size_t(i)] == TPendingMark::pmSkip)
      continue;
    const QString& path = batch.Paths[i];
    // Shown decoded; the key and the path keep the name's own bytes.
    const QString name = DisplayFileName(path);
    const QString key = KeyOf(NameOf(path));
    const TMsgButtons errorButtons = i + 1 == n ? mbOK | mbHelp : mbOK | mbAbort | mbHelp;
    auto fail = [&](const QString& text) {
      return FMessages.ShowMsg({TMsgKind::mkError, text, texts::kHelpCollect, errorButtons,
                                TMsgPlace::DataCenterCorner}) == mbAbort;
    };

    auto existing = FCollected.find(key);
    if (existing != FCollected.end() &&
        (collectedNow.contains(key) || batch.Marks[size_t(i)] == TPendingMark::pmNew) &&
        existing->Path != path) {
      // A second file of this name in one batch (from another folder): asked
      // about as a duplicate of the one just collected.
      if (FQuiet) {
        FMessages.ShowMsg(
            {TMsgKind::mkInformation,
             texts::SameNamePassedOver(DisplayPath(path), DisplayPath(existing->Path)),
             texts::kHelpCollect, mbOK | mbHelp, TMsgPlace::DataCenterCorner});
        continue;
      }
      if (AskReplace(*existing, path, mbYes | mbNo) != mbYes)
        continue;
    }

    // Looked at as it is opened, before it is read: a change after this
    // shows as stale.
    QByteArray bytes;
    TPathInfo info;
    const TFileResult read = ReadFile(path, bytes, info);
    if (!read) {
      if (fail(name + texts::CannotRead + FileFaultText(read)))
        break;
      continue;
    }
    TCollected entry;
    entry.Name = name;
    entry.Path = path;
    entry.Size = info.Size;
    entry.ModifiedMs = info.ModifiedMs;
    QString text = DecodeFileText(bytes);
    bytes = QByteArray(); // its memory back before the nodes are made
    TCalcMarks marks;
    if (!CheckCalcHeader(text, marks)) {
      if (fail(name + texts::NotCalcFile))
        break;
      continue;
    }

    bool tooWide = false;
    TDcNode node = BuildFileNode(name, text, marks, FTotalRowsOnly ? FKeepWords : nullptr, tooWide);
    text = QString();
    node.Key = key;
    if (existing != FCollected.end()) {
      entry.Root = existing->Root;
      FTree.ReplaceRoot(entry.Root, std::move(node));
      *existing = std::move(entry);
      lastRoot = existing->Root;
    } else {
      entry.Root = FTree.AppendRoot(std::move(node));
      lastRoot = entry.Root;
      FCollected.insert(key, std::move(entry));
    }
    added = true;
    collectedNow.insert(key);
    if (tooWide)
      FMessages.ShowMsg({TMsgKind::mkInformation, name + texts::LeftMemoTooLong,
                         texts::kHelpCollect, mbOK | mbHelp, TMsgPlace::MainWindowCorner});
  }

  emit startFolderChanged(FolderOf(batch.Paths.front()));
  if (added)
    emit filesAddedOrRemoved();
  if (lastRoot >= 0)
    FTree.ShowNode(lastRoot);
}

void Collection::Reload(int root) {
  const QString path = PathOf(root);
  if (path.isEmpty())
    return;
  FPending.AddPath(path);
  CollectPending();
}

void Collection::ReloadNow(int root) {
  const QString path = PathOf(root);
  if (path.isEmpty())
    return;
  TPendingBatch batch;
  batch.Paths << path;
  // The same path as collected: replaced in place without the duplicate question.
  batch.Marks.push_back(TPendingMark::pmNew);
  CollectBatch(std::move(batch));
}

std::vector<int> Collection::TotalledRoots() const {
  std::vector<int> roots;
  for (int r = 0; r < FTree.RootCount(); ++r) {
    const TDcNode& file = FTree.Root(r);
    if (file.State != nsFileOn)
      continue;
    if (std::any_of(file.Children.begin(), file.Children.end(),
                    [](const TDcNode& row) { return row.State == nsRowOn; }))
      roots.push_back(r);
  }
  return roots;
}

bool Collection::ConfirmFresh(const std::vector<int>& roots) {
  // Keys, not positions: a file read again keeps its place, but be sure.
  QStringList keys;
  for (int r : roots)
    if (r >= 0 && r < FTree.RootCount())
      keys << FTree.Root(r).Key;
  for (const QString& key : keys) {
    const auto it = FCollected.constFind(key);
    if (it == FCollected.cend())
      continue;
    const bool gone = !PathInfo(it->Path).Exists;
    const bool stale = gone || !UnchangedOnDisk(*it);
    FTree.SetStale(it->Root, stale);
    if (!stale)
      continue;
    const int root = it->Root;
    const QString name = it->Name;
    if (gone) {
      if (FMessages.ShowMsg({TMsgKind::mkConfirmation, texts::GoneSendQuestion(name),
                             texts::kHelpStaleSend, mbYes | mbCancel | mbHelp,
                             TMsgPlace::DataCenterCorner}) != mbYes)
        return false;
      continue;
    }
    switch (FMessages.ShowMsg({TMsgKind::mkConfirmation, texts::StaleSendQuestion(name),
                               texts::kHelpStaleSend, mbYes | mbNo | mbCancel | mbHelp,
                               TMsgPlace::DataCenterCorner})) {
    case mbYes: {
      ReloadNow(root);
      const auto again = FCollected.constFind(key);
      // Not read (the reader said why): nothing is sent rather than old numbers.
      if (again == FCollected.cend() || !UnchangedOnDisk(*again))
        return false;
      FTree.SetStale(again->Root, false);
      break;
    }
    case mbNo: break;
    default: return false;
    }
  }
  return true;
}

void Collection::Sort() {
  if (FTree.RootCount() < 2)
    return;
  FTree.SortRoots([](const TDcNode& a, const TDcNode& b) {
    return QString::localeAwareCompare(a.Label, b.Label) < 0;
  });
  Reindex();
}

void Collection::Delete(const std::vector<int>& rootsInSelectionOrder) {
  // Keys first: positions shift as roots go.
  QStringList keys;
  for (auto it = rootsInSelectionOrder.rbegin(); it != rootsInSelectionOrder.rend(); ++it) {
    if (*it >= 0 && *it < FTree.RootCount() && !keys.contains(FTree.Root(*it).Key))
      keys << FTree.Root(*it).Key;
  }
  bool removed = false;
  for (const QString& key : keys) {
    const auto it = FCollected.find(key);
    if (it == FCollected.end())
      continue;
    FTree.RemoveRoot(it->Root);
    FCollected.erase(it);
    Reindex();
    removed = true;
  }
  if (removed)
    emit filesAddedOrRemoved();
}

void Collection::Clear() {
  const bool had = !FTree.IsEmpty();
  FTree.Clear();
  FCollected.clear();
  if (had)
    emit filesAddedOrRemoved();
}

void Collection::MoveFile(int from, int before) {
  FTree.MoveRoot(from, before);
  Reindex();
  // Every check box is drawn again after a move.
  FTree.AllChanged();
}

void Collection::CheckStale() {
  for (int r = 0; r < FTree.RootCount(); ++r) {
    const TCollected* e = EntryOf(r);
    if (e)
      FTree.SetStale(r, !UnchangedOnDisk(*e));
  }
}

} // namespace quorvin
